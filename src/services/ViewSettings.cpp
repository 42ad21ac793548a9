#include "services/ViewSettings.h"

#include <algorithm>
#include <vector>

#include "LinkSettings.h"
#include "engine/platform/Log.h"
#include "services/AppInstall.h"
#include "services/ButtonLanguage.h"
#include "services/ConsentForm.h"
#include "services/ExternalLink.h"
#include "services/Haptics.h"
#include "services/Localization.h"
#include "services/SoundManager.h"
#include "state/Vars.h"

void ViewSettings::Reflect(engine::FieldVisitor& v) {
    MonoView::Reflect(v);
    v.RequiredField("canvasGroup", canvasGroup);
    v.Field("btnReset", btnReset);
    v.RequiredField("btnPrivacyOptions", btnPrivacyOptions);
    v.RequiredField("btnNotifications", btnNotifications);
    v.RequiredField("txtNotificationsNote", txtNotificationsNote);
    v.Field("innerContent", innerContent);
    v.Field("buttonMusic", buttonMusic.button);
    v.Field("buttonMusicOn", buttonMusic.on);
    v.Field("buttonMusicOff", buttonMusic.off);
    v.Field("buttonSound", buttonSound.button);
    v.Field("buttonSoundOn", buttonSound.on);
    v.Field("buttonSoundOff", buttonSound.off);
    v.Field("buttonVibration", buttonVibration.button);
    v.Field("buttonVibrationOn", buttonVibration.on);
    v.Field("buttonVibrationOff", buttonVibration.off);
    v.RequiredField("btnInstall", btnInstall);
    v.Field("email", email);
    v.Field("mailSubject", mailSubject);
    v.RequiredField("goResetConfirm", goResetConfirm);
    v.Field("btnResetYes", btnResetYes);
    v.Field("btnResetNo", btnResetNo);
    v.Field("btnContact", btnContact);
    v.Field("btnClose", btnClose);
}

void ViewSettings::Awake() {
    auto wire = [this](engine::Button* b, std::function<void()> fn) {
        if (!b) return;
        b->RemoveAllListeners();
        connections.Add(b->onClick.Add(std::move(fn)));
    };
    wire(buttonMusic.button, [this] { ToggleMusic(); });
    wire(buttonSound.button, [this] { ToggleSound(); });
    wire(buttonVibration.button, [this] { ToggleVibration(); });
    wire(btnInstall, [this] { Install(); });
    btnNotifications->RemoveAllListeners();
    connections.Add(btnNotifications->AddListener([this] { ToggleNotifications(); }));
    wire(btnReset, [this] { AskReset(); });
    wire(btnContact, [this] { SendEmail(); });
    wire(btnClose, [this] { Hide(); });
    wire(btnResetYes, [this] { Reset(); });
    wire(btnResetNo, [this] { goResetConfirm->SetActive(false); });
    const ConsentForm* form = ConsentForm::Current();
    btnPrivacyOptions->gameObject().SetActive(form && form->ConsentRequired());
    wire(btnPrivacyOptions, [this] { PrivacyOptions(); });
    goResetConfirm->SetActive(false);
    HideLanguagesNotOffered();
    MonoView::Awake();
}

// The layout has a button for every language the game may ship; one whose texts (or fonts)
// are not in this build is hidden, and so is a row left without a button, so no gap remains.
void ViewSettings::HideLanguagesNotOffered() {
    std::vector<ButtonLanguage*> buttons;
    gameObject().GetComponentsInChildren<ButtonLanguage>(buttons, true);
    std::vector<engine::GameObject*> rows;
    for (ButtonLanguage* b : buttons) {
        if (!Localization::Offers(b->language)) b->gameObject().SetActive(false);
        engine::GameObject* row = b->gameObject().Parent();
        if (row && std::find(rows.begin(), rows.end(), row) == rows.end()) rows.push_back(row);
    }
    for (engine::GameObject* row : rows) {
        bool any = false;
        for (ButtonLanguage* b : buttons)
            any = any || (b->gameObject().Parent() == row && b->gameObject().ActiveSelf());
        row->SetActive(any);
    }
}

void ViewSettings::OnEnable() {
    RefreshLooks();
}

void ViewSettings::RefreshLooks() {
    buttonSound.Set(Vars::IsSound.Value());
    buttonMusic.Set(Vars::IsMusic.Value());
    buttonVibration.Set(Vars::IsVibration.Value());
    // Rows for what this device has: the layout group closes up around the hidden ones.
    if (buttonVibration.button)
        if (engine::GameObject* row = buttonVibration.button->gameObject().Parent())
            row->SetActive(Haptics::Current().Available());
    btnInstall->gameObject().SetActive(AppInstall::Current().Offered());
    txtNotificationsNote->gameObject().SetActive(!notificationsNote.empty());
    if (!notificationsNote.empty())
        txtNotificationsNote->SetText(Localization::LocalizeAsKey(notificationsNote));
    // The two looks only; the switch stays pressable either way. Where the platform asks the
    // player's leave first, the switch shows on only once it was given.
    const bool allowed = Vars::NotificationsAllowedByUser.Value() && NotificationsPermitted();
    if (btnNotifications->goActive) btnNotifications->goActive->SetActive(allowed);
    if (btnNotifications->goPassive) btnNotifications->goPassive->SetActive(!allowed);
}

void ViewSettings::Show() {
    resetting = false;
    for (engine::GameObject* o : innerContent)
        if (o) o->SetActive(false);
    canvasGroup->interactable = false;
    FadingShow(*canvasGroup);
}

void ViewSettings::Hide() {
    // No second tap may land while the view fades out.
    canvasGroup->interactable = false;
    FadingHide(*canvasGroup);
}

void ViewSettings::OnBackButton() {
    if (!canvasGroup->interactable) return;
    for (engine::GameObject* o : innerContent)
        if (o && o->ActiveSelf()) {
            o->SetActive(false);
            return;
        }
    Hide();
}

bool ViewSettings::FlipSound() {
    const bool on = !Vars::IsSound.Value();
    Vars::IsSound.SetValue(on);
    if (SoundManager* sm = SoundManager::Ensure()) sm->SetSoundVolume(on ? 1.f : 0.f);
    return on;
}

bool ViewSettings::FlipMusic() {
    const bool on = !Vars::IsMusic.Value();
    Vars::IsMusic.SetValue(on);
    if (SoundManager* sm = SoundManager::Ensure()) sm->SetMusicVolume(on ? 1.f : 0.f);
    return on;
}

void ViewSettings::ToggleSound() {
    FlipSound();
    RefreshLooks();
}

void ViewSettings::ToggleMusic() {
    FlipMusic();
    RefreshLooks();
}

void ViewSettings::ToggleNotifications() {
    const bool wasOn = Vars::NotificationsAllowedByUser.Value() && NotificationsPermitted();
    Vars::NotificationsAllowedByUser.SetValue(!wasOn);
    // Turned on where the platform asks first: the switch follows the player's answer.
    if (!wasOn && !NotificationsPermitted() && hooks.askNotificationPermission)
        hooks.askNotificationPermission([] {
            if (ViewSettings* view = Instance()) view->RefreshLooks();
        });
    RefreshLooks();
    if (wasOn) Vars::NotificationsScheduled.SetValue(false);
    if (hooks.checkNotifications) hooks.checkNotifications();
}

bool ViewSettings::NotificationsPermitted() const {
    return !hooks.notificationsPermitted || hooks.notificationsPermitted();
}

void ViewSettings::ToggleVibration() {
    Vars::IsVibration.SetValue(!Vars::IsVibration.Value());
    RefreshLooks();
    // Felt at once, so the player knows what the switch does.
    Haptics::Play(Haptics::Cue::WrongAnswer);
}

void ViewSettings::Install() {
    AppInstall::Current().Install();
    RefreshLooks();
}

void ViewSettings::PrivacyOptions() {
    ConsentForm* form = ConsentForm::Current();
    if (!form) return;
    form->Load(*this, [this, form](std::optional<std::string> error) {
        // A form that did not load is not shown: there is nothing to show.
        if (error) {
            engine::Log::Error(*error);
            return;
        }
        form->Show(*this, [](std::optional<std::string> dismissError) {
            if (dismissError) engine::Log::Error(*dismissError);
        });
    });
}

void ViewSettings::AskReset() {
    if (resetting) return;
    goResetConfirm->SetActive(true);
}

void ViewSettings::Reset() {
    if (resetting) return;
    resetting = true;
    goResetConfirm->SetActive(false);
    canvasGroup->interactable = false;
    Vars::ResetAll();
    engine::Log::Info("settings: all saved progress was reset");
    if (hooks.restart) hooks.restart();
    Hide();
}

std::string ViewSettings::EscapeURL(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
            c == '_' || c == '.' || c == '*') {
            out += static_cast<char>(c);
        } else if (c == ' ') {
            out += "%20";  // "+" in form style, then written as %20
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string ViewSettings::MailLink(const std::string& address, const std::string& subject) {
    return "mailto:" + address + "?subject=" + EscapeURL(subject) + "&body=" + EscapeURL("");
}

void ViewSettings::SendEmail() {
    const std::string address = email.empty() ? std::string(mappora::build::SupportEmail) : email;
    ExternalLink::Open(MailLink(address, Localization::LocalizeAsKey(mailSubject)));
}

void ViewSettings::OpenURL(const std::string& url) {
    ExternalLink::Open(url);
}
