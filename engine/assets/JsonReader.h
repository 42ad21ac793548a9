// JsonReader: the typed, path-reporting reads every loader shares. A member of the wrong type
// is recorded as "<file>: <JSON path>: expected ..." and the field keeps its value, so a loader
// goes on with a safe default and never lets a JSON type error out. ParseJson refuses text
// nested deeper than kMaxJsonDepth, so no loader that walks a document can run out of stack.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

// Arrays and objects inside each other; the deepest shipped file uses about 20.
constexpr int kMaxJsonDepth = 64;

// The parsed text, or a discarded value with the reason in `problem` when it is not valid
// JSON or is nested deeper than kMaxJsonDepth.
nlohmann::json ParseJson(std::string_view text, std::string* problem = nullptr);

class JsonReader {
public:
    explicit JsonReader(std::string file);

    const std::string& File() const { return file; }
    bool Ok() const { return errors.empty(); }
    const std::vector<std::string>& Errors() const { return errors; }
    // Records one problem at a JSON path ("" for the document root).
    void Fail(const std::string& path, const std::string& what);

    // Each answers false when the member exists with the wrong type or out of range (the problem
    // is recorded); an absent member answers true and leaves `out` alone.
    bool Int(const nlohmann::json& object, const std::string& path, const char* key, int& out);
    bool Int(const nlohmann::json& object, const std::string& path, const char* key, int& out, int min,
             int max);
    bool Float(const nlohmann::json& object, const std::string& path, const char* key, float& out);
    bool Bool(const nlohmann::json& object, const std::string& path, const char* key, bool& out);
    bool String(const nlohmann::json& object, const std::string& path, const char* key, std::string& out);
    // The member as an array, or nullptr (recorded when it exists but is not an array).
    const nlohmann::json* Array(const nlohmann::json& object, const std::string& path, const char* key);

    // A JSON pointer path with one more step: Step("/Countries", 3) is "/Countries/3".
    static std::string Step(const std::string& path, std::string_view key);
    static std::string Step(const std::string& path, std::size_t index);

    // Value conversions that check the range before converting (a huge double cast to an int or
    // a float is undefined behaviour). Whole numbers may be written 12.0.
    static bool ToInt(const nlohmann::json& v, int& out);
    static bool ToFloat(const nlohmann::json& v, float& out);
    static bool ToDouble(const nlohmann::json& v, double& out);

protected:
    const nlohmann::json* Member(const nlohmann::json& object, const char* key) const;

private:
    std::string file;
    std::vector<std::string> errors;
};

}  // namespace engine
