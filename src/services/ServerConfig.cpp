#include "services/ServerConfig.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/Engine.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Log.h"

void ServerConfig::EnsureLoaded() {
    if (loaded) return;
    loaded = true;
    cached = Load();
}

const ServerConfigData& ServerConfig::Data() {
    static const ServerConfigData defaults;
    EnsureLoaded();
    return cached ? *cached : defaults;
}

bool ServerConfig::HasData() {
    EnsureLoaded();
    return cached.has_value();
}

void ServerConfig::SetData(std::optional<ServerConfigData> data) {
    loaded = true;
    cached = std::move(data);
}

void ServerConfig::Reset() {
    loaded = false;
    cached.reset();
}

std::optional<ServerConfigData> ServerConfig::Load() {
    const auto path = engine::DataFolder::Path() / LocalFile;
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) {
        std::ifstream in(path, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string problem;
        if (!in.bad())
            if (auto d = ServerConfigData::Parse(text, &problem)) return d;
        if (in.bad()) problem = "cannot be read";
        engine::Log::Warning(path.string() + ": " + problem + "; using the built-in configuration");
    }
    std::string problem = "missing";
    if (engine::Engine::Exists())
        if (const auto* text =
                engine::Engine::Current().GetResources().Load<engine::TextAsset>(BuiltInName, true))
            if (auto d = ServerConfigData::Parse(text->text, &problem)) return d;
    engine::Log::Warning(std::string("built-in configuration data/") + BuiltInName + ".json: " + problem +
                         "; default rewards apply and advertising is off");
    return std::nullopt;
}
