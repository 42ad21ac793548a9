// A layout file, with the shipped layouts beside it for its includes: loaded and built as a
// detached tree (no component hooks run), the way the loader checks every layout.
#include <cstdint>
#include <vector>

#include "FuzzSupport.h"
#include "GameComponents.h"
#include "engine/Engine.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/ui/Layout.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietLog();
    static const bool registered = (RegisterGameComponents(), true);
    (void)registered;
    const auto root = fuzz::Scratch() / "layout";
    fuzz::WriteFile(root / "layouts" / "fuzz.json", fuzz::Text(data, size));
    engine::HeadlessBackend backend;
    engine::Engine eng(backend, {root, MAPPORA_BUILD_DATA_DIR, MAPPORA_SOURCE_DATA_DIR});
    if (const auto* layout = eng.GetResources().Load<engine::LayoutAsset>("layouts/fuzz", true)) {
        std::vector<std::string> errors;
        auto tree = engine::Layouts::Build(*layout, errors);
        for (const auto& e : errors) engine::Log::Warning(e);
    }
    return 0;
}
