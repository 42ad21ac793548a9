#include "engine/platform/ObscuredValues.h"

#include <cstring>
#include <random>

namespace engine {

namespace {

std::uint64_t SplitMix(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// Drawn once per process, so a value scrambled in one run tells nothing about the next.
std::uint64_t ProcessKey() {
    static const std::uint64_t key = [] {
        std::random_device device;
        return (std::uint64_t{device()} << 32) ^ device() ^
               SplitMix(reinterpret_cast<std::uintptr_t>(&device));
    }();
    return key;
}

}  // namespace

ObscuredValues::ObscuredValues(std::string containerName) : name(std::move(containerName)) {}

void ObscuredValues::Scramble(std::string& bytes, std::uint64_t salt) {
    const std::uint64_t seed = ProcessKey() ^ salt;
    for (std::size_t i = 0; i < bytes.size(); i += 8) {
        const std::uint64_t stream = SplitMix(seed + i);
        for (std::size_t k = 0; k < 8 && i + k < bytes.size(); ++k)
            bytes[i + k] = static_cast<char>(bytes[i + k] ^ static_cast<char>(stream >> (8 * k)));
    }
}

void ObscuredValues::Put(std::string_view key, Kind kind, const void* data, std::size_t size) {
    Entry entry{kind, SplitMix(++writes ^ reinterpret_cast<std::uintptr_t>(this)),
                std::string(static_cast<const char*>(data), size)};
    Scramble(entry.bytes, entry.salt);
    auto it = entries.find(key);
    if (it == entries.end())
        entries.emplace(std::string(key), std::move(entry));
    else
        it->second = std::move(entry);
}

const ObscuredValues::Entry* ObscuredValues::Find(std::string_view key, Kind kind) const {
    auto it = entries.find(key);
    if (it == entries.end() || it->second.kind != kind) return nullptr;
    return &it->second;
}

void ObscuredValues::SetInt(std::string_view key, int value) {
    Put(key, Kind::Int, &value, sizeof value);
}
void ObscuredValues::SetBool(std::string_view key, bool value) {
    const unsigned char b = value ? 1 : 0;
    Put(key, Kind::Bool, &b, 1);
}
void ObscuredValues::SetFloat(std::string_view key, float value) {
    Put(key, Kind::Float, &value, sizeof value);
}
void ObscuredValues::SetString(std::string_view key, std::string_view value) {
    Put(key, Kind::String, value.data(), value.size());
}

int ObscuredValues::GetInt(std::string_view key, int fallback) const {
    const Entry* e = Find(key, Kind::Int);
    if (!e) return fallback;
    std::string bytes = e->bytes;
    Scramble(bytes, e->salt);
    int value;
    std::memcpy(&value, bytes.data(), sizeof value);
    return value;
}

bool ObscuredValues::GetBool(std::string_view key, bool fallback) const {
    const Entry* e = Find(key, Kind::Bool);
    if (!e) return fallback;
    std::string bytes = e->bytes;
    Scramble(bytes, e->salt);
    return bytes[0] != 0;
}

float ObscuredValues::GetFloat(std::string_view key, float fallback) const {
    const Entry* e = Find(key, Kind::Float);
    if (!e) return fallback;
    std::string bytes = e->bytes;
    Scramble(bytes, e->salt);
    float value;
    std::memcpy(&value, bytes.data(), sizeof value);
    return value;
}

std::string ObscuredValues::GetString(std::string_view key, std::string_view fallback) const {
    const Entry* e = Find(key, Kind::String);
    if (!e) return std::string(fallback);
    std::string bytes = e->bytes;
    Scramble(bytes, e->salt);
    return bytes;
}

bool ObscuredValues::HasKey(std::string_view key) const {
    return entries.find(key) != entries.end();
}

void ObscuredValues::DeleteKey(std::string_view key) {
    auto it = entries.find(key);
    if (it != entries.end()) entries.erase(it);
}

std::optional<std::string> ObscuredValues::RawBytes(std::string_view key) const {
    auto it = entries.find(key);
    if (it == entries.end()) return std::nullopt;
    return it->second.bytes;
}

}  // namespace engine
