#pragma once

// The particle effects of the pack: a named design per effect, written as our particle plist
// (docs/formats.md). Manifest rows pick a design with their drawer column and may override any
// key of the format with key=value.

#include <map>
#include <string>

#include "common/Manifest.h"

namespace assetgen {

struct ParticleDesign {
    std::map<std::string, double> values;  // every numeric key of the format that it sets
    bool additive = false;
};

// The design of a drawer name; nullptr when there is none.
const ParticleDesign* particleDesign(const std::string& drawer);

// Whether `key` is a numeric key of the particle format.
bool isParticleKey(const std::string& key);

// The plist text of an entry: its design, the manifest's overrides and its texture=. False with
// `error` when the design is unknown or an override is not a number.
bool particlePlist(const content::ManifestEntry& entry, std::string& plist, std::string& error);

}  // namespace assetgen
