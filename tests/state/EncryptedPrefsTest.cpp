#include "state/EncryptedPrefs.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <limits>
#include <locale>
#include <sstream>

#include "engine/platform/Log.h"
#include "state/AES.h"
#include "state/StateTestSupport.h"

namespace {

class EncryptedPrefsTest : public ::testing::Test {
protected:
    // What the store holds for `key`, decrypted.
    std::string StoredText(const std::string& key) {
        return AES::Decrypt(s.store.GetString(AES::Encrypt(key)));
    }
    ScopedStore s;
};

TEST_F(EncryptedPrefsTest, ValuesReadBackAndAreStoredAsInvariantText) {
    using namespace std::string_literals;
    EncryptedPrefs::SetInt("min", std::numeric_limits<int>::min());
    EncryptedPrefs::SetInt("max", std::numeric_limits<int>::max());
    EncryptedPrefs::SetInt("zero", 0);
    EncryptedPrefs::SetBool("yes", true);
    EncryptedPrefs::SetBool("no", false);
    EncryptedPrefs::SetFloat("half", 0.5f);
    EncryptedPrefs::SetFloat("third", 1.0f / 3.0f);
    EncryptedPrefs::SetFloat("big", 1e10f);
    EncryptedPrefs::SetFloat("negative", -2.25f);
    EncryptedPrefs::SetString("empty", "");
    EncryptedPrefs::SetString("nuls", "end\0\0"s);
    EncryptedPrefs::SetString("json", R"(["France","Côte d’Ivoire"])");

    EXPECT_EQ(EncryptedPrefs::GetInt("min"), std::numeric_limits<int>::min());
    EXPECT_EQ(EncryptedPrefs::GetInt("max"), std::numeric_limits<int>::max());
    EXPECT_TRUE(EncryptedPrefs::GetBool("yes"));
    EXPECT_FALSE(EncryptedPrefs::GetBool("no"));
    EXPECT_EQ(EncryptedPrefs::GetFloat("half"), 0.5f);
    EXPECT_EQ(EncryptedPrefs::GetFloat("third"), 1.0f / 3.0f);  // exact: the text round-trips
    EXPECT_EQ(EncryptedPrefs::GetFloat("big"), 1e10f);
    EXPECT_EQ(EncryptedPrefs::GetFloat("negative"), -2.25f);
    EXPECT_EQ(EncryptedPrefs::GetString("empty"), "");
    EXPECT_TRUE(EncryptedPrefs::HasKey("empty"));
    EXPECT_EQ(EncryptedPrefs::GetString("nuls"), "end");
    EXPECT_EQ(EncryptedPrefs::GetString("json"), R"(["France","Côte d’Ivoire"])");

    EXPECT_EQ(StoredText("min"), "-2147483648");
    EXPECT_EQ(StoredText("zero"), "0");
    EXPECT_EQ(StoredText("yes"), "True");
    EXPECT_EQ(StoredText("no"), "False");
    EXPECT_EQ(StoredText("half"), "0.5");
    EXPECT_EQ(StoredText("negative"), "-2.25");
    // The empty string is stored as the empty value, not as a block of padding.
    EXPECT_EQ(s.store.GetString(AES::Encrypt("empty")), "");
}

TEST_F(EncryptedPrefsTest, StoreHoldsNoReadableKeyOrValue) {
    EncryptedPrefs::SetInt("Coins", 4242);
    EncryptedPrefs::SetString("ActiveHero", "Postman_default");
    ASSERT_EQ(s.store.Entries().size(), 2u);
    for (const auto& [k, v] : s.store.Entries()) {
        for (const char* plain : {"Coins", "4242", "ActiveHero", "Postman"}) {
            EXPECT_EQ(k.find(plain), std::string::npos);
            EXPECT_EQ(v.find(plain), std::string::npos);
        }
        EXPECT_TRUE(AES::IsCipherText(k));
        EXPECT_TRUE(AES::IsCipherText(v));
    }
}

TEST_F(EncryptedPrefsTest, SameWriteGivesSameEntry) {
    EncryptedPrefs::SetInt("Coins", 7);
    const auto first = s.store.Entries();
    EncryptedPrefs::SetInt("Coins", 7);
    EXPECT_EQ(s.store.Entries(), first);
    EXPECT_EQ(first.size(), 1u);
}

TEST_F(EncryptedPrefsTest, HasKeyLifecycleAndDeleteAllTakesEverything) {
    EXPECT_FALSE(EncryptedPrefs::HasKey("Coins"));
    EncryptedPrefs::SetInt("Coins", 1);
    EncryptedPrefs::SetBool("IsMusic", true);
    EncryptedPrefs::SetFloat("Volume", 1);
    EncryptedPrefs::SetString("Language", "");
    for (const char* key : {"Coins", "IsMusic", "Volume", "Language"})
        EXPECT_TRUE(EncryptedPrefs::HasKey(key));
    EXPECT_FALSE(EncryptedPrefs::HasKey("coins"));  // case-sensitive
    s.store.SetString("someone else's", "entry");
    EncryptedPrefs::DeleteAll();
    EXPECT_TRUE(s.store.Entries().empty());
    EXPECT_FALSE(EncryptedPrefs::HasKey("Coins"));
}

TEST_F(EncryptedPrefsTest, MissingKeysReadAsDefaults) {
    EXPECT_EQ(EncryptedPrefs::GetInt("nothing"), 0);
    EXPECT_EQ(EncryptedPrefs::GetFloat("nothing"), 0.0f);
    EXPECT_FALSE(EncryptedPrefs::GetBool("nothing"));
    EXPECT_EQ(EncryptedPrefs::GetString("nothing"), "");
}

TEST_F(EncryptedPrefsTest, ParsesTheAcceptedFormsOnly) {
    struct IntCase {
        const char* text;
        int value;
    };
    const IntCase ints[] = {{"42", 42},
                            {"  42\t", 42},
                            {"+7", 7},
                            {"-0", 0},
                            {"-2147483648", std::numeric_limits<int>::min()},
                            {"2147483647", 2147483647},
                            {"2147483648", 0},
                            {"-2147483649", 0},
                            {"1,000", 0},
                            {"12abc", 0},
                            {"--1", 0},
                            {"+-1", 0},
                            {"", 0},
                            {"0x10", 0},
                            {"1.5", 0},
                            {"- 1", 0}};
    for (const auto& c : ints) {
        SCOPED_TRACE(c.text);
        EncryptedPrefs::SetString("k", c.text);
        EXPECT_EQ(EncryptedPrefs::GetInt("k"), c.value);
    }

    struct FloatCase {
        const char* text;
        float value;
    };
    const FloatCase floats[] = {{"0.5", 0.5f},      {" -0.5 ", -0.5f},    {"+.25", 0.25f}, {"1e3", 1000.0f},
                                {"1.5E-2", 0.015f}, {"1,234.5", 1234.5f}, {"7", 7.0f},     {"0,5", 5.0f},
                                {"0.5.1", 0.0f},    {"1.2,3", 0.0f},      {"abc", 0.0f},   {"", 0.0f},
                                {"0x1p3", 0.0f},    {"inf", 0.0f},        {"1e99", 0.0f},  {"--1", 0.0f}};
    for (const auto& c : floats) {
        SCOPED_TRACE(c.text);
        EncryptedPrefs::SetString("k", c.text);
        EXPECT_EQ(EncryptedPrefs::GetFloat("k"), c.value);
    }
    EncryptedPrefs::SetFloat("k", std::numeric_limits<float>::infinity());
    EXPECT_EQ(EncryptedPrefs::GetFloat("k"), std::numeric_limits<float>::infinity());
    EncryptedPrefs::SetFloat("k", std::nanf(""));
    EXPECT_TRUE(std::isnan(EncryptedPrefs::GetFloat("k")));

    struct BoolCase {
        const char* text;
        bool value;
    };
    const BoolCase bools[] = {{"True", true}, {"true", true}, {" TRUE\n", true}, {"False", false},
                              {"yes", false}, {"1", false},   {"Truex", false},  {"", false}};
    for (const auto& c : bools) {
        SCOPED_TRACE(c.text);
        EncryptedPrefs::SetString("k", c.text);
        EXPECT_EQ(EncryptedPrefs::GetBool("k"), c.value);
    }
}

TEST_F(EncryptedPrefsTest, ValueThatIsNotCipherTextReadsAsMissing) {
    const char* damaged[] = {"plain text", "AAAA", "ryyv9itCde67fc9vx/rUXDC/kQ47ku/TAZAFKdmZKF=", "%%%%"};
    for (const char* stored : damaged) {
        SCOPED_TRACE(stored);
        s.store.SetString(AES::Encrypt("Coins"), stored);
        engine::LogCapture log;
        EXPECT_FALSE(EncryptedPrefs::HasKey("Coins"));
        EXPECT_EQ(EncryptedPrefs::GetInt("Coins"), 0);
        EXPECT_EQ(EncryptedPrefs::GetString("Coins"), "");
        EXPECT_TRUE(log.Contains("cannot be decrypted"));
    }
}

// --- Decimal-comma locale --------------------------------------------------------------------

// Commas for the decimal point and dots between groups of three, like German number format.
struct CommaPunct : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

// Sets a decimal-comma locale for both C (printf, strtod) and C++ (streams) for one test.
// The C side uses an installed locale, else one built on the spot with localedef; the C++
// side always gets the facet above, so the test never runs without a comma locale.
class DecimalCommaLocale {
public:
    DecimalCommaLocale() {
        previousC = std::setlocale(LC_ALL, nullptr);
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "nl_NL.UTF-8"})
            if (std::setlocale(LC_NUMERIC, name)) break;
        if (!CommaInC()) BuildLocale();
        previousCpp = std::locale::global(std::locale(std::locale::classic(), new CommaPunct));
    }
    ~DecimalCommaLocale() {
        std::locale::global(previousCpp);
        std::setlocale(LC_ALL, previousC.c_str());
        if (!folder.empty()) std::filesystem::remove_all(folder);
    }
    static bool CommaInC() { return std::string(std::localeconv()->decimal_point) == ","; }

private:
    void BuildLocale() {
        folder = std::filesystem::temp_directory_path() / ("mappora-locale-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        const auto source = folder / "comma.def";
        FILE* f = std::fopen(source.c_str(), "w");
        if (!f) return;
        std::fputs(
            "LC_NUMERIC\ndecimal_point \"<U002C>\"\nthousands_sep \"<U002E>\"\ngrouping 3;3\nEND "
            "LC_NUMERIC\n",
            f);
        std::fclose(f);
        const std::string command = "localedef -c -i '" + source.string() + "' -f ANSI_X3.4-1968 '" +
                                    (folder / "xx_XX").string() + "' >/dev/null 2>&1";
        if (std::system(command.c_str()) == -1) return;
        ::setenv("LOCPATH", folder.c_str(), 1);
        std::setlocale(LC_NUMERIC, "xx_XX");
        ::unsetenv("LOCPATH");
    }

    std::string previousC;
    std::locale previousCpp;
    std::filesystem::path folder;
};

TEST_F(EncryptedPrefsTest, NumbersStayInvariantUnderADecimalCommaLocale) {
    DecimalCommaLocale comma;
    // The process really formats with commas now, or the rest would prove nothing.
    std::ostringstream stream;
    stream << 0.5 << ' ' << 1234567;
    ASSERT_EQ(stream.str(), "0,5 1.234.567");
    if (DecimalCommaLocale::CommaInC()) {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%.1f", 0.5);
        ASSERT_STREQ(buffer, "0,5");
    } else {
        // Without the Debian "locales" data neither an installed locale nor localedef is
        // there; the C++ side above still runs with commas. Said aloud, not skipped quietly.
        RecordProperty("c_locale", "unavailable");
        std::cout << "note: no decimal-comma C locale on this machine; checked with the C++ locale only\n";
    }

    EncryptedPrefs::SetFloat("half", 0.5f);
    EncryptedPrefs::SetFloat("big", 1234567.5f);
    EncryptedPrefs::SetInt("count", 1234567);
    EXPECT_EQ(StoredText("half"), "0.5");
    EXPECT_EQ(StoredText("big"), "1234567.5");
    EXPECT_EQ(StoredText("count"), "1234567");
    EXPECT_EQ(EncryptedPrefs::GetFloat("half"), 0.5f);
    EXPECT_EQ(EncryptedPrefs::GetFloat("big"), 1234567.5f);
    EXPECT_EQ(EncryptedPrefs::GetInt("count"), 1234567);
    EncryptedPrefs::SetString("typed", "0,5");  // the local form is not the stored form
    EXPECT_EQ(EncryptedPrefs::GetFloat("typed"), 5.0f);
}

}  // namespace
