// mappora-svgparser ART_FOLDER WORLD_MAP: splits ART_FOLDER/WORLD_MAP into one SVG per country
// under ART_FOLDER/Countries/ (in this repository: mappora-svgparser data/art world.svg).
#include <iostream>

#include "SvgParser.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: mappora-svgparser ART_FOLDER WORLD_MAP\n"
                     "  splits ART_FOLDER/WORLD_MAP into ART_FOLDER/Countries/<title>_<code>.svg\n";
        return 2;
    }
    SvgParser parser;
    parser.worldMapName = argv[2];
    parser.parse = true;
    std::string error;
    const bool ok = parser.Update(argv[1], error);
    for (const auto& w : parser.warnings) std::cerr << "mappora-svgparser: warning: " << w << "\n";
    if (!ok) {
        std::cerr << "mappora-svgparser: " << error << "\n";
        return 1;
    }
    return 0;
}
