// The small data files beside pictures and animations: the input as a picture's nine-slice
// borders (ui/fuzz.slice.json next to a real picture), as an animator controller and as an
// animation clip, each loaded through the resource store as the game would.
#include <cstdint>

#include "FuzzSupport.h"
#include "engine/Engine.h"
#include "engine/assets/AnimationClip.h"
#include "engine/assets/AnimatorController.h"
#include "engine/assets/Assets.h"
#include "engine/backend/headless/HeadlessBackend.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietLog();
    const auto root = fuzz::Scratch() / "asset";
    static const bool picture = [&] {
        std::filesystem::create_directories(root / "ui");
        std::filesystem::copy_file(std::filesystem::path(MAPPORA_BUILD_DATA_DIR) / "ui" / "rounded.png",
                                   root / "ui" / "fuzz.png",
                                   std::filesystem::copy_options::overwrite_existing);
        return true;
    }();
    (void)picture;
    const auto input = fuzz::Text(data, size);
    fuzz::WriteFile(root / "ui" / "fuzz.slice.json", input);
    fuzz::WriteFile(root / "anim" / "fuzz.controller.json", input);
    fuzz::WriteFile(root / "anim" / "fuzzclip.json", input);
    engine::HeadlessBackend backend;
    engine::Engine eng(backend, {root, MAPPORA_BUILD_DATA_DIR, MAPPORA_SOURCE_DATA_DIR});
    auto& resources = eng.GetResources();
    (void)resources.Load<engine::Sprite>("ui/fuzz", true);
    (void)resources.Load<engine::AnimatorController>("anim/fuzz", true);
    (void)resources.Load<engine::AnimationClip>("anim/fuzzclip", true);
    return 0;
}
