// The language files: the input as the list of cultures (languages.json) beside a valid text
// file, then as one language's texts (en.json) beside a valid list.
#include <cstdint>

#include "FuzzSupport.h"
#include "engine/Engine.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "services/LocalizationPackage.h"

namespace {

void LoadAll(const std::filesystem::path& root) {
    engine::HeadlessBackend backend;
    engine::Engine eng(backend, {root});
    LocalizationPackage& package = LocalizationPackage::Instance();
    package.Unload();
    const auto cultures = package.SupportedCultures();
    for (const auto& culture : cultures) {
        package.SetCulture(culture);
        (void)package.Text("Play");
    }
    package.Unload();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietLog();
    const auto input = fuzz::Text(data, size);
    const auto list = fuzz::Scratch() / "language-list";
    fuzz::WriteFile(list / "lang" / "languages.json", input);
    fuzz::WriteFile(list / "lang" / "en.json", R"({"Play": "Play"})");
    LoadAll(list);

    const auto texts = fuzz::Scratch() / "language-texts";
    fuzz::WriteFile(texts / "lang" / "languages.json",
                    R"([{"code": "en", "name": "English", "nativeName": "English"}])");
    fuzz::WriteFile(texts / "lang" / "en.json", input);
    LoadAll(texts);
    return 0;
}
