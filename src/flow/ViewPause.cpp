#include "flow/ViewPause.h"

#include "flow/CanvasMain.h"
#include "quiz/ViewQuizMain.h"
#include "services/Localization.h"
#include "services/LocalizedText.h"
#include "services/ViewSettings.h"
#include "state/Vars.h"

void ViewPause::Reflect(engine::FieldVisitor& v) {
    MonoView::Reflect(v);
    v.RequiredField("canvasGroup", canvasGroup);
    v.RequiredField("txtLevel", txtLevel);
    v.Field("buttonMusic", buttonMusic.button);
    v.Field("buttonMusicOn", buttonMusic.on);
    v.Field("buttonMusicOff", buttonMusic.off);
    v.Field("buttonSound", buttonSound.button);
    v.Field("buttonSoundOn", buttonSound.on);
    v.Field("buttonSoundOff", buttonSound.off);
    v.RequiredField("btnBack", btnBack);
    v.RequiredField("btnRestart", btnRestart);
    v.RequiredField("btnMenu", btnMenu);
}

void ViewPause::Awake() {
    // Bound before the base step, which hides the view.
    if (!bound) {
        bound = true;
        if (buttonMusic.button) connections.Add(buttonMusic.button->onClick.Add([this] { ToggleMusic(); }));
        if (buttonSound.button) connections.Add(buttonSound.button->onClick.Add([this] { ToggleSound(); }));
        connections.Add(btnBack->onClick.Add([this] { BtnBackClick(); }));
        connections.Add(btnRestart->onClick.Add([this] { BtnRestartClick(); }));
        connections.Add(btnMenu->onClick.Add([this] { BtnMenuClick(); }));
    }
    MonoView::Awake();
}

void ViewPause::Show() {
    Refresh();
    FadingShow(*canvasGroup);
}

void ViewPause::Hide() {
    FadingHide(*canvasGroup);
}

void ViewPause::Refresh() {
    CanvasMain* main = CanvasMain::Instance();
    if (main && main->TaskLevel())
        txtLevel->SetText(Localization::LocalizeAsKey("DAILY TASK"));
    else if (ViewQuizMain* quiz = ViewQuizMain::Instance())
        txtLevel->SetText(LocalizedText::Format("LEVEL *", std::to_string(quiz->levelId)));
    else
        txtLevel->SetText({});
    buttonSound.Set(Vars::IsSound.Value());
    buttonMusic.Set(Vars::IsMusic.Value());
}

void ViewPause::ToggleMusic() {
    buttonMusic.Set(ViewSettings::FlipMusic());
}

void ViewPause::ToggleSound() {
    buttonSound.Set(ViewSettings::FlipSound());
}
