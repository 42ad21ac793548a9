#include "content/Geography.h"

#include <string_view>
#include <unordered_set>

#include <cstdint>

#include "content/Extensions.h"
#include "engine/ui/Image.h"
#include "engine/ui/Utf8.h"

using nlohmann::json;

namespace {

int Sign(int c) {
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

// Letters compared without case or accent, as the search matches them (ё with е).
int CompareCulture(const std::string& a, const std::string& b) {
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const char32_t x = engine::text::Fold(engine::text::Next(a, i)),
                       y = engine::text::Fold(engine::text::Next(b, j));
        if (x != y) return x < y ? -1 : 1;
    }
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    return Sign(a.compare(b));  // same letters: the exact text decides
}

}  // namespace

const std::string& Geography::ContinentOf(const std::string& continentKey) {
    static const std::string oceania = "Oceania";
    if (continentKey == "Micronesia" || continentKey == "Melanesia" || continentKey == "Polynesia")
        return oceania;
    return continentKey;
}

int Geography::ComparerContinent::Compare(const Container& x, const Container& y) const {
    return CompareCulture(x.Continent, y.Continent);
}
int Geography::ComparerCapital::Compare(const Container& x, const Container& y) const {
    return Sign(x.Capital.compare(y.Capital));
}
int Geography::ComparerCountry::Compare(const Container& x, const Container& y) const {
    return Sign(x.Country.compare(y.Country));
}
int Geography::ComparerArea::Compare(const Container& x, const Container& y) const {
    return x.Area < y.Area ? -1 : x.Area > y.Area ? 1 : 0;
}
int Geography::ComparerPopulation::Compare(const Container& x, const Container& y) const {
    return x.Population < y.Population ? -1 : x.Population > y.Population ? 1 : 0;
}

const Geography::RecordList& Geography::ActiveCountries() {
    if (!availableCountries.empty()) return availableCountries;
    for (const auto& c : Countries)
        if (c && c->enabled) availableCountries.push_back(c);
    return availableCountries;
}

Geography::RecordList Geography::GetRandomCountriesExcept(const Container& value, int /*count*/) {
    RecordList result;
    if (value.Country == "none") return result;
    const RecordList& active = ActiveCountries();
    if (capitalOwners.empty() && !active.empty()) {
        // Of several countries with one capital only the first in catalogue order is taken.
        std::unordered_set<std::string_view> capitals;
        std::unordered_set<const Container*> records;
        for (const auto& v : active) {
            if (v->Capital == "none" || records.count(v.get()) || !capitals.insert(v->Capital).second) continue;
            records.insert(v.get());
            capitalOwners.push_back(v);
        }
    }
    result.reserve(capitalOwners.size());
    for (const auto& v : capitalOwners)
        if (v->Capital != value.Capital) result.push_back(v);
    Extensions::Randomize(result);
    return result;
}

std::shared_ptr<const engine::GameObject> Geography::MakeTextMask(const engine::Sprite* mask) {
    auto go = std::make_shared<engine::GameObject>("TextMaskGo");
    go->rect.Stretch();
    auto* image = go->AddComponent<engine::Image>();
    image->sprite = mask;
    image->raycastTarget = false;  // the mask lies over an answer button and must not take its taps
    return go;
}

std::unique_ptr<Geography> Geography::Read(const json& document, ContentReader& reader) {
    auto geography = std::make_unique<Geography>();
    const json* countries = reader.Array(document, "", "Countries");
    if (!countries) {
        if (!document.contains("Countries")) reader.Fail("/Countries", "missing");
        return geography;
    }
    for (std::size_t i = 0; i < countries->size(); ++i) {
        const json& item = (*countries)[i];
        std::string path = ContentReader::Step("/Countries", i);
        if (!item.is_object()) {
            reader.Fail(path, "expected a JSON object");
            continue;
        }
        auto c = std::make_shared<Container>();
        reader.String(item, path, "DATE_FORMAT", c->DATE_FORMAT);
        reader.Bool(item, path, "enabled", c->enabled);
        reader.String(item, path, "Continent", c->Continent);
        reader.String(item, path, "Country", c->Country);
        reader.String(item, path, "Capital", c->Capital);
        std::string flag;
        if (reader.String(item, path, "Flag", flag)) {
            if (flag.empty())
                reader.Fail(ContentReader::Step(path, "Flag"), "missing");
            else
                c->Flag = reader.Picture(flag, ContentReader::Step(path, "Flag"));
        }
        reader.Int(item, path, "Area", c->Area);
        reader.Int(item, path, "Population", c->Population);
        reader.String(item, path, "Birth", c->Birth);
        reader.String(item, path, "ISO", c->ISO);
        if (auto it = item.find("TextMaskGo"); it != item.end() && !it->is_null()) {
            std::string maskPath = ContentReader::Step(path, "TextMaskGo");
            if (!it->is_string())
                reader.Fail(maskPath, "expected a text or null");
            else if (const engine::Sprite* mask = reader.Picture(it->get<std::string>(), maskPath))
                c->TextMaskGo = MakeTextMask(mask);
        }
        reader.Bool(item, path, "UseMaskInTitleLogo", c->UseMaskInTitleLogo);
        reader.Bool(item, path, "UseMaskInLogoLetters", c->UseMaskInLogoLetters);
        geography->Countries.push_back(std::move(c));
    }
    return geography;
}
