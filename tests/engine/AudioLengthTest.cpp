#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>

#include "engine/assets/AudioLength.h"

namespace {

std::filesystem::path TempFile(const char* name, const std::string& bytes) {
    auto p = std::filesystem::temp_directory_path() / name;
    std::ofstream(p, std::ios::binary) << bytes;
    return p;
}

std::string Le32(std::uint32_t v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) s[static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xff);
    return s;
}

// A mono 8-bit WAVE of `dataBytes` samples at `rate` per second, with an odd-sized chunk before
// its data, as some writers add.
std::string Wave(std::uint32_t rate, std::uint32_t dataBytes) {
    std::string fmt = "fmt " + Le32(16) + std::string("\x01\x00\x01\x00", 4) + Le32(rate) + Le32(rate) +
                      std::string("\x01\x00\x08\x00", 4);
    std::string extra = "LIST" + Le32(3) + "abc" + std::string(1, '\0');
    std::string data = "data" + Le32(dataBytes) + std::string(dataBytes, '\x80');
    std::string body = "WAVE" + fmt + extra + data;
    return "RIFF" + Le32(static_cast<std::uint32_t>(body.size())) + body;
}

TEST(AudioLength, ReadsWaveAndOggHeadersAndAnswersZeroOtherwise) {
    EXPECT_FLOAT_EQ(engine::MeasureAudioFile(TempFile("mappora-1s.wav", Wave(8000, 8000))), 1.0f);
    EXPECT_FLOAT_EQ(engine::MeasureAudioFile(TempFile("mappora-quarter.wav", Wave(8000, 2000))), 0.25f);
    EXPECT_FLOAT_EQ(engine::MeasureAudioFile(TempFile("mappora-junk.wav", "RIFF\x10\0\0\0WAVEjunk")), 0.f);
    EXPECT_FLOAT_EQ(engine::MeasureAudioFile("/no/such/file.ogg"), 0.f);
    // A shipped Ogg Vorbis clip: a click is short but not empty.
    float click = engine::MeasureAudioFile(std::filesystem::path(MAPPORA_SOURCE_DATA_DIR) / "sounds/click.ogg");
    EXPECT_GT(click, 0.01f);
    EXPECT_LT(click, 1.0f);
}

}  // namespace
