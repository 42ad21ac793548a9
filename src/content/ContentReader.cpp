#include "content/ContentReader.h"

#include "engine/Engine.h"

using nlohmann::json;

ContentReader::ContentReader(std::string fileName, SpriteLookup lookup)
    : JsonReader(std::move(fileName)), sprites(std::move(lookup)) {
    if (!sprites)
        sprites = [](std::string_view name) {
            return engine::Engine::Exists()
                       ? engine::Engine::Current().GetResources().Load<engine::Sprite>(name, true)
                       : nullptr;
        };
}

bool ContentReader::Byte(const json& object, const std::string& path, const char* key, std::uint8_t& out) {
    int n = out;
    if (!Int(object, path, key, n, 0, 255)) return false;
    out = static_cast<std::uint8_t>(n);
    return true;
}

const engine::Sprite* ContentReader::Picture(const std::string& name, const std::string& path) {
    const engine::Sprite* s = sprites(name);
    if (!s) Fail(path, "no picture named \"" + name + "\"");
    return s;
}
