// MediaCheck: decodes a shipped picture, sound or font file whole, as a device would before
// showing or playing it, so an empty, truncated or corrupt file is found before release and
// not on a player's phone. Each answers an empty text when the file is good, else what is
// wrong with it.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace media_check {

std::string Png(const std::filesystem::path& file);
// Ogg Vorbis (.ogg) or PCM WAVE (.wav), chosen by the extension. A music loop (named
// music_*) must also join its end to its start without a click.
std::string Sound(const std::filesystem::path& file);
// TrueType or OpenType: the header and every table it lists lie inside the file.
std::string Font(const std::filesystem::path& file);
// Loads the font with FreeType, as the game's text drawing does, and renders each of
// `characters` the font has: a font that loads but garbles a glyph the texts need is a problem
// too. Which face a language takes each character from is the glyph check's.
std::string FontRenders(const std::filesystem::path& file, const std::vector<char32_t>& characters);

}  // namespace media_check
