#include "engine/assets/JsonReader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace engine {

using nlohmann::json;

namespace {

// The line of the first bracket that opens level `limit + 1`, or 0 when the text stays within
// the limit. Brackets inside strings do not count.
std::size_t LineTooDeep(std::string_view text, int limit) {
    int depth = 0;
    std::size_t line = 1;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n') ++line;
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return line;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return 0;
}

}  // namespace

json ParseJson(std::string_view text, std::string* problem) {
    if (std::size_t line = LineTooDeep(text, kMaxJsonDepth)) {
        if (problem)
            *problem = "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels (line " +
                       std::to_string(line) + ")";
        return json::value_t::discarded;
    }
    json j = json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded() && problem) {
        *problem = "not valid JSON";
        // Parsed again only to learn where it went wrong: a designer fixes it from the message.
        try {
            const json again = json::parse(text.begin(), text.end());
            (void)again;
        } catch (const json::parse_error& e) {
            const std::size_t at = std::min(text.size(), e.byte > 0 ? e.byte - 1 : 0);
            std::size_t line = 1, column = 1;
            for (std::size_t i = 0; i < at; ++i) {
                if (text[i] == '\n') {
                    ++line;
                    column = 1;
                } else if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
                    ++column;
                }
            }
            *problem += " (line " + std::to_string(line) + ", column " + std::to_string(column) +
                        (at >= text.size() ? ": it ends too soon)" : ")");
        } catch (const json::exception&) {
            // A number too large for any type: the text is well formed, no place to name.
        }
    }
    return j;
}

JsonReader::JsonReader(std::string fileName) : file(std::move(fileName)) {}

void JsonReader::Fail(const std::string& path, const std::string& what) {
    errors.push_back(file + ": " + (path.empty() ? std::string("/") : path) + ": " + what);
}

std::string JsonReader::Step(const std::string& path, std::string_view key) {
    // JSON pointer escaping, so a key with "/" or "~" still names one step.
    std::string out = path + "/";
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

std::string JsonReader::Step(const std::string& path, std::size_t index) {
    return path + "/" + std::to_string(index);
}

const json* JsonReader::Member(const json& object, const char* key) const {
    if (!object.is_object()) return nullptr;
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

bool JsonReader::ToInt(const json& v, int& out) {
    constexpr auto lo = std::numeric_limits<int>::min();
    constexpr auto hi = std::numeric_limits<int>::max();
    if (v.is_number_unsigned()) {
        auto u = v.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(hi)) return false;
        out = static_cast<int>(u);
        return true;
    }
    if (v.is_number_integer()) {
        auto i = v.get<std::int64_t>();
        if (i < lo || i > hi) return false;
        out = static_cast<int>(i);
        return true;
    }
    if (v.is_number_float()) {
        // The range first: casting a double outside int's range is undefined.
        const double d = v.get<double>();
        if (!(d >= lo && d <= hi) || d != std::trunc(d)) return false;
        out = static_cast<int>(d);
        return true;
    }
    return false;
}

bool JsonReader::ToDouble(const json& v, double& out) {
    if (!v.is_number()) return false;
    const double d = v.get<double>();
    if (!std::isfinite(d)) return false;  // 1e999 parses as infinity
    out = d;
    return true;
}

bool JsonReader::ToFloat(const json& v, float& out) {
    double d = 0;
    if (!ToDouble(v, d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
        return false;
    out = static_cast<float>(d);
    return true;
}

bool JsonReader::Int(const json& object, const std::string& path, const char* key, int& out) {
    return Int(object, path, key, out, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
}

bool JsonReader::Int(const json& object, const std::string& path, const char* key, int& out, int min,
                     int max) {
    const json* v = Member(object, key);
    if (!v) return true;
    int n = 0;
    const bool whole = v->is_number_integer() || (v->is_number_float() && std::isfinite(v->get<double>()) &&
                                                  v->get<double>() == std::trunc(v->get<double>()));
    if (!whole) {
        Fail(Step(path, key), "expected a whole number");
        return false;
    }
    if (!ToInt(*v, n) || n < min || n > max) {
        Fail(Step(path, key),
             "expected a whole number from " + std::to_string(min) + " to " + std::to_string(max));
        return false;
    }
    out = n;
    return true;
}

bool JsonReader::Float(const json& object, const std::string& path, const char* key, float& out) {
    const json* v = Member(object, key);
    if (!v) return true;
    if (!v->is_number()) {
        Fail(Step(path, key), "expected a number");
        return false;
    }
    if (!ToFloat(*v, out)) {
        Fail(Step(path, key), "expected a number of at most 3.4e38 either way");
        return false;
    }
    return true;
}

bool JsonReader::Bool(const json& object, const std::string& path, const char* key, bool& out) {
    const json* v = Member(object, key);
    if (!v) return true;
    if (!v->is_boolean()) {
        Fail(Step(path, key), "expected true or false");
        return false;
    }
    out = v->get<bool>();
    return true;
}

bool JsonReader::String(const json& object, const std::string& path, const char* key, std::string& out) {
    const json* v = Member(object, key);
    if (!v) return true;
    if (!v->is_string()) {
        Fail(Step(path, key), "expected a text");
        return false;
    }
    out = v->get<std::string>();
    return true;
}

const json* JsonReader::Array(const json& object, const std::string& path, const char* key) {
    const json* v = Member(object, key);
    if (!v) return nullptr;
    if (!v->is_array()) {
        Fail(Step(path, key), "expected a list");
        return nullptr;
    }
    return v;
}

}  // namespace engine
