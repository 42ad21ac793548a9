// PlayerXP: the experience table (points needed per level, data/assets/PlayerXP.json), the
// experience level at which each mode opens, the number of levels per mode, and the
// arithmetic of adding points. The level never passes 100. Reached as PlayerXP::Instance().
#pragma once

#include <memory>
#include <vector>

#include "content/AssetSingleton.h"
#include "content/LevelType.h"
#include "engine/platform/Event.h"
#include "state/Var.h"

class PlayerXP : public AssetSingleton<PlayerXP> {
public:
    static constexpr const char* kAssetName = "PlayerXP";
    static constexpr int kMaxLevel = 100;
    // The largest experience threshold of a level (the most experience a save holds).
    static constexpr int kMaxThreshold = 1'000'000'000;

    class GameTypesOpening {
    public:
        LevelType levelType = LevelType::Title_Logo;
        int openInXpLevel = 0;
        int coinsPrice = -1;  // a positive price lets the menu sell the mode before it opens
    };
    class LevelTypeProgress {
    public:
        LevelType levelType = LevelType::Title_Logo;
        int maxLevels = 100;
    };

    // Raised after every AddXp with the final level and points.
    static inline engine::Event<int, int> OnXpChanged;
    // Raised when a level-up lands on a mode's opening level.
    static inline engine::Event<LevelType> OnNewLevelTypeAvailable;

    std::vector<GameTypesOpening> gameTypeOpening{{LevelType::Title_Logo, 1, -1},
                                                  {LevelType::Logo_Country, 2, -1},
                                                  {LevelType::Category_Title, 3, -1},
                                                  {LevelType::Logo_Title, 4, -1},
                                                  {LevelType::Birth_2Correct, 5, -1}};
    std::vector<LevelTypeProgress> gameLevelTypeProgresses;
    std::vector<int> settings;  // settings[i]: points from level i to i + 1; the last one repeats

    // Adds `addXp` (may be 0 or negative) to the two variables, levelling up as often as the
    // points allow; true when a level-up happened (or `newLevel` was given true).
    static bool AddXp(Var<int>& xpLevel, Var<int>& xp, int addXp, bool newLevel = false);
    // Points needed to leave `level`; 0 when the table is empty.
    int Need(int level) const;
    int GetLevelTypeTotalLevels(LevelType levelType) const;

    static std::unique_ptr<PlayerXP> Read(const nlohmann::json& document, ContentReader& reader);
};
