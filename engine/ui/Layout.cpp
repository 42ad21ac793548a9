#include "engine/ui/Layout.h"

#include <cxxabi.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/assets/JsonReader.h"
#include "engine/assets/Resources.h"
#include "engine/platform/Log.h"

namespace engine {

using nlohmann::json;

ComponentRegistry& ComponentRegistry::Instance() {
    static ComponentRegistry registry;
    return registry;
}

std::unique_ptr<Component> ComponentRegistry::Create(const std::string& type) const {
    auto it = factories.find(type);
    return it == factories.end() ? nullptr : it->second();
}

namespace {

std::string Demangle(const char* name) {
    int status = 0;
    char* out = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    std::string s = status == 0 && out ? out : name;
    std::free(out);
    if (auto at = s.rfind("::"); at != std::string::npos) s = s.substr(at + 2);
    return s;
}

bool ReadNumbers(const json& j, float* out, std::size_t min, std::size_t max) {
    if (!j.is_array() || j.size() < min || j.size() > max) return false;
    for (std::size_t i = 0; i < j.size(); ++i)
        if (!JsonReader::ToFloat(j[i], out[i])) return false;
    return true;
}

struct Context {
    Resources& resources;
    std::vector<std::string>& errors;
    std::string file;
    void Error(const std::string& where, const std::string& what) {
        errors.push_back(file + ": " + where + ": " + what);
    }
};

struct Pending {
    Component* component;
    const json* fields;
    std::string where;
    GameObject* node;
    GameObject* root;
    Context* context;
};

// Sets a component's fields from its JSON object. The first pass takes values and assets,
// the second (once the whole tree exists) takes references.
class JsonFieldReader : public FieldVisitor {
public:
    JsonFieldReader(const json& fieldsIn, Context& ctx, std::string where, bool refsPass, GameObject* nodeIn,
                    GameObject* rootIn)
        : fields(fieldsIn), context(ctx), at(std::move(where)), refs(refsPass), node(nodeIn), root(rootIn) {}
    using FieldVisitor::Field;

    std::set<std::string, std::less<>> used;
    bool missingRequired = false;

    void Field(std::string_view n, bool& v) override {
        Value(
            n, v, [](const json& j, bool& o) { return j.is_boolean() ? (o = j.get<bool>(), true) : false; },
            "true or false");
    }
    void Field(std::string_view n, int& v) override {
        Value(
            n, v, [](const json& j, int& o) { return j.is_number_integer() && JsonReader::ToInt(j, o); },
            "a whole number");
    }
    void Field(std::string_view n, float& v) override {
        Value(
            n, v, [](const json& j, float& o) { return JsonReader::ToFloat(j, o); }, "a number");
    }
    void Field(std::string_view n, std::string& v) override {
        Value(
            n, v,
            [](const json& j, std::string& o) {
                return j.is_string() ? (o = j.get<std::string>(), true) : false;
            },
            "a text");
    }
    void Field(std::string_view n, Vector2& v) override {
        Value(
            n, v,
            [](const json& j, Vector2& o) {
                float f[2];
                return ReadNumbers(j, f, 2, 2) ? (o = {f[0], f[1]}, true) : false;
            },
            "[x, y]");
    }
    void Field(std::string_view n, Vector3& v) override {
        Value(
            n, v,
            [](const json& j, Vector3& o) {
                float f[3] = {0, 0, 1};
                return ReadNumbers(j, f, 2, 3) ? (o = {f[0], f[1], j.size() == 3 ? f[2] : 1.f}, true) : false;
            },
            "[x, y, z]");
    }
    void Field(std::string_view n, Color& v) override {
        Value(
            n, v,
            [](const json& j, Color& o) { return j.is_string() && Color::Parse(j.get<std::string>(), o); },
            "a colour \"#rrggbb\" or \"#rrggbbaa\"");
    }
    void Field(std::string_view n, std::vector<std::string>& v) override {
        Value(
            n, v,
            [](const json& j, std::vector<std::string>& o) {
                if (!j.is_array()) return false;
                o.clear();
                for (const auto& e : j) {
                    if (!e.is_string()) return false;
                    o.push_back(e.get<std::string>());
                }
                return true;
            },
            "a list of texts");
    }
    void Field(std::string_view n, std::vector<float>& v) override {
        Value(
            n, v,
            [](const json& j, std::vector<float>& o) {
                if (!j.is_array()) return false;
                o.clear();
                for (const auto& e : j) {
                    float f = 0;
                    if (!JsonReader::ToFloat(e, f)) return false;
                    o.push_back(f);
                }
                return true;
            },
            "a list of numbers");
    }
    void Field(std::string_view n, std::vector<Color>& v) override {
        Value(
            n, v,
            [](const json& j, std::vector<Color>& o) {
                if (!j.is_array()) return false;
                o.clear();
                for (const auto& e : j) {
                    Color c;
                    if (!e.is_string() || !Color::Parse(e.get<std::string>(), c)) return false;
                    o.push_back(c);
                }
                return true;
            },
            "a list of colours");
    }
    void Field(std::string_view n, GameObject*& ref) override {
        const json* j = Take(n, true);
        if (!j) return;
        ref = ResolveObject(*j, std::string(n));
    }
    void Field(std::string_view n, std::vector<GameObject*>& refs) override {
        const json* j = Take(n, true);
        if (!j) return;
        if (!j->is_array()) return Bad(n, "a list of references");
        refs.clear();
        for (std::size_t i = 0; i < j->size(); ++i)
            if (auto* o = ResolveObject((*j)[i], std::string(n) + "/" + std::to_string(i))) refs.push_back(o);
    }
    void EnumField(std::string_view n, int& v, std::span<const char* const> names) override {
        const json* j = Take(n, false);
        if (!j) return;
        if (j->is_string())
            for (std::size_t i = 0; i < names.size(); ++i)
                if (j->get<std::string>() == names[i]) {
                    v = static_cast<int>(i);
                    return;
                }
        std::string list;
        for (const char* name : names) list += (list.empty() ? "" : ", ") + std::string(name);
        Bad(n, "one of " + list);
    }
    void ComponentField(std::string_view n, Component*& ref, bool (*accepts)(const Component*),
                        const char* typeName) override {
        const json* j = Take(n, true);
        if (!j) return;
        ref = ResolveComponent(*j, std::string(n), accepts, typeName);
    }
    void ComponentListField(std::string_view n, std::vector<Component*>& refs,
                            bool (*accepts)(const Component*), const char* typeName) override {
        const json* j = Take(n, true);
        if (!j) return;
        if (!j->is_array()) return Bad(n, "a list of references");
        refs.clear();
        for (std::size_t i = 0; i < j->size(); ++i)
            if (auto* c =
                    ResolveComponent((*j)[i], std::string(n) + "/" + std::to_string(i), accepts, typeName))
                refs.push_back(c);
    }
    void AssetField(std::string_view n, const Asset*& asset, AssetKind kind) override {
        const json* j = Take(n, false);
        if (!j) return;
        if (j->is_null()) {
            asset = nullptr;
            return;
        }
        if (!j->is_string()) return Bad(n, "an asset name");
        asset = LoadAsset(j->get<std::string>(), kind, std::string(n));
    }
    // Checked once the references are in: by then every kind of field has its value.
    void Require(std::string_view n, bool present) override {
        if (!refs || present) return;
        missingRequired = true;
        context.Error(at + "/" + std::string(n),
                      "'" + node->Path() + "' must have its '" + std::string(n) + "'; the layout is refused");
    }
    void AssetListField(std::string_view n, std::vector<const Asset*>& assets, AssetKind kind) override {
        const json* j = Take(n, false);
        if (!j) return;
        if (!j->is_array()) return Bad(n, "a list of asset names");
        assets.clear();
        for (std::size_t i = 0; i < j->size(); ++i) {
            if (!(*j)[i].is_string()) {
                Bad(std::string(n) + "/" + std::to_string(i), "an asset name");
                continue;
            }
            if (auto* a =
                    LoadAsset((*j)[i].get<std::string>(), kind, std::string(n) + "/" + std::to_string(i)))
                assets.push_back(a);
        }
    }

private:
    // The field's JSON when present and belonging to this pass.
    const json* Take(std::string_view n, bool isRef) {
        auto it = fields.find(std::string(n));
        if (it == fields.end()) return nullptr;
        used.insert(std::string(n));
        return isRef == refs ? &*it : nullptr;
    }
    template <class T, class F>
    void Value(std::string_view n, T& v, F&& parse, const char* expected) {
        const json* j = Take(n, false);
        if (!j) return;
        T parsed = v;
        if (parse(*j, parsed))
            v = std::move(parsed);
        else
            Bad(n, expected);
    }
    void Bad(std::string_view n, const std::string& expected) {
        context.Error(at + "/" + std::string(n), "expected " + expected);
    }
    const Asset* LoadAsset(const std::string& name, AssetKind kind, const std::string& where) {
        const Asset* a = context.resources.Load(kind, name, true);
        if (!a) context.Error(at + "/" + where, "missing asset '" + name + "'");
        return a;
    }
    GameObject* ResolveObject(const json& j, const std::string& where) {
        if (j.is_null()) return nullptr;
        if (!j.is_string() || j.get<std::string>().size() < 2 || j.get<std::string>()[0] != '@') {
            Bad(where, "a reference \"@path\"");
            return nullptr;
        }
        std::string path = j.get<std::string>().substr(1);
        bool relative = path == "." || path.rfind("./", 0) == 0 || path.rfind("../", 0) == 0 || path == "..";
        GameObject* found = (relative ? node : root)->Find(path);
        if (!found) context.Error(at + "/" + where, "no object at '" + j.get<std::string>() + "'");
        return found;
    }
    Component* ResolveComponent(const json& j, const std::string& where, bool (*accepts)(const Component*),
                                const char* typeName) {
        GameObject* o = ResolveObject(j, where);
        if (!o) return nullptr;
        for (const auto& c : o->Components())
            if (accepts(c.get())) return c.get();
        context.Error(at + "/" + where, "'" + j.get<std::string>() + "' has no " + Demangle(typeName));
        return nullptr;
    }

    const json& fields;
    Context& context;
    std::string at;
    bool refs;
    GameObject* node;
    GameObject* root;
};

bool ReadRect(const json& j, RectTransform& r, Context& ctx, const std::string& where) {
    if (j.is_string() && j.get<std::string>() == "stretch") {
        r.Stretch();
        return true;
    }
    if (!j.is_object()) {
        ctx.Error(where, "expected an object or \"stretch\"");
        return false;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        float f[3] = {0, 0, 1};
        bool ok = true;
        if (k == "anchorMin" || k == "anchorMax" || k == "pivot" || k == "pos" || k == "size") {
            ok = ReadNumbers(*it, f, 2, 2);
            Vector2 v{f[0], f[1]};
            if (ok) {
                if (k == "anchorMin")
                    r.anchorMin = v;
                else if (k == "anchorMax")
                    r.anchorMax = v;
                else if (k == "pivot")
                    r.pivot = v;
                else if (k == "pos")
                    r.anchoredPosition = v;
                else
                    r.sizeDelta = v;
            }
        } else if (k == "anchor") {  // both anchors at one point
            ok = ReadNumbers(*it, f, 2, 2);
            if (ok) r.anchorMin = r.anchorMax = {f[0], f[1]};
        } else if (k == "scale") {
            ok = ReadNumbers(*it, f, 2, 3);
            if (ok) r.localScale = {f[0], f[1], it->size() == 3 ? f[2] : 1.f};
        } else if (k == "rotation") {
            ok = JsonReader::ToFloat(*it, r.rotation);
        } else {
            ctx.Error(where + "/" + k, "unknown rect field");
            continue;
        }
        if (!ok) ctx.Error(where + "/" + k, "bad value");
    }
    return true;
}

class Builder {
public:
    Builder(Resources& r, std::vector<std::string>& e) : resources(r), errors(e) {}

    std::unique_ptr<GameObject> Build(const LayoutAsset& layout, int includeDepth, int nodeDepth) {
        contexts.push_back(std::make_unique<Context>(Context{resources, errors, layout.file}));
        Context& ctx = *contexts.back();
        if (!layout.root.is_object()) {
            ctx.Error("/", "a layout is one object node");
            return nullptr;
        }
        chain.push_back(layout.file);
        auto tree = Node(layout.root, "", nullptr, ctx, includeDepth, nodeDepth);
        chain.pop_back();
        return tree;
    }

    // False when a component lacks a reference it requires (each such one is reported).
    bool ResolveReferences() {
        bool complete = true;
        for (const Pending& p : pending) {
            JsonFieldReader reader(*p.fields, *p.context, p.where, true, p.node, p.root);
            p.component->Reflect(reader);
            complete = complete && !reader.missingRequired;
        }
        return complete;
    }

private:
    std::string Chain(const std::string& last = "") const {
        std::string text;
        for (const auto& file : chain) text += (text.empty() ? "" : " > ") + file;
        return last.empty() ? text : text + " > " + last;
    }

    std::unique_ptr<GameObject> Node(const json& j, const std::string& where, GameObject* root, Context& ctx,
                                     int includeDepth, int nodeDepth) {
        if (!j.is_object()) {
            ctx.Error(where.empty() ? "/" : where, "expected an object node");
            return nullptr;
        }
        if (nodeDepth > kMaxLayoutDepth) {
            // Deeper trees would run the builder (and every walk of the tree) out of stack.
            ctx.Error(where, "objects nested deeper than " + std::to_string(kMaxLayoutDepth) + "; left out");
            return nullptr;
        }
        if (objects >= kMaxLayoutObjects) {
            // Layouts that include others several times multiply: the total is capped, not only
            // the depth. Said once, with the includes that led here.
            if (!overCap)
                ctx.Error(where.empty() ? "/" : where,
                          "the layout makes more than " + std::to_string(kMaxLayoutObjects) +
                              " objects; the rest is left out (" + Chain() + ")");
            overCap = true;
            return nullptr;
        }
        std::unique_ptr<GameObject> obj;
        if (auto inc = j.find("layout"); inc != j.end()) {
            obj = Include(*inc, where, ctx, includeDepth, nodeDepth);
            if (!obj) return nullptr;
        } else {
            ++objects;
            obj = std::make_unique<GameObject>("GameObject");
        }
        GameObject* self = obj.get();
        if (!root) root = self;
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& k = it.key();
            const std::string here = where + "/" + k;
            if (k == "layout" || k == "comment") continue;
            if (k == "name") {
                if (it->is_string())
                    self->name = it->get<std::string>();
                else
                    ctx.Error(here, "expected a text");
            } else if (k == "active") {
                if (it->is_boolean())
                    self->SetActive(it->get<bool>());
                else
                    ctx.Error(here, "expected true or false");
            } else if (k == "keepsDirection") {
                if (it->is_boolean())
                    self->keepsDirection = it->get<bool>();
                else
                    ctx.Error(here, "expected true or false");
            } else if (k == "rect") {
                ReadRect(*it, self->rect, ctx, here);
            } else if (k == "components") {
                if (!it->is_array()) {
                    ctx.Error(here, "expected a list");
                    continue;
                }
                for (std::size_t i = 0; i < it->size(); ++i)
                    AddComponent((*it)[i], here + "/" + std::to_string(i), self, root, ctx);
            } else if (k == "children") {
                if (!it->is_array()) {
                    ctx.Error(here, "expected a list");
                    continue;
                }
                for (std::size_t i = 0; i < it->size() && !overCap; ++i)
                    if (auto child = Node((*it)[i], here + "/" + std::to_string(i), root, ctx, includeDepth,
                                          nodeDepth + 1))
                        self->AddChild(std::move(child));
            } else {
                ctx.Error(here, "unknown node field");
            }
        }
        return obj;
    }

    std::unique_ptr<GameObject> Include(const json& name, const std::string& where, Context& ctx,
                                        int includeDepth, int nodeDepth) {
        if (!name.is_string()) {
            ctx.Error(where + "/layout", "expected a layout name");
            return nullptr;
        }
        if (includeDepth > 16) {
            ctx.Error(where + "/layout", "layouts include each other too deeply (" + Chain() + ")");
            return nullptr;
        }
        const auto* other = resources.Load<LayoutAsset>("layouts/" + name.get<std::string>(), true);
        if (!other) {
            ctx.Error(where + "/layout", "missing layout '" + name.get<std::string>() + "'");
            return nullptr;
        }
        // A layout inside itself would repeat until a limit stops it: never meant.
        if (std::find(chain.begin(), chain.end(), other->file) != chain.end()) {
            ctx.Error(where + "/layout", "the layout includes itself (" + Chain(other->file) + ")");
            return nullptr;
        }
        return Build(*other, includeDepth + 1, nodeDepth);
    }

    void AddComponent(const json& j, const std::string& where, GameObject* node, GameObject* root,
                      Context& ctx) {
        if (!j.is_object() || !j.contains("type") || !j["type"].is_string()) {
            ctx.Error(where, "a component needs a \"type\"");
            return;
        }
        const std::string type = j["type"].get<std::string>();
        auto component = ComponentRegistry::Instance().Create(type);
        if (!component) {
            ctx.Error(where + "/type", "unknown component '" + type + "'");
            return;
        }
        JsonFieldReader reader(j, ctx, where, false, node, root);
        component->Reflect(reader);
        for (auto it = j.begin(); it != j.end(); ++it)
            if (it.key() != "type" && !reader.used.count(it.key()))
                ctx.Error(where + "/" + it.key(), "unknown field of " + type);
        Component* raw = node->AddComponent(std::move(component));
        pending.push_back({raw, &j, where, node, root, &ctx});
    }

    Resources& resources;
    std::vector<std::string>& errors;
    std::vector<std::unique_ptr<Context>> contexts;
    std::vector<Pending> pending;
    std::vector<std::string> chain;  // the files of the includes being built, outermost first
    int objects = 0;
    bool overCap = false;
};

}  // namespace

void RegisterLayoutLoader(Resources& resources) {
    resources.RegisterLoader(
        AssetKind::Layout, {".json"},
        [](Resources&, const std::filesystem::path& file, std::string_view) -> std::unique_ptr<Asset> {
            auto asset = std::make_unique<LayoutAsset>();
            // The file as found: a designer fixes the copy that was read.
            asset->file = file.string();
            asset->root = Resources::ReadJsonFile(file);
            if (asset->root.is_discarded()) return nullptr;
            return asset;
        });
}

std::unique_ptr<GameObject> Layouts::Build(const LayoutAsset& layout, std::vector<std::string>& errors) {
    Builder builder(Resources::Current(), errors);
    auto tree = builder.Build(layout, 0, 1);
    // A component would run without a reference it relies on: nothing of the layout is used.
    if (tree && !builder.ResolveReferences()) tree.reset();
    return tree;
}

GameObject* Layouts::Instantiate(const LayoutAsset& layout, GameObject* parent,
                                 std::vector<std::string>* errors) {
    std::vector<std::string> found;
    auto tree = Build(layout, found);
    for (const auto& e : found) Log::Warning(e);
    if (errors) errors->insert(errors->end(), found.begin(), found.end());
    if (!tree || !parent) return nullptr;
    return parent->AddChild(std::move(tree));
}

GameObject* Layouts::Load(const std::string& name, GameObject* parent, std::vector<std::string>* errors) {
    const auto* layout = Resources::Current().Load<LayoutAsset>("layouts/" + name, true);
    if (!layout) {
        std::string e = "missing layout 'layouts/" + name + ".json'";
        Log::Warning(e);
        if (errors) errors->push_back(e);
        return nullptr;
    }
    return Instantiate(*layout, parent, errors);
}

}  // namespace engine
