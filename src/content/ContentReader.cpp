#include "content/ContentReader.h"

#include <limits>

#include "engine/Engine.h"

using nlohmann::json;

ContentReader::ContentReader(std::string fileName, SpriteLookup lookup)
    : file(std::move(fileName)), sprites(std::move(lookup)) {
    if (!sprites)
        sprites = [](std::string_view name) {
            return engine::Engine::Exists()
                       ? engine::Engine::Current().GetResources().Load<engine::Sprite>(name, true)
                       : nullptr;
        };
}

void ContentReader::Fail(const std::string& path, const std::string& what) {
    errors.push_back(file + ": " + (path.empty() ? std::string("/") : path) + ": " + what);
}

std::string ContentReader::Step(const std::string& path, std::string_view key) {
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

std::string ContentReader::Step(const std::string& path, std::size_t index) {
    return path + "/" + std::to_string(index);
}

const json* ContentReader::Member(const json& object, const char* key) const {
    if (!object.is_object()) return nullptr;
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

bool ContentReader::Int(const json& object, const std::string& path, const char* key, int& out) {
    const json* v = Member(object, key);
    if (!v) return true;
    double value = 0;
    if (v->is_number_unsigned())
        value = static_cast<double>(v->get<unsigned long long>());
    else if (v->is_number_integer())
        value = static_cast<double>(v->get<long long>());
    else if (v->is_number_float() &&
             v->get<double>() == static_cast<double>(static_cast<long long>(v->get<double>())))
        value = v->get<double>();  // 12.0 is whole; JSON writers sometimes add the fraction
    else {
        Fail(Step(path, key), "expected a whole number");
        return false;
    }
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
        Fail(Step(path, key), "expected a whole number from -2147483648 to 2147483647");
        return false;
    }
    out = static_cast<int>(value);
    return true;
}

bool ContentReader::Byte(const json& object, const std::string& path, const char* key, std::uint8_t& out) {
    int n = out;
    if (!Int(object, path, key, n)) return false;
    if (n < 0 || n > 255) {
        Fail(Step(path, key), "expected a whole number from 0 to 255");
        return false;
    }
    out = static_cast<std::uint8_t>(n);
    return true;
}

bool ContentReader::Float(const json& object, const std::string& path, const char* key, float& out) {
    const json* v = Member(object, key);
    if (!v) return true;
    if (!v->is_number()) {
        Fail(Step(path, key), "expected a number");
        return false;
    }
    out = v->get<float>();
    return true;
}

bool ContentReader::Bool(const json& object, const std::string& path, const char* key, bool& out) {
    const json* v = Member(object, key);
    if (!v) return true;
    if (!v->is_boolean()) {
        Fail(Step(path, key), "expected true or false");
        return false;
    }
    out = v->get<bool>();
    return true;
}

bool ContentReader::String(const json& object, const std::string& path, const char* key, std::string& out) {
    const json* v = Member(object, key);
    if (!v) return true;
    if (!v->is_string()) {
        Fail(Step(path, key), "expected a text");
        return false;
    }
    out = v->get<std::string>();
    return true;
}

const json* ContentReader::Array(const json& object, const std::string& path, const char* key) {
    const json* v = Member(object, key);
    if (!v) return nullptr;
    if (!v->is_array()) {
        Fail(Step(path, key), "expected a list");
        return nullptr;
    }
    return v;
}

const engine::Sprite* ContentReader::Picture(const std::string& name, const std::string& path) {
    const engine::Sprite* s = sprites(name);
    if (!s) Fail(path, "no picture named \"" + name + "\"");
    return s;
}
