// ObscuredValues: a named container of int, bool, float and string values that keeps every
// value scrambled in memory, so a memory scanner or a core dump does not show saved numbers
// such as the coin balance as written. Each value is XOR-ed with a key stream drawn from a
// per-process random key and a fresh salt on every write. This hides values from casual
// inspection; it is not encryption. The game's persistent variables (Var<T>) keep their
// cache in one of these per value type.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class ObscuredValues {
public:
    explicit ObscuredValues(std::string name);

    void SetInt(std::string_view key, int value);
    void SetBool(std::string_view key, bool value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    // Each getter answers `fallback` when the key is absent or holds another type.
    int GetInt(std::string_view key, int fallback) const;
    bool GetBool(std::string_view key, bool fallback) const;
    float GetFloat(std::string_view key, float fallback) const;
    std::string GetString(std::string_view key, std::string_view fallback) const;

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void Clear() { entries.clear(); }
    std::size_t Count() const { return entries.size(); }
    const std::string& Name() const { return name; }

    // The scrambled bytes of a value as they sit in memory; for tests that check nothing
    // is kept in the clear.
    std::optional<std::string> RawBytes(std::string_view key) const;

private:
    enum class Kind : std::uint8_t { Int, Bool, Float, String };
    struct Entry {
        Kind kind;
        std::uint64_t salt;
        std::string bytes;
    };

    void Put(std::string_view key, Kind kind, const void* data, std::size_t size);
    const Entry* Find(std::string_view key, Kind kind) const;
    static void Scramble(std::string& bytes, std::uint64_t salt);

    std::string name;
    std::map<std::string, Entry, std::less<>> entries;
    std::uint64_t writes = 0;
};

}  // namespace engine
