#include "content/Groups.h"

using nlohmann::json;

std::unique_ptr<Groups> Groups::Read(const json& document, ContentReader& reader) {
    auto groups = std::make_unique<Groups>();
    if (const json* images = reader.Array(document, "", "images")) {
        for (std::size_t i = 0; i < images->size(); ++i) {
            const json& item = (*images)[i];
            std::string path = ContentReader::Step("/images", i);
            if (!item.is_object()) {
                reader.Fail(path, "expected a JSON object");
                continue;
            }
            GroupImage group;
            reader.Bool(item, path, "duplicatesNeeded", group.duplicatesNeeded);
            if (const json* sprites = reader.Array(item, path, "sprites")) {
                std::string spritesPath = ContentReader::Step(path, "sprites");
                for (std::size_t k = 0; k < sprites->size(); ++k) {
                    std::string at = ContentReader::Step(spritesPath, k);
                    if (!(*sprites)[k].is_string()) {
                        reader.Fail(at, "expected a text");
                        continue;
                    }
                    if (const engine::Sprite* s = reader.Picture((*sprites)[k].get<std::string>(), at))
                        group.sprites.push_back(s);
                }
            }
            groups->images.push_back(std::move(group));
        }
    }
    if (const json* texts = reader.Array(document, "", "texts")) {
        for (std::size_t i = 0; i < texts->size(); ++i) {
            const json& item = (*texts)[i];
            std::string path = ContentReader::Step("/texts", i);
            if (!item.is_object()) {
                reader.Fail(path, "expected a JSON object");
                continue;
            }
            GroupText group;
            if (const json* values = reader.Array(item, path, "values")) {
                std::string valuesPath = ContentReader::Step(path, "values");
                for (std::size_t k = 0; k < values->size(); ++k) {
                    if (!(*values)[k].is_string()) {
                        reader.Fail(ContentReader::Step(valuesPath, k), "expected a text");
                        continue;
                    }
                    group.values.push_back((*values)[k].get<std::string>());
                }
            }
            groups->texts.push_back(std::move(group));
        }
    }
    return groups;
}
