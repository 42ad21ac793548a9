// GameObject: a node of the scene. It has a name, its own active flag, a parent, ordered
// children, a rect transform and components. It is active in the hierarchy when it and
// all its parents are active. Objects are owned by their parent; roots by the Scene.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/RectTransform.h"

namespace engine {

class GameObject {
public:
    explicit GameObject(std::string name = "GameObject", bool active = true);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::string name;
    RectTransform rect;
    // Never mirrored, nor anything under it, in a right-to-left language (the world map).
    bool keepsDirection = false;

    // Right-to-left languages lay every screen out mirrored: each object sits where its
    // mirror image across its parent's vertical centre line would (pictures are not turned).
    static void SetRightToLeft(bool rtl) { rightToLeft = rtl; }
    static bool RightToLeft() { return rightToLeft; }

    bool ActiveSelf() const { return activeSelf; }
    bool ActiveInHierarchy() const;
    // Runs the enable or disable hooks of the subtree when its state in the hierarchy changes.
    void SetActive(bool value);

    GameObject* Parent() const { return parent; }
    const std::vector<std::unique_ptr<GameObject>>& Children() const { return children; }
    int ChildCount() const { return static_cast<int>(children.size()); }
    GameObject* Child(int index) const { return children[static_cast<std::size_t>(index)].get(); }

    // Takes ownership of `child` and places it at `index` (-1: last). Hooks run if it becomes active.
    GameObject* AddChild(std::unique_ptr<GameObject> child, int index = -1);
    GameObject* CreateChild(std::string childName);
    // Moves this object under another parent (or the same one at another place).
    void SetParent(GameObject* newParent, int index = -1);
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling() { SetSiblingIndex(-1); }
    void SetAsFirstSibling() { SetSiblingIndex(0); }

    Component* AddComponent(std::unique_ptr<Component> component);
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        return static_cast<T*>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }

    // A descendant by a "A/B/C" path of child names; nullptr when there is none.
    GameObject* Find(std::string_view path) const;
    // The names from the root down, joined with "/".
    std::string Path() const;
    bool IsAncestorOf(const GameObject* other) const;

    // Removed, with its subtree, at the end of the frame (its disable and destroy hooks run then).
    void Destroy();
    bool IsDestroyed() const { return destroyRequested; }

    // A deep copy of `source` with its components and children; references inside the copy
    // that pointed into the source subtree point into the copy. The copy is not attached.
    static std::unique_ptr<GameObject> Instantiate(const GameObject& source);
    // Instantiate and attach under `parent` in one step.
    static GameObject* Instantiate(const GameObject& source, GameObject* parent);

    // The world transform of this object's pivot and its rect in local (pivot-relative) units.
    Vector2 Size() const;
    Rect LocalRect() const;
    Affine WorldMatrix() const;
    // Pivot placement, rotation and scale inside the parent.
    Affine LocalMatrix() const;
    // The same for a parent whose size and pivot the caller already knows (tree walks).
    Affine LocalMatrixIn(Vector2 parentSize, Vector2 parentPivot) const;
    // This object or one above it keeps its direction in a right-to-left language.
    bool KeepsDirection() const;
    // The first enabled component with a trait, or nullptr.
    Component* FindTrait(Component::Trait trait) const {
        for (const auto& c : components)
            if (c->Is(trait) && c->Enabled()) return c.get();
        return nullptr;
    }
    // Anchored position expressed relative to the parent's pivot, as tweens move it.
    Vector2 LocalPosition() const;
    void SetLocalPosition(Vector2 p);

    // Marks the root that the engine owns; only objects under it run their hooks.
    void MarkSceneRoot() { sceneRoot = true; }

private:
    friend class Engine;
    friend class Component;
    void ActivateTree();
    void DeactivateTree();
    void DestroyHooks();
    static inline bool rightToLeft = false;
    bool activeSelf = true;
    bool destroyRequested = false;
    GameObject* parent = nullptr;
    bool sceneRoot = false;
    std::vector<std::unique_ptr<GameObject>> children;
    std::vector<std::unique_ptr<Component>> components;
};

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !ActiveInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (const auto& c : children) {
        if (!includeInactive && !c->activeSelf) continue;
        if (auto* t = c->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !ActiveInHierarchy()) return;
    for (const auto& c : components)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (const auto& c : children) {
        if (!includeInactive && !c->activeSelf) continue;
        c->GetComponentsInChildren<T>(out, includeInactive);
    }
}

template <class T>
T* Component::GetComponent() const {
    return owner->GetComponent<T>();
}

}  // namespace engine
