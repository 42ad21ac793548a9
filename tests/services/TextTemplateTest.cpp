#include <gtest/gtest.h>

#include <map>
#include <set>

#include "ServicesFixture.h"
#include "content/Levels.h"
#include "services/LocalizationPackage.h"
#include "services/LocalizedText.h"
#include "services/NumberFormat.h"
#include "services/PluralRules.h"
#include "services/TextTemplate.h"

namespace {

// The formatter alone, on a small table of forms.
TEST(TextTemplateTest, FillsFormsAndChoices) {
    const std::map<std::string, std::string> forms = {
        {"Brazil#def", "le Brésil"},    {"Brazil#tags", "m sg"}, {"United States#def", "les États-Unis"},
        {"United States#tags", "m pl"}, {"Cuba#def", "Cuba"},    {"Cuba#tags", "f sg noart"},
        {"Russia#def", "россия"},       {"Russia#tags", "f sg"},
    };
    auto lookup = [&](const std::string& k) -> const std::string* {
        auto it = forms.find(k);
        return it == forms.end() ? nullptr : &it->second;
    };
    auto name = [](const char* key, const char* shown) {
        TextArg a(shown);
        a.key = key;
        return a;
    };
    struct Case {
        const char* text;
        TextArg star, plus;
        const char* language;
        const char* expected;
        bool resolved;
    } cases[] = {
        {"LEVEL *", "3", {}, "en", "LEVEL 3", true},
        {"* since + and {+}", "Peru", "1821", "en", "Peru since 1821 and 1821", true},
        {"{*.def} est", name("Brazil", "Brésil"), {}, "fr", "le Brésil est", true},
        {"{*.Def} {*|pl:sont|est} un État",
         name("Brazil", "Brésil"),
         {},
         "fr",
         "Le Brésil est un État",
         true},
        {"{*.Def} {*|pl:sont|est} un État",
         name("United States", "États-Unis"),
         {},
         "fr",
         "Les États-Unis sont un État",
         true},
        {"{*.Def} {*|f,noart:elle|pl:eux|lui}", name("Cuba", "Cuba"), {}, "fr", "Cuba elle", true},
        {"{*.Def}", name("Russia", "Россия"), {}, "ru", "Россия", true},  // Cyrillic upper case
        {"{*|one:* монета|few:* монеты|* монет}", "1", {}, "ru", "1 монета", true},
        {"{*|one:* монета|few:* монеты|* монет}", "22", {}, "ru", "22 монеты", true},
        {"{*|one:* монета|few:* монеты|* монет}", "11", {}, "ru", "11 монет", true},
        {"{*|one:* pièce|* pièces}", "0", {}, "fr", "0 pièce", true},
        {"{*|one:* coin|* coins}", "0", {}, "en", "0 coins", true},
        {"{+|one:+ día|+ días} *", "x", "1", "es", "1 día x", true},
        // What cannot resolve falls back to the plain name or the default, and says so.
        {"{*.Def} {*|pl:sont|est}", "Atlantis", {}, "fr", "Atlantis est", false},
        {"{*.gen} ok", name("Brazil", "Brésil"), {}, "fr", "Brésil ok", false},
        // Not a choice: shown as written.
        {"{x} and {", "1", {}, "en", "{x} and {", true},
    };
    for (const auto& c : cases) {
        std::string unresolved;
        EXPECT_EQ(TextTemplate::Fill(c.text, c.star, c.plus, c.language, lookup, &unresolved), c.expected)
            << c.text;
        EXPECT_EQ(unresolved.empty(), c.resolved) << c.text << ": " << unresolved;
    }
}

TEST(TextTemplateTest, NamesSyntaxFaultsAndMarks) {
    const std::pair<const char*, bool> cases[] = {
        {"LEVEL *", true},
        {"{*.Def} {*|pl:sind|ist} seit +", true},
        {"{*|one:* Land|* Länder}", true},
        {"{*.Def", false},
        {"a } b", false},
        {"{.def}", false},
        {"{*.}", false},
        {"{*.dé}", false},
        {"{*|one:a|few:b}", false},  // no default branch
        {"{*|a|one:b}", false},      // the default is not last
        {"{*|one:{+}|b}", false},    // nested
        {"{*x}", false},
    };
    for (const auto& [text, ok] : cases) EXPECT_EQ(TextTemplate::Problem(text).empty(), ok) << text;
    EXPECT_EQ(TextTemplate::Marks("{*|one:* a|* b} +"), "*+");
    EXPECT_EQ(TextTemplate::Marks("LEVEL *"), "*");
    EXPECT_EQ(TextTemplate::Marks("Play"), "");
    EXPECT_EQ(TextTemplate::Capitalized("éthiopie"), "Éthiopie");
    EXPECT_EQ(TextTemplate::Capitalized("l'Inde"), "L'Inde");
    EXPECT_EQ(TextTemplate::Capitalized("ёлка"), "Ёлка");
}

// CLDR's rules for whole numbers, on the sample numbers CLDR gives for each category.
TEST(PluralRulesTest, MatchCldrSamples) {
    struct Case {
        const char* language;
        std::vector<std::int64_t> numbers;
        PluralCategory category;
    } cases[] = {
        {"en", {1}, PluralCategory::One},
        {"en", {0, 2, 11, 21, 100, 1000000}, PluralCategory::Other},
        {"de", {1}, PluralCategory::One},
        {"de", {0, 2, 16, 101}, PluralCategory::Other},
        {"ru", {1, 21, 31, 101, 1001}, PluralCategory::One},
        {"ru", {2, 3, 4, 22, 24, 102, 1002}, PluralCategory::Few},
        {"ru", {0, 5, 11, 12, 14, 19, 100, 111, 1000000}, PluralCategory::Many},
        {"es", {1}, PluralCategory::One},
        {"es", {1000000, 2000000}, PluralCategory::Many},
        {"es", {0, 2, 16, 100, 1000}, PluralCategory::Other},
        {"fr", {0, 1}, PluralCategory::One},
        {"fr", {1000000}, PluralCategory::Many},
        {"fr", {2, 17, 100, 1000, 1000001}, PluralCategory::Other},
        {"pt-BR", {0, 1}, PluralCategory::One},
        {"pt-BR", {1000000}, PluralCategory::Many},
        {"pt-BR", {2, 17, 100}, PluralCategory::Other},
        {"ar", {0}, PluralCategory::Zero},
        {"ar", {1}, PluralCategory::One},
        {"ar", {2}, PluralCategory::Two},
        {"ar", {3, 10, 103, 110, 1003}, PluralCategory::Few},
        {"ar", {11, 26, 111, 1011}, PluralCategory::Many},
        {"ar", {100, 102, 200, 202, 600, 1000, 10000, 1000000}, PluralCategory::Other},
        {"hi", {0, 1}, PluralCategory::One},
        {"hi", {2, 17, 100, 1000, 1000000}, PluralCategory::Other},
        {"ja", {0, 1, 2, 15, 100, 1000000}, PluralCategory::Other},
        {"it", {1}, PluralCategory::One},  // no rules of its own: English ones
        {"it", {3}, PluralCategory::Other},
    };
    for (const auto& c : cases)
        for (auto n : c.numbers)
            EXPECT_EQ(PluralRules::Of(c.language, n), c.category) << c.language << " " << n;
    EXPECT_EQ(PluralRules::Of("ru", -21), PluralCategory::One);
}

TEST(NumberFormatTest, GroupsAndDecimalsByLanguage) {
    const NumberFormat en{".", ",", 1}, de{",", ".", 1}, es{",", ".", 2}, fr{",", "\u202f", 1};
    const NumberFormat hi{".", ",", 1, 2};  // Indian grouping: hundreds, then pairs
    struct Case {
        const NumberFormat& f;
        std::int64_t value;
        const char* expected;
    } ints[] = {
        {en, 0, "0"},
        {en, 999, "999"},
        {en, 1000, "1,000"},
        {en, 17098242, "17,098,242"},
        {en, -1234, "-1,234"},
        {de, 1234567, "1.234.567"},
        {es, 8515, "8515"},
        {es, 10000, "10.000"},
        {fr, 643801, "643\u202f801"},
        {hi, 999, "999"},
        {hi, 3287263, "32,87,263"},
        {hi, 1409128296, "1,40,91,28,296"},
        {hi, -100000, "-1,00,000"},
    };
    for (const auto& c : ints) EXPECT_EQ(c.f.Integer(c.value), c.expected) << c.value;
    EXPECT_EQ(en.Fixed(5.4321, 2), "5.43");
    EXPECT_EQ(de.Fixed(5.4321, 2), "5,43");
    EXPECT_EQ(de.Fixed(10, 2), "10,00");
    EXPECT_EQ(fr.Fixed(1234.5, 1), "1\u202f234,5");
    EXPECT_EQ(hi.Fixed(123456.5, 1), "1,23,456.5");
    EXPECT_EQ(en.Fixed(-0.001, 2), "0.00");  // no "-0.00"
    EXPECT_EQ(en.Fixed(-2.5, 1), "-2.5");
}

class ShippedLanguagesTest : public ServicesFixture {
protected:
    // Whether data/lang/languages.json offers a culture whose English name starts so.
    static bool Offered(std::string_view name) {
        for (const auto& c : LocalizationPackage::Instance().SupportedCultures())
            if (c.englishName.starts_with(name)) return true;
        return false;
    }
};

// The shipped languages write numbers as CLDR says they do.
TEST_F(ShippedLanguagesTest, NumberFormatsComeFromTheLanguageFiles) {
    const std::pair<const char*, const char*> cases[] = {
        {"English", "1,234,567 / 5.43"},          {"Russian", "1\u00a0234\u00a0567 / 5,43"},
        {"Spanish", "1.234.567 / 5,43"},          {"German", "1.234.567 / 5,43"},
        {"French", "1\u202f234\u202f567 / 5,43"}, {"Portuguese", "1.234.567 / 5,43"},
        {"Arabic", "1,234,567 / 5.43"},           {"Hindi", "12,34,567 / 5.43"},
        {"Japanese", "1,234,567 / 5.43"},
    };
    for (const auto& [language, expected] : cases) {
        if (!Offered(language)) continue;  // a language waiting for its fonts
        Localization::ChangeLanguage(language);
        const NumberFormat f = NumberFormat::Current();
        EXPECT_EQ(f.Integer(1234567) + " / " + f.Fixed(5.4321, 2), expected) << language;
    }
}

// The quiz header joins the mode and the level with each language's punctuation, and with a
// dash after a mode named by a question (no "?:").
TEST_F(ShippedLanguagesTest, QuizHeaderPunctuationFollowsTheModeName) {
    const struct {
        const char *language, *mode, *expected;
    } cases[] = {
        {"English", "Names", "Find the flag: LEVEL 3"},
        {"English", "Logotypes", "Whose flag? – LEVEL 3"},
        {"Russian", "Logotypes", "Чей флаг? — УРОВЕНЬ 3"},
        {"French", "Names", "Trouve le drapeau\u00a0: NIVEAU 3"},
        {"French", "Logotypes", "À qui ce drapeau\u00a0? – NIVEAU 3"},
        {"German", "Birth", "Unabhängigkeit: LEVEL 3"},
        {"Spanish", "Logotypes", "¿De qué país? – NIVEL 3"},
    };
    for (const auto& c : cases) {
        Localization::ChangeLanguage(c.language);
        EXPECT_EQ(LocalizedText::Format("*: +", TextArg::Name(c.mode), LocalizedText::Format("LEVEL *", "3")),
                  c.expected)
            << c.language << ", " << c.mode;
    }
}

// Every country of the independence mode, in every language: its sentence takes the form
// with the article, and the verb agrees with the name's number.
TEST_F(ShippedLanguagesTest, IndependenceSentenceAgreesWithEveryCountry) {
    Levels* levels = Levels::Instance();
    ASSERT_NE(levels, nullptr);
    std::set<std::string> countries;
    for (const auto& l : levels->GetList(LevelType::Birth_2Correct))
        if (l.Country != "none") countries.insert(l.Country);
    ASSERT_GT(countries.size(), 100u);

    struct Language {
        const char* name;
        const char* singular;  // the verb after the name, by number
        const char* plural;
        std::vector<std::pair<const char*, const char*>> articles;  // article -> tags it implies
    };
    const Language languages[] = {
        {"English", " has been ", " has been ", {}},
        {"Russian", " — ", " — ", {}},
        {"Spanish", " es ", " son ", {{"el ", "m sg"}, {"la ", "f sg"}, {"los ", "m pl"}, {"las ", "f pl"}}},
        {"German", " ist ", " sind ", {{"der ", "m sg"}, {"das ", "n sg"}, {"die ", ""}}},
        {"French", " est ", " sont ", {{"le ", "m sg"}, {"la ", "f sg"}, {"l'", "sg"}, {"les ", "pl"}}},
        {"Portuguese", " é ", " são ", {{"o ", "m sg"}, {"a ", "f sg"}, {"os ", "m pl"}, {"as ", "f pl"}}},
        // The name stands alone before a predicate that agrees with nothing in it.
        {"Arabic", " دولة مستقلة منذ عام ", " دولة مستقلة منذ عام ", {}},
        {"Hindi", " 1822 से एक स्वतंत्र देश है", " 1822 से एक स्वतंत्र देश है", {}},
        {"Japanese", "は1822年から独立国です", "は1822年から独立国です", {}},
    };
    auto& package = LocalizationPackage::Instance();
    auto has = [](const std::string& tags, std::string_view want) {
        return (" " + tags + " ").find(" " + std::string(want) + " ") != std::string::npos;
    };
    for (const auto& lang : languages) {
        if (!Offered(lang.name)) continue;  // a language waiting for its fonts
        Localization::ChangeLanguage(lang.name);
        const std::string* tmpl = package.Text("Independence of * from + year");
        ASSERT_NE(tmpl, nullptr) << lang.name;
        for (const auto& country : countries) {
            const std::string* def = package.Text(country + "#def");
            const std::string* tags = package.Text(country + "#tags");
            ASSERT_TRUE(def && tags) << lang.name << ": " << country << " has no grammar";
            std::string unresolved;
            const std::string s =
                LocalizedText::FormatText(*tmpl, TextArg::Name(country), "1822", &unresolved);
            EXPECT_TRUE(unresolved.empty()) << lang.name << ": " << unresolved;
            const std::string subject = TextTemplate::Capitalized(*def);
            EXPECT_EQ(s.rfind(subject, 0), 0u)
                << lang.name << ": \"" << s << "\" does not start with " << subject;
            const char* verb = has(*tags, "pl") ? lang.plural : lang.singular;
            EXPECT_EQ(s.compare(subject.size(), std::string_view(verb).size(), verb), 0)
                << lang.name << ": \"" << s << "\" should go on with \"" << verb << "\" (" << *tags << ")";
            EXPECT_NE(s.find("1822"), std::string::npos) << s;
            if (lang.articles.empty()) continue;
            // A name with an article has the gender and number the article shows; one without
            // is marked as going without, so no article is forgotten unnoticed.
            bool article = false;
            for (const auto& [a, implied] : lang.articles) {
                if (def->rfind(a, 0) != 0) continue;
                article = true;
                for (std::string_view t : {"m", "f", "n", "sg", "pl"}) {
                    if (!has(implied, t)) continue;
                    EXPECT_TRUE(has(*tags, t)) << lang.name << ": " << *def << " is not " << t;
                }
            }
            EXPECT_NE(article, has(*tags, "noart")) << lang.name << ": " << *def << " (" << *tags << ")";
        }
    }
    Localization::ChangeLanguage("French");
    EXPECT_EQ(LocalizedText::Format("Independence of * from + year", TextArg::Name("Brazil"), "1822"),
              "Le Brésil est un État indépendant depuis 1822");
    EXPECT_EQ(LocalizedText::Format("Independence of * from + year", TextArg::Name("United States"), "1776"),
              "Les États-Unis sont un État indépendant depuis 1776");
    Localization::ChangeLanguage("German");
    EXPECT_EQ(LocalizedText::Format("Independence of * from + year", TextArg::Name("United States"), "1776"),
              "Die Vereinigten Staaten sind seit 1776 unabhängig");
    Localization::ChangeLanguage("Portuguese");
    EXPECT_EQ(LocalizedText::Format("Independence of * from + year", TextArg::Name("Brazil"), "1822"),
              "O Brasil é independente desde 1822");
    EXPECT_EQ(LocalizedText::Format("Independence of * from + year", TextArg::Name("United States"), "1776"),
              "Os Estados Unidos são independentes desde 1776");
}

// "* left" chooses the plural form of each language.
TEST_F(ShippedLanguagesTest, CountsChooseTheirPluralForm) {
    const char* key = "Pick every country of this continent — * left";
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"English", "1", "— 1 country left"},  {"English", "3", "— 3 countries left"},
        {"Russian", "1", "осталась 1 страна"}, {"Russian", "3", "осталось 3 страны"},
        {"Russian", "5", "осталось 5 стран"},  {"Russian", "21", "осталась 21 страна"},
        {"German", "1", "noch 1 Land"},        {"German", "4", "noch 4 Länder"},
        {"Spanish", "1", "queda 1"},           {"Spanish", "2", "quedan 2"},
        {"Portuguese", "1", "falta 1"},        {"Portuguese", "2", "faltam 2"},
    };
    for (const auto& [language, n, expected] : cases) {
        Localization::ChangeLanguage(language);
        const std::string s = LocalizedText::Format(key, n);
        EXPECT_NE(s.find(expected), std::string::npos) << language << " " << n << ": " << s;
    }
}

}  // namespace
