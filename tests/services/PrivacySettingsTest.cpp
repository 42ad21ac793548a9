#include <gtest/gtest.h>

#include "ServicesFixture.h"
#include "content/QuizValues.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "services/AppInstall.h"
#include "services/ConsentForm.h"
#include "services/ExternalLink.h"
#include "services/SoundManager.h"
#include "services/ViewPrivacy.h"
#include "services/ViewRateApp.h"
#include "services/ViewSettings.h"
#include "state/Vars.h"
#include "support/FakeHaptics.h"

namespace {

class ViewsFixture : public ServicesFixture {
protected:
    void key(engine::Key k) {
        automation->PressKey(k, [this] { Frame(); });
        Frame();
    }
};

// ---- privacy notice ----

class PrivacyTest : public ViewsFixture {
protected:
    engine::Connections connections;
    ViewPrivacy* view = nullptr;
    int menuTaps = 0;

    void SetUp() override {
        ViewsFixture::SetUp();
        // A menu button below the notice, as in the game scene, clear of the notice's card.
        engine::GameObject* menu = Canvas().CreateChild("Menu");
        menu->rect.anchorMin = menu->rect.anchorMax = menu->rect.pivot = {0.5f, 1};
        menu->rect.anchoredPosition = {0, -100};
        menu->rect.sizeDelta = {400, 150};
        menu->AddComponent<engine::Image>();
        connections.Add(menu->AddComponent<engine::Button>()->onClick.Add([this] { ++menuTaps; }));
        engine::GameObject* root = engine::Layouts::Load("services/ViewPrivacy", &Canvas());
        ASSERT_NE(root, nullptr);
        view = root->GetComponent<ViewPrivacy>();
        Frame();
    }
};

TEST_F(PrivacyTest, StaysUntilAcceptedAndTakesEveryTap) {
    EXPECT_TRUE(ActiveAt("ViewPrivacy")) << "registering must not hide it";
    key(engine::Key::Escape);
    EXPECT_TRUE(ActiveAt("ViewPrivacy"));
    view->Hide();
    EXPECT_TRUE(ActiveAt("ViewPrivacy"));
    EXPECT_TRUE(Tap("Menu"));
    EXPECT_EQ(menuTaps, 0) << "the menu underneath must not take taps";

    // Switched off by other means: back on the next frame, not inside the switch itself.
    view->gameObject().SetActive(false);
    EXPECT_FALSE(view->gameObject().ActiveSelf());
    Frame();
    EXPECT_TRUE(ActiveAt("ViewPrivacy"));

    EXPECT_TRUE(Tap("ViewPrivacy/Card/Accept"));
    EXPECT_TRUE(Vars::PPAccepted.Value());
    EXPECT_FALSE(ActiveAt("ViewPrivacy"));
    Frames(2);
    EXPECT_FALSE(ActiveAt("ViewPrivacy"));
    EXPECT_TRUE(Tap("Menu"));
    EXPECT_EQ(menuTaps, 1);
}

TEST_F(PrivacyTest, WithoutPageAddressesTheLinksShowTheShippedTextInItsLanguage) {
    struct Case {
        const char* language;
        const char* link;
        const char* title;
        const char* fragment;  // of that text only
    };
    const Case cases[] = {
        {"English", "ViewPrivacy/Card/Policy", "Privacy policy", "Nothing leaves the device"},
        {"English", "ViewPrivacy/Card/Terms", "Terms of use", "By playing Mappora you agree"},
        {"Russian", "ViewPrivacy/Card/Policy", "Политика конфиденциальности", "Ничто не покидает устройство"},
        {"Russian", "ViewPrivacy/Card/Terms", "Условия использования", "Играя в Mappora, вы принимаете"},
        {"French", "ViewPrivacy/Card/Terms", "Conditions d'utilisation", "En jouant à Mappora, tu acceptes"},
    };
    for (const Case& c : cases) {
        Localization::ChangeLanguage(std::string(c.language));
        const char* link = c.link;
        EXPECT_TRUE(Tap(link));
        ASSERT_TRUE(ActiveAt("ViewPrivacy/Text")) << link;
        const std::string text = TextAt("ViewPrivacy/Text/Card/Scroll/Content/Label");
        EXPECT_NE(text.find(c.fragment), std::string::npos) << c.language << " " << link;
        EXPECT_EQ(TextAt("ViewPrivacy/Text/Card/Title"), c.title) << c.language << " " << link;
        // The scroll content is as tall as the wrapped text, so all of it can be read.
        engine::GameObject* content = Canvas().Find("ViewPrivacy/Text/Card/Scroll/Content");
        auto* label = content->Find("Label")->GetComponent<engine::Text>();
        label->Layout(backend, content->Find("Label")->Size());
        EXPECT_FALSE(label->Overflows()) << c.language;
        EXPECT_GT(content->Size().y, Canvas().Find("ViewPrivacy/Text/Card/Scroll")->Size().y);
        key(engine::Key::Escape);  // back closes the text first
        EXPECT_FALSE(ActiveAt("ViewPrivacy/Text"));
        EXPECT_TRUE(ActiveAt("ViewPrivacy"));
    }
    EXPECT_TRUE(backend.OpenedUrls().empty());
}

// ---- settings ----

class FakeConsentForm : public ConsentForm {
public:
    bool required = true;
    std::optional<std::string> loadError;
    int shown = 0;
    bool ConsentRequired() const override { return required; }
    void Load(const engine::Component&, Callback loaded) override { loaded(loadError); }
    void Show(const engine::Component&, Callback dismissed) override {
        ++shown;
        dismissed(std::nullopt);
    }
};

// An install offer the test can make and withdraw.
class FakeInstall : public AppInstall {
public:
    bool offered = false;
    int prompts = 0;
    FakeInstall() { AppInstall::SetCurrent(this); }
    ~FakeInstall() override { AppInstall::SetCurrent(nullptr); }
    bool Offered() const override { return offered; }
    void Install() override {
        ++prompts;
        offered = false;  // a browser's prompt is shown once
    }
};

class SettingsTest : public ViewsFixture {
protected:
    FakeConsentForm consent;
    testing_support::FakeHaptics haptics;
    FakeInstall install;
    ViewSettings* view = nullptr;
    int restarts = 0;
    int refreshes = 0;

    void SetUp() override {
        ViewsFixture::SetUp();
        ConsentForm::SetCurrent(&consent);
        Load();
    }
    void TearDown() override {
        ConsentForm::SetCurrent(nullptr);
        ViewsFixture::TearDown();
    }
    void Load() {
        engine::GameObject* root = engine::Layouts::Load("services/ViewSettings", &Canvas());
        ASSERT_NE(root, nullptr);
        view = root->GetComponent<ViewSettings>();
        ASSERT_NE(view, nullptr);
        // Wired as the flow wires the game's settings.
        view->hooks.restart = [this] { ++restarts; };
        view->hooks.checkNotifications = [this] { ++refreshes; };
        Seconds(0.5);
    }
    void Open() {
        view->Show();
        Seconds(0.5);
        ASSERT_TRUE(view->canvasGroup->interactable);
    }
    bool On(const std::string& row) { return ActiveAt("ViewSettings/Card/" + row + "/" + row + "Switch/On"); }
    bool Off(const std::string& row) {
        return ActiveAt("ViewSettings/Card/" + row + "/" + row + "Switch/Off");
    }
};

TEST_F(SettingsTest, EachSwitchFlipsItsValueAndLook) {
    SoundManager* sm = SoundManager::Ensure();
    ASSERT_NE(sm, nullptr);
    Open();
    struct Case {
        const char* row;
        Var<bool>* var;
    };
    for (Case c :
         {Case{"Sound", &Vars::IsSound}, Case{"Music", &Vars::IsMusic},
          Case{"Notifications", &Vars::NotificationsAllowedByUser}, Case{"Vibration", &Vars::IsVibration}}) {
        for (bool expected : {false, true}) {
            Vars::NotificationsScheduled.SetValue(true);
            const int before = refreshes;
            EXPECT_TRUE(Tap(std::string("ViewSettings/Card/") + c.row + "/" + c.row + "Switch"));
            EXPECT_EQ(c.var->Value(), expected) << c.row;
            EXPECT_EQ(On(c.row), expected) << c.row;
            EXPECT_EQ(Off(c.row), !expected) << c.row;
            if (c.var == &Vars::IsSound) {
                EXPECT_EQ(sm->volumeSound, expected ? 1.f : 0.f);
            }
            if (c.var == &Vars::IsMusic) {
                EXPECT_EQ(sm->volumeMusic, expected ? 1.f : 0.f);
            }
            if (c.var == &Vars::NotificationsAllowedByUser) {
                EXPECT_EQ(refreshes, before + 1);
                // Turning them off unschedules; turning them on leaves the refresh to decide.
                EXPECT_EQ(Vars::NotificationsScheduled.Value(), expected);
            }
        }
    }
}

TEST_F(SettingsTest, TurningVibrationOnIsFeltAtOnceAndOffIsNot) {
    Open();
    EXPECT_TRUE(Tap("ViewSettings/Card/Vibration/VibrationSwitch"));
    EXPECT_TRUE(haptics.felt.empty());
    EXPECT_TRUE(Tap("ViewSettings/Card/Vibration/VibrationSwitch"));
    EXPECT_EQ(haptics.felt.size(), 1u);
}

TEST_F(SettingsTest, RowsShowOnlyForWhatThePlatformHas) {
    struct Case {
        bool vibrates, offersInstall;
        const char* note;
    };
    for (Case c : {Case{false, false, ""}, Case{true, false, ""}, Case{false, true, "Language"},
                   Case{true, true, "Language"}}) {
        SCOPED_TRACE(::testing::Message() << c.vibrates << c.offersInstall << c.note);
        haptics.available = c.vibrates;
        install.offered = c.offersInstall;
        view->notificationsNote = c.note;
        Open();
        EXPECT_EQ(ActiveAt("ViewSettings/Card/Vibration"), c.vibrates);
        EXPECT_EQ(ActiveAt("ViewSettings/Card/Install"), c.offersInstall);
        EXPECT_EQ(ActiveAt("ViewSettings/Card/NotificationsNote"), *c.note != 0);
        if (*c.note) {
            EXPECT_EQ(TextAt("ViewSettings/Card/NotificationsNote"), "Language");
        }
        view->Hide();
        Seconds(0.5);
    }
    // The offer is taken once: the prompt opens and the button goes.
    install.offered = true;
    Open();
    EXPECT_TRUE(Tap("ViewSettings/Card/Install"));
    EXPECT_EQ(install.prompts, 1);
    EXPECT_FALSE(ActiveAt("ViewSettings/Card/Install"));
}

TEST_F(SettingsTest, WhereThePlatformAsksFirstTheNotificationSwitchFollowsTheAnswer) {
    bool permitted = false;
    std::function<void()> answer;
    int asked = 0;
    view->hooks.notificationsPermitted = [&] { return permitted; };
    view->hooks.askNotificationPermission = [&](std::function<void()> answered) {
        ++asked;
        answer = std::move(answered);
    };
    ASSERT_TRUE(Vars::NotificationsAllowedByUser.Value());
    Open();
    EXPECT_TRUE(Off("Notifications"));  // wanted, but not let yet
    EXPECT_TRUE(Tap("ViewSettings/Card/Notifications/NotificationsSwitch"));
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(Vars::NotificationsAllowedByUser.Value());
    EXPECT_TRUE(Off("Notifications"));
    permitted = true;
    ASSERT_TRUE(answer);
    answer();
    EXPECT_TRUE(On("Notifications"));
    // Once let, the switch turns them off and on without asking.
    EXPECT_TRUE(Tap("ViewSettings/Card/Notifications/NotificationsSwitch"));
    EXPECT_FALSE(Vars::NotificationsAllowedByUser.Value());
    EXPECT_TRUE(Tap("ViewSettings/Card/Notifications/NotificationsSwitch"));
    EXPECT_TRUE(On("Notifications"));
    EXPECT_EQ(asked, 1);
}

TEST_F(SettingsTest, TheLooksFollowTheSavedValuesEachTimeTheViewOpens) {
    Open();
    view->Hide();
    Seconds(0.5);
    Vars::IsSound.SetValue(false);  // changed elsewhere (the pause screen) while closed
    Vars::NotificationsAllowedByUser.SetValue(false);
    Open();
    EXPECT_TRUE(Off("Sound"));
    EXPECT_FALSE(On("Sound"));
    EXPECT_TRUE(On("Music"));
    EXPECT_TRUE(Off("Notifications"));
}

TEST_F(SettingsTest, ResetAsksFirstAndWipesOnlyOnYes) {
    Vars::Coins.SetValue(250);
    Vars::AgePlayer.SetValue(30);
    Vars::PPAccepted.SetValue(true);
    Open();
    EXPECT_TRUE(Tap("ViewSettings/Card/Reset"));
    EXPECT_TRUE(ActiveAt("ViewSettings/Confirm"));
    EXPECT_EQ(TextAt("ViewSettings/Confirm/Card/Question"), "All progress will be lost. Continue?");
    EXPECT_EQ(Vars::Coins.Value(), 250) << "nothing is wiped before the answer";
    EXPECT_TRUE(Tap("ViewSettings/Confirm/Card/No"));
    EXPECT_FALSE(ActiveAt("ViewSettings/Confirm"));
    EXPECT_EQ(Vars::Coins.Value(), 250);
    EXPECT_EQ(restarts, 0);

    EXPECT_TRUE(Tap("ViewSettings/Card/Reset"));
    key(engine::Key::Escape);  // back closes the question, not the view
    EXPECT_FALSE(ActiveAt("ViewSettings/Confirm"));
    EXPECT_TRUE(ActiveAt("ViewSettings"));

    EXPECT_TRUE(Tap("ViewSettings/Card/Reset"));
    EXPECT_TRUE(Tap("ViewSettings/Confirm/Card/Yes"));
    EXPECT_EQ(restarts, 1);
    // Every saved value is back at its default, in the store as well as in memory.
    EXPECT_EQ(Vars::Coins.Value(), 0);
    EXPECT_EQ(Vars::AgePlayer.Value(), -1);
    EXPECT_FALSE(Vars::PPAccepted.Value());
    Vars::Reload();
    EXPECT_EQ(Vars::Coins.Value(), 0);
    EXPECT_EQ(Vars::AgePlayer.Value(), -1);
    Seconds(0.5);
    EXPECT_FALSE(ActiveAt("ViewSettings"));
}

TEST_F(SettingsTest, NoInputOnceTheFadeOutStartsAndNoSecondReset) {
    Open();
    EXPECT_TRUE(Tap("ViewSettings/Card/Reset"));
    view->btnResetYes->Click();
    ASSERT_EQ(restarts, 1);
    EXPECT_FALSE(view->canvasGroup->interactable) << "input stops when the fade-out starts";
    // A second tap while the view fades: neither the buttons nor a direct call run it again.
    EXPECT_TRUE(Tap("ViewSettings/Card/Reset"));
    EXPECT_FALSE(ActiveAt("ViewSettings/Confirm"));
    view->Reset();
    EXPECT_EQ(restarts, 1);
    Seconds(0.5);

    Open();
    view->Hide();
    const bool sound = Vars::IsSound.Value();
    EXPECT_TRUE(Tap("ViewSettings/Card/Sound/SoundSwitch"));
    EXPECT_EQ(Vars::IsSound.Value(), sound) << "a tap during the fade-out is not taken";
}

TEST_F(SettingsTest, PrivacyOptionsOnlyWhereConsentIsRequiredAndTheFormOnlyWhenItLoaded) {
    EXPECT_TRUE(view->btnPrivacyOptions->gameObject().ActiveSelf());
    Open();
    consent.loadError = "form unavailable";
    {
        engine::LogCapture log;
        EXPECT_TRUE(Tap("ViewSettings/Card/PrivacyOptions"));
        EXPECT_EQ(consent.shown, 0);
        EXPECT_TRUE(log.Contains("form unavailable"));
    }
    consent.loadError.reset();
    EXPECT_TRUE(Tap("ViewSettings/Card/PrivacyOptions"));
    EXPECT_EQ(consent.shown, 1);

    consent.required = false;
    view->gameObject().Destroy();
    Frame();
    Load();
    EXPECT_FALSE(view->btnPrivacyOptions->gameObject().ActiveSelf());
}

TEST(SettingsMail, TheLinkHasTheAddressTheEscapedSubjectAndAnEmptyBody) {
    struct Case {
        const char* subject;
        const char* link;
    };
    for (Case c : {Case{"Mappora feedback", "mailto:help@mappora.example?subject=Mappora%20feedback&body="},
                   Case{"Отзыв", "mailto:help@mappora.example?subject=%D0%9E%D1%82%D0%B7%D1%8B%D0%B2&body="},
                   Case{"a+b & c?=#", "mailto:help@mappora.example?subject=a%2Bb%20%26%20c%3F%3D%23&body="},
                   Case{"", "mailto:help@mappora.example?subject=&body="}})
        EXPECT_EQ(ViewSettings::MailLink("help@mappora.example", c.subject), c.link) << c.subject;
}

TEST_F(SettingsTest, ContactOpensTheMailAndShowsTheAddressWhenNothingCanOpenIt) {
    Open();
    EXPECT_TRUE(Tap("ViewSettings/Card/Contact"));
    ASSERT_EQ(backend.OpenedUrls().size(), 1u);
    const std::string link = backend.OpenedUrls()[0];
    EXPECT_EQ(link.rfind("mailto:", 0), 0u);
    EXPECT_NE(link.find("?subject=Mappora%20feedback&body="), std::string::npos);
    EXPECT_FALSE(ActiveAt("ViewSettings/Notice/Panel"));

    backend.openUrlFails = true;
    engine::LogCapture log;
    EXPECT_TRUE(Tap("ViewSettings/Card/Contact"));
    ASSERT_TRUE(ActiveAt("ViewSettings/Notice/Panel"));
    const std::string address = link.substr(7, link.find('?') - 7);
    EXPECT_EQ(TextAt("ViewSettings/Notice/Panel/Card/Address"), address);
    EXPECT_TRUE(ActiveAt("ViewSettings/Notice/Panel/Card/Copied"));
    EXPECT_EQ(backend.Clipboard(), link);
    EXPECT_TRUE(log.Contains("could not open"));
    key(engine::Key::Escape);  // back closes the notice first
    EXPECT_FALSE(ActiveAt("ViewSettings/Notice/Panel"));
    EXPECT_TRUE(ActiveAt("ViewSettings"));
}

// ---- rating prompt ----

class RateAppTest : public ViewsFixture {
protected:
    ViewRateApp* view = nullptr;
    void SetUp() override {
        ViewsFixture::SetUp();
        engine::GameObject* root = engine::Layouts::Load("services/ViewRateApp", &Canvas());
        ASSERT_NE(root, nullptr);
        view = root->GetComponent<ViewRateApp>();
        Frame();
    }
};

TEST_F(RateAppTest, AsksOnceAtEachPromptLevel) {
    struct Case {
        int rated, level;
        bool shown;
    };
    for (Case c : {Case{0, 3, true}, Case{5, 9, true}, Case{9, 9, false}, Case{5, 10, false},
                   Case{0, 2, false}, Case{57, 62, true}, Case{99, 62, false}, Case{62, 63, false}}) {
        Vars::Rated.SetValue(c.rated);
        Vars::XpLevel.SetValue(c.level);
        EXPECT_EQ(view->CheckRate(), c.shown) << c.rated << " " << c.level;
        EXPECT_EQ(ActiveAt("ViewRateApp"), c.shown);
        EXPECT_EQ(Vars::Rated.Value(), c.shown ? c.level : c.rated);
        view->Hide();
    }
}

TEST_F(RateAppTest, YesOpensTheStorePageAndEndsThePromptsLaterKeepsThem) {
    Vars::XpLevel.SetValue(5);
    ASSERT_TRUE(view->CheckRate());
    EXPECT_TRUE(Tap("ViewRateApp/Card/No"));
    EXPECT_FALSE(ActiveAt("ViewRateApp"));
    EXPECT_EQ(Vars::Rated.Value(), 5);
    EXPECT_TRUE(backend.OpenedUrls().empty());

    Vars::XpLevel.SetValue(9);
    ASSERT_TRUE(view->CheckRate());
    EXPECT_TRUE(Tap("ViewRateApp/Card/Yes"));
    EXPECT_EQ(Vars::Rated.Value(), ViewRateApp::kRated);
    ASSERT_EQ(backend.OpenedUrls().size(), 1u);
    ASSERT_NE(QuizValues::Instance(), nullptr);
    EXPECT_EQ(backend.OpenedUrls()[0], QuizValues::Instance()->GooglePlayLink);
    Vars::XpLevel.SetValue(14);
    EXPECT_FALSE(view->CheckRate());
}

}  // namespace
