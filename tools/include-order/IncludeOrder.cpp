#include "IncludeOrder.h"

#include <algorithm>
#include <fstream>
#include <regex>

namespace fs = std::filesystem;

namespace IncludeOrder {
namespace {

constexpr std::string_view kPrograms[] = {"app", "web", "tools", "bench"};

bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

// The first folder of a path ("economy" of "economy/Shop.h"); empty for a bare file name.
std::string_view FirstFolder(std::string_view path) {
    const auto slash = path.find('/');
    return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
}

int GameRank(std::string_view folder) {
    const auto* it = std::find(std::begin(kGameLayers), std::end(kGameLayers), folder);
    return it == std::end(kGameLayers) ? -1 : static_cast<int>(it - std::begin(kGameLayers));
}

}  // namespace

std::string OrderText() {
    std::string s = "src/, bottom first:";
    for (std::string_view l : kGameLayers) (s += " ") += l;
    return s + ", then src/GameComponents";
}

std::string LayerOf(std::string_view path) {
    if (StartsWith(path, "engine/backend/")) return "engine/backend";
    if (StartsWith(path, "engine/")) return "engine";
    if (StartsWith(path, "src/")) {
        const std::string_view folder = FirstFolder(path.substr(4));
        return folder.empty() ? "src" : "src/" + std::string(folder);
    }
    const std::string_view top = FirstFolder(path);
    for (std::string_view p : kPrograms)
        if (top == p) return std::string(p);
    return {};
}

std::optional<std::string> Broken(std::string_view file, std::string_view target) {
    const std::string from = LayerOf(file), to = LayerOf(target);
    if (from.empty() || from == to) return std::nullopt;
    const bool toProgram = std::find(std::begin(kPrograms), std::end(kPrograms), to) != std::end(kPrograms);
    if (from == "engine" || from == "engine/backend") {
        if (to == "engine" || (to == "engine/backend" && from == "engine/backend")) return std::nullopt;
        if (to == "engine/backend") return "the engine's core never includes a backend";
        return "the engine never includes the game or the programs";
    }
    if (StartsWith(from, "src")) {
        if (to == "engine") return std::nullopt;
        if (to == "engine/backend") return "the game uses the engine's interface only, never a backend";
        if (toProgram) return "the game never includes the programs";
        if (from == "src") return std::nullopt;  // the wiring stands on every folder of the game
        if (to == "src") return "only the programs include the game's wiring (src/GameComponents)";
        const std::string_view fromFolder = std::string_view(from).substr(4), toFolder = std::string_view(to).substr(4);
        const int fromRank = GameRank(fromFolder), toRank = GameRank(toFolder);
        if (fromRank < 0) return "src/" + std::string(fromFolder) + " has no place in the order";
        if (toRank < 0) return "src/" + std::string(toFolder) + " has no place in the order";
        if (toRank < fromRank) return std::nullopt;
        return std::string(fromFolder) + " is below " + std::string(toFolder);
    }
    // The programs stand on the engine and the game; the benchmarks also measure the tools.
    if (!toProgram || (from == "bench" && to == "tools")) return std::nullopt;
    return from + "/ never includes " + to + "/ (each program stands on the engine and the game alone)";
}

std::optional<std::string> Resolve(const fs::path& root, std::string_view file, std::string_view include) {
    const std::string inc(include);
    std::vector<fs::path> candidates = {fs::path(std::string(file)).parent_path() / inc, fs::path(inc),
                                        fs::path("src") / inc};
    std::error_code ec;
    for (const auto& tool : fs::directory_iterator(root / "tools", ec))
        if (tool.is_directory()) candidates.push_back(fs::relative(tool.path(), root) / inc);
    for (const auto& c : candidates)
        if (fs::is_regular_file(root / c, ec)) return c.lexically_normal().generic_string();
    return std::nullopt;
}

std::vector<Finding> CheckTree(const fs::path& root) {
    static const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::vector<std::string> files;
    for (std::string_view top : {"engine", "src", "app", "web", "tools", "bench"}) {
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(root / top, ec); !ec && it != fs::end(it); it.increment(ec)) {
            const fs::path& p = it->path();
            if (it->is_directory() && p.filename() == "node_modules") {
                it.disable_recursion_pending();
                continue;
            }
            const std::string ext = p.extension().string();
            if (it->is_regular_file() && (ext == ".h" || ext == ".cpp" || ext == ".hpp" || ext == ".cc"))
                files.push_back(fs::relative(p, root).generic_string());
        }
    }
    std::sort(files.begin(), files.end());
    std::vector<Finding> findings;
    for (const auto& file : files) {
        std::ifstream in(root / file);
        std::string text;
        std::smatch m;
        for (int line = 1; std::getline(in, text); ++line) {
            if (!std::regex_search(text, m, include)) continue;
            const auto target = Resolve(root, file, m[1].str());
            if (!target) continue;
            if (auto rule = Broken(file, *target)) findings.push_back({file, line, m[1].str(), *rule});
        }
    }
    return findings;
}

}  // namespace IncludeOrder
