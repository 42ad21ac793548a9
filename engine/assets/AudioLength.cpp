#include "engine/assets/AudioLength.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/assets/Resources.h"

namespace engine {

namespace {

std::uint64_t Le(const std::string& b, std::size_t at, int bytes) {
    std::uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
    return v;
}

}  // namespace

float MeasureAudioFile(const std::filesystem::path& file) {
    std::string b;
    if (!Resources::ReadTextFile(file, b)) return 0.f;
    if (b.size() >= 12 && b.compare(0, 4, "RIFF") == 0 && b.compare(8, 4, "WAVE") == 0) {
        std::uint64_t byteRate = 0, dataSize = 0;
        for (std::size_t at = 12; at + 8 <= b.size();) {
            std::uint64_t size = Le(b, at + 4, 4);
            if (b.compare(at, 4, "fmt ") == 0 && at + 20 <= b.size()) byteRate = Le(b, at + 16, 4);
            if (b.compare(at, 4, "data") == 0) dataSize = std::min<std::uint64_t>(size, b.size() - at - 8);
            at += 8 + size + (size & 1);
        }
        return byteRate ? static_cast<float>(static_cast<double>(dataSize) / static_cast<double>(byteRate))
                        : 0.f;
    }
    if (b.size() >= 64 && b.compare(0, 4, "OggS") == 0) {
        auto id = b.find("\x01vorbis", 0);
        auto last = b.rfind("OggS");
        if (id == std::string::npos || id + 16 > b.size() || last + 14 > b.size()) return 0.f;
        std::uint64_t rate = Le(b, id + 12, 4);
        std::uint64_t granule = Le(b, last + 6, 8);
        return rate ? static_cast<float>(static_cast<double>(granule) / static_cast<double>(rate)) : 0.f;
    }
    return 0.f;
}

}  // namespace engine
