// IncludeOrder: the project's layers and which layer may include which, checked over every
// quoted include of the engine, the game and the programs (`mappora-include-order`, run by
// ctest). The order itself is kGameLayers below; README's "Code layout" says it in words.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace IncludeOrder {

// The folders of src/, bottom first: each includes only folders before it. src/GameComponents.*
// (the wiring) stands above them all.
inline constexpr std::string_view kGameLayers[] = {"state",   "content", "ui",       "services", "economy",
                                                   "quiz",    "facts",   "progress", "flow"};

// "src/, bottom first: state content ... flow, then src/GameComponents".
std::string OrderText();

// The layer a repository path belongs to: "engine", "engine/backend", "src" (the wiring),
// "src/<folder>", "app", "web", "tools", "bench"; empty for paths outside them (tests, data).
std::string LayerOf(std::string_view path);

// Why `file` (a repository path) may not include `target` (the repository path the include
// resolves to); nothing when it may.
std::optional<std::string> Broken(std::string_view file, std::string_view target);

// The repository path a quoted include of `file` stands for, searched as the compiler does:
// beside the file, then from the repository root, src/ and each tool's folder. Nothing for a
// header made at build time.
std::optional<std::string> Resolve(const std::filesystem::path& root, std::string_view file,
                                   std::string_view include);

struct Finding {
    std::string file;
    int line;
    std::string include;
    std::string rule;
};

// Every include against the order in the checked folders under `root`, in path and line order.
std::vector<Finding> CheckTree(const std::filesystem::path& root);

}  // namespace IncludeOrder
