// Levels: the authored level lists of the six modes (data/assets/Levels.json), reached as
// Levels::Instance(). Question generation reads a mode's list by position, the flow
// controller counts it and records its countries as known, the menu, the daily tasks and the
// progress map read it. Position 0 of a list is never asked in order.
#pragma once

#include <string>
#include <vector>

#include "content/AssetSingleton.h"
#include "content/LevelType.h"

class Levels : public AssetSingleton<Levels> {
public:
    static constexpr const char* kAssetName = "Levels";

    class Level {
    public:
        std::string Country;  // a catalogue Country text, or "none"
    };
    using List = std::vector<Level>;

    static constexpr int kMaxItemsInLevel = 100;  // the file is held to 1 to this
    int itemsInLevel = 5;    // questions in an ordinary level; review levels have twice as many
    List list;               // Title_Logo, Logo_Title (and Birth_2Correct without listBirth)
    List listCatagoryTitle;  // Category_Title (authored data may call it listLetters)
    List listLogoLetters;    // Logo_Letters
    // Birth_2Correct: the countries with a dated independence from another state; when the
    // data has none, the mode asks `list` like the others.
    List listBirth;

    // The list of a mode; a value outside the enumeration gets `list`.
    const List& GetList(LevelType levelType);
    int Count(LevelType levelType);
    // The entries of `list` whose Country is not "none", in order. Cached once non-empty.
    const List& list_logo_country();

    List& listAll() { return list; }
    List& listAllCatagoryTitle() { return listCatagoryTitle; }
    List& listAllLogoLetters() { return listLogoLetters; }
    List& listAllBirth() { return listBirth; }

    static std::unique_ptr<Levels> Read(const nlohmann::json& document, ContentReader& reader);

private:
    List _listLogoCountry;
};
