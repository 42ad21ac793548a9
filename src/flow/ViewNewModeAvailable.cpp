#include "flow/ViewNewModeAvailable.h"

#include "engine/input/Input.h"
#include "services/LevelTypeExtention.h"

void ViewNewModeAvailable::Reflect(engine::FieldVisitor& v) {
    MonoView::Reflect(v);
    v.RequiredField("txtLevelType", txtLevelType);
    v.Field("btnClose", btnClose);
}

void ViewNewModeAvailable::Awake() {
    if (!bound) {
        bound = true;
        if (btnClose) connections.Add(btnClose->onClick.Add([this] { Hide(); }));
    }
    MonoView::Awake();
}

void ViewNewModeAvailable::ShowFor(LevelType lt) {
    txtLevelType->SetText(LevelTypeExtention::Localize(lt));
    Show();
    if (!IsActive()) Show();  // a first activation registers the view and hides it again
}

void ViewNewModeAvailable::Update() {
    MonoView::Update();
    // Enter or Space presses OK, as they press the main button of the other screens.
    if (Enabled() && IsActive() &&
        (engine::Input::GetKeyDown(engine::Key::Enter) || engine::Input::GetKeyDown(engine::Key::Space)))
        Hide();
}
