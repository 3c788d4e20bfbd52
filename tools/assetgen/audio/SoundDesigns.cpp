/*
 * Finds the function registered under an entry's drawer name and runs it, reporting both an
 * unknown name and an empty result as errors that begin with the entry's source.
 */
#include "audio/SoundDesigns.h"

namespace assetgen {
namespace audio {

std::map<std::string, SoundFn>& soundRegistry() {
    // Built on the first call, so registrations made during static initialization find a
    // constructed map whatever the order.
    static std::map<std::string, SoundFn> registry;
    return registry;
}

bool renderSound(const content::ManifestEntry& entry, Samples& out, std::string& error) {
    auto it = soundRegistry().find(entry.drawer);
    if (it == soundRegistry().end()) {
        error = entry.source + ": no sound recipe named '" + entry.drawer + "'";
        return false;
    }
    out = it->second(entry);
    if (out.empty()) {
        error = entry.source + ": the recipe '" + entry.drawer + "' made no sound";
        return false;
    }
    return true;
}

}  // namespace audio
}  // namespace assetgen
