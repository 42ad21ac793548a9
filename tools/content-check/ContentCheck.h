// ContentCheck: validates the authored content as the game will read it: every asset through
// the game's own loaders, then the cross-references between them (level lists, groups,
// pictures, texts, translations, layouts). Run by `mappora-content check` and by CTest on the
// real data; each problem is one line naming the file and the JSON path.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

class ContentCheck {
public:
    struct Result {
        std::vector<std::string> problems;
        std::string summary;  // counts of what was checked
    };
    // `roots`: the data folders in search order (generated pictures first, then the sources).
    // `factsTable`: the sources table of the facts; empty skips it.
    static Result Run(const std::vector<std::filesystem::path>& roots,
                      const std::filesystem::path& factsTable = {});
};
