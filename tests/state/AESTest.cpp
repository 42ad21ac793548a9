#include "state/AES.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::uint8_t> FromHex(std::string_view hex) {
    std::vector<std::uint8_t> out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return out;
}

AES::Key KeyFromHex(std::string_view hex) {
    AES::Key key{};
    auto bytes = FromHex(hex);
    std::copy(bytes.begin(), bytes.end(), key.begin());
    return key;
}

// Known answers for Rijndael with a 256-bit block and a 256-bit key, CBC, zero IV. Produced
// once with two independent implementations that agreed on every row: libmcrypt 2.5.8
// ("rijndael-256", mode "cbc", Debian libmcrypt-dev) and BouncyCastle 1.72
// (CBCBlockCipher(RijndaelEngine(256)), Debian libbcprov-java); the cipher bytes were then
// Base64-encoded with Python's base64 module. Plaintexts are already zero-padded.
struct Known {
    const char* key;
    const char* plain;
    const char* cipher;
};
const Known KnownAnswers[] = {
    {"0000000000000000000000000000000000000000000000000000000000000000",
     "0000000000000000000000000000000000000000000000000000000000000000",
     "xiJ+d0C35Ttct3hlJ46rByb2I2bZqrrZCJNhI6H8ivM="},
    {"000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f",
     "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f",
     "Yj0r1Mo3ltw9Auzy83+2N/09pYUJzrtnq5JlsE21Hn0="},
    {"ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff",
     "ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff",
     "82y2x6dXLxkwejHk7EykyC0nMfsh9ZyvEz/oFqVEJKU="},
    // Key text "abcdefghijklmnopqrstuvwxyz012345", plaintext "Coins".
    {"6162636465666768696a6b6c6d6e6f707172737475767778797a303132333435",
     "436f696e73000000000000000000000000000000000000000000000000000000",
     "ryyv9itCde67fc9vx/rUXDC/kQ47ku/TAZAFKdmZKFk="},
    // Same key, "Größe über 32 Bytes: Ünïcödé ✓" in UTF-8: two chained blocks.
    {"6162636465666768696a6b6c6d6e6f707172737475767778797a303132333435",
     "4772c3b6c39f6520c3bc6265722033322042797465733a20c39c6ec3af63c3b664c3a920e29c930000000000000000000000000"
     "0"
     "000000000000000000000000",
     "btrlfPYWdqTpNfirj5jGJ2jaqanihg1R7WN/VdeQyoxnzJp7amJCTyrT8tVi8bfS/JJJ7Cm3QL6bnAvxCXulfw=="},
    // Key text "0123456789abcdef0123456789abcdef", bytes (7i+3) mod 256: three chained blocks.
    {"3031323334353637383961626364656630313233343536373839616263646566",
     "030a11181f262d343b424950575e656c737a81888f969da4abb2b9c0c7ced5dce3eaf1f8ff060d141b222930373e454c535a616"
     "8"
     "6f767d848b9299a0a7aeb5bcc3cad1d8dfe6edf4fb020910171e252c333a41484f565d646b727980878e959c",
     "VyGt1zDUaDZ4qFnwLJzX2XobDCP9j8n9VnFhFaRg+VqRQ8m88z2HYi/PsxDQ8Xz9xwWLKI5NvN0Ia9YBdStbjdjHMWnt3wdfVm24U/"
     "Ir"
     "gioX7niLIj9g/X3j/ukcop1F"},
};

TEST(AES, MatchesIndependentImplementationsBothWays) {
    for (const auto& k : KnownAnswers) {
        SCOPED_TRACE(k.cipher);
        const AES::Key key = KeyFromHex(k.key);
        const auto plain = FromHex(k.plain);
        EXPECT_EQ(AES::Encrypt(key, plain), k.cipher);
        EXPECT_EQ(AES::DecryptBytes(key, k.cipher), plain);
    }
}

TEST(AES, PadsWithZerosOnlyUpToTheBlock) {
    // "Coins" unpadded encrypts like the padded row above, and decrypts with the NULs gone.
    const AES::Key key = KeyFromHex(KnownAnswers[3].key);
    const std::string coins = "Coins";
    EXPECT_EQ(AES::Encrypt(key, std::span(reinterpret_cast<const std::uint8_t*>(coins.data()), coins.size())),
              KnownAnswers[3].cipher);
    EXPECT_EQ(AES::TryDecrypt(key, KnownAnswers[3].cipher), "Coins");
    EXPECT_EQ(AES::TryDecrypt(key, KnownAnswers[4].cipher), "Größe über 32 Bytes: Ünïcödé ✓");
}

TEST(AES, SizesFollowTheBlockCount) {
    struct Case {
        std::size_t bytes;
        std::size_t base64;
        const char* ending;  // the padding the Base64 text must end with
    };
    const Case cases[] = {{1, 44, "="},   {31, 44, "="}, {32, 44, "="}, {33, 88, "=="},
                          {64, 88, "=="}, {65, 128, ""}, {96, 128, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        const std::string text(c.bytes, 'x');
        const std::string cipher = AES::Encrypt(text);
        ASSERT_EQ(cipher.size(), c.base64);
        const std::string tail = cipher.substr(cipher.size() - 2);
        const std::size_t pads = static_cast<std::size_t>(std::count(tail.begin(), tail.end(), '='));
        EXPECT_EQ(pads, std::string(c.ending).size());
        EXPECT_EQ(AES::Decrypt(cipher), text);
    }
    EXPECT_EQ(AES::Encrypt(std::string_view()), "");
    EXPECT_EQ(AES::TryDecrypt(""), "");
}

TEST(AES, IsDeterministicAndKeyed) {
    EXPECT_EQ(AES::Encrypt("Coins"), AES::Encrypt("Coins"));
    EXPECT_NE(AES::Encrypt("Coins"), AES::Encrypt("coins"));
    // The build's key is not the test key of the table: same text, other cipher text.
    EXPECT_NE(AES::Encrypt("Coins"), KnownAnswers[3].cipher);
}

TEST(AES, DecryptStripsTrailingNulsOnly) {
    using namespace std::string_literals;
    EXPECT_EQ(AES::Decrypt(AES::Encrypt("abc\0\0\0"s)), "abc");
    EXPECT_EQ(AES::Decrypt(AES::Encrypt("a\0b\0"s)), "a\0b"s);
    EXPECT_EQ(AES::Decrypt(AES::Encrypt(std::string(40, '\0'))), "");
    EXPECT_EQ(AES::Decrypt(AES::Encrypt(" trailing space "s)), " trailing space ");
}

TEST(AES, TextThatIsNotCipherTextDecryptsToNothing) {
    const std::string oneBlock = AES::Encrypt("Coins");
    const char* bad[] = {
        "not base64!",
        "AAAA",  // 3 bytes: not whole blocks
        "abc",   // length not a multiple of 4
        "====",
        "Zg=a",  // padding inside
        "Zh==",  // padding bits not zero
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(AES::IsCipherText(text));
        EXPECT_EQ(AES::TryDecrypt(text), std::nullopt);
        EXPECT_EQ(AES::Decrypt(text), "");
    }
    // One character cut or a line break in the middle spoils real cipher text too.
    EXPECT_FALSE(AES::IsCipherText(oneBlock.substr(1)));
    EXPECT_FALSE(AES::IsCipherText(oneBlock.substr(0, 20) + "\n" + oneBlock.substr(20)));
    EXPECT_TRUE(AES::IsCipherText(oneBlock));
}

TEST(AES, DecryptUnderAnotherKeyStillGivesValidUtf8) {
    // Deciphering with the wrong key gives random bytes; they must come out as text a JSON
    // writer accepts, with U+FFFD for what is not UTF-8.
    const AES::Key other = KeyFromHex(KnownAnswers[1].key);
    for (const char* text : {"Coins", "energy", "DailyBonusLastCollectdDay"}) {
        const auto garbled = AES::TryDecrypt(other, AES::Encrypt(text));
        ASSERT_TRUE(garbled.has_value());
        EXPECT_NE(*garbled, text);
        // Re-encode through the standard decoder rules: every byte sequence must be valid.
        std::size_t i = 0;
        const std::string& s = *garbled;
        while (i < s.size()) {
            const auto c = static_cast<unsigned char>(s[i]);
            const std::size_t len = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
            ASSERT_TRUE(c < 0x80 || (c >= 0xC2 && c <= 0xF4)) << "bad lead byte at " << i;
            ASSERT_LE(i + len, s.size());
            for (std::size_t k = 1; k < len; ++k)
                ASSERT_EQ(static_cast<unsigned char>(s[i + k]) & 0xC0, 0x80);
            i += len;
        }
    }
}

TEST(AES, Base64MatchesTheStandardVectors) {
    // The test vectors of RFC 4648, section 10.
    const std::pair<const char*, const char*> vectors[] = {{"", ""},
                                                           {"f", "Zg=="},
                                                           {"fo", "Zm8="},
                                                           {"foo", "Zm9v"},
                                                           {"foob", "Zm9vYg=="},
                                                           {"fooba", "Zm9vYmE="},
                                                           {"foobar", "Zm9vYmFy"}};
    for (const auto& [plain, encoded] : vectors) {
        const std::string p = plain;
        const std::vector<std::uint8_t> bytes(p.begin(), p.end());
        EXPECT_EQ(AES::ToBase64(bytes), encoded);
        EXPECT_EQ(AES::FromBase64(encoded), bytes);
    }
    const std::vector<std::uint8_t> high = {0xfb, 0xff, 0xbf};
    EXPECT_EQ(AES::ToBase64(high), "+/+/");
}

}  // namespace
