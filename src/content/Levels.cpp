#include "content/Levels.h"

using nlohmann::json;

const Levels::List& Levels::GetList(LevelType levelType) {
    switch (levelType) {
        case LevelType::Category_Title:
            return listCatagoryTitle;
        case LevelType::Logo_Country:
            return list_logo_country();
        case LevelType::Logo_Letters:
            return listLogoLetters;
        case LevelType::Birth_2Correct:
            return listBirth.empty() ? list : listBirth;
        default:
            return list;
    }
}

int Levels::Count(LevelType levelType) {
    return static_cast<int>(GetList(levelType).size());
}

const Levels::List& Levels::list_logo_country() {
    if (!_listLogoCountry.empty()) return _listLogoCountry;
    for (const auto& level : list)
        if (level.Country != "none") _listLogoCountry.push_back(level);
    return _listLogoCountry;
}

namespace {

void ReadList(const json& document, ContentReader& reader, const char* key, Levels::List& out) {
    const json* items = reader.Array(document, "", key);
    if (!items) return;
    std::string path = ContentReader::Step("", key);
    for (std::size_t i = 0; i < items->size(); ++i) {
        const json& item = (*items)[i];
        std::string itemPath = ContentReader::Step(path, i);
        if (!item.is_object()) {
            reader.Fail(itemPath, "expected a JSON object");
            continue;
        }
        Levels::Level level;
        reader.String(item, itemPath, "Country", level.Country);
        out.push_back(std::move(level));
    }
}

}  // namespace

std::unique_ptr<Levels> Levels::Read(const json& document, ContentReader& reader) {
    auto levels = std::make_unique<Levels>();
    // No level can be built from fewer than one question, and a review level holds twice as
    // many, so a huge value would overflow the question arithmetic.
    reader.Int(document, "", "itemsInLevel", levels->itemsInLevel, 1, kMaxItemsInLevel);
    ReadList(document, reader, "list", levels->list);
    if (document.contains("listCatagoryTitle")) {
        ReadList(document, reader, "listCatagoryTitle", levels->listCatagoryTitle);
        if (document.contains("listLetters"))
            reader.Fail("/listLetters",
                        "the earlier name of listCatagoryTitle; both are present, this one is ignored");
    } else {
        ReadList(document, reader, "listLetters", levels->listCatagoryTitle);
    }
    ReadList(document, reader, "listLogoLetters", levels->listLogoLetters);
    if (document.contains("listBirth")) ReadList(document, reader, "listBirth", levels->listBirth);
    return levels;
}
