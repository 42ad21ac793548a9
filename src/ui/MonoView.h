// MonoView<T>: the base of every screen and pop-up. Exactly one instance per view class
// registers itself, the first time its object is switched on, and then hides again; the
// flow controller shows and hides views afterwards. Every view says what the back key
// (Escape) does. Views that fade use FadingShow and FadingHide on their canvas group.
#pragma once

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/tweens/Tweens.h"
#include "engine/ui/CanvasGroup.h"

template <class T>
class MonoView : public engine::Component {
public:
    float animationTime = 0.3f;

    MonoView() = default;
    ~MonoView() override {
        // Compared as the base: the derived part is already gone here.
        if (registered == this) {
            instance = nullptr;
            registered = nullptr;
        }
    }

    static T* Instance() { return instance; }
    // Replaces the registered view, unless given none.
    static void SetCustomInstance(T* view) {
        if (!view) return;
        instance = view;
        registered = view;
    }

    void Reflect(engine::FieldVisitor& v) override { v.Field("animationTime", animationTime); }

    virtual void SetActive(bool value) { gameObject().SetActive(value); }
    virtual void Show() { SetActive(true); }
    virtual void Hide() { SetActive(false); }
    virtual void OnBackButton() = 0;
    // Whether the view's own object is on, whatever its parents are.
    bool IsActive() const { return gameObject().ActiveSelf(); }

    void Awake() override {
        instance = static_cast<T*>(this);
        registered = this;
        Hide();  // through the virtual slot, so a subclass's own hide runs
    }
    void Update() override {
        if (Enabled() && engine::Input::GetKeyDown(engine::Key::Escape)) OnBackButton();
    }
    // The back key is input: a view whose Update does more says when it is due.
    double NextUpdateDue() const override { return kNever; }

protected:
    void FadingShow(engine::CanvasGroup& group) {
        engine::Tweens::Complete(&group);
        SetActive(true);
        engine::CanvasGroup* g = &group;
        engine::Tweens::Fade(group, 1, animationTime).OnComplete([g] { g->interactable = true; });
    }
    void FadingHide(engine::CanvasGroup& group) {
        if (!IsActive()) return;
        engine::Tweens::Complete(&group);
        engine::CanvasGroup* g = &group;
        engine::Tweens::Fade(group, 0, animationTime).OnComplete([this, g] {
            g->interactable = false;
            SetActive(false);
        });
    }

private:
    static inline T* instance = nullptr;
    static inline const MonoView* registered = nullptr;
};
