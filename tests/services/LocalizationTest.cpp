#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <utility>

#include "ServicesFixture.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "services/ButtonLanguage.h"
#include "services/LocalizationPackage.h"
#include "services/LocalizedText.h"

namespace {

class LocalizationTest : public ServicesFixture {};

// Start-up: the saved choice first, then the device's language, then English.
TEST_F(LocalizationTest, StartUpChoosesSavedThenDeviceThenEnglish) {
    struct Case {
        const char* saved;
        const char* language;  // LANGUAGE
        const char* lang;      // LC_ALL
        const char* expected;
    } cases[] = {
        {"", nullptr, "ru_RU.UTF-8", "Russian"},
        {"", nullptr, "de_AT.UTF-8", "German"},
        {"", nullptr, "es_MX.UTF-8", "Spanish"},
        {"", nullptr, "fr_CA.UTF-8", "French"},
        {"", nullptr, "pt_BR.UTF-8", "Portuguese (Brazil)"},
        {"", nullptr, "pt_PT.UTF-8", "Portuguese (Brazil)"},  // the one Portuguese we ship
        {"", nullptr, "it_IT.UTF-8", "English"},              // unsupported device language
        {"", nullptr, "C.UTF-8", "English"},                  // no language at all
        {"", "ru:en", "en_US.UTF-8", "Russian"},              // LANGUAGE comes first
        {"Russian", nullptr, "en_US.UTF-8", "Russian"},
        {"English", nullptr, "ru_RU.UTF-8", "English"},
    };
    for (const auto& c : cases) {
        ScopedEnv e1("LANGUAGE", c.language);
        ScopedEnv e2("LC_ALL", c.lang);
        Localization::Reset();
        Vars::Language.SetValue(c.saved);
        EXPECT_EQ(Localization::CurrentLanguage(), c.expected) << c.saved << " / " << c.lang;
        // A first choice from the device is remembered for the next start.
        EXPECT_EQ(Vars::Language.Value(), std::string(c.saved).empty() ? c.expected : c.saved);
    }
}

// The device's language by the platform's name, whether or not the game offers it yet (the
// browser sets LANG from the page's language: "hi-IN" arrives as "hi_IN.UTF-8", "ar" as "ar.UTF-8").
TEST_F(LocalizationTest, DeviceLanguageNamesThePlatformLanguage) {
    const std::pair<const char*, const char*> cases[] = {
        {"ja_JP.UTF-8", "Japanese"}, {"hi_IN.UTF-8", "Hindi"},      {"ar_EG.UTF-8", "Arabic"},
        {"ar.UTF-8", "Arabic"},      {"pt_BR.UTF-8", "Portuguese"}, {"xx_XX.UTF-8", "Unknown"},
    };
    for (const auto& [lang, expected] : cases) {
        ScopedEnv e1("LANGUAGE", nullptr);
        ScopedEnv e2("LC_ALL", lang);
        EXPECT_EQ(LocalizationPackage::DeviceLanguage(), expected) << lang;
    }
}

// Every shipped language is offered under its own name and answers in its own texts.
TEST_F(LocalizationTest, ShippedLanguagesSpeakTheirOwnLanguage) {
    struct Case {
        const char* englishName;
        const char* nativeName;
        const char* yes;
    } cases[] = {
        {"English", "English", "YES"},
        {"Russian", "Русский", "ДА"},
        {"Spanish", "Español", "SÍ"},
        {"German", "Deutsch", "JA"},
        {"French", "Français", "OUI"},
        {"Portuguese (Brazil)", "Português (Brasil)", "SIM"},
        // Offered once their fonts are shipped (the content build holds them back until then).
        {"Arabic", "العربية", "نعم"},
        {"Hindi", "हिन्दी", "हाँ"},
        {"Japanese", "日本語", "はい"},
    };
    const auto& cultures = LocalizationPackage::Instance().SupportedCultures();
    ASSERT_GE(cultures.size(), 6u);
    ASSERT_LE(cultures.size(), std::size(cases));
    for (std::size_t i = 0; i < cultures.size(); ++i) {
        EXPECT_EQ(cultures[i].englishName, cases[i].englishName);
        EXPECT_EQ(cultures[i].nativeName, cases[i].nativeName);
        Localization::ChangeLanguage(std::string(cases[i].englishName));
        EXPECT_EQ(Localization::CurrentLanguage(), cases[i].englishName);
        EXPECT_EQ(Localization::LocalizeAsKey("YES"), cases[i].yes) << cases[i].englishName;
        // A device in the language starts in it.
        if (i == 0) continue;
        ScopedEnv e1("LANGUAGE", (std::string(cultures[i].code) + ":en").c_str());
        Localization::Reset();
        Vars::Language.SetValue("");
        EXPECT_EQ(Localization::CurrentLanguage(), cases[i].englishName) << cultures[i].code;
    }
    // The platform value of Portuguese reaches the Brazilian texts.
    Localization::ChangeLanguage(SystemLanguage::Portuguese);
    EXPECT_EQ(Localization::LocalizeAsKey("NO"), "NÃO");
}

TEST_F(LocalizationTest, ChangeLanguageByNameAndByPlatformValue) {
    std::vector<std::string> events;
    auto id = Localization::OnLanguageChanged.Add([&](const std::string& s) { events.push_back(s); });

    Localization::ChangeLanguage(std::string("Russian"));
    EXPECT_EQ(Localization::LocalizeAsKey("YES"), "ДА");
    Localization::ChangeLanguage(SystemLanguage::English);
    EXPECT_EQ(Localization::LocalizeAsKey("YES"), "YES");
    Localization::ChangeLanguage(SystemLanguage::Russian);
    EXPECT_EQ(Vars::Language.Value(), "Russian");
    Localization::ChangeLanguage(SystemLanguage::Unknown);  // the package's default language
    EXPECT_EQ(Localization::CurrentLanguage(), "English");

    // No culture matches: the default language is used, the request is kept for next time.
    Localization::ChangeLanguage(std::string("Klingon"));
    EXPECT_EQ(Localization::CurrentLanguage(), "English");
    EXPECT_EQ(Vars::Language.Value(), "Klingon");
    id.Reset();
    EXPECT_EQ(events, (std::vector<std::string>{"Russian", "English", "Russian", "English", "English"}));
}

TEST_F(LocalizationTest, MissingKeyShowsTheKeyWithOneWarning) {
    engine::LogCapture log;
    EXPECT_EQ(Localization::LocalizeAsKey("No such key here"), "No such key here");
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("Key [No such key here] not found in localization"));
    log.Clear();
    EXPECT_EQ(Localization::LocalizeAsKey("Get"), "Get");
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
}

// Cultures named with a region, an empty text and a language file that is broken.
TEST_F(LocalizationTest, RegionNamesEmptyTextsAndBrokenFiles) {
    auto dir = std::filesystem::temp_directory_path() / ("mappora-lang-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "lang");
    std::ofstream(dir / "lang/languages.json")
        << R"J([{"code":"pt","name":"Portuguese (Brazil)"},{"code":"xx","name":"Broken"},{"code":"en","name":"English"}])J";
    std::ofstream(dir / "lang/pt.json") << R"({"YES":"SIM","Empty":"","Number":5})";
    std::ofstream(dir / "lang/xx.json") << "{ not json";
    automation.reset();
    engine.reset();
    auto roots = testing_support::DataRoots();
    roots.insert(roots.begin(), dir);
    engine = std::make_unique<engine::Engine>(backend, roots, &prefs);
    Localization::Reset();

    std::string event;
    auto id = Localization::OnLanguageChanged.Add([&](const std::string& s) { event = s; });
    Localization::ChangeLanguage(std::string("Portuguese"));
    EXPECT_EQ(event, "Portuguese");  // first word only
    EXPECT_EQ(Localization::LocalizeAsKey("YES"), "SIM");
    EXPECT_EQ(Localization::LocalizeAsKey("Empty"), "Empty");
    EXPECT_EQ(Localization::LocalizeAsKey("Number"), "Number");

    engine::LogCapture log;
    auto fileWarnings = [&] {
        int n = 0;
        for (const auto& l : log.Lines()) n += l.text.find("xx.json") != std::string::npos;
        return n;
    };
    Localization::ChangeLanguage(std::string("Broken"));
    EXPECT_EQ(Localization::LocalizeAsKey("YES"), "YES");
    EXPECT_GE(fileWarnings(), 1);
    log.Clear();
    Localization::ChangeLanguage(std::string("Broken"));  // the bad file is not read and reported again
    EXPECT_EQ(fileWarnings(), 0);
    id.Reset();
    engine.reset();
    std::filesystem::remove_all(dir);
}

// Wrongly typed fields and a file nested too deeply are reported with the file and the JSON
// path; the rest of the languages still work.
TEST_F(LocalizationTest, WronglyTypedOrDeepLanguageFilesAreReportedAndPassedOver) {
    auto dir = std::filesystem::temp_directory_path() / ("mappora-lang-types-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "lang");
    std::ofstream(dir / "lang/languages.json")
        << R"([{"code":"pt","name":"Portuguese","nativeName":1},{"code":7,"name":"Seven"},
               {"code":"dd","name":"Deep"},{"code":"en","name":"English"}])";
    std::ofstream(dir / "lang/pt.json") << R"({"YES":"SIM","NO":["NAO"]})";
    std::ofstream(dir / "lang/dd.json")
        << "{\"YES\": " << std::string(50000, '[') << std::string(50000, ']') << "}";
    automation.reset();
    engine.reset();
    auto roots = testing_support::DataRoots();
    roots.insert(roots.begin(), dir);
    engine = std::make_unique<engine::Engine>(backend, roots, &prefs);
    Localization::Reset();

    engine::LogCapture log;
    const auto& cultures = LocalizationPackage::Instance().SupportedCultures();
    ASSERT_EQ(cultures.size(), 3u);
    EXPECT_EQ(cultures[0].nativeName, "Portuguese");  // the bad native name falls back
    EXPECT_TRUE(log.Contains("data/lang/languages.json: /0/nativeName: expected a text"));
    EXPECT_TRUE(log.Contains("data/lang/languages.json: /1/code: expected a text"));

    Localization::ChangeLanguage(std::string("Portuguese"));
    EXPECT_EQ(Localization::LocalizeAsKey("YES"), "SIM");
    EXPECT_TRUE(log.Contains("data/lang/pt.json: /NO: expected a text"));
    Localization::ChangeLanguage(std::string("Deep"));
    EXPECT_EQ(Localization::LocalizeAsKey("YES"), "YES");
    EXPECT_TRUE(log.Contains("dd.json: nested deeper than 64 levels"));
    engine.reset();
    std::filesystem::remove_all(dir);
}

TEST_F(LocalizationTest, LocalizedTextFollowsTheLanguage) {
    Localization::ChangeLanguage(std::string("English"));
    auto* root = Canvas().CreateChild("Labels");
    auto* a = root->CreateChild("A");
    auto* textA = a->AddComponent<engine::Text>();
    auto* locA = a->AddComponent<LocalizedText>();
    locA->SetKey("LEVEL *");
    locA->SetArgs("12");
    auto* b = root->CreateChild("B");
    auto* textB = b->AddComponent<engine::Text>();
    auto* locB = b->AddComponent<LocalizedText>();
    locB->SetKey("Independence of * from + year");
    locB->SetArgs("Chad", "1960");
    EXPECT_EQ(textA->text, "LEVEL 12");
    EXPECT_EQ(textB->text, "Chad has been independent since 1960");

    b->SetActive(false);
    Localization::ChangeLanguage(std::string("Russian"));
    EXPECT_EQ(textA->text, "УРОВЕНЬ 12");
    EXPECT_EQ(textB->text, "Chad has been independent since 1960");  // hidden: refreshed when shown
    b->SetActive(true);
    EXPECT_EQ(textB->text, "Chad — независимое государство с 1960 года");

    // A clone follows the language on its own, and a destroyed one no longer listens.
    auto* copy = engine::GameObject::Instantiate(*a, root);
    a->Destroy();
    Frame();
    Localization::ChangeLanguage(std::string("English"));
    EXPECT_EQ(copy->GetComponent<engine::Text>()->text, "LEVEL 12");
}

// The settings' language buttons mark the language the game is in.
TEST_F(LocalizationTest, LanguageButtonsMarkTheCurrentLanguage) {
    Localization::ChangeLanguage(std::string("English"));
    engine::GameObject* root = engine::Layouts::Load("services/ViewSettings", &Canvas());
    ASSERT_NE(root, nullptr);
    root->SetActive(true);
    Frame();
    std::vector<ButtonLanguage*> buttons;
    root->GetComponentsInChildren<ButtonLanguage>(buttons, true);
    ASSERT_GE(buttons.size(), 6u);
    auto marked = [&] {
        std::vector<SystemLanguage> out;
        for (auto* b : buttons)
            if (b->current && b->current->ActiveInHierarchy()) out.push_back(b->language);
        return out;
    };
    EXPECT_EQ(marked(), std::vector<SystemLanguage>{SystemLanguage::English});
    Localization::ChangeLanguage(std::string("Russian"));
    EXPECT_EQ(marked(), std::vector<SystemLanguage>{SystemLanguage::Russian});
    Localization::ChangeLanguage(std::string("Portuguese"));
    EXPECT_EQ(marked(), std::vector<SystemLanguage>{SystemLanguage::Portuguese});
    Localization::ChangeLanguage(std::string("English"));
}

// The settings show a button only for a language the build offers, and no row without one.
TEST_F(LocalizationTest, LanguageButtonsShowOnlyOfferedLanguages) {
    for (auto [language, offered] : {std::pair{SystemLanguage::English, true},
                                     {SystemLanguage::Portuguese, true},
                                     {SystemLanguage::Korean, false},
                                     {SystemLanguage::Unknown, false}})
        EXPECT_EQ(Localization::Offers(language), offered) << SystemLanguageName(language);

    engine::GameObject* root = engine::Layouts::Load("services/ViewSettings", &Canvas());
    ASSERT_NE(root, nullptr);
    root->SetActive(true);
    Frame();
    std::vector<ButtonLanguage*> buttons;
    root->GetComponentsInChildren<ButtonLanguage>(buttons, true);
    std::map<engine::GameObject*, bool> rowOffers;
    for (auto* b : buttons) {
        const bool offered = Localization::Offers(b->language);
        EXPECT_EQ(b->gameObject().ActiveInHierarchy(), offered) << SystemLanguageName(b->language);
        rowOffers[b->gameObject().Parent()] |= offered;
    }
    ASSERT_GE(rowOffers.size(), 2u);
    for (auto [row, offers] : rowOffers) EXPECT_EQ(row->ActiveSelf(), offers) << row->name;
}

TEST_F(LocalizationTest, LanguageButtonSwitchesAndAsksForNotificationsAgain) {
    Localization::ChangeLanguage(std::string("English"));
    Vars::NotificationsScheduled.SetValue(true);
    auto* obj = Canvas().CreateChild("Ru");
    obj->AddComponent<engine::Button>();
    auto* lb = obj->AddComponent<ButtonLanguage>();
    lb->language = SystemLanguage::Russian;
    obj->SetActive(false);
    obj->SetActive(true);  // Awake ran before the fields were set; wire again
    std::vector<SystemLanguage> raised;
    auto id = ButtonLanguage::OnChangeLanguage.Add([&](SystemLanguage l) { raised.push_back(l); });
    obj->GetComponent<engine::Button>()->Click();
    id.Reset();
    EXPECT_EQ(raised, std::vector<SystemLanguage>{SystemLanguage::Russian});
    EXPECT_EQ(Localization::LocalizeAsKey("NO"), "НЕТ");
    EXPECT_FALSE(Vars::NotificationsScheduled.Value());

    // Disabled, the button no longer switches.
    Localization::ChangeLanguage(std::string("English"));
    obj->SetActive(false);
    obj->GetComponent<engine::Button>()->Click();
    EXPECT_EQ(Localization::CurrentLanguage(), "English");
}

}  // namespace
