// ViewProgress: the progress screen. The world map with one highlight per continent (built
// from the per-country drawings) sits above a scrolling grid with every country of the
// Title_Logo level list. Tapping a continent label zooms the map onto it and narrows the grid
// to its countries; the search narrows it by name; tapping an entry scrolls it into view and
// opens CountryInfo. The Oceania sub-regions act as one continent.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "progress/CountryInfo.h"
#include "progress/MapCountryCentralizer.h"
#include "progress/ProgressCountry.h"
#include "ui/MonoView.h"

class ViewProgress : public MonoView<ViewProgress> {
public:
    static constexpr const char* kTypeName = "ViewProgress";
    static constexpr float kScrollSeconds = 0.5f;

    struct ContinentInfo {
        std::string Name;
        float Scale = 1;
        engine::GameObject* Sprite = nullptr;  // the highlight, built when first shown
        engine::Color color = engine::Color::White();
    };

    engine::Text* txtHeader = nullptr;
    std::string headerKey = "Progress";
    ProgressCountry* ObjInstance = nullptr;
    CountryInfo* countryInfo = nullptr;
    MapCountryCentralizer* mapCountry = nullptr;
    engine::ScrollRect* scrollRect = nullptr;
    engine::Button* btnReturn = nullptr;
    engine::Button* btnSearch = nullptr;
    engine::InputField* inputSearch = nullptr;
    engine::Button* btnClose = nullptr;            // leaves the screen
    engine::GameObject* goNothingFound = nullptr;  // shown while a search matches no country
    // The configured continents: keys, zoom multipliers and highlight colours, index by index.
    std::vector<std::string> continentNames;
    std::vector<float> continentScaleValues;
    std::vector<engine::Color> continentColors;
    std::string drawingsFolder = "art/Countries";
    float highlightAlpha = 0.55f;  // every continent in the world view
    float dimmedAlpha = 0.12f;     // the other continents while one is focused

    std::vector<ContinentInfo> continentScales;
    const ContinentInfo* continentInfo = nullptr;  // the selected continent
    std::vector<ProgressCountry*> AllCountries;
    engine::GridLayoutGroup* gridLayout = nullptr;

    ViewProgress() = default;
    const char* TypeName() const override { return kTypeName; }
    std::unique_ptr<engine::Component> Clone() const override { return CloneAs<ViewProgress>(); }

    void Reflect(engine::FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    double NextUpdateDue() const override;
    void OnDestroy() override;
    void OnBackButton() override { Hide(); }

    void OnContinentClick(const std::string& continentText);
    void ResetToWorldMap();
    void ResetSearch();
    void ToggleSearch();
    bool SearchOpen() const;
    void OnCountrySelect(ProgressCountry* entry);

    static bool IsOceania(const std::string& continent);
    // Whether a country of `countryContinent` belongs to the selected `continent`.
    static bool InContinent(const std::string& countryContinent, const std::string& continent);
    // The vertical scroll position that brings an entry into view, clamped to 0..1; nothing
    // to scroll (content no taller than its margin) gives 1.
    static float ScrollTarget(float entryY, float cellHeight, float contentHeight, float bottomPadding);
    // How many drawings the highlights hold (built on first show).
    int DrawingCount() const { return drawingCount; }

private:
    void BuildGrid();
    void BuildHighlights();
    void ApplyFilter();
    void UpdateHeader();
    void ReapplyFocus();
    void FadeHighlights(float seconds);
    void OnLanguage(const std::string& language);
    // Draws the flags of the rows in view (and one row beyond), so a screen decodes the
    // pictures it shows rather than every flag of the grid.
    void UpdateVisibleFlags();
    // Ticks the entries of the countries answered correctly, and only those.
    void UpdateTicks();

    std::vector<engine::Connection> countrySelects;  // one for each entry of AllCountries
    engine::Connection languageSub;
    engine::Connections connections;
    std::uint64_t scrollTween = 0;
    float flagsOffset = -1;  // the list's scroll offset the drawn flags were chosen for
    bool highlightsBuilt = false;
    int drawingCount = 0;
};
