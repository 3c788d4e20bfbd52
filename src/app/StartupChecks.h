#pragma once

#include <string>
#include <vector>

// The checks that stop the game before it starts, so that a run which cannot work says why at
// once instead of showing an empty sea: each gives one sentence for the player.
namespace StartupChecks {

// A folder is taken for the pack when it exists: a pack that lacks some pictures or sounds still
// plays (each missing one is logged where it is asked for).
bool holdsAssetPack(const std::string& folder);
// The first of `places` that holds an asset pack; empty when none does.
std::string findAssetPack(const std::vector<std::string>& places);
// "no asset pack in A or B ..." for the places searched.
std::string noAssetPackMessage(const std::vector<std::string>& places);

// Empty when the player's data can be kept in `directory` (made, owner only, when missing and
// written to once to be sure); else the sentence that names it and the reason.
std::string dataDirectoryProblem(const std::string& directory);

}  // namespace StartupChecks
