/*
 * Wires two buttons to one panel: a click on this object's own button switches the panel on and
 * fades it in, and a click on the close button fades it out and switches it off.
 */
#include "ui/ButtonSubMenu.h"

#include "engine/tweens/Tweens.h"

using engine::Tweens;

void ButtonSubMenu::Awake() {
    if (auto* own = GetComponent<engine::Button>())
        connections.Add(own->onClick.Add([this] { OnOpenClick(); }));
    if (closeButton) connections.Add(closeButton->onClick.Add([this] { OnCloseClick(); }));
}

void ButtonSubMenu::OnOpenClick() {
    if (!panel || !canvasGroup) return;
    engine::CanvasGroup* g = canvasGroup;
    g->alpha = 0;
    g->interactable = false;
    panel->SetActive(true);
    Tweens::Fade(*g, 1, animationTime).OnComplete([g] { g->interactable = true; });
}

void ButtonSubMenu::OnCloseClick() {
    if (!panel || !canvasGroup) return;
    engine::CanvasGroup* g = canvasGroup;
    engine::GameObject* p = panel;
    g->interactable = false;
    // The panel goes off only when the fade completes; switching it off here would hide the fade.
    Tweens::Fade(*g, 0, animationTime).OnComplete([p] { p->SetActive(false); });
}
