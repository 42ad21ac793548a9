#include "engine/assets/Resources.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/assets/AudioLength.h"
#include "engine/assets/JsonReader.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {
Resources* current = nullptr;

std::vector<std::string> DefaultExtensions(AssetKind kind) {
    switch (kind) {
        case AssetKind::Sprite: return {".png"};
        case AssetKind::Font: return {".ttf", ".otf"};
        case AssetKind::AudioClip: return {".ogg", ".wav"};
        case AssetKind::TextAsset: return {".txt", ".json", ".csv", ".md"};
        default: return {};
    }
}

const char* KindName(AssetKind kind) {
    switch (kind) {
        case AssetKind::Sprite: return "picture";
        case AssetKind::Font: return "font";
        case AssetKind::AudioClip: return "sound";
        case AssetKind::TextAsset: return "text";
        case AssetKind::Layout: return "layout";
        case AssetKind::AnimationClip: return "animation clip";
        case AssetKind::AnimatorController: return "animator";
    }
    return "asset";
}

}  // namespace

void Resources::ReadSliceBorders(const nlohmann::json& b, JsonReader& reader, Sprite& sprite) {
    if (!b.is_object()) {
        reader.Fail("", "expected an object with \"left\", \"bottom\", \"right\" and \"top\"");
        return;
    }
    // A bad border stays 0: the picture then stretches whole, which shows but does not break.
    const std::pair<const char*, float*> borders[] = {{"left", &sprite.borderLeft},
                                                      {"bottom", &sprite.borderBottom},
                                                      {"right", &sprite.borderRight},
                                                      {"top", &sprite.borderTop}};
    for (const auto& [key, out] : borders) {
        float v = 0;
        if (!reader.Float(b, "", key, v)) continue;
        if (!(v >= 0 && v <= kMaxSliceBorder))
            reader.Fail(JsonReader::Step("", key),
                        "expected pixels from 0 to " + std::to_string(static_cast<int>(kMaxSliceBorder)));
        else
            *out = v;
    }
}

bool Resources::ReadTextFile(const std::filesystem::path& file, std::string& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return static_cast<bool>(in) || in.eof();
}

nlohmann::json Resources::ReadJsonFile(const std::filesystem::path& file) {
    std::string text;
    if (!ReadTextFile(file, text)) {
        Log::Warning(file.string() + ": cannot be read");
        return nlohmann::json::value_t::discarded;
    }
    std::string problem;
    auto j = ParseJson(text, &problem);
    if (j.is_discarded()) Log::Warning(file.string() + ": " + problem);
    return j;
}

Resources::Resources(Backend& b, std::vector<std::filesystem::path> r) : backend(b), roots(std::move(r)) {}
Resources::~Resources() {
    if (current == this) current = nullptr;
}

Resources& Resources::Current() { return *current; }
Resources* Resources::CurrentOrNull() {
    return current;
}
void Resources::SetCurrent(Resources* resources) { current = resources; }

bool Resources::IsSafeName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos) return false;
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        std::string_view part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

std::optional<std::filesystem::path> Resources::Find(std::string_view name,
                                                     std::initializer_list<const char*> extensions) const {
    if (!IsSafeName(name)) return std::nullopt;
    for (const auto& root : roots)
        for (const char* ext : extensions) {
            auto p = root / (std::string(name) + ext);
            std::error_code ec;
            if (std::filesystem::is_regular_file(p, ec)) return p;
        }
    return std::nullopt;
}

std::vector<std::string> Resources::List(std::string_view folder, std::initializer_list<const char*> extensions) const {
    std::vector<std::string> names;
    for (const auto& root : roots) {
        auto dir = root / folder;
        std::error_code ec;
        if (!std::filesystem::is_directory(dir, ec)) continue;
        for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
             it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            if (ec || !it->is_regular_file()) continue;
            std::string ext = it->path().extension().string();
            bool match = false;
            for (const char* e : extensions) match = match || ext == e;
            if (!match) continue;
            auto rel = std::filesystem::relative(it->path(), root, ec).replace_extension().generic_string();
            if (std::find(names.begin(), names.end(), rel) == names.end()) names.push_back(rel);
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

void Resources::RegisterLoader(AssetKind kind, std::vector<std::string> extensions, Loader loader) {
    loaders[static_cast<int>(kind)] = {std::move(extensions), std::move(loader)};
}

const Asset* Resources::Put(std::unique_ptr<Asset> asset) {
    auto key = std::make_pair(static_cast<int>(asset->Kind()), asset->name);
    missing.erase(key);
    auto& slot = cache[key];
    slot = std::move(asset);
    return slot.get();
}

const Asset* Resources::Load(AssetKind kind, std::string_view name, bool quiet) {
    auto key = std::make_pair(static_cast<int>(kind), std::string(name));
    if (auto it = cache.find(key); it != cache.end()) return it->second.get();
    if (missing.count(key)) return nullptr;

    std::vector<std::string> exts = DefaultExtensions(kind);
    if (auto it = loaders.find(static_cast<int>(kind)); it != loaders.end()) exts = it->second.extensions;
    std::optional<std::filesystem::path> file;
    if (IsSafeName(name))
        for (const auto& root : roots) {
            for (const auto& ext : exts) {
                auto p = root / (std::string(name) + ext);
                std::error_code ec;
                if (std::filesystem::is_regular_file(p, ec)) {
                    file = p;
                    break;
                }
            }
            if (file) break;
        }
    std::unique_ptr<Asset> asset;
    if (!file) {
        if (!quiet) Log::Warning("missing " + std::string(KindName(kind)) + " '" + std::string(name) + "' in data/");
    } else {
        asset = LoadFile(kind, *file, name);
    }
    if (!asset) {
        missing[key] = true;
        return nullptr;
    }
    asset->name = std::string(name);
    auto& slot = cache[key];
    slot = std::move(asset);
    return slot.get();
}

std::unique_ptr<Asset> Resources::LoadFile(AssetKind kind, const std::filesystem::path& file, std::string_view name) {
    if (auto it = loaders.find(static_cast<int>(kind)); it != loaders.end()) return it->second.loader(*this, file, name);
    switch (kind) {
        case AssetKind::Sprite: {
            auto s = std::make_unique<Sprite>();
            s->texture = backend.LoadTexture(file, s->width, s->height);
            if (s->width <= 0 || s->height <= 0) {
                Log::Warning(file.string() + ": not a readable PNG picture");
                return nullptr;
            }
            // Nine-slice borders live beside the picture in <name>.slice.json.
            if (const auto* meta = LoadJson(std::string(name) + ".slice")) {
                JsonReader reader("data/" + std::string(name) + ".slice.json");
                ReadSliceBorders(*meta, reader, *s);
                for (const auto& e : reader.Errors()) Log::Warning(e);
            }
            return s;
        }
        case AssetKind::Font: {
            auto f = std::make_unique<Font>();
            f->id = backend.LoadFont(file);
            if (!f->id) {
                Log::Warning(file.string() + ": not a readable font");
                return nullptr;
            }
            return f;
        }
        case AssetKind::AudioClip: {
            auto a = std::make_unique<AudioClip>();
            a->id = backend.LoadAudio(file);
            if (!a->id) {
                Log::Warning(file.string() + ": not a readable sound");
                return nullptr;
            }
            a->length = MeasureAudioFile(file);
            return a;
        }
        case AssetKind::TextAsset: {
            auto t = std::make_unique<TextAsset>();
            if (!ReadTextFile(file, t->text)) {
                Log::Warning(file.string() + ": cannot be read");
                return nullptr;
            }
            return t;
        }
        default: Log::Warning(file.string() + ": no loader for this kind of asset"); return nullptr;
    }
}

const nlohmann::json* Resources::LoadJson(std::string_view name) {
    if (auto it = jsonCache.find(name); it != jsonCache.end()) return it->second.is_discarded() ? nullptr : &it->second;
    auto file = Find(name, {".json"});
    auto& slot = jsonCache[std::string(name)];
    slot = nlohmann::json::value_t::discarded;
    if (!file) return nullptr;  // callers that need it report it with their own context
    slot = ReadJsonFile(*file);
    return slot.is_discarded() ? nullptr : &slot;
}

}  // namespace engine
