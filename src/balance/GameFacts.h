#pragma once

#include <string>
#include <vector>

// What the report needs from the game's message table besides the catch code: the cannons each
// single room allows and the most fish an area net or a laser beam tries at each level (the
// game holds both to the area cannon's numbers).
struct GameFacts {
    struct Cannons {
        int lowest = 0;  // multipliers; 0 when the table does not say
        int highest = 0;
    };
    std::vector<Cannons> singleRooms;  // rooms 1..12
    std::vector<int> netFish;          // levels 1..5

    // The facts of the message table in the asset pack at `assetsDir`; empty lists when it is
    // not there.
    static GameFacts read(const std::string& assetsDir);
};
