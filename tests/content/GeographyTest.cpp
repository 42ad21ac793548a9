#include "content/Geography.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/Random.h"

namespace {

Geography::Record Make(std::string country, std::string capital, bool enabled = true) {
    auto c = std::make_shared<Geography::Container>();
    c->Country = std::move(country);
    c->Capital = std::move(capital);
    c->enabled = enabled;
    return c;
}

std::vector<std::string> Names(const Geography::RecordList& list) {
    std::vector<std::string> out;
    for (const auto& c : list) out.push_back(c->Country);
    return out;
}

std::vector<std::string> Sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
}

class GeographyTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Random::Seed(7); }
    Geography geo;
};

TEST_F(GeographyTest, ActiveCountriesOfAFullyDisabledCatalogueIsFilteredAgainOnEveryAccess) {
    geo.Countries = {Make("A", "a", false), Make("B", "b", false)};
    EXPECT_TRUE(geo.ActiveCountries().empty());
    geo.Countries[1]->enabled = true;
    EXPECT_EQ(Names(geo.ActiveCountries()), std::vector<std::string>{"B"});
}

TEST_F(GeographyTest, ActiveCountriesKeepsItsFirstNonEmptyResult) {
    geo.Countries = {Make("A", "a"), Make("B", "b", false), Make("C", "c")};
    EXPECT_EQ(Names(geo.ActiveCountries()), (std::vector<std::string>{"A", "C"}));
    geo.Countries[0]->enabled = false;
    geo.Countries[1]->enabled = true;
    geo.Countries.push_back(Make("D", "d"));
    EXPECT_EQ(Names(geo.ActiveCountries()), (std::vector<std::string>{"A", "C"}));
}

TEST_F(GeographyTest, GetRandomCountriesExceptKeepsOneCountryPerCapitalAndNoNone) {
    struct Case {
        const char* name;
        std::vector<Geography::Record> catalogue;
        int value;  // index into catalogue
        std::vector<std::string> expected;
    };
    std::vector<Case> cases = {
        {"capital shared with the asked country",
         {Make("Asked", "Shared"), Make("Twin", "Shared"), Make("Other", "X"), Make("NoCap", "none")},
         0,
         {"Other"}},
        {"two others share a capital: the earlier one only",
         {Make("Asked", "A"), Make("First", "S"), Make("Second", "S"), Make("Third", "T")},
         0,
         {"First", "Third"}},
        {"disabled countries are not offered",
         {Make("Asked", "A"), Make("Off", "O", false), Make("On", "N")},
         0,
         {"On"}},
        {"count does not limit the result",
         {Make("Asked", "A"), Make("B", "b"), Make("C", "c"), Make("D", "d"), Make("E", "e"), Make("F", "f")},
         0,
         {"B", "C", "D", "E", "F"}},
        {"asked country named none", {Make("none", "A"), Make("B", "b"), Make("C", "c")}, 0, {}},
        {"capital comparison is exact", {Make("Asked", "Paris"), Make("B", "paris")}, 0, {"B"}},
    };
    for (auto& c : cases) {
        Geography g;
        g.Countries = c.catalogue;
        auto result = g.GetRandomCountriesExcept(*g.Countries[static_cast<std::size_t>(c.value)], 3);
        EXPECT_EQ(Sorted(Names(result)), Sorted(c.expected)) << c.name;
    }
}

TEST_F(GeographyTest, GetRandomCountriesExceptShufflesTheSameMembers) {
    for (char n = 'A'; n <= 'L'; ++n) geo.Countries.push_back(Make(std::string(1, n), std::string(1, n)));
    auto first = Names(geo.GetRandomCountriesExcept(*geo.Countries[0], 3));
    bool differs = false;
    for (int i = 0; i < 5; ++i) {
        auto again = Names(geo.GetRandomCountriesExcept(*geo.Countries[0], 3));
        EXPECT_EQ(Sorted(again), Sorted(first));
        differs = differs || again != first;
    }
    EXPECT_TRUE(differs);
    EXPECT_EQ(first.size(), 11u);
}

TEST_F(GeographyTest, CopyTakesEveryField) {
    Geography::Container c;
    c.DATE_FORMAT = "yyyy";
    c.enabled = false;
    c.Continent = "Europe";
    c.Country = "France";
    c.Capital = "Paris";
    engine::Sprite flag, mask;
    c.Flag = &flag;
    c.Area = 643801;
    c.Population = 68000000;
    c.Birth = "486";
    c.ISO = "FR";
    c.TextMaskGo = Geography::MakeTextMask(&mask);
    c.UseMaskInTitleLogo = false;
    c.UseMaskInLogoLetters = false;
    Geography::Container copy(c);
    EXPECT_EQ(copy.DATE_FORMAT, "yyyy");
    EXPECT_FALSE(copy.enabled);
    EXPECT_EQ(copy.Continent, "Europe");
    EXPECT_EQ(copy.Country, "France");
    EXPECT_EQ(copy.Capital, "Paris");
    EXPECT_EQ(copy.Flag, &flag);
    EXPECT_EQ(copy.Area, 643801);
    EXPECT_EQ(copy.Population, 68000000);
    EXPECT_EQ(copy.Birth, "486");
    EXPECT_EQ(copy.ISO, "FR");
    EXPECT_EQ(copy.TextMaskGo, c.TextMaskGo);
    EXPECT_FALSE(copy.UseMaskInTitleLogo);
    EXPECT_FALSE(copy.UseMaskInLogoLetters);
}

TEST_F(GeographyTest, FreshRecordHasTheDesignedInitialValues) {
    Geography::Container c;
    EXPECT_EQ(c.DATE_FORMAT, "dd.MM.yyyy");
    EXPECT_TRUE(c.enabled);
    EXPECT_TRUE(c.UseMaskInTitleLogo);
    EXPECT_TRUE(c.UseMaskInLogoLetters);
    EXPECT_EQ(c.Flag, nullptr);
    EXPECT_EQ(c.TextMaskGo, nullptr);
    EXPECT_EQ(c.Area, 0);
}

TEST_F(GeographyTest, Comparers) {
    auto rec = [](std::string continent, int area, int population) {
        Geography::Container c;
        c.Continent = std::move(continent);
        c.Country = c.Continent;
        c.Capital = c.Continent;
        c.Area = area;
        c.Population = population;
        return c;
    };
    struct Case {
        const char* a;
        const char* b;
        int expected;
    };
    // Culture-aware: case and accents count only when the letters are the same.
    const Case continents[] = {
        {"Asia", "Europe", -1}, {"europe", "Europe", 1}, {"Europe", "Europe", 0},   {"Évora", "Ezz", -1},
        {"Ezz", "Évora", 1},    {"Évora", "Evora", 1},   {"Océanie", "Oceania", 1}, {"Африка", "Европа", -1},
        {"Ёлка", "Ель", -1},    {"Europe", "Europ", 1},  {"", "Asia", -1},
    };
    Geography::ComparerContinent continent;
    for (const auto& c : continents)
        EXPECT_EQ(continent.Compare(rec(c.a, 0, 0), rec(c.b, 0, 0)), c.expected) << c.a << " / " << c.b;
    // Names and capitals compare exactly (ordinal): "Éire" after every ASCII letter.
    EXPECT_GT(Geography::ComparerCountry().Compare(rec("Éire", 0, 0), rec("Zambia", 0, 0)), 0);
    EXPECT_LT(Geography::ComparerCapital().Compare(rec("Berlin", 0, 0), rec("berlin", 0, 0)), 0);
    EXPECT_LT(Geography::ComparerArea().Compare(rec("A", 5, 0), rec("B", 10, 0)), 0);
    EXPECT_GT(Geography::ComparerArea().Compare(rec("A", 2147483647, 0), rec("B", -2147483647 - 1, 0)), 0);
    EXPECT_EQ(Geography::ComparerPopulation().Compare(rec("A", 0, 7), rec("B", 1, 7)), 0);
    EXPECT_GT(Geography::ComparerPopulation().Compare(rec("A", 0, 8), rec("B", 0, 7)), 0);
}

}  // namespace
