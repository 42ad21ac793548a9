/*
 * Shows the update offer and passes the player's choice to the waiting callback. Offer stores the
 * callback, and both buttons and the back key end in Answer.
 */
#include "services/ViewUpdateOffer.h"

#include <utility>

void ViewUpdateOffer::Reflect(engine::FieldVisitor& v) {
    MonoView::Reflect(v);
    v.RequiredField("btnUpdate", btnUpdate);
    v.RequiredField("btnLater", btnLater);
}

void ViewUpdateOffer::Awake() {
    btnUpdate->RemoveAllListeners();
    connections.Add(btnUpdate->onClick.Add([this] { Answer(true); }));
    btnLater->RemoveAllListeners();
    connections.Add(btnLater->onClick.Add([this] { Answer(false); }));
    MonoView::Awake();
}

void ViewUpdateOffer::Offer(std::function<void(bool)> answered) {
    if (pending) pending(false);  // a newer offer replaces an unanswered one
    pending = std::move(answered);
    Show();
    gameObject().SetAsLastSibling();
}

void ViewUpdateOffer::Answer(bool update) {
    Hide();
    // The callback is taken out before it runs, so a second tap finds nothing to call and the
    // callback may itself make a new offer.
    if (auto done = std::exchange(pending, nullptr)) done(update);
}
