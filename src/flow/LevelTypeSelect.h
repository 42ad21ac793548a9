// LevelTypeSelect: one mode tile of the main menu's tile row. The layout holds one template
// tile; the menu copies it once per mode. A click selects the tile's mode on the main menu;
// SetActive recolours every tile by whether it is the selected mode and whether it is open.
#pragma once

#include <string>
#include <vector>

#include "content/LevelType.h"
#include "engine/assets/Assets.h"
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

class LevelTypeSelect : public engine::ComponentT<LevelTypeSelect> {
public:
    static constexpr const char* kTypeName = "LevelTypeSelect";

    struct LevelTypeImage {
        LevelType levelType = LevelType::Title_Logo;
        const engine::Sprite* sprite = nullptr;
    };

    LevelType levelType = LevelType::Title_Logo;
    engine::Image* imgToSet = nullptr;    // the mode's picture
    engine::Image* imgToColor = nullptr;  // tinted by state
    engine::Color colorActive = engine::Color::White();
    engine::Color colorPassive = engine::Color::White();
    engine::Color colorUnavailableActive = engine::Color::White();
    engine::Color colorUnavailablePassive = engine::Color::White();
    std::vector<LevelTypeImage> images;  // from imageTypes and imageSprites in the layout
    // Every tile created (copies included), for recolouring the whole row.
    static inline std::vector<LevelTypeSelect*> list;
    engine::Button* btn = nullptr;  // found on the tile itself

    LevelTypeSelect() = default;
    ~LevelTypeSelect() override;

    void Reflect(engine::FieldVisitor& v) override;
    void Awake() override;

    void SetLevelType(LevelType lt);
    // Tints every tile: selected or not (`lt`), open by experience or bought, or not.
    void SetActive(LevelType lt);
    // Whether a mode is open: experience level reached, or bought with coins.
    static bool IsUnlocked(LevelType lt);

private:
    std::vector<std::string> imageTypes;  // layout form of `images`
    std::vector<const engine::Sprite*> imageSprites;
    void OnClick();
    engine::Connections connections;
};
