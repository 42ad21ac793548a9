// LevelType: the six question modes. The numbers are stored (the chosen mode, daily tasks)
// and must never change. Declared here rather than inside the quiz screen so that content,
// progress and economy code can name a mode without the screen.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

enum class LevelType : std::int32_t {
    Title_Logo = 0,
    Category_Title = 1,
    Logo_Country = 2,
    Logo_Title = 3,
    Birth_2Correct = 4,
    Logo_Letters = 5,
};

inline constexpr int kLevelTypeCount = 6;

// The member's name ("Title_Logo"), as assets and saved variables spell it; "" outside 0..5.
constexpr std::string_view LevelTypeName(LevelType levelType) {
    switch (levelType) {
        case LevelType::Title_Logo:
            return "Title_Logo";
        case LevelType::Category_Title:
            return "Category_Title";
        case LevelType::Logo_Country:
            return "Logo_Country";
        case LevelType::Logo_Title:
            return "Logo_Title";
        case LevelType::Birth_2Correct:
            return "Birth_2Correct";
        case LevelType::Logo_Letters:
            return "Logo_Letters";
    }
    return "";
}

// The mode a member name stands for; nothing for an unknown name.
constexpr std::optional<LevelType> LevelTypeFromName(std::string_view name) {
    for (int i = 0; i < kLevelTypeCount; ++i)
        if (LevelTypeName(static_cast<LevelType>(i)) == name) return static_cast<LevelType>(i);
    return std::nullopt;
}
