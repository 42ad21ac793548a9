// ServerConfig: loads the configuration document once, on first read, and keeps it for the
// process. The local "config.json" in the persistent data folder wins when it is a record;
// otherwise the built-in copy (data/assets/config.json) is used. When neither is readable,
// readers get the documented defaults, in which all advertising is off, and HasData() says
// so. Read by the flow controller, the shop, the quiz screen and AdsManager.
#pragma once

#include <optional>

#include "services/ServerConfigData.h"

class ServerConfig {
public:
    static constexpr const char* LocalFile = "config.json";
    static constexpr const char* BuiltInName = "assets/config";

    // The loaded record, or the defaults when no document could be read.
    static const ServerConfigData& Data();
    // Whether a document gave the record (advertising checks require one).
    static bool HasData();
    // Replaces the cached record (nothing in the game does; tests do).
    static void SetData(std::optional<ServerConfigData> data);
    // Reads the documents now: the local file, else the built-in one.
    static std::optional<ServerConfigData> Load();
    // Forgets the record; the next read loads again.
    static void Reset();

private:
    static void EnsureLoaded();
    static inline bool loaded = false;
    static inline std::optional<ServerConfigData> cached;
};
