// The world-map splitter on any master: it must not crash, and every file name it gives must
// be new, not hidden, without a path separator and short enough for the file system.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "SvgParser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    SvgParser parser;
    std::set<std::string> names;
    std::string error;
    std::vector<std::string> warnings;
    parser.Split(
        SvgParser::Lines(fuzz::Text(data, size)),
        [&](const std::string& name, const std::vector<std::string>& lines) {
            fuzz::Check(names.insert(name).second, "file names are unique");
            fuzz::Check(name.find('/') == std::string::npos && name.find('\\') == std::string::npos,
                        "file names have no separator");
            fuzz::Check(name.front() != '.' && name.size() > 4 && name.size() <= 255,
                        "file names are plain and fit");
            fuzz::Check(lines.size() >= 6 && lines.back() == "</svg>", "files are whole drawings");
            return true;
        },
        error, warnings);
    return 0;
}
