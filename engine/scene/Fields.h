// FieldVisitor: how a component shows its fields to the engine. Each component lists
// its fields once in Reflect(); the same list serves the layout loader (setting fields
// from JSON and resolving references) and cloning (copying the fields, then remapping
// references into the copy). Reflect works both ways: a visitor may read or write each
// field, so a Reflect that converts a field (names to values) converts it back as well.
#pragma once

#include <concepts>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/scene/Math.h"

namespace engine {

class Component;
class GameObject;

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;

    virtual void Field(std::string_view name, bool& v) = 0;
    virtual void Field(std::string_view name, int& v) = 0;
    virtual void Field(std::string_view name, float& v) = 0;
    virtual void Field(std::string_view name, std::string& v) = 0;
    virtual void Field(std::string_view name, Vector2& v) = 0;
    virtual void Field(std::string_view name, Vector3& v) = 0;
    virtual void Field(std::string_view name, Color& v) = 0;
    virtual void Field(std::string_view name, std::vector<std::string>& v) = 0;
    virtual void Field(std::string_view name, std::vector<float>& v) = 0;
    virtual void Field(std::string_view name, std::vector<Color>& v) = 0;
    virtual void Field(std::string_view name, GameObject*& ref) = 0;
    virtual void Field(std::string_view name, std::vector<GameObject*>& refs) = 0;

    // Enumerations are written by member name.
    virtual void EnumField(std::string_view name, int& v, std::span<const char* const> names) = 0;
    // A reference to a component; `accepts` tells whether a component has the wanted type.
    virtual void ComponentField(std::string_view name, Component*& ref, bool (*accepts)(const Component*),
                                const char* typeName) = 0;
    virtual void ComponentListField(std::string_view name, std::vector<Component*>& refs,
                                    bool (*accepts)(const Component*), const char* typeName) = 0;
    virtual void AssetField(std::string_view name, const Asset*& asset, AssetKind kind) = 0;
    virtual void AssetListField(std::string_view name, std::vector<const Asset*>& assets, AssetKind kind) = 0;
    // Told after a required field was visited: whether it holds something.
    virtual void Require(std::string_view /*name*/, bool /*present*/) {}

    // A reference (object, component or asset) the layout must provide: a layout that leaves
    // it empty is refused, so the component may use it without a check.
    template <class T>
    void RequiredField(std::string_view name, T*& ref) {
        Field(name, ref);
        Require(name, ref != nullptr);
    }

    template <class E>
        requires std::is_enum_v<E>
    void Enum(std::string_view name, E& e, std::initializer_list<const char*> names) {
        int v = static_cast<int>(e);
        EnumField(name, v, std::span<const char* const>(names.begin(), names.size()));
        e = static_cast<E>(v);
    }

    template <class T>
        requires std::derived_from<T, Component>
    void Field(std::string_view name, T*& ref) {
        Component* c = ref;
        ComponentField(name, c, &Accepts<T>, typeid(T).name());
        ref = static_cast<T*>(c);
    }

    template <class T>
        requires std::derived_from<T, Component>
    void Field(std::string_view name, std::vector<T*>& refs) {
        std::vector<Component*> list(refs.begin(), refs.end());
        ComponentListField(name, list, &Accepts<T>, typeid(T).name());
        refs.clear();
        for (Component* c : list) refs.push_back(static_cast<T*>(c));
    }

    template <class A>
        requires std::derived_from<A, Asset>
    void Field(std::string_view name, const A*& asset) {
        const Asset* a = asset;
        AssetField(name, a, A::kKind);
        asset = static_cast<const A*>(a);
    }

    template <class A>
        requires std::derived_from<A, Asset>
    void Field(std::string_view name, std::vector<const A*>& assets) {
        std::vector<const Asset*> list(assets.begin(), assets.end());
        AssetListField(name, list, A::kKind);
        assets.clear();
        for (const Asset* a : list) assets.push_back(static_cast<const A*>(a));
    }

private:
    template <class T>
    static bool Accepts(const Component* c) {
        return dynamic_cast<const T*>(c) != nullptr;
    }
};

// A visitor that ignores everything; subclasses override only what they care about.
class NullFieldVisitor : public FieldVisitor {
public:
    void Field(std::string_view, bool&) override {}
    void Field(std::string_view, int&) override {}
    void Field(std::string_view, float&) override {}
    void Field(std::string_view, std::string&) override {}
    void Field(std::string_view, Vector2&) override {}
    void Field(std::string_view, Vector3&) override {}
    void Field(std::string_view, Color&) override {}
    void Field(std::string_view, std::vector<std::string>&) override {}
    void Field(std::string_view, std::vector<float>&) override {}
    void Field(std::string_view, std::vector<Color>&) override {}
    void Field(std::string_view, GameObject*&) override {}
    void Field(std::string_view, std::vector<GameObject*>&) override {}
    void EnumField(std::string_view, int&, std::span<const char* const>) override {}
    void ComponentField(std::string_view, Component*&, bool (*)(const Component*), const char*) override {}
    void ComponentListField(std::string_view, std::vector<Component*>&, bool (*)(const Component*),
                            const char*) override {}
    void AssetField(std::string_view, const Asset*&, AssetKind) override {}
    void AssetListField(std::string_view, std::vector<const Asset*>&, AssetKind) override {}
    using FieldVisitor::Field;
};

}  // namespace engine
