#include "flow/LevelTypeSelect.h"

#include <algorithm>

#include "content/PlayerXP.h"
#include "engine/platform/Log.h"
#include "flow/CanvasMain.h"
#include "flow/ViewMenu.h"
#include "state/Vars.h"

namespace {

constexpr std::initializer_list<const char*> kLevelTypeNames = {
    "Title_Logo", "Category_Title", "Logo_Country", "Logo_Title", "Birth_2Correct", "Logo_Letters"};

}  // namespace

LevelTypeSelect::~LevelTypeSelect() {
    // A destroyed tile must not stay in the row the menu recolours.
    std::erase(list, this);
}

void LevelTypeSelect::Reflect(engine::FieldVisitor& v) {
    v.Enum("levelType", levelType, kLevelTypeNames);
    v.RequiredField("imgToSet", imgToSet);
    v.Field("imgToColor", imgToColor);
    v.Field("colorActive", colorActive);
    v.Field("colorPassive", colorPassive);
    v.Field("colorUnavailableActive", colorUnavailableActive);
    v.Field("colorUnavailablePassive", colorUnavailablePassive);
    v.Field("imageTypes", imageTypes);
    v.Field("imageSprites", imageSprites);
    images.clear();
    for (std::size_t i = 0; i < imageTypes.size() && i < imageSprites.size(); ++i) {
        if (auto lt = LevelTypeFromName(imageTypes[i]))
            images.push_back({*lt, imageSprites[i]});
        else
            engine::Log::Warning("LevelTypeSelect: unknown mode '" + imageTypes[i] + "' in imageTypes");
    }
}

void LevelTypeSelect::Awake() {
    btn = GetComponent<engine::Button>();
    if (btn) connections.Add(btn->onClick.Add([this] { OnClick(); }));
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void LevelTypeSelect::OnClick() {
    // The flow controller selects on the main menu; without one (a menu on its own) the tile
    // selects on the menu it stands on.
    if (CanvasMain* flow = CanvasMain::Instance())
        flow->SelectLevelType(levelType);
    else if (ViewMenu* menu = gameObject().GetComponentInParent<ViewMenu>())
        menu->SelectLevelType(levelType);
}

void LevelTypeSelect::SetLevelType(LevelType lt) {
    levelType = lt;
    for (const auto& image : images)
        if (image.levelType == lt && image.sprite) {
            imgToSet->sprite = image.sprite;
            break;
        }
}

bool LevelTypeSelect::IsUnlocked(LevelType lt) {
    if (const PlayerXP* xp = PlayerXP::Instance())
        for (const auto& row : xp->gameTypeOpening)
            if (row.levelType == lt) {
                if (Vars::XpLevel.Value() >= row.openInXpLevel) return true;
                break;
            }
    return ViewMenu::IsPackPurchased(lt);
}

void LevelTypeSelect::SetActive(LevelType lt) {
    for (LevelTypeSelect* tile : list) {
        if (!tile->imgToColor) continue;
        const bool selected = tile->levelType == lt;
        const bool open = IsUnlocked(tile->levelType);
        tile->imgToColor->color = selected ? (open ? colorActive : colorUnavailableActive)
                                           : (open ? colorPassive : colorUnavailablePassive);
    }
}
