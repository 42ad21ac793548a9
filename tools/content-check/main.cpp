// mappora-content check [--facts TABLE] [DATA_FOLDER ...]: validates the game's content. Data
// folders are searched in order (the build's generated pictures first, then the sources); the
// default is ./data. TABLE is the sources table of the facts (tools/content/facts-sources.csv);
// without it only the facts' numbers across languages are compared.
// Exit 0 when clean, 1 with one line per problem, 2 for a wrong command line.
#include <iostream>

#include "ContentCheck.h"

int main(int argc, char** argv) {
    const char* usage = "usage: mappora-content check [--facts TABLE] [DATA_FOLDER ...]\n";
    if (argc < 2 || std::string(argv[1]) != "check") {
        std::cerr << usage;
        return 2;
    }
    std::vector<std::filesystem::path> roots;
    std::filesystem::path facts;
    for (int i = 2; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--facts") {
            if (i + 1 >= argc) {
                std::cerr << usage;
                return 2;
            }
            facts = argv[++i];
        } else {
            roots.emplace_back(arg);
        }
    }
    if (roots.empty()) roots.emplace_back("data");
    auto result = ContentCheck::Run(roots, facts);
    for (const auto& p : result.problems) std::cout << p << "\n";
    std::cout << "content check: " << result.summary << "\n";
    return result.problems.empty() ? 0 : 1;
}
