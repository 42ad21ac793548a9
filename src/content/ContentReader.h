// ContentReader: typed reading of one authored JSON asset with error messages that name the
// file and the JSON path ("data/assets/Geography.json: /Countries/12/Area: expected a whole
// number"), so a designer can fix the data from the message alone. Used by every
// configuration asset class when it is loaded, and by the content check tool.
// A member that is absent keeps the field's initial value; a member of the wrong type or out
// of range is an error and also keeps the initial value. The typed reads are the engine's
// JsonReader; this adds bytes and pictures.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/Assets.h"
#include "engine/assets/JsonReader.h"

class ContentReader : public engine::JsonReader {
public:
    // Finds a picture by resource name; nullptr when there is none.
    using SpriteLookup = std::function<const engine::Sprite*(std::string_view name)>;

    // `file` is the name used in messages, e.g. "data/assets/Geography.json". Without a
    // lookup, pictures come from the running engine's resource store
    // (none without an engine).
    explicit ContentReader(std::string file, SpriteLookup sprites = {});

    bool Byte(const nlohmann::json& object, const std::string& path, const char* key, std::uint8_t& out);
    // A picture by resource name; a missing picture is recorded at `path`.
    const engine::Sprite* Picture(const std::string& name, const std::string& path);

private:
    SpriteLookup sprites;
};
