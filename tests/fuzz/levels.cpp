// The level lists and the groups, read from one document, then a level's questions drawn from
// those lists for every mode at a few level counters, as a level start would.
#include <climits>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "content/ContentReader.h"
#include "content/Groups.h"
#include "content/Levels.h"
#include "engine/Engine.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/platform/PreferenceStore.h"
#include "quiz/QuestionGenerator.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietLog();
    const auto document = nlohmann::json::parse(fuzz::Text(data, size), nullptr, false);
    if (document.is_discarded()) return 0;
    {
        ContentReader reader("fuzz/Groups.json", [](std::string_view) { return nullptr; });
        auto groups = Groups::FromJson(document, reader);
        for (const auto& e : reader.Errors()) engine::Log::Warning(e);
    }
    ContentReader reader("fuzz/Levels.json", [](std::string_view) { return nullptr; });
    auto levels = Levels::FromJson(document, reader);
    for (const auto& e : reader.Errors()) engine::Log::Warning(e);
    if (!levels) return 0;

    // One engine for the whole run: the shipped catalogue is read once.
    static engine::HeadlessBackend backend;
    static engine::PreferenceStore prefs;
    static engine::Engine eng(backend, {MAPPORA_BUILD_DATA_DIR, MAPPORA_SOURCE_DATA_DIR}, &prefs);
    Levels::ReplaceInstance(std::move(levels));
    Levels* read = Levels::Instance();
    const int items = read->itemsInLevel;
    for (LevelType mode : {LevelType::Title_Logo, LevelType::Category_Title, LevelType::Logo_Country,
                           LevelType::Logo_Letters}) {
        const int count = read->Count(mode);
        for (int level : {1, 2, 5, items, items < INT_MAX ? items + 1 : items, count}) {
            QuestionGenerator generator;
            generator.levelType = mode;
            (void)generator.GetQuestionIndexes(level, count - 1);
        }
    }
    Levels::DropInstance();
    return 0;
}
