// AssetSingleton<T>: gives each configuration asset class T (Geography, QuizValues, Levels,
// Groups, PlayerXP, DailyTasks) one global, read-only instance, loaded on first use from the
// engine's resource store under the class's own name ("assets/Geography" = data/assets/Geography.json).
// T derives from AssetSingleton<T> and provides
//     static constexpr const char* kAssetName = "Geography";
//     static std::unique_ptr<T> Read(const nlohmann::json& document, ContentReader& reader);
// Read records content problems in the reader and still answers an asset when the document
// is an object (bad fields keep their initial values); Instance() logs every problem.
// A missing or malformed file leaves Instance() empty (nullptr).
//
// Pictures in an asset belong to the resource store it was loaded from. When the engine is
// replaced (every test builds its own), the loaded instance is dropped and loaded again from
// the new store, so no asset outlives the pictures it points to. Tests put small fixtures in
// with ReplaceInstance and take them out with DropInstance.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "content/ContentReader.h"
#include "engine/Engine.h"
#include "engine/assets/Assets.h"
#include "engine/assets/JsonReader.h"
#include "engine/assets/Resources.h"
#include "engine/platform/Log.h"

template <class T>
class AssetSingleton {
public:
    virtual ~AssetSingleton() = default;

    // The one instance of T, or nullptr when its asset cannot be loaded (or, for an asset not
    // put in by a test, when no engine runs).
    static T* Instance() {
        if (_instance && fromStore) {
            bool sameStore =
                engine::Engine::Exists() &&
                engine::Engine::Current().GetResources().Load<engine::TextAsset>(MarkName(), true) == mark;
            if (!sameStore) DropInstance();
        }
        if (!_instance) {
            if (!engine::Engine::Exists()) {
                engine::Log::Error(FileLabel() + ": cannot be loaded before the engine runs");
                return nullptr;
            }
            Load(engine::Engine::Current().GetResources());
        }
        if (_instance) _instance->OnInstanceCreated();
        return _instance.get();
    }

    // Hook run on every access to Instance(); no asset class needs it yet.
    virtual void OnInstanceCreated() {}

    // Puts a fixture in place of the authored asset until DropInstance (tests).
    static void ReplaceInstance(std::unique_ptr<T> asset) {
        _instance = std::move(asset);
        fromStore = false;
        mark = nullptr;
    }
    // Forgets the instance; the next Instance() loads the authored asset again.
    static void DropInstance() {
        _instance.reset();
        fromStore = false;
        mark = nullptr;
    }

    // Why Instance() is empty: the file and what is wrong with it ("…/Geography.json: missing",
    // or its JSON error with line and column); empty when the asset loads.
    static std::string Problem() {
        if (Instance()) return {};
        if (!engine::Engine::Exists()) return FileLabel() + ": no engine runs";
        const auto file = Found();
        if (!file) return FileLabel() + ": missing";
        std::string text, problem;
        if (!engine::Resources::ReadTextFile(*file, text)) return file->string() + ": cannot be read";
        if (engine::ParseJson(text, &problem).is_discarded()) return file->string() + ": " + problem;
        return file->string() + ": expected a JSON object";
    }

    // The file the asset is read from, the first of the content folders that has it.
    static std::optional<std::filesystem::path> Found() {
        if (!engine::Engine::Exists()) return std::nullopt;
        return engine::Engine::Current().GetResources().Find("assets/" + std::string(T::kAssetName),
                                                             {".json"});
    }

    // "data/assets/Geography.json": how messages name the asset's file.
    static std::string FileLabel() { return "data/assets/" + std::string(T::kAssetName) + ".json"; }

    // Reads an asset from its document; nullptr when the document is not an object.
    static std::unique_ptr<T> FromJson(const nlohmann::json& document, ContentReader& reader) {
        if (!document.is_object()) {
            reader.Fail("", "expected a JSON object");
            return nullptr;
        }
        return T::Read(document, reader);
    }

private:
    static void Load(engine::Resources& store) {
        const nlohmann::json* document = store.LoadJson("assets/" + std::string(T::kAssetName));
        if (!document) {
            engine::Log::Error(FileLabel() + ": the asset cannot be loaded");
            return;
        }
        ContentReader reader(
            FileLabel(), [&store](std::string_view name) { return store.Load<engine::Sprite>(name, true); });
        _instance = FromJson(*document, reader);
        for (const auto& line : reader.Errors()) engine::Log::Error(line);
        if (!_instance) return;
        // A marker asset in the store tells a later Instance() that the store is still this one.
        auto marker = std::make_unique<engine::TextAsset>();
        marker->name = MarkName();
        mark = store.Put(std::move(marker));
        fromStore = true;
    }
    static std::string MarkName() { return "assets/" + std::string(T::kAssetName) + "#loaded"; }

    static inline std::unique_ptr<T> _instance;
    static inline bool fromStore = false;
    static inline const engine::Asset* mark = nullptr;
};
