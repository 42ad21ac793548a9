#include "SvgParser.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <unordered_map>

#include "engine/ui/TextSegments.h"

namespace {

bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

// Removes `what` until none is left, also where a removal joins the two sides into a new one
// ("<tit<title>le>" leaves nothing). One pass: a match can only end at the character just added.
void RemoveAll(std::string& s, std::string_view what) {
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        out += c;
        if (out.size() >= what.size() && std::string_view(out).substr(out.size() - what.size()) == what)
            out.resize(out.size() - what.size());
    }
    s = std::move(out);
}

// Replaces what could leave the output folder or hide the file.
std::string SafePart(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        unsigned char c = static_cast<unsigned char>(ch);
        bool bad = c < 0x20 || c == 0x7f || ch == '/' || ch == '\\' || ch == ':' || ch == '*' || ch == '?' ||
                   ch == '"' || ch == '<' || ch == '>' || ch == '|';
        if (ch == '.' && i + 1 < text.size() && text[i + 1] == '.') {
            out += '_';  // each ".." from the left becomes one "_"
            ++i;
        } else {
            out += bad ? '_' : ch;
        }
    }
    return out;
}

}  // namespace

SvgParser::SvgParser()
    : startLines{
          "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" id=\"svg2985\" "
          "viewBox=\"82.992 45.607 2528.5721 1428.3294\" width=\"2560\" height=\"1314\">",
          "<circle cx=\"1\" cy=\"1\" r=\"2\" stroke=\"black\" stroke-width=\"2\" opacity=\"0.0\"/>",
          "<circle cx=\"2720\" cy=\"1460\" r=\"1\" stroke=\"black\" stroke-width=\"2\" opacity=\"0.0\"/>",
          "",
      },
      Styles{
          {"circlexx", ".circlexx { fill: #e0e0e0;   opacity: 0;   stroke: #000000;   stroke-width: 0.5; }"},
          {"subxx", ".subxx { opacity: 0;   stroke-width: 0.3;}"},
          {"noxx", ".noxx {fill: #e0e0e0;   opacity: 0;   stroke: #000000;   stroke-width: 0.5; }"},
          {"landxx", ".landxx { fill: #e0e0e0;   fill-rule: evenodd;   stroke: #ffffff;   stroke-width: 0.5; }"},
          {"coastxx", ".coastxx { fill: #e0e0e0;   fill-rule: evenodd;   stroke: #ffffff;   stroke-width: 0.3; }"},
          {"limitxx", ".limitxx { fill: #e0e0e0;   fill-rule: evenodd;   stroke: #ffffff;   stroke-width: 0; }"},
          {"unxx", ".unxx { fill: #e0e0e0;   opacity: 0;   stroke: #000000;   stroke-width: 0.3; }"},
          {"antxx", ".antxx { fill: #e0e0e0;   fill-rule: evenodd;   stroke: #ffffff;   stroke-width: 0; }"},
          {"oceanxx",
           ".oceanxx { color: #000000;   fill: #ffffff;   opacity: 1;   stroke: #000;   stroke-width: 0.5;   "
           "stroke-miterlimit: 1; }"},
      } {}

std::vector<std::string> SvgParser::Lines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.emplace_back(line);
        start = end + 1;
    }
    return lines;
}

std::string SvgParser::FileName(std::string_view title, std::string_view code) {
    std::string name = SafePart(title) + "_" + SafePart(code);
    if (!name.empty() && name.front() == '.') name.front() = '_';
    // Room for ".svg" within the usual 255-byte limit, cut between characters (a run of bytes
    // that is not UTF-8 is cut where it stands, byte by byte).
    constexpr std::size_t kMax = 200;
    return std::string(engine::text::CutToBytes(name, kMax)) + ".svg";
}

bool SvgParser::Split(const std::vector<std::string>& input, const Writer& write, std::string& error,
                      std::vector<std::string>& warnings) const {
    if (std::all_of(input.begin(), input.end(),
                    [](const std::string& l) { return l.find_first_not_of(" \t") == std::string::npos; })) {
        error = "the input is empty";
        return false;
    }
    std::vector<std::string> usedStyles, element;
    std::string title, code;
    bool isPath = false;
    int depth = 0;
    std::size_t openedAt = 0, elements = 0, lineNumber = 0;
    // Names written so far, and the next number to try for each.
    std::unordered_map<std::string, int> written;
    for (std::string line : input) {
        ++lineNumber;
        std::size_t first = line.find_first_not_of(" \t");
        line.erase(0, first == std::string::npos ? line.size() : first);  // trailing blanks stay
        // Classes are collected on every line, also between countries: their rules go into the
        // next country's file.
        for (const auto& [key, rule] : Styles)
            if (line.find(" class=\"" + key) != std::string::npos &&
                std::find(usedStyles.begin(), usedStyles.end(), key) == usedStyles.end())
                usedStyles.push_back(key);

        if (!element.empty()) {
            bool closes = (isPath && line == "</path>") || (!isPath && line == "</g>");
            if (closes && depth > 1) {
                element.push_back(line);
                --depth;
            } else if (closes) {
                std::vector<std::string> out(startLines.begin(), startLines.end());
                if (!usedStyles.empty()) {
                    out.push_back("<style id=\"style_css_sheet\" type=\"text / css\">");
                    // Rules stand in the reverse order of their first use.
                    for (auto it = usedStyles.rbegin(); it != usedStyles.rend(); ++it)
                        for (const auto& [key, rule] : Styles)
                            if (key == *it) out.push_back(rule);
                    out.push_back("</style>");
                }
                out.insert(out.end(), element.begin(), element.end());
                out.push_back(line);
                out.push_back("</svg>");
                std::string name = FileName(title, code);
                if (auto [it, fresh] = written.try_emplace(name, 2); !fresh) {
                    // Same title and code as an earlier element: keep both under distinct names.
                    const std::string stem = name.substr(0, name.size() - 4);
                    std::string numbered;
                    do numbered = stem + "_" + std::to_string(it->second++) + ".svg";
                    while (written.count(numbered));
                    written.emplace(numbered, 2);
                    warnings.push_back("line " + std::to_string(openedAt) + ": \"" + name +
                                       "\" was already written by an earlier element; this one is \"" +
                                       numbered + "\"");
                    name = numbered;
                }
                ++elements;
                if (!write(name, out)) {
                    if (error.empty()) error = name + ": cannot be written";
                    return false;
                }
                element.clear();
                usedStyles.clear();
                title.clear();
                code.clear();
            } else {
                element.push_back(line);
                if (title.empty() && StartsWith(line, "<title>")) {
                    title = line;
                    RemoveAll(title, "<title>");
                    RemoveAll(title, "</title>");
                }
                if (StartsWith(line, "<g id=\"")) ++depth;
            }
        } else if (StartsWith(line, "<path id=\"") || StartsWith(line, "<g id=\"")) {
            isPath = StartsWith(line, "<path id=\"");
            openedAt = lineNumber;
            element.push_back(line);
            depth = isPath ? 0 : 1;
            if (code.empty()) code = line.substr(line.find('"') + 1, 2);
        }
    }
    if (!element.empty()) {
        error =
            "the element opened on line " + std::to_string(openedAt) + " (id \"" + code + "\") is not closed";
        return false;
    }
    if (elements == 0) {
        error = "no country element (a line starting <g id=\"..\"> or <path id=\"..\">) to split";
        return false;
    }
    return true;
}

bool SvgParser::Update(const std::filesystem::path& artFolder, std::string& error) {
    if (!parse) return true;
    parse = false;
    std::filesystem::path master = artFolder / worldMapName;
    std::ifstream in(master, std::ios::binary);
    if (!in) {
        error = master.string() + ": cannot be read";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::filesystem::path outFolder = artFolder / "Countries";
    std::error_code ec;
    std::filesystem::create_directories(outFolder, ec);
    if (ec) {
        error = outFolder.string() + ": " + ec.message();
        return false;
    }
    warnings.clear();
    std::string splitError, writeError;
    const bool ok = Split(
        Lines(text.str()),
        [&](const std::string& name, const std::vector<std::string>& lines) {
            std::filesystem::path file = outFolder / std::filesystem::u8path(name);
            std::ofstream out(file, std::ios::binary | std::ios::trunc);
            for (const auto& l : lines) out << l << '\n';
            out.flush();
            if (!out) {
                writeError = file.string() + ": cannot be written";
                return false;
            }
            return true;
        },
        splitError, warnings);
    for (auto& w : warnings) w = master.string() + ": " + w;
    if (!ok) error = !writeError.empty() ? writeError : master.string() + ": " + splitError;
    return ok;
}
