#include "engine/scene/Component.h"

#include "engine/Engine.h"
#include "engine/platform/DeviceClock.h"
#include "engine/platform/Log.h"
#include "engine/platform/Time.h"

#include <variant>

namespace engine {

namespace {

using FieldValue =
    std::variant<bool, int, float, std::string, Vector2, Vector3, Color, std::vector<std::string>,
                 std::vector<float>, std::vector<Color>, GameObject*, std::vector<GameObject*>, Component*,
                 std::vector<Component*>, const Asset*, std::vector<const Asset*>>;

// Takes the value of every field, in the order Reflect lists them.
class FieldReader : public FieldVisitor {
public:
    std::vector<FieldValue> values;
    using FieldVisitor::Field;
    void Field(std::string_view, bool& v) override { values.emplace_back(v); }
    void Field(std::string_view, int& v) override { values.emplace_back(v); }
    void Field(std::string_view, float& v) override { values.emplace_back(v); }
    void Field(std::string_view, std::string& v) override { values.emplace_back(v); }
    void Field(std::string_view, Vector2& v) override { values.emplace_back(v); }
    void Field(std::string_view, Vector3& v) override { values.emplace_back(v); }
    void Field(std::string_view, Color& v) override { values.emplace_back(v); }
    void Field(std::string_view, std::vector<std::string>& v) override { values.emplace_back(v); }
    void Field(std::string_view, std::vector<float>& v) override { values.emplace_back(v); }
    void Field(std::string_view, std::vector<Color>& v) override { values.emplace_back(v); }
    void Field(std::string_view, GameObject*& v) override { values.emplace_back(v); }
    void Field(std::string_view, std::vector<GameObject*>& v) override { values.emplace_back(v); }
    void EnumField(std::string_view, int& v, std::span<const char* const>) override {
        values.emplace_back(v);
    }
    void ComponentField(std::string_view, Component*& v, bool (*)(const Component*), const char*) override {
        values.emplace_back(v);
    }
    void ComponentListField(std::string_view, std::vector<Component*>& v, bool (*)(const Component*),
                            const char*) override {
        values.emplace_back(v);
    }
    void AssetField(std::string_view, const Asset*& v, AssetKind) override { values.emplace_back(v); }
    void AssetListField(std::string_view, std::vector<const Asset*>& v, AssetKind) override {
        values.emplace_back(v);
    }
};

// Gives the fields, in the same order, the values a FieldReader took from another component
// of the same type.
class FieldWriter : public FieldVisitor {
public:
    explicit FieldWriter(std::vector<FieldValue>& v) : values(v) {}
    using FieldVisitor::Field;
    void Field(std::string_view n, bool& v) override { Put(n, v); }
    void Field(std::string_view n, int& v) override { Put(n, v); }
    void Field(std::string_view n, float& v) override { Put(n, v); }
    void Field(std::string_view n, std::string& v) override { Put(n, v); }
    void Field(std::string_view n, Vector2& v) override { Put(n, v); }
    void Field(std::string_view n, Vector3& v) override { Put(n, v); }
    void Field(std::string_view n, Color& v) override { Put(n, v); }
    void Field(std::string_view n, std::vector<std::string>& v) override { Put(n, v); }
    void Field(std::string_view n, std::vector<float>& v) override { Put(n, v); }
    void Field(std::string_view n, std::vector<Color>& v) override { Put(n, v); }
    void Field(std::string_view n, GameObject*& v) override { Put(n, v); }
    void Field(std::string_view n, std::vector<GameObject*>& v) override { Put(n, v); }
    void EnumField(std::string_view n, int& v, std::span<const char* const>) override { Put(n, v); }
    void ComponentField(std::string_view n, Component*& v, bool (*)(const Component*), const char*) override {
        Put(n, v);
    }
    void ComponentListField(std::string_view n, std::vector<Component*>& v, bool (*)(const Component*),
                            const char*) override {
        Put(n, v);
    }
    void AssetField(std::string_view n, const Asset*& v, AssetKind) override { Put(n, v); }
    void AssetListField(std::string_view n, std::vector<const Asset*>& v, AssetKind) override { Put(n, v); }

private:
    template <class T>
    void Put(std::string_view name, T& field) {
        // Both lists come from the same Reflect, so the kinds line up; a Reflect that lists
        // fields by state would not, and keeps its default rather than a wrong value.
        T* value = next < values.size() ? std::get_if<T>(&values[next]) : nullptr;
        ++next;
        if (value)
            field = std::move(*value);
        else
            Log::Warning("clone: field '" + std::string(name) + "' does not line up with its source");
    }
    std::vector<FieldValue>& values;
    std::size_t next = 0;
};

}  // namespace

void Component::CopyFieldsTo(Component& to) const {
    to.traits = traits;
    to.enabled = enabled;
    FieldReader reader;
    // Reflect is one listing for reading and writing; reading leaves the fields as they are.
    const_cast<Component*>(this)->Reflect(reader);
    FieldWriter writer(reader.values);
    to.Reflect(writer);
}

Component::~Component() {
    if (Engine::Exists()) {
        Engine::Current().Routines().StopAll(this);
        Engine::Current().GetTweens().KillTarget(this);
    }
}

RectTransform& Component::rectTransform() const { return owner->rect; }

std::weak_ptr<const void> Component::Lifetime() const {
    if (!lifetime) lifetime = std::make_shared<char>(0);
    return lifetime;
}

double Component::RealTimeIn(double seconds) {
    return Time::realtimeSinceStartup() + seconds;
}

double Component::NextDeviceSecond() {
    const auto now = DeviceClock::Current().UtcNow();
    const std::chrono::duration<double> into = now - std::chrono::floor<std::chrono::seconds>(now);
    return RealTimeIn(1.0 - into.count());
}

void Component::SetEnabled(bool value) {
    if (enabled == value) return;
    enabled = value;
    if (!owner || !owner->ActiveInHierarchy()) return;
    if (value && !enabledState) {
        if (!awoken) {
            awoken = true;
            Awake();
        }
        enabledState = true;
        OnEnable();
    } else if (!value && enabledState) {
        enabledState = false;
        OnDisable();
    }
}

bool Component::IsActiveAndEnabled() const { return enabled && owner && owner->ActiveInHierarchy(); }

RoutineHandle Component::StartCoroutine(Routine routine) {
    if (!owner || !owner->ActiveInHierarchy()) {
        Log::Warning(std::string("routine not started: '") + (owner ? owner->name : "?") + "' is inactive");
        return {};
    }
    return Engine::Current().Routines().Start(this, std::move(routine));
}

void Component::StopCoroutine(RoutineHandle& handle) {
    if (handle && Engine::Exists()) Engine::Current().Routines().Stop(handle);
    handle = {};
}

void Component::StopAllCoroutines() {
    if (Engine::Exists()) Engine::Current().Routines().StopAll(this);
}

}  // namespace engine
