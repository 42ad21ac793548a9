#include "services/ServerConfigData.h"

#include <cmath>
#include <cstring>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/assets/JsonReader.h"

namespace {

using nlohmann::json;

bool SameLetters(std::string_view a, const char* b) {
    if (a.size() != std::strlen(b)) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// Whole numbers only; 5.0 counts, 5.5 and anything outside 32 bits do not.
bool ReadInt(const json& v, std::int32_t& out) {
    if (v.is_number_integer()) {
        if (v.is_number_unsigned()) {
            auto u = v.get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return false;
            out = static_cast<std::int32_t>(u);
            return true;
        }
        auto i = v.get<std::int64_t>();
        if (i < std::numeric_limits<std::int32_t>::min() || i > std::numeric_limits<std::int32_t>::max())
            return false;
        out = static_cast<std::int32_t>(i);
        return true;
    }
    if (v.is_number_float()) {
        // The range first: casting a double outside the target's range is undefined.
        const double d = v.get<double>();
        if (!(d >= std::numeric_limits<std::int32_t>::min() &&
              d <= std::numeric_limits<std::int32_t>::max()) ||
            d != std::trunc(d))
            return false;
        out = static_cast<std::int32_t>(d);
        return true;
    }
    return false;
}

bool ReadText(const json& v, std::string& out) {
    if (v.is_null()) return out.clear(), true;
    if (!v.is_string()) return false;
    out = v.get<std::string>();
    return true;
}

bool ReadGame(const json& v, ServerConfigData::CrossPromoGame& g, std::string& bad) {
    if (!v.is_object()) return bad = "", false;
    for (auto it = v.begin(); it != v.end(); ++it) {
        const std::string& k = it.key();
        const json& x = it.value();
        bool ok = true;
        if (SameLetters(k, "active"))
            ok = x.is_boolean() && (g.active = x.get<bool>(), true);
        else if (SameLetters(k, "name"))
            ok = ReadText(x, g.name);
        else if (SameLetters(k, "description"))
            ok = ReadText(x, g.description);
        else if (SameLetters(k, "urlImageSmall"))
            ok = ReadText(x, g.urlImageSmall);
        else if (SameLetters(k, "urlImageLarge"))
            ok = ReadText(x, g.urlImageLarge);
        else if (SameLetters(k, "urlRedirect"))
            ok = ReadText(x, g.urlRedirect);
        if (!ok) return bad = k, false;
    }
    return true;
}

// Why `value` of `key` is outside the range the game uses; empty when it is inside (or the
// key has no range).
std::string OutOfRange(std::string_view key, double value) {
    for (const auto& r : ServerConfigData::kRanges)
        if (SameLetters(key, r.key) && !(value >= r.min && value <= r.max)) {
            nlohmann::json v = value;
            if (value == std::trunc(value) && std::abs(value) < 1e15) v = static_cast<long long>(value);
            return "\"" + std::string(key) + "\" runs from " + std::to_string(static_cast<long long>(r.min)) +
                   " to " + std::to_string(static_cast<long long>(r.max)) + "; " + v.dump() +
                   " is outside it";
        }
    return {};
}

}  // namespace

std::optional<ServerConfigData> ServerConfigData::Parse(std::string_view text, std::string* problem) {
    auto fail = [&](std::string why) -> std::optional<ServerConfigData> {
        if (problem) *problem = std::move(why);
        return std::nullopt;
    };
    std::string why;
    const json doc = engine::ParseJson(text, &why);
    if (doc.is_discarded())
        return fail(text.find_first_not_of(" \t\r\n") == std::string_view::npos ? "empty" : why);
    if (doc.is_null()) return fail("null");
    if (!doc.is_object()) return fail("not a JSON object");

    ServerConfigData d;
    struct IntKey {
        const char* name;
        std::int32_t ServerConfigData::*field;
    };
    static constexpr IntKey ints[] = {
        {"CoinsRewardForLevel", &ServerConfigData::CoinsRewardForLevel},
        {"VideoCoins", &ServerConfigData::VideoCoins},
        {"XpWin", &ServerConfigData::XpWin},
        {"XpLose", &ServerConfigData::XpLose},
        {"XpWinDaily", &ServerConfigData::XpWinDaily},
        {"XpLoseDaily", &ServerConfigData::XpLoseDaily},
    };
    struct BoolKey {
        const char* name;
        bool ServerConfigData::*field;
    };
    static constexpr BoolKey bools[] = {
        {"PromoActive", &ServerConfigData::PromoActive},
        {"BannerAds", &ServerConfigData::BannerAds},
        {"InterstitialAds", &ServerConfigData::InterstitialAds},
        {"VideoAds", &ServerConfigData::VideoAds},
    };
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const std::string& key = it.key();
        const json& v = it.value();
        bool known = false;
        for (const auto& k : ints)
            if (SameLetters(key, k.name)) {
                known = true;
                if (!ReadInt(v, d.*k.field)) return fail("\"" + key + "\" is not a whole number");
                if (auto range = OutOfRange(key, d.*k.field); !range.empty()) return fail(range);
            }
        for (const auto& k : bools)
            if (SameLetters(key, k.name)) {
                known = true;
                if (!v.is_boolean()) return fail("\"" + key + "\" is not true or false");
                d.*k.field = v.get<bool>();
            }
        if (known) continue;
        if (SameLetters(key, "AdInterMins")) {
            // 1e999 reads as infinity, which no timer can add.
            if (!v.is_number() || !std::isfinite(v.get<double>()))
                return fail("\"" + key + "\" is not a number");
            d.AdInterMins = v.get<double>();
            if (auto range = OutOfRange(key, d.AdInterMins); !range.empty()) return fail(range);
        } else if (SameLetters(key, "CrossPromoGames")) {
            d.CrossPromoGames.clear();
            if (v.is_null()) continue;
            if (!v.is_array()) return fail("\"" + key + "\" is not a list");
            for (std::size_t i = 0; i < v.size(); ++i) {
                CrossPromoGame g;
                std::string bad;
                if (!ReadGame(v[i], g, bad))
                    return fail("\"" + key + "\"[" + std::to_string(i) + "]" +
                                (bad.empty() ? " is not an object" : ": \"" + bad + "\" has the wrong type"));
                d.CrossPromoGames.push_back(std::move(g));
            }
        }
        // Other keys belong to other readers of the document; they are left alone.
    }
    return d;
}
