#include "ContentCheck.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "DailyTasksCheck.h"
#include "FactsCheck.h"
#include "GameComponents.h"
#include "GlyphsCheck.h"
#include "LanguagesCheck.h"
#include "MediaCheck.h"
#include "content/Geography.h"
#include "content/Groups.h"
#include "content/Levels.h"
#include "content/PlayerXP.h"
#include "content/QuizValues.h"
#include "economy/DailyTasks.h"
#include "engine/assets/AnimationClip.h"
#include "engine/assets/AnimatorController.h"
#include "engine/assets/JsonReader.h"
#include "engine/assets/Resources.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/platform/Log.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"
#include "services/LevelTypeExtention.h"
#include "services/LocalizationPackage.h"
#include "services/ServerConfigData.h"

using nlohmann::json;

namespace {

struct Checker {
    explicit Checker(const std::vector<std::filesystem::path>& r) : roots(r), store(backend, r) {
        // The game's own loaders and components, so references resolve as they do in play.
        engine::RegisterLayoutLoader(store);
        engine::RegisterAnimationLoaders(store);
        engine::RegisterEngineComponents();
        RegisterGameComponents();
    }

    std::vector<std::filesystem::path> roots;
    engine::HeadlessBackend backend;
    engine::Resources store;
    std::vector<std::string> problems;

    void Problem(const std::string& file, const std::string& path, const std::string& what) {
        problems.push_back(file + ": " + (path.empty() ? "/" : path) + ": " + what);
    }
    // A line that starts with a file under one of the roots, named as the check names every
    // file: under data/.
    std::string AsDataPath(const std::string& line) const {
        for (const auto& root : roots) {
            const std::string prefix = (root / "").string();
            if (line.rfind(prefix, 0) == 0) return "data/" + line.substr(prefix.size());
        }
        return line;
    }
    void Take(const ContentReader& reader) {
        problems.insert(problems.end(), reader.Errors().begin(), reader.Errors().end());
    }
    ContentReader Reader(const std::string& file) {
        return ContentReader(
            file, [this](std::string_view name) { return store.Load<engine::Sprite>(name, true); });
    }

    // A JSON file under the data roots (first root that has it), parsed without exceptions.
    std::optional<json> Document(const std::string& name, const std::string& file) {
        auto found = store.Find(name, {".json"});
        if (!found) {
            Problem(file, "", "missing");
            return std::nullopt;
        }
        std::string text, problem;
        if (!engine::Resources::ReadTextFile(*found, text)) {
            Problem(file, "", "cannot be read");
            return std::nullopt;
        }
        // Nesting is limited here too: every walk of the document below recurses.
        json doc = engine::ParseJson(text, &problem);
        if (doc.is_discarded()) {
            Problem(file, "", problem);
            return std::nullopt;
        }
        if (!doc.is_object() && !doc.is_array()) {
            Problem(file, "", "expected a JSON object");
            return std::nullopt;
        }
        return doc;
    }

    template <class T>
    std::unique_ptr<T> Asset() {
        std::string file = T::FileLabel();
        auto doc = Document("assets/" + std::string(T::kAssetName), file);
        if (!doc) return nullptr;
        ContentReader reader = Reader(file);
        auto asset = T::FromJson(*doc, reader);
        Take(reader);
        return asset;
    }
};

bool AllDigits(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Positions of a list that the ordinary (non-review) levels ask in order, for a list of
// `count` entries and I questions per level; review levels only repeat earlier positions.
std::set<int> SequentialPositions(int count, int I) {
    std::set<int> asked;
    const int max = count - 1;
    for (int m = 1; m <= max; ++m) {
        if (m % 5 == 0 || m == I) continue;
        int from, to;
        if (m < I) {
            from = I * (m - 1) + 1;
            to = std::min(I * m + 1, max);
        } else {
            int q = m / I;
            from = I * (m - q - 1) + 1;
            to = std::min(from + I, max);
        }
        for (int p = from; p < to; ++p) asked.insert(p);
    }
    return asked;
}

void CheckKeys(Checker& c, const json& object, const std::string& file, const std::string& path,
               const std::vector<std::pair<const char*, const char*>>& members) {
    for (const auto& [key, type] : members) {
        auto it = object.find(key);
        std::string at = ContentReader::Step(path, key);
        if (it == object.end()) {
            c.Problem(file, at, "missing");
            continue;
        }
        std::string t = type;
        bool ok = t == "int"      ? it->is_number_integer()
                  : t == "number" ? it->is_number()
                  : t == "bool"   ? it->is_boolean()
                  : t == "array"  ? it->is_array()
                                  : it->is_string();
        if (!ok)
            c.Problem(file, at,
                      t == "int"      ? "expected a whole number"
                      : t == "number" ? "expected a number"
                      : t == "bool"   ? "expected true or false"
                      : t == "array"  ? "expected a list"
                                      : "expected a text");
    }
}

// Whole numbers that count or pay something stay in the range the game's reader allows.
template <class Ranges>
void CheckCounts(Checker& c, const json& object, const std::string& file, const Ranges& ranges) {
    engine::JsonReader reader(file);
    for (const auto& r : ranges)
        if (auto it = object.find(r.key); it != object.end() && it->is_number_integer()) {
            int ignored = 0;
            reader.Int(object, "", r.key, ignored, r.min, r.max);
        }
    c.problems.insert(c.problems.end(), reader.Errors().begin(), reader.Errors().end());
}

void CheckLevelTypeRows(Checker& c, const json& doc, const std::string& file, const char* key,
                        const std::vector<std::pair<const char*, const char*>>& members) {
    auto it = doc.find(key);
    if (it == doc.end() || !it->is_array()) return;
    std::set<int> seen;
    for (std::size_t i = 0; i < it->size(); ++i) {
        const json& row = (*it)[i];
        std::string path = ContentReader::Step(ContentReader::Step("", key), i);
        if (!row.is_object()) {
            c.Problem(file, path, "expected a JSON object");
            continue;
        }
        CheckKeys(c, row, file, path, members);
        auto lt = row.find("levelType");
        std::optional<LevelType> mode;
        if (lt != row.end() && lt->is_string()) mode = LevelTypeFromName(lt->get<std::string>());
        if (int n = -1; lt != row.end() && lt->is_number_integer() && engine::JsonReader::ToInt(*lt, n) &&
                        n >= 0 && n < kLevelTypeCount)
            mode = static_cast<LevelType>(n);
        if (!mode)
            c.Problem(file, ContentReader::Step(path, "levelType"),
                      "not a mode (Title_Logo ... Logo_Letters)");
        else if (!seen.insert(static_cast<int>(*mode)).second)
            c.Problem(file, ContentReader::Step(path, "levelType"), "mode listed twice");
    }
}

void CollectLayoutKeys(const json& node, const std::string& path,
                       std::vector<std::pair<std::string, std::string>>& out, int depth = 0) {
    if (depth > engine::kMaxJsonDepth) return;  // documents are parsed within the limit
    if (node.is_object()) {
        auto type = node.find("type");
        auto key = node.find("key");
        if (type != node.end() && *type == "LocalizedText" && key != node.end() && key->is_string())
            out.emplace_back(ContentReader::Step(path, "key"), key->get<std::string>());
        for (auto it = node.begin(); it != node.end(); ++it)
            CollectLayoutKeys(it.value(), ContentReader::Step(path, it.key()), out, depth + 1);
    } else if (node.is_array()) {
        for (std::size_t i = 0; i < node.size(); ++i)
            CollectLayoutKeys(node[i], ContentReader::Step(path, i), out, depth + 1);
    }
}

// What the game opens by name from its code rather than from another asset.
constexpr const char* kLayoutsOpenedByCode[] = {"scenes/main", "scenes/instant", "services/SoundManager",
                                                "services/SimulatedAds"};

// Every layout built as the game builds it: components, fields, pictures, fonts, sounds,
// animators and included layouts all resolve, or each miss is a problem with its path.
// Answers the number of layouts built.
std::size_t CheckLayouts(Checker& c) {
    for (const char* name : kLayoutsOpenedByCode)
        if (!c.store.Find(std::string("layouts/") + name, {".json"}))
            c.Problem(std::string("data/layouts/") + name + ".json", "", "missing; the game opens it");
    if (!c.store.Find(engine::Text::kDefaultFont, {".ttf", ".otf"}))
        c.Problem(std::string("data/") + engine::Text::kDefaultFont + ".ttf", "",
                  "missing; every text uses it");

    engine::Resources* previous = engine::Resources::CurrentOrNull();
    engine::Resources::SetCurrent(&c.store);
    std::set<std::string> seen(c.problems.begin(), c.problems.end());
    std::size_t built = 0;
    for (const auto& name : c.store.List("layouts", {".json"})) {
        const auto* layout = c.store.Load<engine::LayoutAsset>(name, true);
        if (!layout) continue;  // not JSON: reported with the layout keys
        std::vector<std::string> errors;
        engine::Layouts::Build(*layout, errors);
        ++built;
        // An included layout's problems come once, not once per layout that includes it.
        for (auto& e : errors) {
            e = c.AsDataPath(e);
            if (seen.insert(e).second) c.problems.push_back(std::move(e));
        }
    }
    engine::Resources::SetCurrent(previous);
    return built;
}

// Every clip and animator controller under anim/, read by the game's loaders.
std::size_t CheckAnimations(Checker& c) {
    std::size_t count = 0;
    for (const auto& name : c.store.List("anim", {".json"})) {
        const std::string file = "data/" + name + ".json";
        auto doc = c.Document(name, file);
        if (!doc) continue;
        std::vector<std::string> errors;
        const std::string suffix = ".controller";
        if (name.size() > suffix.size() &&
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
            engine::AnimatorController::FromJson(*doc, file, c.store, errors);
        else
            engine::AnimationClip::FromJson(*doc, file, errors);
        ++count;
        c.problems.insert(c.problems.end(), errors.begin(), errors.end());
    }
    return count;
}

// Nine-slice borders beside pictures, read as the store reads them.
std::size_t CheckSlices(Checker& c) {
    std::size_t count = 0;
    const std::string suffix = ".slice";
    for (const auto& name : c.store.List("", {".json"})) {
        if (name.size() <= suffix.size() ||
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        const std::string file = "data/" + name + ".json";
        auto doc = c.Document(name, file);
        if (!doc) continue;
        ++count;
        const std::string picture = name.substr(0, name.size() - suffix.size());
        if (!c.store.Find(picture, {".png"})) c.Problem(file, "", "no picture " + picture + ".png beside it");
        engine::JsonReader reader(file);
        engine::Sprite ignored;
        engine::Resources::ReadSliceBorders(*doc, reader, ignored);
        c.problems.insert(c.problems.end(), reader.Errors().begin(), reader.Errors().end());
    }
    return count;
}

// The build renders each SVG picture at the width data/pictures.txt gives its folder, or at
// 512 px when no line does: an emptied or cut file would quietly blur or bloat the pictures,
// so every folder of pictures needs its line, and each line must read. Answers the rules read.
std::size_t CheckPictureWidths(Checker& c) {
    const std::string file = "data/pictures.txt";
    const auto svgs = c.store.List("", {".svg"});
    if (svgs.empty()) return 0;  // nothing is rendered from these folders
    const auto found = c.store.Find("pictures", {".txt"});
    std::string text;
    if (!found || !engine::Resources::ReadTextFile(*found, text)) {
        c.Problem(file, "", "missing; it gives the width of every SVG picture");
        return 0;
    }
    std::vector<std::string> folders;
    std::istringstream lines(text);
    std::string line;
    for (int n = 1; std::getline(lines, line); ++n) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string folder, width, extra;
        words >> folder >> width >> extra;
        int px = 0;
        const bool number = !width.empty() && width.find_first_not_of("0123456789") == std::string::npos &&
                            width.size() <= 5 && (px = std::stoi(width)) >= 16 && px <= 8192;
        if (folder == "half" && !width.empty() && extra.empty()) continue;
        if (folder.empty() || !number || !extra.empty())
            c.Problem(file, "line " + std::to_string(n),
                      "expected \"FOLDER WIDTH\" (16 to 8192 px) or \"half FOLDER\", not \"" + line + "\"");
        else
            folders.push_back(folder);
    }
    std::set<std::string> unlisted;
    for (const auto& name : svgs) {
        const bool listed = std::any_of(folders.begin(), folders.end(), [&](const std::string& f) {
            return name.compare(0, f.size() + 1, f + "/") == 0;
        });
        if (!listed)
            unlisted.insert(name.substr(0, name.rfind('/') == std::string::npos ? 0 : name.rfind('/')));
    }
    for (const auto& folder : unlisted)
        c.Problem(file, "",
                  "no width for the pictures in " + (folder.empty() ? "data/" : "data/" + folder + "/") +
                      " (they would be rendered at 512 px)");
    return folders.size();
}

// Every picture, sound and font the game ships, decoded whole. Decoding hundreds of flags is
// most of the check's time, so files are shared among a few threads.
// Adds the characters of every text in `node` (values, not keys) to `out`.
void CollectCharacters(const json& node, std::set<char32_t>& out, int depth = 0) {
    if (depth > engine::kMaxJsonDepth) return;
    if (node.is_string()) {
        const std::string& t = node.get_ref<const std::string&>();
        for (std::size_t i = 0; i < t.size();) {
            const char32_t cp = engine::text::Next(t, i);
            // Line breaks and tabs lay text out; they are never drawn.
            if (cp >= 0x20 && cp != 0x7F) out.insert(cp);
        }
    } else if (node.is_structured()) {
        for (const auto& child : node) CollectCharacters(child, out, depth + 1);
    }
}

std::string CheckMedia(Checker& c, const std::vector<char32_t>& characters) {
    using Decode = std::function<std::string(const std::filesystem::path&)>;
    const Decode font = [&characters](const std::filesystem::path& file) {
        std::string problem = media_check::Font(file);
        return problem.empty() ? media_check::FontRenders(file, characters) : problem;
    };
    struct Kind {
        const char* label;
        std::initializer_list<const char*> extensions;
        Decode decode;
    };
    const Kind kinds[] = {{"pictures", {".png"}, media_check::Png},
                          {"sounds", {".ogg", ".wav"}, media_check::Sound},
                          {"fonts", {".ttf", ".otf"}, font}};
    struct Job {
        std::string label;
        std::filesystem::path file;
        Decode decode;
        std::string problem;
    };
    std::vector<Job> jobs;
    std::string summary;
    for (const Kind& k : kinds) {
        std::size_t count = 0;
        for (const auto& name : c.store.List("", k.extensions))
            for (const char* ext : k.extensions)
                // The file the game would load for this name: the first data folder that has it.
                if (auto file = c.store.Find(name, {ext})) {
                    jobs.push_back({"data/" + name + ext, *file, k.decode, {}});
                    ++count;
                }
        summary += (summary.empty() ? "" : ", ") + std::to_string(count) + " " + k.label;
    }
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t i; (i = next++) < jobs.size();) jobs[i].problem = jobs[i].decode(jobs[i].file);
    };
    std::vector<std::thread> threads;
    const unsigned n = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    for (unsigned t = 1; t < n; ++t) threads.emplace_back(work);
    work();
    for (auto& t : threads) t.join();
    for (const Job& j : jobs)
        if (!j.problem.empty()) c.problems.push_back(j.label + ": " + j.problem);
    return summary + " decoded";
}

bool HasEnglish(const json& en, const std::string& key) {
    auto it = en.find(key);
    return it != en.end() && it->is_string() && !it->get<std::string>().empty();
}

// What the checks after the assets share: the assets as the game reads them, the English texts
// and what the catalogue check gathers.
struct Loaded {
    std::unique_ptr<Geography> geo;
    std::unique_ptr<Levels> levels;
    std::unique_ptr<Groups> groups;
    std::unique_ptr<QuizValues> values;
    json en;
    std::map<std::string, Geography::Record> byName;
    std::map<const engine::Sprite*, std::string> flagOwner;
    std::size_t active = 0, masks = 0;
};

// The English texts: every value a text. The other languages are held to them.
json CheckEnglish(Checker& c) {
    const std::string enFile = "data/lang/en.json";
    json en = json::object();
    if (auto doc = c.Document("lang/en", enFile)) {
        if (!doc->is_object())
            c.Problem(enFile, "", "expected a JSON object");
        else
            en = *doc;
    }
    for (auto it = en.begin(); it != en.end(); ++it)
        if (!it->is_string()) c.Problem(enFile, ContentReader::Step("", it.key()), "expected a text");
    return en;
}

// The catalogue: names, continents, capitals, years, English texts, one flag a country.
void CheckCatalogue(Checker& c, Loaded& loaded) {
    if (loaded.geo) {
        const auto& geo = loaded.geo;
        const std::string geoFile = Geography::FileLabel();
        if (geo->Countries.empty()) c.Problem(geoFile, "/Countries", "no countries");
        for (std::size_t i = 0; i < geo->Countries.size(); ++i) {
            const auto& r = geo->Countries[i];
            std::string path = ContentReader::Step("/Countries", i);
            if (r->Country.empty() || r->Country == "none")
                c.Problem(geoFile, ContentReader::Step(path, "Country"), "needs a name other than \"none\"");
            else if (!loaded.byName.emplace(r->Country, r).second)
                c.Problem(geoFile, ContentReader::Step(path, "Country"),
                          "\"" + r->Country + "\" is listed twice");
            if (r->Continent.empty()) c.Problem(geoFile, ContentReader::Step(path, "Continent"), "missing");
            if (r->Capital.empty()) c.Problem(geoFile, ContentReader::Step(path, "Capital"), "missing");
            if (!AllDigits(r->Birth))
                c.Problem(geoFile, ContentReader::Step(path, "Birth"), "expected a year in decimal digits");
            for (const auto& [field, key] : {std::pair<const char*, std::string>{"Country", r->Country},
                                             {"Continent", r->Continent},
                                             {"Capital", r->Capital}})
                if (!key.empty() && key != "none" && !HasEnglish(loaded.en, key))
                    c.Problem(geoFile, ContentReader::Step(path, field),
                              "\"" + key + "\" has no English text");
            if (r->Flag && !loaded.flagOwner.emplace(r->Flag, r->Country).second)
                c.Problem(geoFile, ContentReader::Step(path, "Flag"),
                          "the flag of " + loaded.flagOwner[r->Flag] + " too");
            if (r->enabled) ++loaded.active;
            if (r->TextMaskGo) ++loaded.masks;
        }
    }
}

// Level lists: names, length, reachability in order and on the progress grid. Answers the
// entries per mode for the summary.
std::string CheckLevelLists(Checker& c, const Loaded& loaded) {
    const std::string levelsFile = Levels::FileLabel();
    std::string listCounts;
    if (loaded.levels && loaded.geo) {
        const auto& levels = loaded.levels;
        const auto& geo = loaded.geo;
        const std::size_t active = loaded.active;
        struct Named {
            const char* key;
            const Levels::List* list;
        };
        const Named lists[] = {{"list", &levels->list},
                               {"listCatagoryTitle", &levels->listCatagoryTitle},
                               {"listLogoLetters", &levels->listLogoLetters},
                               {"listBirth", &levels->listBirth}};
        for (const auto& [key, list] : lists)
            for (std::size_t i = 0; i < list->size(); ++i) {
                const std::string& name = (*list)[i].Country;
                if (name != "none" && !loaded.byName.count(name))
                    c.Problem(
                        levelsFile,
                        ContentReader::Step(ContentReader::Step(ContentReader::Step("", key), i), "Country"),
                        "\"" + name + "\" is not a catalogue country");
            }
        for (int m = 0; m < kLevelTypeCount; ++m) {
            auto mode = static_cast<LevelType>(m);
            const Levels::List& list = levels->GetList(mode);
            // The independence mode may ask a chosen part of the catalogue: its own list then
            // holds only the countries it asks, and random draws stay inside it.
            const bool ownPart = mode == LevelType::Birth_2Correct && !levels->listBirth.empty();
            std::string where = m == 1    ? "/listCatagoryTitle"
                                : m == 5  ? "/listLogoLetters"
                                : ownPart ? "/listBirth"
                                          : "/list";
            std::string modeName(LevelTypeName(mode));
            listCounts += (m ? "/" : "") + std::to_string(list.size());
            std::set<std::string> inList;
            if (ownPart)
                for (const auto& l : list) inList.insert(l.Country);
            if (!ownPart && list.size() < active)
                c.Problem(levelsFile, where,
                          modeName + ": " + std::to_string(list.size()) + " entries, fewer than the " +
                              std::to_string(active) + " active countries that random draws index");
            std::set<std::string> asked;
            for (int p : SequentialPositions(static_cast<int>(list.size()), levels->itemsInLevel))
                asked.insert(list[static_cast<std::size_t>(p)].Country);
            for (const auto& r : geo->Countries)
                if (r->enabled && !asked.count(r->Country) && (!ownPart || inList.count(r->Country)))
                    c.Problem(levelsFile, where, modeName + ": " + r->Country + " is never asked in order");
        }
        std::set<std::string> grid;
        for (std::size_t i = 1; i < levels->list.size(); ++i) grid.insert(levels->list[i].Country);
        for (const auto& r : geo->Countries)
            if (r->enabled && !grid.count(r->Country))
                c.Problem(levelsFile, "/list", r->Country + " is not on the progress grid (entries 1 on)");
    }

    return listCounts;
}

// Look-alike groups: every picture a country's flag, every name a catalogue country.
void CheckGroups(Checker& c, const Loaded& loaded) {
    const std::string groupsFile = Groups::FileLabel();
    if (loaded.groups && loaded.geo) {
        const auto& groups = loaded.groups;
        for (std::size_t i = 0; i < groups->images.size(); ++i) {
            const auto& g = groups->images[i];
            std::string path = ContentReader::Step("/images", i);
            if (g.sprites.size() < 2) c.Problem(groupsFile, path, "a group needs at least two pictures");
            bool anyCountry = false;
            for (std::size_t k = 0; k < g.sprites.size(); ++k) {
                bool owned = loaded.flagOwner.count(g.sprites[k]) > 0;
                anyCountry = anyCountry || owned;
                // Without duplicatesNeeded a picture no country has can never be offered.
                if (!owned && !g.duplicatesNeeded)
                    c.Problem(groupsFile, ContentReader::Step(ContentReader::Step(path, "sprites"), k),
                              "\"" + g.sprites[k]->name + "\" is no country's flag");
            }
            if (!anyCountry && !g.sprites.empty())
                c.Problem(groupsFile, path, "no picture of the group is a country's flag; it is never used");
        }
        for (std::size_t i = 0; i < groups->texts.size(); ++i) {
            const auto& g = groups->texts[i];
            std::string path = ContentReader::Step("/texts", i);
            if (g.values.size() < 2) c.Problem(groupsFile, path, "a group needs at least two names");
            for (std::size_t k = 0; k < g.values.size(); ++k)
                if (!loaded.byName.count(g.values[k]))
                    c.Problem(groupsFile, ContentReader::Step(ContentReader::Step(path, "values"), k),
                              "\"" + g.values[k] + "\" is not a catalogue country");
        }
    }
}

// Tuning values: heroes, facts, time and lives.
void CheckValues(Checker& c, const Loaded& loaded) {
    const std::string valuesFile = QuizValues::FileLabel();
    if (loaded.values) {
        const auto& values = loaded.values;
        std::set<std::string> heroes;
        for (std::size_t i = 0; i < values->heroPrices.size(); ++i) {
            const auto& h = values->heroPrices[i];
            std::string path = ContentReader::Step(ContentReader::Step("/heroPrices", i), "heroName");
            if (h.heroName.empty()) c.Problem(valuesFile, path, "missing");
            if (!heroes.insert(h.heroName).second)
                c.Problem(valuesFile, path, "\"" + h.heroName + "\" is listed twice");
        }
        if (!heroes.count("Postman_default"))
            c.Problem(valuesFile, "/heroPrices", "the default hero Postman_default has no price");
        for (int n = 1; n <= values->TotalNews; ++n) {
            char key[16];
            std::snprintf(key, sizeof key, "News_%03d", n);
            if (!HasEnglish(loaded.en, key))
                c.Problem(valuesFile, "/TotalNews", std::string("fact ") + key + " has no English text");
        }
        if (values->DefaultLevelTime <= 0) c.Problem(valuesFile, "/DefaultLevelTime", "must be above 0");
        if (values->DefaultLives <= 0) c.Problem(valuesFile, "/DefaultLives", "must be above 0");
    }
}

// Mode names, shown in the menu and on daily tasks.
void CheckModeNames(Checker& c, const Loaded& loaded) {
    for (int m = 0; m < kLevelTypeCount; ++m) {
        std::string key(LevelTypeExtention::NameKey(static_cast<LevelType>(m)));
        if (!HasEnglish(loaded.en, key))
            c.Problem("data/lang/en.json", ContentReader::Step("", key),
                      "the name of a mode has no English text");
    }
}

void CheckPlayerXP(Checker& c) {
    if (auto doc = c.Document("assets/PlayerXP", "data/assets/PlayerXP.json"); doc && doc->is_object()) {
        const std::string file = "data/assets/PlayerXP.json";
        CheckKeys(
            c, *doc, file, "",
            {{"settings", "array"}, {"gameTypeOpening", "array"}, {"gameLevelTypeProgresses", "array"}});
        CheckLevelTypeRows(c, *doc, file, "gameTypeOpening",
                           {{"openInXpLevel", "int"}, {"coinsPrice", "int"}});
        CheckLevelTypeRows(c, *doc, file, "gameLevelTypeProgresses", {{"maxLevels", "int"}});
        // The numbers as the game's reader takes them, with its ranges; a place reported above
        // already is not reported twice.
        std::set<std::string> places;
        for (const auto& p : c.problems)
            if (p.rfind(file + ": ", 0) == 0) places.insert(p.substr(0, p.find(": ", file.size() + 2)));
        ContentReader reader = c.Reader(file);
        PlayerXP::Read(*doc, reader);
        for (const auto& e : reader.Errors())
            if (!places.count(e.substr(0, e.find(": ", file.size() + 2)))) c.problems.push_back(e);
    }
}

void CheckDailyTasks(Checker& c, const Loaded& loaded) {
    if (auto doc = c.Document("assets/DailyTasks", "data/assets/DailyTasks.json"); doc && doc->is_object()) {
        const std::string file = "data/assets/DailyTasks.json";
        CheckKeys(c, *doc, file, "",
                  {{"TasksPerDay", "int"},
                   {"QuestionsInTasks", "int"},
                   {"TasksRefreshHours", "int"},
                   {"TasksStartDayHour", "int"},
                   {"RewardPerTask", "int"},
                   {"RewardForAll", "int"},
                   {"StartPercents", "array"}});
        if (auto p = doc->find("StartPercents"); p != doc->end() && p->is_array()) {
            if (p->size() != static_cast<std::size_t>(kLevelTypeCount))
                c.Problem(file, "/StartPercents", "expected one weight per mode (6)");
            for (std::size_t i = 0; i < p->size(); ++i)
                if (!(*p)[i].is_number() || (*p)[i].get<double>() < 0)
                    c.Problem(file, ContentReader::Step("/StartPercents", i),
                              "expected a number of at least 0");
        }
        std::set<std::string> enabled;
        if (loaded.geo)
            for (const auto& r : loaded.geo->Countries)
                if (r && r->enabled) enabled.insert(r->Country);
        if (loaded.geo) daily_tasks_check::CheckNames(*doc, file, enabled, c.problems);
        CheckCounts(c, *doc, file, DailyTasks::kCounts);
    }
}

// The built-in configuration document.
void CheckConfig(Checker& c) {
    if (auto doc = c.Document("assets/config", "data/assets/config.json"); doc && doc->is_object()) {
        CheckKeys(c, *doc, "data/assets/config.json", "",
                  {{"CoinsRewardForLevel", "int"},
                   {"VideoCoins", "int"},
                   {"XpWin", "int"},
                   {"XpLose", "int"},
                   {"XpWinDaily", "int"},
                   {"XpLoseDaily", "int"},
                   {"AdInterMins", "number"},
                   {"PromoActive", "bool"},
                   {"BannerAds", "bool"},
                   {"InterstitialAds", "bool"},
                   {"VideoAds", "bool"}});
        // The game reads it as one record: a value its reader refuses drops the whole document.
        std::string problem;
        if (!ServerConfigData::Parse(doc->dump(-1, ' ', false, json::error_handler_t::replace), &problem))
            c.Problem("data/assets/config.json", "",
                      "the game cannot read it as its configuration: " + problem);
    }
}

struct Translations {
    languages_check::Result languages;
    std::vector<LocalizationPackage::Culture> cultures;
};

// Translations: every offered language complete, the cultures read as the game reads them.
Translations CheckTranslations(Checker& c, const Loaded& loaded) {
    languages_check::Inputs langInputs;
    std::vector<LocalizationPackage::Culture> cultures;
    if (auto list = c.Document("lang/languages", "data/lang/languages.json")) {
        engine::JsonReader reader("data/lang/languages.json");
        cultures = LocalizationPackage::ReadCultures(*list, reader);
        for (const auto& culture : cultures) langInputs.codes.push_back(culture.code);
        c.problems.insert(c.problems.end(), reader.Errors().begin(), reader.Errors().end());
        langInputs.listRead = list->is_array();
    }
    langInputs.english = &loaded.en;
    langInputs.load = [&c](const std::string& code) {
        return c.Document("lang/" + code, "data/lang/" + code + ".json");
    };
    langInputs.files = c.store.List("lang", {".json"});
    return {languages_check::Check(langInputs, c.problems), std::move(cultures)};
}

// Glyphs: each language's texts drawn from its own faces and Noto Sans, regular and bold.
void CheckGlyphs(Checker& c, const Loaded& loaded, const Translations& t) {
    std::map<std::string, glyphs_check::Face> faces;
    auto face = [&](const std::string& label) -> const glyphs_check::Face* {
        auto it = faces.find(label);
        if (it != faces.end()) return it->second.characters.empty() ? nullptr : &it->second;
        glyphs_check::Face& f = faces[label];
        f.label = label;
        std::string bytes;
        if (auto found = c.store.Find("fonts/" + label, {".ttf", ".otf"});
            found && engine::Resources::ReadTextFile(*found, bytes))
            f.characters = glyphs_check::MappedCharacters(bytes);
        // A missing default face is named by the font check; a language's own face here.
        if (f.characters.empty() && label.rfind("NotoSans-", 0) != 0)
            c.Problem("data/fonts/" + label + ".ttf", "",
                      "missing, or no font with characters (named in languages.json)");
        return f.characters.empty() ? nullptr : &f;
    };
    for (const auto& culture : t.cultures) {
        std::vector<std::vector<const glyphs_check::Face*>> chains;
        for (const char* style : {"Regular", "Bold"}) {
            std::vector<const glyphs_check::Face*> chain;
            for (const auto& family : culture.fonts)
                if (const auto* f = face(family + "-" + style)) chain.push_back(f);
            if (const auto* f = face(std::string("NotoSans-") + style)) chain.push_back(f);
            if (!chain.empty()) chains.push_back(std::move(chain));
        }
        const std::string file = "data/lang/" + culture.code + ".json";
        const nlohmann::json* texts = culture.code == "en" ? &loaded.en : nullptr;
        for (const auto& [label, translation] : t.languages.translations)
            if (label == "lang/" + culture.code || label == file || label == culture.code)
                texts = &translation;
        std::size_t reported = 0;
        if (texts && texts->is_object())
            for (const auto& [key, value] : texts->items())
                if (value.is_string())
                    glyphs_check::Check(file, engine::JsonReader::Step("", key), value.get<std::string>(),
                                        chains, c.problems, reported);
        std::string privacy;
        if (auto found = c.store.Find("privacy/" + culture.code, {".txt"});
            found && engine::Resources::ReadTextFile(*found, privacy))
            glyphs_check::Check("data/privacy/" + culture.code + ".txt", "", privacy, chains, c.problems,
                                reported);
        glyphs_check::Check("data/lang/languages.json", "/" + culture.code + "/nativeName",
                            culture.nativeName, chains, c.problems, reported);
    }
}

// Layouts: every key of a LocalizedText has an English text. Answers the keys seen.
std::size_t CheckLayoutKeys(Checker& c, const Loaded& loaded) {
    std::size_t layoutKeys = 0;
    for (const auto& name : c.store.List("layouts", {".json"})) {
        std::string file = "data/" + name + ".json";
        auto doc = c.Document(name, file);
        if (!doc) continue;
        std::vector<std::pair<std::string, std::string>> keys;
        CollectLayoutKeys(*doc, "", keys);
        layoutKeys += keys.size();
        for (const auto& [path, key] : keys)
            if (!HasEnglish(loaded.en, key)) c.Problem(file, path, "\"" + key + "\" has no English text");
    }

    return layoutKeys;
}
// Facts: each with its source row and its numbers in every language. Answers the summary's part.
std::string CheckFacts(Checker& c, const Loaded& loaded, const Translations& t,
                       const std::filesystem::path& table) {
    std::vector<facts_check::Translation> translations;
    for (const auto& [file, texts] : t.languages.translations) translations.push_back({file, &texts});
    return facts_check::Check(loaded.en, translations, table, c.problems);
}

// Pictures, sounds and fonts decoded whole; every font draws every character of every language.
std::string CheckMediaAndFonts(Checker& c, const Loaded& loaded, const Translations& t) {
    std::set<char32_t> used;
    CollectCharacters(loaded.en, used);
    for (const auto& [file, texts] : t.languages.translations) CollectCharacters(texts, used);
    return CheckMedia(c, std::vector<char32_t>(used.begin(), used.end()));
}

}  // namespace

ContentCheck::Result ContentCheck::Run(const std::vector<std::filesystem::path>& roots,
                                       const std::filesystem::path& factsTable) {
    // Loading pictures logs each missing one; the check reports them itself, with the path.
    engine::LogCapture quiet;
    Checker c(roots);
    Loaded loaded;
    loaded.geo = c.Asset<Geography>();
    loaded.levels = c.Asset<Levels>();
    loaded.groups = c.Asset<Groups>();
    loaded.values = c.Asset<QuizValues>();
    loaded.en = CheckEnglish(c);
    CheckCatalogue(c, loaded);
    const std::string listCounts = CheckLevelLists(c, loaded);
    CheckGroups(c, loaded);
    CheckValues(c, loaded);
    CheckModeNames(c, loaded);
    CheckPlayerXP(c);
    CheckDailyTasks(c, loaded);
    CheckConfig(c);
    const Translations translations = CheckTranslations(c, loaded);
    CheckGlyphs(c, loaded, translations);
    const std::string factsSummary = CheckFacts(c, loaded, translations, factsTable);
    const std::size_t layoutKeys = CheckLayoutKeys(c, loaded);
    const std::size_t layoutsBuilt = CheckLayouts(c);
    const std::size_t animations = CheckAnimations(c);
    const std::string media = CheckMediaAndFonts(c, loaded, translations);
    const std::size_t slices = CheckSlices(c);
    CheckPictureWidths(c);

    const auto& geo = loaded.geo;
    const auto& groups = loaded.groups;
    std::ostringstream s;
    s << (geo ? geo->Countries.size() : 0) << " countries (" << loaded.active << " active, " << loaded.masks
      << " lettering masks), "
      << "level lists by mode " << (listCounts.empty() ? "-" : listCounts) << " entries, "
      << (groups ? groups->images.size() : 0) << " picture groups, " << (groups ? groups->texts.size() : 0)
      << " name groups, " << loaded.en.size() << " English texts, " << translations.languages.languages
      << " languages, " << (loaded.values ? loaded.values->TotalNews : 0) << " facts, " << layoutKeys
      << " layout keys, " << layoutsBuilt << " layouts built, " << animations << " animations, " << slices
      << " slice files, " << media << ": " << c.problems.size()
      << (c.problems.size() == 1 ? " problem" : " problems");
    Result result;
    result.summary =
        s.str() + "; texts per language: " + translations.languages.summary + "; " + factsSummary;
    result.problems = std::move(c.problems);
    return result;
}
