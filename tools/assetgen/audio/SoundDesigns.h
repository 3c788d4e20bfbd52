#pragma once

// The recipes of the sounds and music. Each registers itself under the name the manifest's
// <drawer> column uses and renders one manifest entry to samples.

#include <functional>
#include <map>
#include <string>

#include "audio/Synth.h"
#include "common/Manifest.h"

namespace assetgen {
namespace audio {

using SoundFn = std::function<Samples(const content::ManifestEntry&)>;

std::map<std::string, SoundFn>& soundRegistry();

struct SoundRegistration {
    SoundRegistration(const std::string& name, SoundFn fn) {
        soundRegistry()[name] = std::move(fn);
    }
};

// Renders an entry with its recipe; false with `error` when the recipe is unknown or gave nothing.
bool renderSound(const content::ManifestEntry& entry, Samples& out, std::string& error);

}  // namespace audio
}  // namespace assetgen
