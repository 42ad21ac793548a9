#include "engine/assets/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include "engine/assets/AnimatorController.h"
#include "engine/assets/JsonReader.h"
#include "engine/assets/Resources.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace engine {

using nlohmann::json;

namespace {

struct PropertyName {
    const char* name;
    AnimationClip::Property property;
};
constexpr PropertyName kProperties[] = {
    {"position", AnimationClip::Property::Position}, {"scale", AnimationClip::Property::Scale},
    {"rotation", AnimationClip::Property::Rotation}, {"alpha", AnimationClip::Property::Alpha},
    {"color", AnimationClip::Property::Color},       {"active", AnimationClip::Property::Active},
    {"fill", AnimationClip::Property::Fill},
};

// A value no property can use (a position a million canvas units away, a scale of 1e20)
// is a mistake, not an effect.
bool Number(const json& j, float& out) {
    return JsonReader::ToFloat(j, out) && std::fabs(out) <= AnimationClip::kMaxValue;
}

bool Numbers(const json& j, float* out, std::size_t min, std::size_t max) {
    if (!j.is_array() || j.size() < min || j.size() > max) return false;
    for (std::size_t i = 0; i < j.size(); ++i)
        if (!Number(j[i], out[i])) return false;
    return true;
}

// Reads one key value for a property; the text says what was expected when it fails.
const char* ReadValue(AnimationClip::Property p, const json& j, float* v) {
    using P = AnimationClip::Property;
    switch (p) {
        case P::Position:
            return Numbers(j, v, 2, 2) ? nullptr : "[x, y]";
        case P::Scale:
            v[2] = 1;
            if (j.is_number()) {
                if (!Number(j, v[0])) return "a number of at most 100000 either way";
                v[1] = v[0];
                return nullptr;
            }
            return Numbers(j, v, 2, 3) ? nullptr : "[x, y], [x, y, z] or one number";
        case P::Rotation:
        case P::Alpha:
        case P::Fill:
            return Number(j, v[0]) ? nullptr : "a number of at most 100000 either way";
        case P::Color: {
            Color c;
            if (j.is_string() && Color::Parse(j.get<std::string>(), c)) {
                v[0] = c.r, v[1] = c.g, v[2] = c.b, v[3] = c.a;
                return nullptr;
            }
            v[3] = 1;
            return Numbers(j, v, 3, 4) ? nullptr : "a colour \"#rrggbb[aa]\" or [r, g, b, a]";
        }
        case P::Active:
            if (!j.is_boolean()) return "true or false";
            v[0] = j.get<bool>() ? 1.f : 0.f;
            return nullptr;
    }
    return "a value";
}

void Evaluate(const AnimationClip::Track& track, float time, float* out) {
    const auto& keys = track.keys;
    auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                  [](float t, const AnimationClip::Key& k) { return t < k.time; });
    if (after == keys.begin() || after == keys.end() || track.property == AnimationClip::Property::Active) {
        const AnimationClip::Key& k = after == keys.begin() ? keys.front() : *(after - 1);
        std::copy(k.value, k.value + 4, out);
        return;
    }
    const AnimationClip::Key& a = *(after - 1);
    const AnimationClip::Key& b = *after;
    const float span = b.time - a.time;
    const float f = span > 0 ? (time - a.time) / span : 1.f;
    for (int i = 0; i < 4; ++i) out[i] = Lerp(a.value[i], b.value[i], f);
}

}  // namespace

void AnimationClip::Sample(GameObject& root, float time) const {
    time = std::clamp(time, 0.f, std::max(0.f, length));
    for (const Track& track : tracks) {
        GameObject* target = track.path.empty() ? &root : root.Find(track.path);
        if (!target) continue;
        float v[4];
        Evaluate(track, time, v);
        switch (track.property) {
            case Property::Position:
                target->rect.anchoredPosition = {v[0], v[1]};
                break;
            case Property::Scale:
                target->rect.localScale = {v[0], v[1], v[2]};
                break;
            case Property::Rotation:
                target->rect.rotation = v[0];
                break;
            case Property::Alpha:
                if (auto* group = target->GetComponent<CanvasGroup>())
                    group->alpha = v[0];
                else if (auto* g = target->GetComponent<Graphic>())
                    g->color.a = v[0];
                break;
            case Property::Color:
                if (auto* g = target->GetComponent<Graphic>()) g->color = {v[0], v[1], v[2], v[3]};
                break;
            case Property::Fill:
                if (auto* image = target->GetComponent<Image>()) image->fillAmount = v[0];
                break;
            case Property::Active:
                if (target->ActiveSelf() != (v[0] >= 0.5f)) target->SetActive(v[0] >= 0.5f);
                break;
        }
    }
}

namespace {

// The largest factor by which the ancestors of `o` scale what it draws.
float AncestorScale(const GameObject& o) {
    float s = 1;
    for (const GameObject* p = o.Parent(); p; p = p->Parent())
        s *= std::max(std::fabs(p->rect.localScale.x), std::fabs(p->rect.localScale.y));
    return s;
}

// Seconds from `from` until the track's value first differs from `v0` by `step[i]` in some
// component i, looking no further than `end`; infinity when it does not.
float SecondsToStep(const AnimationClip::Track& track, float from, float end, const float* v0,
                    const float* step) {
    const auto differs = [&](const float* v) {
        for (int i = 0; i < 4; ++i)
            if (std::fabs(v[i] - v0[i]) >= step[i]) return true;
        return false;
    };
    float a[4], b[4];
    Evaluate(track, from, a);
    if (differs(a)) return 0;
    // Piecewise linear: between keys the distance from v0 is largest at an end of the stretch.
    float t = from;
    for (const auto& key : track.keys) {
        if (key.time <= t) continue;
        const float t1 = std::min(key.time, end);
        Evaluate(track, t1, b);
        if (differs(b)) {
            if (track.property == AnimationClip::Property::Active) return t1 - from;
            float first = t1;
            for (int i = 0; i < 4; ++i) {
                const float d = b[i] - v0[i];
                if (std::fabs(d) < step[i] || b[i] == a[i]) continue;
                const float target = v0[i] + (d > 0 ? step[i] : -step[i]);
                first = std::min(first, t + (target - a[i]) * (t1 - t) / (b[i] - a[i]));
            }
            return std::max(0.f, first - from);
        }
        if (t1 >= end) break;
        std::copy(b, b + 4, a);
        t = t1;
    }
    return std::numeric_limits<float>::infinity();
}

}  // namespace

float AnimationClip::SecondsToVisibleChange(GameObject& root, float time, float pixels) const {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    constexpr float kColorStep = 1.f / 255;
    time = std::clamp(time, 0.f, std::max(0.f, length));
    float soonest = kInf;
    for (const Track& track : tracks) {
        if (track.keys.size() < 2) continue;  // one key holds still
        GameObject* target = track.path.empty() ? &root : root.Find(track.path);
        if (!target) continue;
        const Rect r = target->LocalRect();
        const float scale = AncestorScale(*target);
        const float own =
            std::max(std::fabs(target->rect.localScale.x), std::fabs(target->rect.localScale.y));
        // How far the farthest corner lies from the pivot, in canvas pixels: what a turn or a
        // scale moves most.
        const float far = std::max({std::hypot(r.x, r.y), std::hypot(r.xMax(), r.y),
                                    std::hypot(r.x, r.yMax()), std::hypot(r.xMax(), r.yMax())});
        const float reach = std::max(1.f, far * scale);
        float step[4] = {kInf, kInf, kInf, kInf};
        switch (track.property) {
            case Property::Position:
                step[0] = step[1] = pixels / std::max(scale, 1e-6f);
                break;
            case Property::Scale:
                step[0] = step[1] = step[2] = pixels / reach;
                break;
            case Property::Rotation:
                step[0] = pixels / (reach * std::max(own, 1e-6f)) * 57.29578f;
                break;
            case Property::Alpha:
                step[0] = kColorStep;
                break;
            case Property::Color:
                step[0] = step[1] = step[2] = step[3] = kColorStep;
                break;
            case Property::Fill:
                step[0] = pixels / reach;
                break;
            case Property::Active:
                step[0] = 0.5f;
                break;
        }
        float v0[4];
        Evaluate(track, time, v0);
        float wait = SecondsToStep(track, time, length, v0, step);
        // A looping clip goes on from its start once it has played through.
        if (wait == kInf && loop && length > 0) {
            const float rest = length - time;
            const float again = SecondsToStep(track, 0, time, v0, step);
            if (again != kInf) wait = rest + again;
        }
        soonest = std::min(soonest, wait);
    }
    return soonest;
}

std::string_view AnimationClip::ShortName() const {
    std::string_view n = name;
    auto slash = n.rfind('/');
    return slash == std::string_view::npos ? n : n.substr(slash + 1);
}

bool AnimationClip::IsNamed(std::string_view query) const {
    std::string_view n = name;
    if (query == n || query == ShortName()) return true;
    return n.size() > 5 && n.substr(0, 5) == "anim/" && n.substr(5) == query;
}

std::unique_ptr<AnimationClip> AnimationClip::FromJson(const json& j, const std::string& file,
                                                       std::vector<std::string>& errors) {
    auto error = [&](const std::string& where, const std::string& what) {
        errors.push_back(file + ": " + where + ": " + what);
    };
    if (!j.is_object()) {
        error("/", "a clip is one object with \"length\", \"loop\" and \"tracks\"");
        return nullptr;
    }
    auto clip = std::make_unique<AnimationClip>();
    bool haveLength = false;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        if (k == "length") {
            if (float seconds = 0;
                JsonReader::ToFloat(*it, seconds) && seconds >= 0 && seconds <= kMaxSeconds) {
                clip->length = seconds;
                haveLength = true;
            } else {
                error("/length", "expected a number of seconds from 0 to 600");
            }
        } else if (k == "loop") {
            if (it->is_boolean())
                clip->loop = it->get<bool>();
            else
                error("/loop", "expected true or false");
        } else if (k == "tracks") {
            if (!it->is_array()) {
                error("/tracks", "expected a list");
                continue;
            }
            for (std::size_t ti = 0; ti < it->size(); ++ti) {
                const json& t = (*it)[ti];
                const std::string at = "/tracks/" + std::to_string(ti);
                if (!t.is_object()) {
                    error(at, "expected a track object");
                    continue;
                }
                Track track;
                bool ok = true;
                if (auto p = t.find("path"); p != t.end()) {
                    if (p->is_string()) {
                        track.path = p->get<std::string>();
                    } else {
                        ok = false;
                        error(at + "/path", "expected a text");
                    }
                }
                auto prop = t.find("property");
                const PropertyName* found = nullptr;
                if (prop != t.end() && prop->is_string())
                    for (const auto& pn : kProperties)
                        if (prop->get<std::string>() == pn.name) found = &pn;
                if (!found) {
                    error(at + "/property",
                          "expected one of position, scale, rotation, alpha, color, active, fill");
                    continue;
                }
                track.property = found->property;
                for (auto f = t.begin(); f != t.end(); ++f)
                    if (f.key() != "path" && f.key() != "property" && f.key() != "keys")
                        error(at + "/" + f.key(), "unknown track field");
                auto keys = t.find("keys");
                if (keys == t.end() || !keys->is_array()) {
                    error(at + "/keys", "expected a list of keys");
                    continue;
                }
                for (std::size_t ki = 0; ki < keys->size(); ++ki) {
                    const json& key = (*keys)[ki];
                    const std::string kat = at + "/keys/" + std::to_string(ki);
                    Key made;
                    if (!key.is_object() || !key.contains("t") || !JsonReader::ToFloat(key["t"], made.time) ||
                        !(made.time >= 0 && made.time <= kMaxSeconds)) {
                        error(kat + "/t", "expected a time from 0 to 600 seconds");
                        continue;
                    }
                    if (!key.contains("v")) {
                        error(kat + "/v", "missing value");
                        continue;
                    }
                    if (const char* expected = ReadValue(track.property, key["v"], made.value)) {
                        error(kat + "/v", std::string("expected ") + expected);
                        continue;
                    }
                    track.keys.push_back(made);
                }
                if (track.keys.empty()) {
                    error(at + "/keys", "a track needs at least one good key");
                    continue;
                }
                std::stable_sort(track.keys.begin(), track.keys.end(),
                                 [](const Key& a, const Key& b) { return a.time < b.time; });
                if (ok) clip->tracks.push_back(std::move(track));
            }
        } else if (k != "comment") {
            error("/" + k, "unknown clip field");
        }
    }
    if (!haveLength)
        for (const Track& t : clip->tracks) clip->length = std::max(clip->length, t.keys.back().time);
    return clip;
}

void RegisterAnimationLoaders(Resources& resources) {
    resources.RegisterLoader(
        AssetKind::AnimationClip, {".json"},
        [](Resources&, const std::filesystem::path& file, std::string_view name) -> std::unique_ptr<Asset> {
            json j = Resources::ReadJsonFile(file);
            if (j.is_discarded()) return nullptr;
            std::vector<std::string> errors;
            auto clip = AnimationClip::FromJson(j, "data/" + std::string(name) + ".json", errors);
            for (const auto& e : errors) Log::Warning(e);
            return clip;
        });
    resources.RegisterLoader(
        AssetKind::AnimatorController, {".controller.json"},
        [](Resources& r, const std::filesystem::path& file, std::string_view name) -> std::unique_ptr<Asset> {
            json j = Resources::ReadJsonFile(file);
            if (j.is_discarded()) return nullptr;
            std::vector<std::string> errors;
            auto controller =
                AnimatorController::FromJson(j, "data/" + std::string(name) + ".controller.json", r, errors);
            for (const auto& e : errors) Log::Warning(e);
            return controller;
        });
}

}  // namespace engine
