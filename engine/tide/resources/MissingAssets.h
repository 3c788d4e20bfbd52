#pragma once

#include <string>
#include <vector>

namespace tide {

// Every picture, sprite frame or particle file that a lookup asked for and did not find, in order
// of first request. The game goes on without it (the lookups return null); tests that walk the
// scenes read this list and fail on any name the asset pack lacks. Safe from any thread.
class MissingAssets {
  public:
    enum class Kind { File, SpriteFrame, Particle };
    struct Miss {
        Kind kind;
        std::string name;
    };

    static void record(Kind kind, const std::string& name);
    static std::vector<Miss> list();
    static void clear();
};

}  // namespace tide
