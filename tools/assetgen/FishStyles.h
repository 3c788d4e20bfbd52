#pragma once

// The look of each species: colours, markings, fins and extras. The roster gives the size.

#include <string>

#include "Paint.h"
#include "Picture.h"
#include "common/Manifest.h"
#include "content/FishRoster.h"

namespace assetgen {

enum class Tail { Fork, Lunate, Round, Pointed };
enum class Pectoral { Round, Swept, Fan };
enum class Pattern { None, Bands, ThinBands, Spots, BigSpots, Stripe, Belly, Scales, Hexes };

struct FishStyle {
    const char* name = "";
    Rgb body, accent, fin;
    Rgb iris{0.08, 0.08, 0.12};
    Pattern pattern = Pattern::None;
    Tail tail = Tail::Fork;
    Pectoral pectoral = Pectoral::Round;
    double peak = 0.3;         // where the body is widest, 0 nose .. 1 tail base
    double bluntness = 0.6;    // head shape: small is blunt
    double tailBase = 0.25;    // width at the tail base relative to the widest
    double tailLength = 0.24;  // share of the length taken by the tail fin
    double finAt = 0.3;        // where the pectoral fins sit
    double eyeScale = 0.18;
    bool pelvic = false;
    bool bill = false;   // swordfish bill, narwhal tusk
    bool lure = false;   // anglerfish lure; manta head fins for rays
    bool spiky = false;  // lionfish spines
    bool crown = false;  // crab king
};

const FishStyle& styleFor(const std::string& species);

// Frame `frame` of `frames` of a fish, at `scale` times its roster size.
Picture drawFishPicture(const content::FishRow& row, const FishStyle& style, int frame, int frames,
                        double scale = 1.0);
// The roster row an entry names with kind= [theme=] or boss=.
const content::FishRow* rowForEntry(const content::ManifestEntry& entry);

}  // namespace assetgen
