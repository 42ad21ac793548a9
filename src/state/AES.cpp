/*
 * Turns bytes into Base64 cipher text and back, using Rijndael with 256-bit blocks in CBC mode;
 * standard AES has 128-bit blocks and cannot read the result. The lookup tables are computed at
 * compile time, Expand makes the round keys, and the CBC functions feed blocks through Load, the
 * block cipher and Store. Calls without a key share the schedule from BuildSchedule, while calls
 * with a key expand it each time. Decryption always passes through CipherBytes first. Padding is
 * zero bytes with no stored length, so the text functions strip trailing zeros and DecryptBytes
 * leaves them in.
 */
#include "state/AES.h"

#include <cstring>

#include "BuildSettings.h"
#include "engine/ui/Utf8.h"

namespace {

// --- Rijndael, Nb = 8 (256-bit block), Nk = 8 (256-bit key), Nr = 14 --------------------------
// The state is eight column words, row 0 in the high byte. With Nb = 8 the rows shift by 0, 1,
// 3 and 4 columns. Rounds use the usual four lookup tables that merge SubBytes and MixColumns.

constexpr int Nb = 8;
constexpr int Nr = 14;
// One round key of 8 words for the start and one for each of the 14 rounds: 8 * 15 = 120 words.
constexpr int ScheduleWords = Nb * (Nr + 1);

// Doubles a value in GF(2^8). When the top bit is shifted out, 0x1b folds it back into a byte:
// 0x57 gives 0xae, and 0x80 gives 0x1b.
constexpr std::uint8_t XTime(std::uint8_t x) {
    return static_cast<std::uint8_t>((x << 1) ^ ((x & 0x80) ? 0x1b : 0x00));
}

// Multiplies in GF(2^8) by shift and add, where adding is XOR. For b = 3 both low bits are set, so
// the result is a ^ XTime(a).
constexpr std::uint8_t Mul(std::uint8_t a, std::uint8_t b) {
    std::uint8_t r = 0;
    while (b) {
        if (b & 1) r ^= a;
        a = XTime(a);
        b >>= 1;
    }
    return r;
}

struct Tables {
    std::uint8_t sbox[256]{};
    std::uint8_t inv[256]{};
    std::uint32_t te[4][256]{};
    std::uint32_t td[4][256]{};
};

constexpr std::uint32_t Ror8(std::uint32_t w) {
    return (w >> 8) | (w << 24);
}

constexpr Tables MakeTables() {
    Tables t;
    // Powers of the generator 3 give the multiplicative inverse in GF(2^8).
    std::uint8_t exp[255]{}, log[256]{};
    std::uint8_t p = 1;
    for (int i = 0; i < 255; ++i) {
        exp[i] = p;
        log[p] = static_cast<std::uint8_t>(i);
        // p ^ XTime(p) is p times 3. The 255 steps visit each nonzero byte once, so exp and log
        // are inverse to each other; zero has no logarithm and is handled separately below.
        p = static_cast<std::uint8_t>(p ^ XTime(p));
    }
    for (int x = 0; x < 256; ++x) {
        // Inverse (0 maps to 0), then the affine transform.
        const std::uint8_t invx = x == 0 ? 0 : exp[(255 - log[x]) % 255];
        std::uint8_t s = invx;
        // XORs the inverse with itself rotated left by 1 to 4 bits. For x = 1 the inverse is 1,
        // the XOR gives 0x1f, and 0x63 turns that into 0x7c.
        for (int i = 1; i <= 4; ++i) s ^= static_cast<std::uint8_t>((invx << i) | (invx >> (8 - i)));
        s ^= 0x63;
        t.sbox[x] = s;
        t.inv[s] = static_cast<std::uint8_t>(x);
    }
    for (int x = 0; x < 256; ++x) {
        const std::uint8_t s = t.sbox[x];
        // One entry holds a substituted byte's whole share of a mixed column, times 2, 1, 1 and 3.
        // For x = 0 the substituted byte is 0x63 and the entry is 0xc66363a5.
        const std::uint32_t e =
            (std::uint32_t{Mul(s, 2)} << 24) | (std::uint32_t{s} << 16) | (std::uint32_t{s} << 8) | Mul(s, 3);
        const std::uint8_t i = t.inv[x];
        // The deciphering counterpart uses the inverse S-box and the factors 14, 9, 13 and 11 of
        // the inverse mixing.
        const std::uint32_t d = (std::uint32_t{Mul(i, 14)} << 24) | (std::uint32_t{Mul(i, 9)} << 16) |
                                (std::uint32_t{Mul(i, 13)} << 8) | Mul(i, 11);
        t.te[0][x] = e;
        t.td[0][x] = d;
        for (int k = 1; k < 4; ++k) {
            // A byte in the next row contributes the same values one row lower, so each table is
            // the previous one rotated by a byte.
            t.te[k][x] = Ror8(t.te[k - 1][x]);
            t.td[k][x] = Ror8(t.td[k - 1][x]);
        }
    }
    return t;
}

constexpr Tables T = MakeTables();

// Row 0 is the high byte: row 1 of 0x11223344 is 0x22.
constexpr std::uint8_t B(std::uint32_t w, int row) {
    return static_cast<std::uint8_t>(w >> (24 - 8 * row));
}

struct Schedule {
    std::uint32_t enc[ScheduleWords];
    std::uint32_t dec[ScheduleWords];
};

std::uint32_t SubWord(std::uint32_t w) {
    return (std::uint32_t{T.sbox[B(w, 0)]} << 24) | (std::uint32_t{T.sbox[B(w, 1)]} << 16) |
           (std::uint32_t{T.sbox[B(w, 2)]} << 8) | T.sbox[B(w, 3)];
}

// The first eight words are the key itself. Each later word is the word eight places back XORed
// with the previous word, which is transformed first at every eighth word and, more simply, midway
// between.
Schedule Expand(const AES::Key& key) {
    Schedule s;
    constexpr int Nk = 8;
    for (int i = 0; i < Nk; ++i)
        s.enc[i] = (std::uint32_t{key[4 * i]} << 24) | (std::uint32_t{key[4 * i + 1]} << 16) |
                   (std::uint32_t{key[4 * i + 2]} << 8) | key[4 * i + 3];
    std::uint8_t rcon = 1;
    for (int i = Nk; i < ScheduleWords; ++i) {
        std::uint32_t temp = s.enc[i - 1];
        if (i % Nk == 0) {
            temp = SubWord((temp << 8) | (temp >> 24)) ^ (std::uint32_t{rcon} << 24);
            // This runs 14 times, beyond what plain shifting of a byte allows. The eighth constant
            // is 0x80 and the ninth wraps to 0x1b, which is why XTime is used.
            rcon = XTime(rcon);
        } else if (i % Nk == 4) {
            temp = SubWord(temp);
        }
        s.enc[i] = s.enc[i - Nk] ^ temp;
    }
    // Equivalent inverse cipher: round keys in reverse order, InvMixColumns on the inner ones.
    for (int r = 0; r <= Nr; ++r)
        for (int c = 0; c < Nb; ++c) {
            const std::uint32_t w = s.enc[(Nr - r) * Nb + c];
            // The td tables undo the S-box before mixing, so applying the S-box first cancels that
            // and leaves only the inverse mixing. The outer two round keys are copied as they are,
            // because no mixing takes place next to them.
            s.dec[r * Nb + c] = (r == 0 || r == Nr) ? w
                                                    : T.td[0][T.sbox[B(w, 0)]] ^ T.td[1][T.sbox[B(w, 1)]] ^
                                                          T.td[2][T.sbox[B(w, 2)]] ^ T.td[3][T.sbox[B(w, 3)]];
        }
    return s;
}

// Builds the words by shifts, high byte first, so the result does not depend on the machine's byte
// order. Store is the exact reverse.
void Load(const std::uint8_t* in, std::uint32_t* w) {
    for (int c = 0; c < Nb; ++c)
        w[c] = (std::uint32_t{in[4 * c]} << 24) | (std::uint32_t{in[4 * c + 1]} << 16) |
               (std::uint32_t{in[4 * c + 2]} << 8) | in[4 * c + 3];
}

void Store(const std::uint32_t* w, std::uint8_t* out) {
    for (int c = 0; c < Nb; ++c)
        for (int r = 0; r < 4; ++r) out[4 * c + r] = B(w[c], r);
}

// Rows 1, 2, 3 read from columns c+1, c+3, c+4 (shift left) when enciphering.
void EncryptBlock(const Schedule& ks, std::uint32_t* s) {
    // Each new column reads four old ones, so a round is built in t and copied back when complete;
    // writing into s directly would mix old and new columns.
    std::uint32_t t[Nb];
    for (int c = 0; c < Nb; ++c) s[c] ^= ks.enc[c];
    for (int r = 1; r < Nr; ++r) {
        const std::uint32_t* rk = ks.enc + r * Nb;
        for (int c = 0; c < Nb; ++c)
            t[c] = T.te[0][B(s[c], 0)] ^ T.te[1][B(s[(c + 1) % Nb], 1)] ^ T.te[2][B(s[(c + 3) % Nb], 2)] ^
                   T.te[3][B(s[(c + 4) % Nb], 3)] ^ rk[c];
        std::memcpy(s, t, sizeof t);
    }
    // The last round has no MixColumns, so it reads the plain S-box instead of the merged tables.
    const std::uint32_t* rk = ks.enc + Nr * Nb;
    for (int c = 0; c < Nb; ++c)
        t[c] = ((std::uint32_t{T.sbox[B(s[c], 0)]} << 24) |
                (std::uint32_t{T.sbox[B(s[(c + 1) % Nb], 1)]} << 16) |
                (std::uint32_t{T.sbox[B(s[(c + 3) % Nb], 2)]} << 8) | T.sbox[B(s[(c + 4) % Nb], 3)]) ^
               rk[c];
    std::memcpy(s, t, sizeof t);
}

// And from columns c-1, c-3, c-4 (shift right) when deciphering.
void DecryptBlock(const Schedule& ks, std::uint32_t* s) {
    std::uint32_t t[Nb];
    for (int c = 0; c < Nb; ++c) s[c] ^= ks.dec[c];
    for (int r = 1; r < Nr; ++r) {
        const std::uint32_t* rk = ks.dec + r * Nb;
        // Adding 7, 5 and 4 modulo 8 is the same as subtracting 1, 3 and 4 but never gives a
        // negative index. Column 0 reads columns 7, 5 and 4.
        for (int c = 0; c < Nb; ++c)
            t[c] = T.td[0][B(s[c], 0)] ^ T.td[1][B(s[(c + 7) % Nb], 1)] ^ T.td[2][B(s[(c + 5) % Nb], 2)] ^
                   T.td[3][B(s[(c + 4) % Nb], 3)] ^ rk[c];
        std::memcpy(s, t, sizeof t);
    }
    const std::uint32_t* rk = ks.dec + Nr * Nb;
    for (int c = 0; c < Nb; ++c)
        t[c] =
            ((std::uint32_t{T.inv[B(s[c], 0)]} << 24) | (std::uint32_t{T.inv[B(s[(c + 7) % Nb], 1)]} << 16) |
             (std::uint32_t{T.inv[B(s[(c + 5) % Nb], 2)]} << 8) | T.inv[B(s[(c + 4) % Nb], 3)]) ^
            rk[c];
    std::memcpy(s, t, sizeof t);
}

std::vector<std::uint8_t> EncryptCbc(const Schedule& ks, std::span<const std::uint8_t> plain) {
    std::vector<std::uint8_t> out(plain.begin(), plain.end());
    // Fills up to a whole block and adds nothing when the size already fits: 33 bytes get 31 zeros
    // and become 64, while 32 stay 32.
    out.resize(out.size() + (AES::BlockSize - out.size() % AES::BlockSize) % AES::BlockSize,
               0);  // zero padding
    const std::size_t blocks = out.size() / AES::BlockSize;
    std::uint32_t chain[Nb] = {};
    for (std::size_t b = 0; b < blocks; ++b) {
        std::uint32_t s[Nb];
        Load(out.data() + b * AES::BlockSize, s);
        for (int c = 0; c < Nb; ++c) s[c] ^= chain[c];
        EncryptBlock(ks, s);
        // The enciphered block is kept for the XOR with the next plain block, so blocks must be
        // processed in order.
        std::memcpy(chain, s, sizeof s);
        Store(s, out.data() + b * AES::BlockSize);
    }
    return out;
}

// Deciphers in place. The size must be a multiple of the block size, or the last Load would read
// past the end; the callers get their data from CipherBytes, which checks that.
void DecryptCbc(const Schedule& ks, std::vector<std::uint8_t>& data) {
    std::uint32_t chain[Nb] = {};
    for (std::size_t off = 0; off < data.size(); off += AES::BlockSize) {
        std::uint32_t s[Nb], cipher[Nb];
        Load(data.data() + off, s);
        // The cipher block is copied before DecryptBlock overwrites it, since the next block needs
        // it for its XOR.
        std::memcpy(cipher, s, sizeof s);
        DecryptBlock(ks, s);
        for (int c = 0; c < Nb; ++c) s[c] ^= chain[c];
        std::memcpy(chain, cipher, sizeof cipher);
        Store(s, data.data() + off);
    }
}

// The build's key, unmasked once. The volatile read keeps the compiler from folding the key
// text back into the binary.
const Schedule& BuildSchedule() {
    // A function-local static is initialised once, on first use, even when several threads arrive
    // together.
    static const Schedule schedule = [] {
        AES::Key key;
        const volatile unsigned char* mask = mappora::build::PrefsKeyMask;
        for (std::size_t i = 0; i < key.size(); ++i)
            key[i] = static_cast<std::uint8_t>(mappora::build::PrefsKeyMasked[i] ^ mask[i]);
        Schedule s = Expand(key);
        key.fill(0);
        return s;
    }();
    return schedule;
}

std::optional<std::vector<std::uint8_t>> CipherBytes(std::string_view base64) {
    // Only the form is checked here: strict Base64 and whole blocks. Empty text passes as zero
    // blocks, which matches Encrypt returning empty text for empty input.
    auto bytes = AES::FromBase64(base64);
    if (!bytes || bytes->size() % AES::BlockSize != 0) return std::nullopt;
    return bytes;
}

// The view borrows the vector's memory, so the vector must outlive it.
std::string_view CharsOf(const std::vector<std::uint8_t>& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Invalid UTF-8 becomes U+FFFD, so a value deciphered under the wrong key is still valid text
// for every later reader (JSON, display).
std::string TextOf(const std::vector<std::uint8_t>& plain) {
    std::string text = engine::text::Sanitized(CharsOf(plain));
    while (!text.empty() && text.back() == '\0') text.pop_back();
    return text;
}

std::span<const std::uint8_t> BytesOf(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int Sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    // The padding sign also ends up here, so "=" in any place where FromBase64 expects a digit
    // makes the text invalid.
    return -1;
}

}  // namespace

std::string AES::Encrypt(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) return {};
    return ToBase64(EncryptCbc(BuildSchedule(), bytes));
}

std::string AES::Encrypt(std::string_view text) {
    return Encrypt(BytesOf(text));
}

std::string AES::Decrypt(std::string_view base64) {
    // Failure and an empty text look the same to the caller here; TryDecrypt tells them apart.
    return TryDecrypt(base64).value_or(std::string());
}

std::optional<std::string> AES::TryDecrypt(std::string_view base64) {
    auto bytes = CipherBytes(base64);
    if (!bytes) return std::nullopt;
    DecryptCbc(BuildSchedule(), *bytes);
    return TextOf(*bytes);
}

// Stricter than TryDecrypt, which repairs bad text: after the trailing zeros are removed, a zero
// left inside or invalid UTF-8 gives nullopt.
std::optional<std::string> AES::TryDecryptText(std::string_view base64) {
    auto bytes = CipherBytes(base64);
    if (!bytes) return std::nullopt;
    DecryptCbc(BuildSchedule(), *bytes);
    while (!bytes->empty() && bytes->back() == 0) bytes->pop_back();
    const std::string raw(bytes->begin(), bytes->end());
    if (raw.find('\0') != std::string::npos || !engine::text::IsValid(raw)) return std::nullopt;
    return raw;
}

bool AES::IsCipherText(std::string_view base64) {
    return CipherBytes(base64).has_value();
}

std::string AES::Encrypt(const Key& key, std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) return {};
    return ToBase64(EncryptCbc(Expand(key), bytes));
}

std::optional<std::string> AES::TryDecrypt(const Key& key, std::string_view base64) {
    auto bytes = DecryptBytes(key, base64);
    if (!bytes) return std::nullopt;
    return TextOf(*bytes);
}

std::optional<std::vector<std::uint8_t>> AES::DecryptBytes(const Key& key, std::string_view base64) {
    auto bytes = CipherBytes(base64);
    if (!bytes) return std::nullopt;
    DecryptCbc(Expand(key), *bytes);
    // The padding is still attached, as its length is not known: 5 enciphered bytes come back as
    // 32, and the caller must know how many count.
    return bytes;
}

std::string AES::ToBase64(std::span<const std::uint8_t> bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    // Written as i + 2 < size because the size is unsigned, and size - 2 would wrap to a huge
    // number for inputs of 0 or 1 byte.
    for (; i + 2 < bytes.size(); i += 3) {
        const std::uint32_t v =
            (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
        out += Alphabet[v >> 18];
        out += Alphabet[(v >> 12) & 63];
        out += Alphabet[(v >> 6) & 63];
        out += Alphabet[v & 63];
    }
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        // One or two bytes remain, placed at the top of the 24 bits. The single byte 0x4D gives
        // the digits 19 and 16, so the output is "TQ==".
        std::uint32_t v = std::uint32_t{bytes[i]} << 16;
        if (rest == 2) v |= std::uint32_t{bytes[i + 1]} << 8;
        out += Alphabet[v >> 18];
        out += Alphabet[(v >> 12) & 63];
        out += rest == 2 ? Alphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::optional<std::vector<std::uint8_t>> AES::FromBase64(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::vector<std::uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        // Padding is recognised only in the last group of four, and "==" needs both of the last
        // two characters.
        const int pad = (last && text[i + 3] == '=') ? (text[i + 2] == '=' ? 2 : 1) : 0;
        int v[4];
        for (int k = 0; k < 4 - pad; ++k)
            if ((v[k] = Sextet(text[i + k])) < 0) return std::nullopt;
        // Padded places count as zero digits, so the group can be joined like a full one; the
        // pushes below leave out the bytes they stand for.
        for (int k = 4 - pad; k < 4; ++k) v[k] = 0;
        // Bits that padding throws away must be zero, or two texts would decode alike.
        if (pad == 2 && (v[1] & 0x0F)) return std::nullopt;
        // With one "=", the third digit carries two unused bits. "TWE=" passes, as E is 4, but
        // "TWF=" is refused, as F is 5 and sets the lowest bit.
        if (pad == 1 && (v[2] & 0x03)) return std::nullopt;
        const std::uint32_t w = (std::uint32_t(v[0]) << 18) | (std::uint32_t(v[1]) << 12) |
                                (std::uint32_t(v[2]) << 6) | std::uint32_t(v[3]);
        out.push_back(static_cast<std::uint8_t>(w >> 16));
        if (pad < 2) out.push_back(static_cast<std::uint8_t>(w >> 8));
        if (pad < 1) out.push_back(static_cast<std::uint8_t>(w));
    }
    return out;
}
