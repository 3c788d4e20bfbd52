/*
 * Turns a stored level into a usable one: ownedLevel reads the file through StaticFunc and
 * nearestLevel clamps the result, so 0 becomes 1 and 9 becomes 5.
 */
#include "data/SkillCannons.h"

#include "data/StaticFunc.h"
#include "tide/base/Log.h"

namespace SkillCannons {

int nearestLevel(int value, const std::string& file) {
    if (value >= 1 && value <= kLevels) return value;
    const int level = value < 1 ? 1 : kLevels;
    tide::log("%s holds level %d; level %d is used", file.c_str(), value, level);
    return level;
}

int ownedLevel(const std::string& file) {
    return nearestLevel(StaticFunc::getInstance()->getFileData(file), file);
}

}  // namespace SkillCannons
