// RequiredContent: the configuration assets the game cannot play without (the catalogue, the
// tuning values, the level lists, the look-alike groups, the experience table, the daily-task
// settings), checked once when the program starts. A broken one stops the game with its file
// and what is wrong, as a missing font does, instead of a game that charges energy for levels
// with no question. Used by the desktop program.
#pragma once

#include <string>
#include <vector>

namespace RequiredContent {

// One line per problem ("…/Geography.json: syntax error at line 3, column 1: …"); empty when
// the game can play.
std::vector<std::string> Problems();

}  // namespace RequiredContent
