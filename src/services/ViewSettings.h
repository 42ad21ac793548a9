// ViewSettings: the settings screen, opened from the menu: sound, music and notification
// switches (with a note on what notifications can do where the platform gives one), the
// vibration switch where the device vibrates, the languages, an Install button where the
// platform offers to add the game to the home screen, the privacy options (only where consent is required), a
// contact mail link and the reset of all saved progress, which asks first. It fades in and out and takes
// input only between the end of its fade-in and the start of its fade-out.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "ui/ButtonActivePassive.h"
#include "ui/DoubleButton.h"
#include "ui/MonoView.h"

class ViewSettings : public MonoView<ViewSettings> {
public:
    static constexpr const char* kTypeName = "ViewSettings";

    engine::CanvasGroup* canvasGroup = nullptr;
    engine::Button* btnReset = nullptr;
    engine::Button* btnPrivacyOptions = nullptr;
    ButtonActivePassive* btnNotifications = nullptr;
    engine::Text* txtNotificationsNote = nullptr;
    std::vector<engine::GameObject*> innerContent;  // sub-panels the back key closes first
    DoubleButton buttonMusic;
    DoubleButton buttonSound;
    DoubleButton buttonVibration;                  // its row shows only where the device vibrates
    engine::Button* btnInstall = nullptr;          // shows only while the platform offers an install
    std::string email;                             // empty: the build's support address
    std::string mailSubject = "Mappora feedback";  // localisation key
    engine::GameObject* goResetConfirm = nullptr;  // "All progress will be lost. Continue?"
    engine::Button* btnResetYes = nullptr;
    engine::Button* btnResetNo = nullptr;
    engine::Button* btnContact = nullptr;  // SendEmail
    engine::Button* btnClose = nullptr;

    // What the settings ask of the game, set by the flow when it wires them: the restart after a
    // reset, the notification refresh, and where the platform asks the player before it
    // notifies: whether it may, and the question (its callback runs once the player has
    // answered). An empty hook is skipped.
    struct Hooks {
        std::function<void()> restart;
        std::function<void()> checkNotifications;
        std::function<bool()> notificationsPermitted;
        std::function<void(std::function<void()>)> askNotificationPermission;
    };
    Hooks hooks;
    // What notifications can and cannot do on this platform, as a localisation key; empty: no
    // note. Handed in by the platform through the flow.
    std::string notificationsNote;

    ViewSettings() = default;

    const char* TypeName() const override { return kTypeName; }
    std::unique_ptr<engine::Component> Clone() const override { return CloneAs<ViewSettings>(); }
    void Reflect(engine::FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void Show() override;
    void Hide() override;
    void OnBackButton() override;

    void SendEmail();
    void OpenURL(const std::string& url);
    // The mail link for the support address and subject text.
    static std::string MailLink(const std::string& address, const std::string& subject);
    // Form-style escaping of UTF-8 text with every "+" then written "%20".
    static std::string EscapeURL(const std::string& text);

    void ToggleSound();
    void ToggleMusic();
    // Flip the saved switch and set the matching volume (1 on, 0 off); answer the new state.
    static bool FlipSound();
    static bool FlipMusic();
    void ToggleNotifications();
    bool NotificationsPermitted() const;
    void ToggleVibration();
    void Install();
    void PrivacyOptions();
    // Asks first; the reset itself runs on "yes".
    void AskReset();
    void Reset();
    bool ResetRunning() const { return resetting; }
    void RefreshLooks();

private:
    void HideLanguagesNotOffered();
    bool resetting = false;
    engine::Connections connections;
};
