// mappora-include-order ROOT: lists every quoted include under ROOT that breaks the project's
// layer order, as file:line, and exits 1 when there is one.
#include <iostream>

#include "IncludeOrder.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: mappora-include-order SOURCE_ROOT\n";
        return 2;
    }
    const std::filesystem::path root = argv[1];
    if (!std::filesystem::is_directory(root / "src") || !std::filesystem::is_directory(root / "engine")) {
        std::cerr << "mappora-include-order: " << root.string() << " holds no src/ and engine/\n";
        return 2;
    }
    const auto findings = IncludeOrder::CheckTree(root);
    for (const auto& f : findings)
        std::cerr << f.file << ":" << f.line << ": includes \"" << f.include << "\": " << f.rule << "\n";
    if (!findings.empty()) {
        std::cerr << findings.size() << " include(s) against the layer order (" << IncludeOrder::OrderText()
                  << "; the engine below the game, the programs above it)\n";
        return 1;
    }
    std::cout << "include order OK\n";
    return 0;
}
