#pragma once

#include <string>

// The player's two skill cannons, the area cannon and the laser cannon, and the level each is
// owned at. The value files hold the level number 1, 3 or 5; a missing file reads 0 and a file
// edited by hand may hold anything, so every reader takes the nearest of 1..5 (and logs the
// odd value): the levels index five-entry tables and name bullet kinds, and a level outside
// them would read past the tables or fire a shot kind that is not a skill cannon's.
namespace SkillCannons {

constexpr const char* kAreaFile = "typeFanWei.txt";
constexpr const char* kLaserFile = "typeJiGuang.txt";
constexpr int kLevels = 5;
constexpr int kTopLevel = 5;
// Shot and cannon kinds: level + 19 for the area cannon, level + 24 for the laser.
constexpr int kAreaKindBase = 19;
constexpr int kLaserKindBase = 24;
constexpr int kVipCannonKind = 30;

// `value` as the nearest level of 1..5; `file` names it in the log line when it was outside.
int nearestLevel(int value, const std::string& file);
// The level owned as stored in `file` (kAreaFile or kLaserFile), as the nearest of 1..5.
int ownedLevel(const std::string& file);

}  // namespace SkillCannons
