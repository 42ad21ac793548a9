// mappora-content check [DATA_FOLDER ...]: validates the game's content. Data folders are
// searched in order (the build's generated pictures first, then the sources); the default is
// ./data. Exit 0 when clean, 1 with one line per problem, 2 for a wrong command line.
#include <iostream>

#include "ContentCheck.h"

int main(int argc, char** argv) {
    if (argc < 2 || std::string(argv[1]) != "check") {
        std::cerr << "usage: mappora-content check [DATA_FOLDER ...]\n";
        return 2;
    }
    std::vector<std::filesystem::path> roots;
    for (int i = 2; i < argc; ++i) roots.emplace_back(argv[i]);
    if (roots.empty()) roots.emplace_back("data");
    auto result = ContentCheck::Run(roots);
    for (const auto& p : result.problems) std::cout << p << "\n";
    std::cout << "content check: " << result.summary << "\n";
    return result.problems.empty() ? 0 : 1;
}
