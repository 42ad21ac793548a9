#include "engine/platform/DataFolder.h"

#include <cstdlib>
#include <system_error>

namespace engine {

namespace {
std::filesystem::path& Override() {
    static std::filesystem::path path;
    return path;
}
}  // namespace

std::filesystem::path DataFolder::Path() {
    if (!Override().empty()) return Override();
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "mappora";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "mappora";
    return std::filesystem::current_path() / "mappora-data";
}

void DataFolder::SetOverride(std::filesystem::path folder) { Override() = std::move(folder); }

bool DataFolder::Ensure() {
    std::error_code ec;
    std::filesystem::create_directories(Path(), ec);
    return !ec;
}

}  // namespace engine
