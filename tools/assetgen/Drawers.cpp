/*
 * Finds the drawing function registered under an entry's drawer name, runs it and turns a failure
 * into a message.
 */
#include "Drawers.h"

namespace assetgen {

std::map<std::string, DrawFn>& drawerRegistry() {
    // Built on first use, so registrations made by static objects in other source files work in
    // whatever order those are initialised.
    static std::map<std::string, DrawFn> registry;
    return registry;
}

Picture drawEntry(const content::ManifestEntry& entry, std::string* error) {
    auto it = drawerRegistry().find(entry.drawer);
    if (it == drawerRegistry().end()) {
        if (error) *error = entry.source + ": no drawer named '" + entry.drawer + "'";
        return Picture();
    }
    Picture picture = it->second(entry);
    if (!picture.valid() && error)
        *error = entry.source + ": drawer '" + entry.drawer + "' failed for " + entry.name;
    return picture;
}

void entrySize(const content::ManifestEntry& entry, int fallbackW, int fallbackH, int& w, int& h) {
    w = entry.intParam("w", fallbackW);
    h = entry.intParam("h", fallbackH);
    // Sizes outside 1 to 4096 give way to the fallback, which is not checked itself.
    if (w <= 0 || w > 4096) w = fallbackW;
    if (h <= 0 || h > 4096) h = fallbackH;
}

}  // namespace assetgen
