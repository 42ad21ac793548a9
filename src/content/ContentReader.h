// ContentReader: typed reading of one authored JSON asset with error messages that name the
// file and the JSON path ("data/assets/Geography.json: /Countries/12/Area: expected a whole
// number"), so a designer can fix the data from the message alone. Used by every
// configuration asset class when it is loaded, and by the content check tool.
// A member that is absent keeps the field's initial value; a member of the wrong type is an
// error and also keeps the initial value.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/Assets.h"

class ContentReader {
public:
    // Finds a picture by resource name; nullptr when there is none.
    using SpriteLookup = std::function<const engine::Sprite*(std::string_view name)>;

    // `file` is the name used in messages, e.g. "data/assets/Geography.json". Without a
    // lookup, pictures come from the running engine's resource store
    // (none without an engine).
    explicit ContentReader(std::string file, SpriteLookup sprites = {});

    const std::string& File() const { return file; }
    bool Ok() const { return errors.empty(); }
    const std::vector<std::string>& Errors() const { return errors; }
    // Records one problem at a JSON path ("" for the document root).
    void Fail(const std::string& path, const std::string& what);

    // Each answers false when the member exists with the wrong type (the problem is recorded).
    bool Int(const nlohmann::json& object, const std::string& path, const char* key, int& out);
    bool Byte(const nlohmann::json& object, const std::string& path, const char* key, std::uint8_t& out);
    bool Float(const nlohmann::json& object, const std::string& path, const char* key, float& out);
    bool Bool(const nlohmann::json& object, const std::string& path, const char* key, bool& out);
    bool String(const nlohmann::json& object, const std::string& path, const char* key, std::string& out);
    // The member as an array, or nullptr (recorded when it exists but is not an array).
    const nlohmann::json* Array(const nlohmann::json& object, const std::string& path, const char* key);
    // A picture by resource name; a missing picture is recorded at `path`.
    const engine::Sprite* Picture(const std::string& name, const std::string& path);

    // A JSON pointer path with one more step: Step("/Countries", 3) is "/Countries/3".
    static std::string Step(const std::string& path, std::string_view key);
    static std::string Step(const std::string& path, std::size_t index);

private:
    const nlohmann::json* Member(const nlohmann::json& object, const char* key) const;
    std::string file;
    SpriteLookup sprites;
    std::vector<std::string> errors;
};
