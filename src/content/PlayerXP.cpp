#include "content/PlayerXP.h"

#include <algorithm>

#include "engine/platform/Log.h"

int PlayerXP::Need(int level) const {
    if (settings.empty()) return 0;
    const int i = std::clamp(level, 0, static_cast<int>(settings.size()) - 1);
    return settings[static_cast<std::size_t>(i)];
}

int PlayerXP::GetLevelTypeTotalLevels(LevelType levelType) const {
    for (const auto& p : gameLevelTypeProgresses)
        if (p.levelType == levelType) return p.maxLevels;
    return 100;
}

bool PlayerXP::AddXp(Var<int>& xpLevel, Var<int>& xp, int addXp, bool newLevel) {
    const PlayerXP* table = Instance();
    xp.SetValue(xp.Value() + addXp);
    while (true) {
        const int need = table ? table->Need(xpLevel.Value()) : 0;
        if (need <= 0) {
            // An empty table or a threshold of zero would level up for ever.
            engine::Log::Error(FileLabel() + ": settings need at least one threshold above 0; no level-up");
            break;
        }
        if (xp.Value() < need) break;
        xpLevel.SetValue(xpLevel.Value() + 1);
        xp.SetValue(xp.Value() - need);
        newLevel = true;
        // Past the cap the rest is cut off below; no need to go on counting.
        if (xpLevel.Value() > kMaxLevel) break;
    }
    if (xpLevel.Value() >= kMaxLevel) {
        xpLevel.SetValue(kMaxLevel);
        xp.SetValue(0);
    }
    OnXpChanged.Raise(xpLevel.Value(), xp.Value());
    if (!newLevel) return false;
    if (table)
        for (const auto& row : table->gameTypeOpening)
            if (row.openInXpLevel == xpLevel.Value()) {
                OnNewLevelTypeAvailable.Raise(row.levelType);
                break;
            }
    return true;
}

std::unique_ptr<PlayerXP> PlayerXP::Read(const nlohmann::json& document, ContentReader& reader) {
    auto xp = std::make_unique<PlayerXP>();
    auto levelType = [&](const nlohmann::json& row, const std::string& path, LevelType& out) {
        std::string name;
        if (!reader.String(row, path, "levelType", name) || name.empty()) return;
        if (auto lt = LevelTypeFromName(name))
            out = *lt;
        else
            reader.Fail(ContentReader::Step(path, "levelType"), "\"" + name + "\" is not a mode");
    };
    if (const auto* list = reader.Array(document, "", "settings")) {
        for (std::size_t i = 0; i < list->size(); ++i) {
            const auto& v = (*list)[i];
            int need = 0;
            // A threshold past the most experience a save holds could never be reached.
            if (!v.is_number_integer() || !ContentReader::ToInt(v, need) || need <= 0 || need > kMaxThreshold)
                reader.Fail(ContentReader::Step("/settings", i),
                            "expected a whole number from 1 to " + std::to_string(kMaxThreshold));
            else
                xp->settings.push_back(need);
        }
        if (xp->settings.empty()) reader.Fail("/settings", "needs at least one threshold");
    }
    if (const auto* list = reader.Array(document, "", "gameTypeOpening")) {
        xp->gameTypeOpening.clear();
        for (std::size_t i = 0; i < list->size(); ++i) {
            const std::string path = ContentReader::Step("/gameTypeOpening", i);
            if (!(*list)[i].is_object()) {
                reader.Fail(path, "expected an object");
                continue;
            }
            GameTypesOpening row;
            levelType((*list)[i], path, row.levelType);
            reader.Int((*list)[i], path, "openInXpLevel", row.openInXpLevel, 0, kMaxLevel);
            // -1: the mode cannot be bought, only opened by experience.
            reader.Int((*list)[i], path, "coinsPrice", row.coinsPrice, -1, 1000000000);
            xp->gameTypeOpening.push_back(row);
        }
    }
    if (const auto* list = reader.Array(document, "", "gameLevelTypeProgresses")) {
        for (std::size_t i = 0; i < list->size(); ++i) {
            const std::string path = ContentReader::Step("/gameLevelTypeProgresses", i);
            if (!(*list)[i].is_object()) {
                reader.Fail(path, "expected an object");
                continue;
            }
            LevelTypeProgress row;
            levelType((*list)[i], path, row.levelType);
            reader.Int((*list)[i], path, "maxLevels", row.maxLevels, 1, 1000000);
            xp->gameLevelTypeProgresses.push_back(row);
        }
    }
    return xp;
}
