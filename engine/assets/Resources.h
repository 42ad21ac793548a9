// Resources: loads assets by name from the data folders ("flags/FR" finds
// data/flags/FR.png; pictures made from SVG at build time sit in the build's data folder,
// which is searched first). Each asset is loaded once and kept for the store's life.
// A missing asset logs one warning naming it and answers nullptr.
#pragma once

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/Assets.h"

namespace engine {

class JsonReader;

class Resources {
public:
    Resources(Backend& backend, std::vector<std::filesystem::path> roots);
    ~Resources();
    Resources(const Resources&) = delete;
    Resources& operator=(const Resources&) = delete;

    static Resources& Current();
    // The current store, or nullptr when none is set.
    static Resources* CurrentOrNull();
    static void SetCurrent(Resources* resources);

    // Loads an asset of a kind by name; nullptr (and one warning) when missing or bad.
    const Asset* Load(AssetKind kind, std::string_view name, bool quiet = false);
    template <class A>
    const A* Load(std::string_view name, bool quiet = false) {
        return static_cast<const A*>(Load(A::kKind, name, quiet));
    }
    // The parsed JSON file `name`.json; nullptr (with one warning naming the file) when missing
    // or malformed.
    const nlohmann::json* LoadJson(std::string_view name);

    // The file for `name` with one of the extensions, searching the roots in order.
    std::optional<std::filesystem::path> Find(std::string_view name, std::initializer_list<const char*> extensions) const;
    // Every asset name under a folder (e.g. "layouts") with one of the extensions.
    std::vector<std::string> List(std::string_view folder, std::initializer_list<const char*> extensions) const;
    // A name is a relative path of plain parts: no "..", no leading "/".
    static bool IsSafeName(std::string_view name);
    // The whole file as bytes; false when it cannot be read.
    static bool ReadTextFile(const std::filesystem::path& file, std::string& out);
    // The file parsed as JSON; a discarded value (and one warning naming the file) when it
    // cannot be read or parsed. For the loaders that kinds register.
    static nlohmann::json ReadJsonFile(const std::filesystem::path& file);

    // Nine-slice borders from a picture's <name>.slice.json; each bad value is recorded in
    // `reader` and its border stays 0.
    static void ReadSliceBorders(const nlohmann::json& document, JsonReader& reader, Sprite& sprite);
    // The widest nine-slice border a picture can have: no picture the game draws is larger.
    static constexpr float kMaxSliceBorder = 4096;

    using Loader = std::function<std::unique_ptr<Asset>(Resources&, const std::filesystem::path&, std::string_view name)>;
    // Teaches the store a kind it does not load itself (layouts, animation data).
    void RegisterLoader(AssetKind kind, std::vector<std::string> extensions, Loader loader);
    // Puts an asset made in code under a name (tests, generated content).
    const Asset* Put(std::unique_ptr<Asset> asset);

    Backend& GetBackend() { return backend; }
    const std::vector<std::filesystem::path>& Roots() const { return roots; }

private:
    std::unique_ptr<Asset> LoadFile(AssetKind kind, const std::filesystem::path& file, std::string_view name);
    Backend& backend;
    std::vector<std::filesystem::path> roots;
    std::map<std::pair<int, std::string>, std::unique_ptr<Asset>, std::less<>> cache;
    std::map<std::pair<int, std::string>, bool, std::less<>> missing;
    std::map<std::string, nlohmann::json, std::less<>> jsonCache;
    struct Registered {
        std::vector<std::string> extensions;
        Loader loader;
    };
    std::map<int, Registered> loaders;
};

}  // namespace engine
