// AES: the cipher of the saved state. Despite the name it is Rijndael with a 256-bit block
// and a 256-bit key (14 rounds), in CBC mode with 32 zero bytes as the initialisation vector,
// zero padding up to the next multiple of 32 bytes, and standard Base64 outside. The fixed
// vector makes the transform deterministic, which is what lets EncryptedPrefs find a key by
// encrypting its name. The key is the build's key text (cmake/PrefsKey.cmake); it is never
// logged or shown. EncryptedPrefs is the only game client; mappora-prefs and the tests also
// use the explicit-key forms.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class AES {
public:
    using Key = std::array<std::uint8_t, 32>;
    static constexpr std::size_t BlockSize = 32;

    // Base64 of the cipher bytes; an empty input gives the empty string.
    static std::string Encrypt(std::span<const std::uint8_t> bytes);
    static std::string Encrypt(std::string_view text);
    // The decrypted text with trailing NULs removed. Text that is not cipher text (not
    // Base64, or not whole blocks) gives the empty string.
    static std::string Decrypt(std::string_view base64);
    // Like Decrypt, but says "nothing" when the text is not cipher text.
    static std::optional<std::string> TryDecrypt(std::string_view base64);
    // Like TryDecrypt, but also "nothing" when the deciphered bytes are not UTF-8 text: what
    // a damaged block or another key's cipher text gives.
    static std::optional<std::string> TryDecryptText(std::string_view base64);
    // Whether the text is Base64 of whole 32-byte blocks (the empty text is).
    static bool IsCipherText(std::string_view base64);

    // The same transforms under an explicit key.
    static std::string Encrypt(const Key& key, std::span<const std::uint8_t> bytes);
    static std::optional<std::string> TryDecrypt(const Key& key, std::string_view base64);
    // Raw deciphered bytes, nothing stripped or re-decoded.
    static std::optional<std::vector<std::uint8_t>> DecryptBytes(const Key& key, std::string_view base64);

    // Standard Base64 without line breaks; decoding is strict and says "nothing" on any fault.
    static std::string ToBase64(std::span<const std::uint8_t> bytes);
    static std::optional<std::vector<std::uint8_t>> FromBase64(std::string_view text);
};
