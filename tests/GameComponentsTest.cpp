/*
 * Checks that cloning an object keeps every field its components reflect. For each registered type
 * the test records a new component's fields with Snapshot, changes them with Filler, records them
 * again, clones the object and compares the clone's record with the filled one. Both visitors are
 * driven by the component's own Reflect, so a field is covered only if Reflect names it. The asset
 * pool and the component pool supply the targets for reference fields and live through all the
 * rounds.
 */
#include <gtest/gtest.h>

#include <iomanip>
#include <map>
#include <sstream>

#include "GameComponents.h"
#include "content/LevelType.h"
#include "engine/assets/AnimationClip.h"
#include "engine/assets/AnimatorController.h"
#include "engine/assets/Assets.h"
#include "engine/ui/Layout.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// One asset of every kind, for asset fields to point at.
struct AssetPool {
    Sprite sprite;
    Font font;
    AudioClip clip;
    TextAsset text;
    LayoutAsset layout;
    AnimationClip animation;
    AnimatorController controller;
    // An asset field tells its visitor only the kind it takes, so the kind is mapped here to the
    // one pooled object of that type.
    const Asset* Of(AssetKind kind) const {
        switch (kind) {
            case AssetKind::Sprite:
                return &sprite;
            case AssetKind::Font:
                return &font;
            case AssetKind::AudioClip:
                return &clip;
            case AssetKind::TextAsset:
                return &text;
            case AssetKind::Layout:
                return &layout;
            case AssetKind::AnimationClip:
                return &animation;
            case AssetKind::AnimatorController:
                return &controller;
        }
        return nullptr;
    }
};

// Moves every reflected field away from its default: a value a lost field cannot keep.
class Filler : public FieldVisitor {
public:
    // Keeps references, not copies: the outside object, the pool and the assets must outlive the
    // filler and whatever it has filled.
    Filler(GameObject& outsideIn, const std::vector<std::unique_ptr<Component>>& poolIn,
           const AssetPool& assetsIn)
        : outside(outsideIn), pool(poolIn), assets(assetsIn) {}
    using FieldVisitor::Field;
    // The scalar changes are relative to the current value, so they differ from the default
    // without knowing it: true becomes false, 3 becomes 6.
    void Field(std::string_view, bool& v) override { v = !v; }
    void Field(std::string_view, int& v) override { v += 3; }
    void Field(std::string_view, float& v) override { v += 0.25f; }
    void Field(std::string_view, std::string& v) override { v += "~"; }
    void Field(std::string_view, Vector2& v) override { v = {v.x + 1, v.y + 2}; }
    void Field(std::string_view, Vector3& v) override { v = {v.x + 1, v.y + 2, v.z + 3}; }
    // Each channel has its own divisor, so swapped channels would show as well: white becomes 0.5,
    // 0.333, 0.25, 0.2.
    void Field(std::string_view, Color& v) override { v = {v.r / 2, v.g / 3, v.b / 4, v.a / 5}; }
    // A list of names may be read back through the mode table: a mode's name is one it keeps.
    void Field(std::string_view, std::vector<std::string>& v) override {
        v.emplace_back(LevelTypeName(LevelType::Logo_Letters));
    }
    void Field(std::string_view, std::vector<float>& v) override { v.push_back(0.5f); }
    void Field(std::string_view, std::vector<Color>& v) override { v.push_back({0.1f, 0.2f, 0.3f, 0.4f}); }
    void Field(std::string_view, GameObject*& ref) override { ref = &outside; }
    void Field(std::string_view, std::vector<GameObject*>& refs) override { refs.push_back(&outside); }
    void EnumField(std::string_view, int& v, std::span<const char* const> names) override {
        // Wraps around so that the value stays a valid index into the names: with three names, 2
        // becomes 0.
        v = (v + 1) % static_cast<int>(names.size());
    }
    void ComponentField(std::string_view, Component*& ref, bool (*accepts)(const Component*),
                        const char*) override {
        ref = Accepted(accepts);
    }
    void ComponentListField(std::string_view, std::vector<Component*>& refs,
                            bool (*accepts)(const Component*), const char*) override {
        // With no match in the pool the list is left as it was, and the comparison with the
        // defaults then names the field.
        if (Component* c = Accepted(accepts)) refs.push_back(c);
    }
    void AssetField(std::string_view, const Asset*& asset, AssetKind kind) override {
        asset = assets.Of(kind);
    }
    void AssetListField(std::string_view, std::vector<const Asset*>& list, AssetKind kind) override {
        list.push_back(assets.Of(kind));
    }

private:
    // Tries the pool in order with the field's own type test and returns the first match, so a
    // field is never given a component it could not hold.
    Component* Accepted(bool (*accepts)(const Component*)) const {
        for (const auto& c : pool)
            if (accepts(c.get())) return c.get();
        return nullptr;
    }
    GameObject& outside;
    const std::vector<std::unique_ptr<Component>>& pool;
    const AssetPool& assets;
};

// Every reflected field as "name=value", pointers by address.
class Snapshot : public FieldVisitor {
public:
    // Kept in the order Reflect visits them, which lets two snapshots of one type be compared
    // index by index.
    std::vector<std::pair<std::string, std::string>> fields;
    using FieldVisitor::Field;
    void Field(std::string_view n, bool& v) override { Put(n, v); }
    void Field(std::string_view n, int& v) override { Put(n, v); }
    void Field(std::string_view n, float& v) override { Put(n, v); }
    void Field(std::string_view n, std::string& v) override { Put(n, v); }
    void Field(std::string_view n, Vector2& v) override { Put(n, v.x, v.y); }
    void Field(std::string_view n, Vector3& v) override { Put(n, v.x, v.y, v.z); }
    void Field(std::string_view n, Color& v) override { Put(n, v.r, v.g, v.b, v.a); }
    void Field(std::string_view n, std::vector<std::string>& v) override { List(n, v); }
    void Field(std::string_view n, std::vector<float>& v) override { List(n, v); }
    void Field(std::string_view n, std::vector<Color>& v) override {
        std::ostringstream out;
        for (const Color& c : v) out << c.r << ',' << c.g << ',' << c.b << ',' << c.a << ';';
        fields.emplace_back(std::string(n), out.str());
    }
    // The cast makes the stream print the address, so two snapshots agree only when both point at
    // the very same object.
    void Field(std::string_view n, GameObject*& ref) override { Put(n, static_cast<const void*>(ref)); }
    void Field(std::string_view n, std::vector<GameObject*>& refs) override { List(n, refs); }
    void EnumField(std::string_view n, int& v, std::span<const char* const>) override { Put(n, v); }
    void ComponentField(std::string_view n, Component*& ref, bool (*)(const Component*),
                        const char*) override {
        Put(n, static_cast<const void*>(ref));
    }
    void ComponentListField(std::string_view n, std::vector<Component*>& refs, bool (*)(const Component*),
                            const char*) override {
        List(n, refs);
    }
    void AssetField(std::string_view n, const Asset*& asset, AssetKind) override {
        Put(n, static_cast<const void*>(asset));
    }
    void AssetListField(std::string_view n, std::vector<const Asset*>& list, AssetKind) override {
        List(n, list);
    }

private:
    template <class... T>
    void Put(std::string_view n, const T&... v) {
        std::ostringstream out;
        // Nine significant digits tell any two different floats apart; the stream's default of six
        // could print close values alike.
        out << std::setprecision(9);
        ((out << v << ' '), ...);
        fields.emplace_back(std::string(n), out.str());
    }
    template <class L>
    void List(std::string_view n, const L& list) {
        std::ostringstream out;
        // The separator follows each element, so even a list holding one empty text differs from
        // an empty list.
        for (const auto& e : list) out << e << ';';
        fields.emplace_back(std::string(n), out.str());
    }
};

// The component is not const because Reflect hands out its fields by mutable reference; Snapshot
// only reads them.
std::vector<std::pair<std::string, std::string>> Fields(Component& c) {
    Snapshot s;
    c.Reflect(s);
    return s.fields;
}

using CloneTest = testing_support::EngineFixture;

// A clone must carry every field its type reflects: the layouts' templates (list items, tiles,
// hero figures) are cloned, and a field lost there is lost silently.
TEST_F(CloneTest, CloneOfEveryRegisteredComponentKeepsEveryReflectedField) {
    RegisterGameComponents();
    auto& registry = ComponentRegistry::Instance();
    const auto types = registry.Types();
    // With an empty or half-filled registry the loop below would pass while testing little or
    // nothing.
    ASSERT_GT(types.size(), 60u);  // the engine's and the game's

    GameObject* outside = Canvas().CreateChild("Outside");
    std::vector<std::unique_ptr<Component>> pool;
    // One instance of each type, created before the loop, so that a component field finds a target
    // whenever some registered type fits it.
    for (const auto& type : types) pool.push_back(registry.Create(type));
    const AssetPool assets;

    for (const auto& type : types) {
        SCOPED_TRACE(type);
        auto source = std::make_unique<GameObject>("Template", false);
        Component* original = source->AddComponent(registry.Create(type));
        // Must be taken before the filler runs, as it is the baseline the filled values are held
        // against.
        const auto defaults = Fields(*original);
        Filler filler(*outside, pool, assets);
        original->Reflect(filler);
        // The enabled flag is checked by itself on the clone below, so it is moved away from the
        // usual state too.
        original->SetEnabled(false);
        const auto filled = Fields(*original);
        ASSERT_EQ(filled.size(), defaults.size());
        // Shows that the filler changed each field. One left at its default would look the same in
        // the clone even if cloning had dropped it.
        for (std::size_t i = 0; i < filled.size(); ++i)
            EXPECT_NE(filled[i].second, defaults[i].second) << filled[i].first << " stayed at its default";

        auto copy = GameObject::Instantiate(*source);
        ASSERT_EQ(copy->Components().size(), 1u);
        Component& clone = *copy->Components().front();
        EXPECT_STREQ(clone.TypeName(), original->TypeName());
        EXPECT_FALSE(clone.Enabled());
        // Pointers compare by address, so a reference to something outside the template must come
        // through unchanged, neither cleared nor replaced by a copy.
        EXPECT_EQ(Fields(clone), filled);
    }
}

}  // namespace
