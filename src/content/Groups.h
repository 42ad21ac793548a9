// Groups: authored look-alike groups (data/assets/Groups.json), reached as
// Groups::Instance(). The question generator takes the other members of a country's first
// group as its wrong answers: flag pictures in the picture modes, names in the name modes.
#pragma once

#include <string>
#include <vector>

#include "content/AssetSingleton.h"
#include "engine/assets/Assets.h"

class Groups : public AssetSingleton<Groups> {
public:
    static constexpr const char* kAssetName = "Groups";

    class GroupImage {
    public:
        // Set: every other picture is a wrong answer of its own, whether a country has it or not.
        bool duplicatesNeeded = false;
        std::vector<const engine::Sprite*> sprites;  // compared by identity with Container::Flag
    };
    class GroupText {
    public:
        std::vector<std::string> values;  // catalogue Country texts
    };

    std::vector<GroupImage> images;
    std::vector<GroupText> texts;

    // A picture that cannot be found is reported and left out of its group, so no group ever
    // holds an empty picture that would match a country without a flag.
    static std::unique_ptr<Groups> Read(const nlohmann::json& document, ContentReader& reader);
};
