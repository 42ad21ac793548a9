// EncryptedPrefs: the game's typed view of the platform preference store. Both the key and
// the value text go through AES on the way in and out, so the store never holds a readable
// key or value. Numbers are written and parsed in the invariant form ("." as the decimal
// point, no grouping) whatever the process locale. The persistent variables (Var<T>) are
// its typed clients; a few flows flush the store through Save(). A stored value that is
// not cipher text (damaged by hand or by another program) reads as missing.
#pragma once

#include <string>
#include <string_view>

class EncryptedPrefs {
public:
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetBool(const std::string& key, bool value);
    static void SetString(const std::string& key, const std::string& value);

    // 0, 0, false and "" when the key is missing or the text does not parse.
    static int GetInt(const std::string& key);
    static float GetFloat(const std::string& key);
    static bool GetBool(const std::string& key);
    static std::string GetString(const std::string& key);

    static bool HasKey(const std::string& key);

    enum class Stored { Missing, Unreadable, Text };
    // The stored value text of `key`, quietly: Missing when there is no entry, Unreadable
    // when it does not decipher to text (damaged, or written with another key).
    static Stored Read(const std::string& key, std::string& text);
    // Removes every entry of the store, not only the game's.
    static void DeleteAll();
    // Writes the store to persistent storage now; false when that failed.
    static bool Save();

    // The value texts of each type, shared with the support tool.
    static std::string IntText(int value);
    static std::string FloatText(float value);
    static std::string BoolText(bool value);
    // Parsers of those texts; false when the text does not parse, `out` untouched then.
    static bool ParseInt(std::string_view text, int& out);
    static bool ParseFloat(std::string_view text, float& out);
    static bool ParseBool(std::string_view text, bool& out);

private:
    static void SaveValue(const std::string& key, const std::string& text);
    static std::string GetValue(const std::string& key);
};
