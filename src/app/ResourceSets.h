#pragma once

#include <string>

// Resource sets that the loading scenes load and release.

// A sheet plist with the texture it is drawn from.
struct SheetFiles {
    std::string plist;
    std::string texture;
};

// The scene fish sheet of a room number as the release and the scene tables see it (1, 2 or 11
// with their duel and match numbers), and as the single-room loading screen loads it (which
// only knows the single and match numbers).
SheetFiles roomFishSheet(int room);
SheetFiles loadingFishSheet(int room);

// Builds an animation from numbered frames unless the cache holds `name` already. `pattern`
// takes the frame number (1-based unless `first` says otherwise).
void buildAnimation(const std::string& name, const std::string& pattern, int first, int last,
                    float delay);

void loadSheet(const SheetFiles& sheet);
