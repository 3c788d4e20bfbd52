#pragma once

// The design of the data archive "mimi.zip": the three track files, the scripts, the lineups
// and the swatches, as the text the game's loaders read.

#include <map>
#include <string>

namespace content {

// Entry name -> file text, for every entry of the archive.
std::map<std::string, std::string> buildMimiArchive();

}  // namespace content
