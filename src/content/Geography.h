// Geography: the country catalogue, the game's knowledge of the world. A read-only
// configuration asset (data/assets/Geography.json) reached as Geography::Instance(). The
// question generator draws asked countries and wrong answers from it; the answer panels, the
// main menu, the daily tasks and the progress map read its records.
// Records are shared by pointer with questions and panels; a record's identity is its
// address, its Country text is its identity by name.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "content/AssetSingleton.h"
#include "engine/assets/Assets.h"
#include "engine/scene/GameObject.h"

class Geography : public AssetSingleton<Geography> {
public:
    static constexpr const char* kAssetName = "Geography";

    // One country. Plain record, never changed after loading (tests aside).
    class Container {
    public:
        Container() = default;
        // The copy takes every field, the mask template and both mask switches included.
        Container(const Container& other) = default;
        Container& operator=(const Container& other) = default;

        std::string DATE_FORMAT = "dd.MM.yyyy";  // carried with the record, read by no logic
        bool enabled = true;
        std::string Continent;
        std::string Country;                   // identity and localization key
        std::string Capital;                   // localization key; "none" is never offered as a wrong capital
        const engine::Sprite* Flag = nullptr;  // compared by identity
        std::int32_t Area = 0;
        std::int32_t Population = 0;
        std::string Birth;  // independence year as decimal digits
        std::string ISO;
        // Overlay that hides lettering on the flag: a detached view template (a full-rect
        // Image of the mask picture) that callers clone with GameObject::Instantiate.
        std::shared_ptr<const engine::GameObject> TextMaskGo;
        bool UseMaskInTitleLogo = true;
        bool UseMaskInLogoLetters = true;
    };
    using Record = std::shared_ptr<Container>;
    using RecordList = std::vector<Record>;

    // Orderings for tools: Compare answers negative, zero or positive.
    class ComparerContinent {
    public:
        // Culture-aware: letters compare without case and accents first (é sorts with e),
        // then exactly, so the order is total and the same on every machine.
        int Compare(const Container& x, const Container& y) const;
    };
    class ComparerCapital {
    public:
        int Compare(const Container& x, const Container& y) const;
    };
    class ComparerCountry {
    public:
        int Compare(const Container& x, const Container& y) const;
    };
    class ComparerArea {
    public:
        int Compare(const Container& x, const Container& y) const;
    };
    class ComparerPopulation {
    public:
        int Compare(const Container& x, const Container& y) const;
    };

    ComparerContinent comparerContinent;
    ComparerCapital comparerCapital;
    ComparerCountry comparerCountry;
    ComparerArea comparerArea;
    ComparerPopulation comparerPopulation;

    // Every country in authoring order; the first record is the template for fabricated
    // wrong answers.
    RecordList Countries;

    // The enabled countries in catalogue order. Built once and then kept: changing `enabled`
    // later has no effect, except that an empty result is filtered again on every access.
    const RecordList& ActiveCountries();

    // Every enabled country that may stand beside `value` as a wrong capital, one per capital,
    // in random order. `count` does not limit the result; callers take from the front.
    RecordList GetRandomCountriesExcept(const Container& value, int count);

    // The continent a player reads: the catalogue keeps Oceania as its four regions
    // (Micronesia, Melanesia, Polynesia, Oceania), which are one continent wherever one is
    // asked, judged or named. Other keys stand for themselves.
    static const std::string& ContinentOf(const std::string& continentKey);
    static bool SameContinent(const std::string& a, const std::string& b) {
        return ContinentOf(a) == ContinentOf(b);
    }
    // Whether the key is a region inside a continent (it differs from ContinentOf).
    static bool IsRegion(const std::string& continentKey) {
        return ContinentOf(continentKey) != continentKey;
    }

    static std::unique_ptr<Geography> Read(const nlohmann::json& document, ContentReader& reader);
    // The lettering-mask template for a mask picture.
    static std::shared_ptr<const engine::GameObject> MakeTextMask(const engine::Sprite* mask);

private:
    RecordList availableCountries;
    // The first active country of each capital other than "none", built with availableCountries
    // and, like it, kept for the run: the wrong-capital candidates come from it.
    RecordList capitalOwners;
};
