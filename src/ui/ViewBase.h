// ViewBase: what every view is to the screen stack that holds it, whatever its class: the
// back key's action, the other keys while it is on top, and whether it blocks the pointer
// for what lies under it. MonoView<T> builds on it; the flow controller's screen stack
// calls it. A view on no stack (a preview, a view tried on its own) reads its keys itself.
#pragma once

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"

class ViewBase;

// The stack that holds a view: told when the view goes away, so it never keeps a dead one.
class ViewHolder {
public:
    virtual void Forget(ViewBase& view) = 0;

protected:
    ~ViewHolder() = default;
};

class ViewBase : public engine::Component {
public:
    ViewBase() = default;
    ~ViewBase() override {
        if (holder) holder->Forget(*this);
    }

    // What the back key (Escape) does; called for the top view only.
    virtual void OnBackButton() = 0;
    // Keys other than the back key that went down this frame (Input::GetKeyDown tells which);
    // called for the top view only.
    virtual void OnKeys() {}
    // A modal view swallows the pointer for everything drawn under it.
    virtual bool Modal() const { return true; }

    // An inner view is part of the view around it (the level-up pop-up's own new-mode notice):
    // no screen of its own, so the stack leaves it out and the keys go to the view around it.
    bool Inner() const { return inner; }
    void SetInner(bool value) { inner = value; }

    // Whether the view's own object is on, whatever its parents are.
    bool IsActive() const { return gameObject().ActiveSelf(); }
    // Whether keys reach this view now: it is the top of its stack, or on no stack.
    bool TakesKeys() const { return !holder || onTop; }

    // Set by the stack that takes or drops the view.
    void SetHolder(ViewHolder* stack) {
        holder = stack;
        onTop = false;
    }
    void SetOnTop(bool value) { onTop = value; }

    void Update() override {
        if (holder || !Enabled()) return;  // the stack hands this view its keys
        if (engine::Input::GetKeyDown(engine::Key::Escape)) OnBackButton();
        if (engine::Input::AnyKeyDown()) OnKeys();
    }
    // Keys are input: a view whose Update does more says when it is due.
    double NextUpdateDue() const override { return kNever; }

private:
    ViewHolder* holder = nullptr;
    bool onTop = false;
    bool inner = false;
};
