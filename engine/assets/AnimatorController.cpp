#include "engine/assets/AnimatorController.h"

#include "engine/assets/AnimationClip.h"
#include "engine/assets/JsonReader.h"
#include "engine/assets/Resources.h"

namespace engine {

using nlohmann::json;

int AnimatorController::FindState(std::string_view stateName) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(std::string_view parameterName) const {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == parameterName) return static_cast<int>(i);
    return -1;
}

std::unique_ptr<AnimatorController> AnimatorController::FromJson(const json& j, const std::string& file,
                                                                 Resources& resources,
                                                                 std::vector<std::string>& errors) {
    auto error = [&](const std::string& where, const std::string& what) {
        errors.push_back(file + ": " + where + ": " + what);
    };
    if (!j.is_object()) {
        error("/", "a controller is one object with \"states\" and \"transitions\"");
        return nullptr;
    }
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "defaultState" && it.key() != "parameters" && it.key() != "states" &&
            it.key() != "transitions" && it.key() != "comment")
            error("/" + it.key(), "unknown controller field");

    auto c = std::make_unique<AnimatorController>();
    auto list = [&](const char* key) -> const json* {
        auto it = j.find(key);
        if (it == j.end()) return nullptr;
        if (!it->is_array()) {
            error(std::string("/") + key, "expected a list");
            return nullptr;
        }
        return &*it;
    };

    if (const json* params = list("parameters"))
        for (std::size_t i = 0; i < params->size(); ++i) {
            const json& p = (*params)[i];
            const std::string at = "/parameters/" + std::to_string(i);
            if (!p.is_object() || !p.contains("name") || !p["name"].is_string() ||
                p["name"].get<std::string>().empty()) {
                error(at + "/name", "expected a name");
                continue;
            }
            Parameter made;
            made.name = p["name"].get<std::string>();
            auto typeAt = p.find("type");
            const std::string type =
                typeAt != p.end() && typeAt->is_string() ? typeAt->get<std::string>() : "";
            if (type == "bool")
                made.type = ParameterType::Bool;
            else if (type != "trigger") {
                error(at + "/type", "expected \"trigger\" or \"bool\"");
                continue;
            }
            if (auto d = p.find("default"); d != p.end()) {
                if (d->is_boolean())
                    made.defaultValue = d->get<bool>();
                else
                    error(at + "/default", "expected true or false");
            }
            if (c->FindParameter(made.name) >= 0) {
                error(at + "/name", "a second parameter named '" + made.name + "'");
                continue;
            }
            c->parameters.push_back(std::move(made));
        }

    if (const json* states = list("states"))
        for (std::size_t i = 0; i < states->size(); ++i) {
            const json& s = (*states)[i];
            const std::string at = "/states/" + std::to_string(i);
            if (!s.is_object() || !s.contains("name") || !s["name"].is_string() ||
                s["name"].get<std::string>().empty()) {
                error(at + "/name", "expected a name");
                continue;
            }
            State made;
            made.name = s["name"].get<std::string>();
            if (c->FindState(made.name) >= 0) {
                error(at + "/name", "a second state named '" + made.name + "'");
                continue;
            }
            if (auto clip = s.find("clip"); clip != s.end() && !clip->is_null()) {
                if (!clip->is_string()) {
                    error(at + "/clip", "expected a clip name");
                } else {
                    std::string clipName = clip->get<std::string>();
                    if (clipName.rfind("anim/", 0) != 0) clipName = "anim/" + clipName;
                    made.clip = resources.Load<AnimationClip>(clipName, true);
                    if (!made.clip) error(at + "/clip", "missing clip '" + clipName + "'");
                }
            }
            if (auto speed = s.find("speed"); speed != s.end()) {
                if (!JsonReader::ToFloat(*speed, made.speed)) error(at + "/speed", "expected a number");
            }
            c->states.push_back(std::move(made));
        }
    if (c->states.empty()) {
        error("/states", "a controller needs at least one state");
        return nullptr;
    }

    if (auto d = j.find("defaultState"); d != j.end()) {
        int found = d->is_string() ? c->FindState(d->get<std::string>()) : -1;
        if (found < 0)
            error("/defaultState", "expected the name of a state");
        else
            c->defaultState = found;
    }

    if (const json* transitions = list("transitions"))
        for (std::size_t i = 0; i < transitions->size(); ++i) {
            const json& t = (*transitions)[i];
            const std::string at = "/transitions/" + std::to_string(i);
            if (!t.is_object()) {
                error(at, "expected a transition object");
                continue;
            }
            Transition made;
            bool ok = true;
            auto stateRef = [&](const char* key, bool allowAny, int& out) {
                auto it = t.find(key);
                if (it != t.end() && it->is_string() && allowAny && it->get<std::string>() == "Any") {
                    out = -1;
                    return;
                }
                out = it != t.end() && it->is_string() ? c->FindState(it->get<std::string>()) : -1;
                if (out < 0) {
                    error(at + "/" + key, "expected the name of a state");
                    ok = false;
                }
            };
            stateRef("from", true, made.from);
            stateRef("to", false, made.to);
            for (auto f = t.begin(); f != t.end(); ++f) {
                const std::string& k = f.key();
                if (k == "from" || k == "to" || k == "comment") continue;
                if (k == "trigger") {
                    made.trigger = f->is_string() ? c->FindParameter(f->get<std::string>()) : -1;
                    if (made.trigger < 0 || c->parameters[static_cast<std::size_t>(made.trigger)].type !=
                                                ParameterType::Trigger) {
                        error(at + "/trigger", "expected the name of a trigger parameter");
                        ok = false;
                    }
                } else if (k == "bools") {
                    if (!f->is_object()) {
                        error(at + "/bools", "expected an object of bool parameters and values");
                        ok = false;
                        continue;
                    }
                    for (auto b = f->begin(); b != f->end(); ++b) {
                        int p = c->FindParameter(b.key());
                        if (p < 0 || c->parameters[static_cast<std::size_t>(p)].type != ParameterType::Bool ||
                            !b->is_boolean()) {
                            error(at + "/bools/" + b.key(), "expected a bool parameter set to true or false");
                            ok = false;
                            continue;
                        }
                        made.bools.push_back({p, b->get<bool>()});
                    }
                } else if (k == "exitTime") {
                    float exit = 0;
                    if (JsonReader::ToFloat(*f, exit) && exit >= 0)
                        made.exitTime = exit;
                    else if (!f->is_null()) {
                        error(at + "/exitTime", "expected a fraction of the clip, 0 or more, or null");
                        ok = false;
                    }
                } else {
                    error(at + "/" + k, "unknown transition field");
                }
            }
            if (ok && made.trigger < 0 && made.bools.empty() && !made.exitTime) {
                error(at, "a transition needs a trigger, a bool or an exitTime");
                ok = false;
            }
            if (ok) c->transitions.push_back(std::move(made));
        }
    return c;
}

}  // namespace engine
