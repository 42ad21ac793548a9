#include "state/EncryptedPrefs.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "engine/platform/Log.h"
#include "engine/platform/NumberText.h"
#include "engine/platform/PreferenceStore.h"
#include "state/AES.h"

namespace {

bool IsSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

engine::PreferenceStore& Store() {
    return engine::PreferenceStore::Current();
}

}  // namespace

// to_chars and from_chars never look at the locale, which is why they are used throughout.
std::string EncryptedPrefs::IntText(int value) {
    char buffer[16];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string EncryptedPrefs::FloatText(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // Shortest text that reads back as the same float; exponent written as "E+10".
#if defined(__cpp_lib_to_chars)
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, result.ptr);
#else
    std::string text = engine::NumberText::ShortestFloat(value);
#endif
    for (char& c : text)
        if (c == 'e') c = 'E';
    return text;
}

std::string EncryptedPrefs::BoolText(bool value) {
    return value ? "True" : "False";
}

bool EncryptedPrefs::ParseInt(std::string_view text, int& out) {
    text = Trim(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty() || !std::isdigit(static_cast<unsigned char>(text.front()))) return false;
    // Parse the magnitude wide so that -2147483648 fits, then range-check.
    long long magnitude = 0;
    auto result = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return false;
    const long long value = negative ? -magnitude : magnitude;
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(value);
    return true;
}

bool EncryptedPrefs::ParseFloat(std::string_view text, float& out) {
    text = Trim(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (EqualsIgnoreCase(text, "NaN")) {
        out = std::numeric_limits<float>::quiet_NaN();
        return true;
    }
    if (EqualsIgnoreCase(text, "Infinity")) {
        out = negative ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
        return true;
    }
    // Group separators (",") are allowed among the digits before the decimal point.
    std::string digits;
    digits.reserve(text.size());
    bool inIntegerPart = true, sawDigit = false;
    for (char c : text) {
        if (c == ',' && inIntegerPart && sawDigit) continue;
        if (c == '.' || c == 'e' || c == 'E') inIntegerPart = false;
        if (std::isdigit(static_cast<unsigned char>(c))) sawDigit = true;
        digits.push_back(c);
    }
    // from_chars would also take "inf", "nan" and hex forms; only plain decimals are wanted.
    if (digits.empty() ||
        !(std::isdigit(static_cast<unsigned char>(digits.front())) || digits.front() == '.'))
        return false;
    float value = 0;
#if defined(__cpp_lib_to_chars)
    auto result =
        std::from_chars(digits.data(), digits.data() + digits.size(), value, std::chars_format::general);
    if (result.ec != std::errc() || result.ptr != digits.data() + digits.size()) return false;
#else
    std::size_t used = 0;
    if (!engine::NumberText::ParseFloat(digits, value, used) || used != digits.size()) return false;
#endif
    out = negative ? -value : value;
    return true;
}

bool EncryptedPrefs::ParseBool(std::string_view text, bool& out) {
    text = Trim(text);
    if (EqualsIgnoreCase(text, "True")) {
        out = true;
        return true;
    }
    if (EqualsIgnoreCase(text, "False")) {
        out = false;
        return true;
    }
    return false;
}

void EncryptedPrefs::SetInt(const std::string& key, int value) {
    SaveValue(key, IntText(value));
}
void EncryptedPrefs::SetFloat(const std::string& key, float value) {
    SaveValue(key, FloatText(value));
}
void EncryptedPrefs::SetBool(const std::string& key, bool value) {
    SaveValue(key, BoolText(value));
}
void EncryptedPrefs::SetString(const std::string& key, const std::string& value) {
    SaveValue(key, value);
}

int EncryptedPrefs::GetInt(const std::string& key) {
    int value = 0;
    return ParseInt(GetValue(key), value) ? value : 0;
}

float EncryptedPrefs::GetFloat(const std::string& key) {
    float value = 0;
    return ParseFloat(GetValue(key), value) ? value : 0.0f;
}

bool EncryptedPrefs::GetBool(const std::string& key) {
    bool value = false;
    return ParseBool(GetValue(key), value) ? value : false;
}

std::string EncryptedPrefs::GetString(const std::string& key) {
    return GetValue(key);
}

bool EncryptedPrefs::HasKey(const std::string& key) {
    const std::string storeKey = AES::Encrypt(key);
    if (!Store().HasKey(storeKey)) return false;
    // A value that is not cipher text counts as missing, so the caller seeds it afresh.
    if (!AES::IsCipherText(Store().GetString(storeKey))) {
        engine::Log::Warning("Saved value of \"" + key + "\" cannot be decrypted; it reads as missing.");
        return false;
    }
    return true;
}

EncryptedPrefs::Stored EncryptedPrefs::Read(const std::string& key, std::string& text) {
    const std::string storeKey = AES::Encrypt(key);
    if (!Store().HasKey(storeKey)) return Stored::Missing;
    auto plain = AES::TryDecryptText(Store().GetString(storeKey));
    if (!plain) return Stored::Unreadable;
    text = std::move(*plain);
    return Stored::Text;
}

void EncryptedPrefs::DeleteAll() {
    Store().DeleteAll();
}

bool EncryptedPrefs::Save() {
    return Store().Save();
}

void EncryptedPrefs::SaveValue(const std::string& key, const std::string& text) {
    Store().SetString(AES::Encrypt(key), AES::Encrypt(text));
}

std::string EncryptedPrefs::GetValue(const std::string& key) {
    const std::string stored = Store().GetString(AES::Encrypt(key));
    auto text = AES::TryDecrypt(stored);
    if (!text) {
        engine::Log::Warning("Saved value of \"" + key + "\" cannot be decrypted; it reads as missing.");
        return {};
    }
    return *text;
}
