#include "facts/FactTexts.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/ui/Utf8.h"

namespace FactTexts {

std::string NewsKey(int number) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "News_%03d", number);
    return buf;
}

namespace {
int CodePoints(std::string_view text) {
    return static_cast<int>(engine::text::CodePointCount(text));
}
}  // namespace

std::string Preview(const std::string& text, int maxSymbols) {
    // Pieces between single blanks; consecutive blanks leave empty pieces, as a split would.
    std::vector<std::string> pieces;
    std::string::size_type start = 0;
    while (true) {
        auto at = text.find(' ', start);
        if (at == std::string::npos) {
            pieces.push_back(text.substr(start));
            break;
        }
        pieces.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    std::string preview = pieces.front();
    int length = CodePoints(preview);
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        const int pieceLength = CodePoints(pieces[i]);
        if (static_cast<int>(i) + length + pieceLength >= maxSymbols) {
            preview += " ...";
            break;
        }
        preview += ' ';
        preview += pieces[i];
        length += 1 + pieceLength;
    }
    return preview;
}

std::optional<std::vector<int>> ReadSeenList(const std::string& stored) {
    const auto doc = nlohmann::json::parse(stored, nullptr, false);
    if (doc.is_discarded() || !doc.is_array() || doc.size() >= static_cast<std::size_t>(kCardFacts))
        return std::nullopt;
    std::vector<int> seen;
    seen.reserve(doc.size());
    for (const auto& v : doc) {
        if (!v.is_number_integer()) return std::nullopt;
        const auto n = v.get<long long>();
        if (n < 1 || n > kCardFacts) return std::nullopt;
        seen.push_back(static_cast<int>(n));
    }
    return seen;
}

std::string WriteSeenList(const std::vector<int>& seen) {
    return nlohmann::json(seen).dump();
}

}  // namespace FactTexts
