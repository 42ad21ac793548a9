#include "engine/scene/GameObject.h"

#include <map>

#include "engine/Engine.h"
#include "engine/platform/Log.h"

namespace engine {

GameObject::GameObject(std::string objectName, bool active)
    : name(std::move(objectName)), activeSelf(active) {}

GameObject::~GameObject() {
    // Children and components go first; then no tween may keep moving this object.
    children.clear();
    components.clear();
    if (Engine::Exists()) Engine::Current().GetTweens().KillTarget(this);
}

bool GameObject::ActiveInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent) {
        if (!o->activeSelf) return false;
        if (!o->parent) return o->sceneRoot;
    }
    return false;
}

void GameObject::SetActive(bool value) {
    if (activeSelf == value) return;
    const bool was = ActiveInHierarchy();
    activeSelf = value;
    const bool now = ActiveInHierarchy();
    if (!was && now)
        ActivateTree();
    else if (was && !now)
        DeactivateTree();
}

void GameObject::ActivateTree() {
    // Hooks may switch objects off again (a view hides itself when first created),
    // so the state is looked at again before every step.
    for (std::size_t i = 0; i < components.size(); ++i) {
        if (!ActiveInHierarchy()) return;
        Component* c = components[i].get();
        if (!c->awoken) {
            c->awoken = true;
            c->Awake();
            if (!ActiveInHierarchy()) return;
        }
        if (c->enabled && !c->enabledState) {
            c->enabledState = true;
            c->OnEnable();
        }
    }
    for (std::size_t i = 0; i < children.size(); ++i) {
        if (!ActiveInHierarchy()) return;
        GameObject* child = children[i].get();
        if (child->activeSelf) child->ActivateTree();
    }
}

void GameObject::DeactivateTree() {
    Scheduler* scheduler = Engine::Exists() ? &Engine::Current().Routines() : nullptr;
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        if (scheduler) scheduler->StopAll(c);
        if (c->enabledState) {
            c->enabledState = false;
            c->OnDisable();
        }
    }
    for (std::size_t i = 0; i < children.size(); ++i) {
        GameObject* child = children[i].get();
        if (child->activeSelf) child->DeactivateTree();
    }
}

GameObject* GameObject::AddChild(std::unique_ptr<GameObject> child, int index) {
    GameObject* raw = child.get();
    raw->parent = this;
    if (index < 0 || index > ChildCount())
        children.push_back(std::move(child));
    else
        children.insert(children.begin() + index, std::move(child));
    if (raw->ActiveInHierarchy()) raw->ActivateTree();
    return raw;
}

GameObject* GameObject::CreateChild(std::string childName) {
    return AddChild(std::make_unique<GameObject>(std::move(childName)));
}

void GameObject::SetParent(GameObject* newParent, int index) {
    if (!parent || !newParent || newParent == this || IsAncestorOf(newParent)) return;
    const bool was = ActiveInHierarchy();
    auto& siblings = parent->children;
    auto it =
        std::find_if(siblings.begin(), siblings.end(), [this](const auto& c) { return c.get() == this; });
    std::unique_ptr<GameObject> self = std::move(*it);
    siblings.erase(it);
    parent = newParent;
    if (index < 0 || index > newParent->ChildCount())
        newParent->children.push_back(std::move(self));
    else
        newParent->children.insert(newParent->children.begin() + index, std::move(self));
    const bool now = ActiveInHierarchy();
    if (!was && now)
        ActivateTree();
    else if (was && !now)
        DeactivateTree();
}

int GameObject::SiblingIndex() const {
    if (!parent) return 0;
    for (int i = 0; i < parent->ChildCount(); ++i)
        if (parent->Child(i) == this) return i;
    return 0;
}

void GameObject::SetSiblingIndex(int index) {
    if (!parent) return;
    auto& siblings = parent->children;
    int at = SiblingIndex();
    std::unique_ptr<GameObject> self = std::move(siblings[static_cast<std::size_t>(at)]);
    siblings.erase(siblings.begin() + at);
    if (index < 0 || index > static_cast<int>(siblings.size()))
        siblings.push_back(std::move(self));
    else
        siblings.insert(siblings.begin() + index, std::move(self));
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->owner = this;
    components.push_back(std::move(component));
    if (ActiveInHierarchy()) {
        raw->awoken = true;
        raw->Awake();
        if (ActiveInHierarchy() && raw->enabled && !raw->enabledState) {
            raw->enabledState = true;
            raw->OnEnable();
        }
    }
    return raw;
}

GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* node = this;
    std::size_t start = 0;
    while (node && start < path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view part = path.substr(start, end - start);
        const GameObject* next = nullptr;
        if (part == "..")
            next = node->parent;
        else if (part.empty() || part == ".")
            next = node;
        else
            for (const auto& c : node->children)
                if (c->name == part) {
                    next = c.get();
                    break;
                }
        node = next;
        start = end + 1;
    }
    return const_cast<GameObject*>(node);
}

std::string GameObject::Path() const {
    if (!parent) return name;
    return parent->Path() + "/" + name;
}

bool GameObject::IsAncestorOf(const GameObject* other) const {
    for (const GameObject* o = other ? other->parent : nullptr; o; o = o->parent)
        if (o == this) return true;
    return false;
}

void GameObject::Destroy() {
    if (destroyRequested) return;
    destroyRequested = true;
    if (Engine::Exists()) Engine::Current().QueueDestroy(this);
}

void GameObject::DestroyHooks() {
    for (auto& c : components)
        if (c->awoken) c->OnDestroy();
    for (auto& child : children) child->DestroyHooks();
}

namespace {
struct CloneMaps {
    std::map<const GameObject*, GameObject*> objects;
    std::map<const Component*, Component*> components;
};

// Points references that lead into the source subtree at their copies.
class RemapVisitor : public NullFieldVisitor {
public:
    explicit RemapVisitor(const CloneMaps& m) : maps(m) {}
    using NullFieldVisitor::Field;
    void Field(std::string_view, GameObject*& ref) override { Map(ref); }
    void Field(std::string_view, std::vector<GameObject*>& refs) override {
        for (auto*& r : refs) Map(r);
    }
    void ComponentField(std::string_view, Component*& ref, bool (*)(const Component*), const char*) override {
        MapC(ref);
    }
    void ComponentListField(std::string_view, std::vector<Component*>& refs, bool (*)(const Component*),
                            const char*) override {
        for (auto*& r : refs) MapC(r);
    }

private:
    void Map(GameObject*& ref) {
        if (auto it = maps.objects.find(ref); it != maps.objects.end()) ref = it->second;
    }
    void MapC(Component*& ref) {
        if (auto it = maps.components.find(ref); it != maps.components.end()) ref = it->second;
    }
    const CloneMaps& maps;
};

std::unique_ptr<GameObject> CloneTree(const GameObject& src, CloneMaps& maps, std::vector<Component*>& made) {
    auto copy = std::make_unique<GameObject>(src.name, src.ActiveSelf());
    copy->rect = src.rect;
    copy->keepsDirection = src.keepsDirection;
    maps.objects[&src] = copy.get();
    for (const auto& c : src.Components()) {
        auto cc = c->Clone();
        maps.components[c.get()] = cc.get();
        made.push_back(cc.get());
        copy->AddComponent(std::move(cc));  // detached: no hooks run yet
    }
    for (const auto& child : src.Children()) copy->AddChild(CloneTree(*child, maps, made));
    return copy;
}
}  // namespace

std::unique_ptr<GameObject> GameObject::Instantiate(const GameObject& source) {
    CloneMaps maps;
    std::vector<Component*> made;
    auto copy = CloneTree(source, maps, made);
    RemapVisitor remap(maps);
    for (Component* c : made) c->Reflect(remap);
    return copy;
}

GameObject* GameObject::Instantiate(const GameObject& source, GameObject* newParent) {
    auto copy = Instantiate(source);
    if (!newParent) {
        Log::Error("Instantiate of '" + source.name + "' without a parent");
        return nullptr;
    }
    return newParent->AddChild(std::move(copy));
}

Vector2 GameObject::Size() const {
    if (!parent) return rect.sizeDelta;
    return rect.SizeIn(parent->Size());
}

Rect GameObject::LocalRect() const {
    Vector2 s = Size();
    return {-rect.pivot.x * s.x, -rect.pivot.y * s.y, s.x, s.y};
}

Vector2 GameObject::LocalPosition() const {
    if (!parent) return rect.anchoredPosition;
    return rect.AnchorReference(parent->Size(), parent->rect.pivot) + rect.anchoredPosition;
}

void GameObject::SetLocalPosition(Vector2 p) {
    if (!parent) {
        rect.anchoredPosition = p;
        return;
    }
    rect.anchoredPosition = p - rect.AnchorReference(parent->Size(), parent->rect.pivot);
}

Affine GameObject::LocalMatrix() const {
    if (!parent) return LocalMatrixIn({}, {});
    return LocalMatrixIn(parent->Size(), parent->rect.pivot);
}

Affine GameObject::LocalMatrixIn(Vector2 parentSize, Vector2 parentPivot) const {
    Vector2 pos = parent ? rect.AnchorReference(parentSize, parentPivot) + rect.anchoredPosition
                         : rect.anchoredPosition;
    if (rightToLeft && parent && !KeepsDirection()) {
        // The rect [x - pivot w, x + (1 - pivot) w] goes to its mirror image about the
        // parent's centre, the pivot staying where it is inside the rect.
        const float centre = (0.5f - parentPivot.x) * parentSize.x;
        const float width = rect.SizeIn(parentSize).x;
        pos.x = 2 * centre - pos.x - (1 - 2 * rect.pivot.x) * width;
    }
    Affine m = Affine::Translate(pos);
    if (rect.rotation != 0) m = m * Affine::RotateDegrees(rect.rotation);
    if (rect.localScale.x != 1 || rect.localScale.y != 1)
        m = m * Affine::Scale({rect.localScale.x, rect.localScale.y});
    return m;
}

bool GameObject::KeepsDirection() const {
    for (const GameObject* o = this; o; o = o->parent)
        if (o->keepsDirection) return true;
    return false;
}

Affine GameObject::WorldMatrix() const {
    if (!parent) {
        // The canvas: y up inside, y down on screen.
        if (sceneRoot) return Affine{1, 0, 0, -1, 0, Size().y} * LocalMatrix();
        return LocalMatrix();
    }
    return parent->WorldMatrix() * LocalMatrix();
}

}  // namespace engine
