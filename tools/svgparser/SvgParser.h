// SvgParser: the authoring tool that cuts the master world map (one SVG drawing in which each
// country is a `<g id="xx">` or `<path id="xx">` element with a `<title>`) into one small SVG
// file per country. Every file repeats the master's frame and two transparent corner circles,
// so the country pictures line up with each other and with the map, and carries only the CSS
// rules of the classes seen since the previous country. Run by mappora-svgparser; the build
// turns the files into pictures. The shipped game never runs it.
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class SvgParser {
public:
    SvgParser();

    std::string worldMapName;  // the master file, relative to the art folder
    bool parse = false;        // set by the author; the split runs once and clears it
    std::array<std::string, 4> startLines;
    std::vector<std::pair<std::string, std::string>> Styles;  // class key -> rule line, in order

    std::vector<std::string> warnings;  // of the last Update: one line per renamed duplicate

    // When `parse` is set: clears it and splits <artFolder>/<worldMapName> into
    // <artFolder>/Countries/. False, with the reason, when a file cannot be read or written or
    // the master cannot be split (see Split); files written before the failure stay.
    bool Update(const std::filesystem::path& artFolder, std::string& error);

    // Called once per country element with the file name and the file's lines; false stops the split.
    using Writer = std::function<bool(const std::string& fileName, const std::vector<std::string>& lines)>;
    // The split itself, on the master's lines, in time linear in their length. False, with the
    // reason in `error`, when the input is empty, holds no country element, ends inside one, or
    // the writer failed. A file name met again gets a number ("A_aa_2.svg") and a line in `warnings`.
    bool Split(const std::vector<std::string>& lines, const Writer& write, std::string& error,
               std::vector<std::string>& warnings) const;

    // "<title>_<code>.svg" made safe to create inside the output folder: no path separators,
    // no "..", no control characters, no leading dot, at most 200 bytes.
    static std::string FileName(std::string_view title, std::string_view code);
    // The lines of a text, without their line ends (LF or CRLF).
    static std::vector<std::string> Lines(std::string_view text);
};
