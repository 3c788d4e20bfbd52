/*
 * Maps a species name to the look used to draw it. On the first lookup a table is built, one entry
 * per species, and later lookups search that same table from the top. An entry starts from the
 * defaults in FishStyle, takes its three colours, pattern and tail from one call, and then
 * overrides the few proportions or extras that set the species apart. After the build the table is
 * only read, so the references handed out stay valid until the program's static objects are
 * destroyed.
 */
#include "FishStyles.h"

#include <vector>

namespace assetgen {

namespace {

// Fills the six fields that each species must choose and leaves the rest at the FishStyle
// defaults, such as a peak of 0.3 and round pectorals. The colours go through color(), which
// returns white for text it can't parse, so a mistyped hex value shows up as a white part and not
// as an error. Only the pointer to the name is kept, so it has to be a string literal or something
// else that outlives the table.
FishStyle make(const char* name, const char* body, const char* accent, const char* fin,
               Pattern pattern, Tail tail) {
    FishStyle s;
    s.name = name;
    s.body = color(body);
    s.accent = color(accent);
    s.fin = color(fin);
    s.pattern = pattern;
    s.tail = tail;
    return s;
}

// Order matters in two ways: the first entry doubles as the fallback in styleFor, and if two
// entries shared a name only the earlier one would ever be found. To add a species, append it
// after the first entry and spell the name exactly as callers pass it.
std::vector<FishStyle> buildStyles() {
    std::vector<FishStyle> all;
    // Stores a copy, so a field set on s after this call no longer reaches the entry just added.
    // Overrides therefore go between make and add.
    auto add = [&](FishStyle s) { all.push_back(s); };
    // One variable serves all species. Assigning the result of make replaces the whole struct,
    // which is what stops an override such as the clownfish's peak from leaking into the next
    // fish.
    FishStyle s;
    // Ordinary fish.
    s = make("clownfish", "#ff7a1a", "#ffffff", "#ff9a40", Pattern::Bands, Tail::Round);
    s.peak = 0.35;
    s.bluntness = 0.5;
    add(s);
    s = make("blue damsel", "#1f6fff", "#7fd8ff", "#3d8bff", Pattern::Stripe, Tail::Fork);
    add(s);
    s = make("yellow tang", "#ffe11a", "#fff7a0", "#ffd000", Pattern::None, Tail::Lunate);
    // A peak of 0.45 puts the widest point just short of halfway from nose to tail base, against
    // 0.3 by default. With the tail base cut to 0.18 of that width, the outline becomes a tall
    // disc with a thin tail root.
    s.peak = 0.45;
    s.bluntness = 0.45;
    s.tailBase = 0.18;
    add(s);
    s = make("green chromis", "#3fd17a", "#b6ffd0", "#5fe0a0", Pattern::Stripe, Tail::Fork);
    add(s);
    s = make("butterflyfish", "#fff06a", "#1a1a1a", "#ffcc30", Pattern::ThinBands, Tail::Round);
    s.peak = 0.45;
    s.bluntness = 0.4;
    s.tailBase = 0.3;
    add(s);
    s = make("pufferfish", "#d9b36a", "#6b4a20", "#e8c888", Pattern::Spots, Tail::Round);
    // Slightly under the default of 0.18. The values in this table run from 0.07 for the great
    // white to 0.4 for the stingray.
    s.eyeScale = 0.16;
    add(s);
    s = make("angelfish", "#2a4fd6", "#ffd21a", "#ffd21a", Pattern::ThinBands, Tail::Lunate);
    s.peak = 0.4;
    s.bluntness = 0.45;
    s.pelvic = true;
    add(s);
    s = make("lionfish", "#c8392b", "#fff1e0", "#e8705f", Pattern::ThinBands, Tail::Round);
    // Fan pectorals and spines are separate settings, so a lionfish look needs both. The emperor
    // lionfish further down sets the same pair.
    s.pectoral = Pectoral::Fan;
    s.spiky = true;
    add(s);
    s = make("parrotfish", "#20c9a8", "#ff6ad5", "#4a8cff", Pattern::Scales, Tail::Lunate);
    s.bluntness = 0.45;
    add(s);
    s = make("boxfish", "#ffd52a", "#1b2a8a", "#ffe680", Pattern::Hexes, Tail::Round);
    add(s);
    s = make("squid", "#f2a5b8", "#c0407a", "#f7c4d2", Pattern::None, Tail::Fork);
    s.eyeScale = 0.2;
    add(s);
    s = make("moorish idol", "#f4f0e0", "#111111", "#ffcf2a", Pattern::Bands, Tail::Fork);
    s.peak = 0.4;
    s.bluntness = 0.5;
    add(s);
    s = make("sea turtle", "#6b8e3a", "#3b5220", "#98b86a", Pattern::None, Tail::Round);
    add(s);
    s = make("octopus", "#e0572e", "#ffb08a", "#e0572e", Pattern::None, Tail::Round);
    s.eyeScale = 0.16;
    // Replaces the near-black default iris. The hex value becomes about 0.82, 0.63, 0 in the 0 to
    // 1 range that Rgb uses.
    s.iris = color("#d0a000");
    add(s);
    s = make("stingray", "#8a7a5a", "#4a3a2a", "#8a7a5a", Pattern::Spots, Tail::Pointed);
    s.eyeScale = 0.4;
    add(s);
    s = make("barracuda", "#aebccc", "#3a4a5a", "#c8d4e0", Pattern::Spots, Tail::Fork);
    s.peak = 0.4;
    // Bluntness runs against its name: small values are blunt, so 0.9 gives a long pointed head,
    // while the 0.3 of the anglerfish gives the bluntest one in the table.
    s.bluntness = 0.9;
    s.tailBase = 0.35;
    s.tailLength = 0.14;
    // The only entry that moves the pectoral fins, from 0.3 to 0.35.
    s.finAt = 0.35;
    add(s);
    s = make("grouper", "#7a5a3a", "#c8a060", "#8a6a48", Pattern::BigSpots, Tail::Round);
    s.bluntness = 0.45;
    s.pelvic = true;
    add(s);
    s = make("moray eel", "#5a8a2a", "#e0d050", "#5a8a2a", Pattern::Spots, Tail::Pointed);
    s.eyeScale = 0.14;
    add(s);
    s = make("hammerhead shark", "#7f92a8", "#dfe6ee", "#7f92a8", Pattern::None, Tail::Lunate);
    s.pectoral = Pectoral::Swept;
    s.peak = 0.35;
    s.tailLength = 0.2;
    add(s);
    s = make("manta ray", "#283a5a", "#e8eef8", "#283a5a", Pattern::None, Tail::Pointed);
    // On a ray this flag stands for the head fins, not for a light on a stalk. The stingray leaves
    // it off, while the golden ray and the devil ray turn it on.
    s.lure = true;
    s.eyeScale = 0.25;
    add(s);
    s = make("giant squid", "#c0304a", "#ffd0d8", "#d85068", Pattern::None, Tail::Fork);
    s.iris = color("#ffd000");
    s.eyeScale = 0.16;
    add(s);
    // Room trios.
    s = make("golden arowana", "#f0b820", "#fff0a0", "#ff9a20", Pattern::Scales, Tail::Round);
    s.peak = 0.4;
    s.bluntness = 0.8;
    s.tailBase = 0.4;
    s.tailLength = 0.2;
    add(s);
    s = make("golden ray", "#e8b030", "#fff2b0", "#e8b030", Pattern::Spots, Tail::Pointed);
    s.lure = true;
    s.eyeScale = 0.3;
    add(s);
    s = make("golden shark", "#f0c040", "#fff4c0", "#e0a020", Pattern::None, Tail::Lunate);
    s.pectoral = Pectoral::Swept;
    s.bluntness = 0.9;
    s.tailLength = 0.2;
    add(s);
    s = make("giant sea bass", "#3a3a4a", "#8a8a9a", "#4a4a5a", Pattern::BigSpots, Tail::Round);
    s.bluntness = 0.45;
    s.pelvic = true;
    add(s);
    s = make("leopard shark", "#b0a080", "#3a2a1a", "#a89070", Pattern::BigSpots, Tail::Lunate);
    s.pectoral = Pectoral::Swept;
    s.bluntness = 0.9;
    s.tailLength = 0.2;
    add(s);
    s = make("leatherback turtle", "#2a3a3a", "#8ab0a0", "#3a4a4a", Pattern::None, Tail::Round);
    add(s);
    s = make("icefish", "#d8f4ff", "#8ad0f0", "#b0e8ff", Pattern::ThinBands, Tail::Fork);
    s.bluntness = 0.9;
    s.iris = color("#2060a0");
    add(s);
    s = make("ice jelly", "#a8e8ff", "#ffffff", "#c8f4ff", Pattern::None, Tail::Round);
    add(s);
    s = make("beluga", "#f0f6fa", "#c8d8e0", "#e0eaf0", Pattern::None, Tail::Lunate);
    add(s);
    s = make("anglerfish", "#3a2a4a", "#7a5a9a", "#4a3a5a", Pattern::Spots, Tail::Round);
    s.lure = true;
    s.peak = 0.35;
    s.bluntness = 0.3;
    s.eyeScale = 0.1;
    s.iris = color("#e0ff60");
    add(s);
    s = make("gulper eel", "#1a1a3a", "#60d0ff", "#1a1a3a", Pattern::Spots, Tail::Pointed);
    s.iris = color("#60d0ff");
    add(s);
    s = make("vampire squid", "#7a1030", "#ff4060", "#9a2040", Pattern::None, Tail::Round);
    s.iris = color("#40a0ff");
    add(s);
    // Bosses.
    s = make("sea dragon", "#2aa86a", "#ffd84a", "#e8c040", Pattern::None, Tail::Pointed);
    s.eyeScale = 0.3;
    s.iris = color("#d02020");
    add(s);
    s = make("kraken", "#8a2a6a", "#ff9ad0", "#8a2a6a", Pattern::None, Tail::Round);
    s.eyeScale = 0.15;
    s.iris = color("#ffd000");
    add(s);
    s = make("megalodon", "#3a5070", "#1e2a3a", "#3a5070", Pattern::Stripe, Tail::Lunate);
    s.pectoral = Pectoral::Swept;
    s.bluntness = 0.7;
    s.tailLength = 0.2;
    s.eyeScale = 0.08;
    add(s);
    s = make("leviathan", "#1a3a8a", "#4ad8ff", "#1a3a8a", Pattern::Bands, Tail::Pointed);
    s.eyeScale = 0.25;
    s.iris = color("#ffe040");
    add(s);
    s = make("crab king", "#d83a20", "#ffd0a0", "#e85a30", Pattern::None, Tail::Round);
    // The only entry with a crown.
    s.crown = true;
    add(s);
    s = make("golden whale", "#e09a10", "#fff0a0", "#e0a020", Pattern::Spots, Tail::Lunate);
    add(s);
    s = make("orca", "#141820", "#f4f6f8", "#141820", Pattern::Belly, Tail::Lunate);
    add(s);
    s = make("giant lobster", "#d84a1a", "#ffb040", "#c83a10", Pattern::None, Tail::Round);
    add(s);
    s = make("abyssal angler", "#2a1a3a", "#a070e0", "#3a2a5a", Pattern::Spots, Tail::Round);
    // These shape values repeat those of the anglerfish, with a smaller eye of 0.08 against 0.1.
    // Nothing links the two entries, so a change to the shared look has to be made in both.
    s.lure = true;
    s.peak = 0.35;
    s.bluntness = 0.3;
    s.eyeScale = 0.08;
    s.iris = color("#e0ff60");
    add(s);
    s = make("colossal squid", "#e8e0f0", "#b04080", "#f0c0d8", Pattern::None, Tail::Fork);
    s.iris = color("#2080ff");
    // Equal to the current default, but written out, so this eye keeps its size if the default in
    // FishStyle changes.
    s.eyeScale = 0.18;
    add(s);
    s = make("elder turtle", "#4a6a2a", "#c8b060", "#6a8a3a", Pattern::None, Tail::Round);
    add(s);
    s = make("devil ray", "#3a1a4a", "#c040ff", "#3a1a4a", Pattern::None, Tail::Pointed);
    s.lure = true;
    s.eyeScale = 0.3;
    s.iris = color("#ff2040");
    add(s);
    s = make("swordfish", "#3a5aa8", "#c8d8f0", "#2a4a98", Pattern::Stripe, Tail::Lunate);
    // The same flag gives the swordfish its bill and the narwhal its tusk.
    s.bill = true;
    s.pectoral = Pectoral::Swept;
    s.bluntness = 0.9;
    s.tailLength = 0.18;
    add(s);
    s = make("giant jellyfish", "#ff80c0", "#ffe0f0", "#ff80c0", Pattern::None, Tail::Round);
    add(s);
    s = make("ice serpent", "#bfeaff", "#3a8ad0", "#ffffff", Pattern::Bands, Tail::Pointed);
    s.iris = color("#2050c0");
    s.eyeScale = 0.25;
    add(s);
    s = make("fire dragon", "#d8301a", "#ffb020", "#ff7020", Pattern::None, Tail::Pointed);
    s.eyeScale = 0.3;
    s.iris = color("#ffe040");
    add(s);
    s = make("ocean sunfish", "#9aa8b8", "#d8e0e8", "#8a98a8", Pattern::Spots, Tail::Round);
    s.peak = 0.5;
    s.bluntness = 0.4;
    // The tail base keeps 70 percent of the greatest width, the highest share in the table, and
    // the tail fin takes only 12 percent of the length. Together they make the body end almost
    // squarely.
    s.tailBase = 0.7;
    s.tailLength = 0.12;
    add(s);
    s = make("great white", "#8a98a8", "#f4f6f8", "#8a98a8", Pattern::Belly, Tail::Lunate);
    s.pectoral = Pectoral::Swept;
    s.bluntness = 0.75;
    s.tailLength = 0.2;
    s.eyeScale = 0.07;
    add(s);
    s = make("narwhal", "#b8c4cc", "#5a6a78", "#a8b4bc", Pattern::Spots, Tail::Lunate);
    s.bill = true;
    add(s);
    s = make("hammer king", "#b07a3a", "#ffd890", "#b07a3a", Pattern::ThinBands, Tail::Lunate);
    s.pectoral = Pectoral::Swept;
    s.tailLength = 0.2;
    add(s);
    s = make("nautilus", "#f4e8d0", "#b0502a", "#e8c8a0", Pattern::None, Tail::Round);
    add(s);
    s = make("coelacanth", "#2a4a7a", "#f0f4ff", "#3a5a8a", Pattern::Spots, Tail::Round);
    s.pelvic = true;
    s.bluntness = 0.55;
    s.tailBase = 0.4;
    add(s);
    s = make("emperor lionfish", "#8a1a2a", "#ffe8c0", "#d04050", Pattern::ThinBands, Tail::Round);
    s.pectoral = Pectoral::Fan;
    s.spiky = true;
    s.eyeScale = 0.12;
    add(s);
    s = make("golden dragon", "#e8b020", "#fff4a0", "#ff8020", Pattern::None, Tail::Pointed);
    s.eyeScale = 0.3;
    s.iris = color("#c01010");
    add(s);
    // The double-time fish.
    s = make("golden fish", "#ffc820", "#fff0a0", "#ffa000", Pattern::Scales, Tail::Fork);
    s.peak = 0.4;
    s.bluntness = 0.5;
    add(s);
    return all;
}

}  // namespace

const FishStyle& styleFor(const std::string& species) {
    // Built on the first call. The language guarantees that a function-local static is initialised
    // once even if several threads arrive together, and const keeps the vector from growing later,
    // which would invalidate references already returned.
    static const std::vector<FishStyle> styles = buildStyles();
    // Compares the text, not the pointers, and is case-sensitive. A linear search is enough for a
    // table of this size.
    for (const FishStyle& s : styles)
        if (species == s.name) return s;
    // An unknown species gets the clownfish look without any error, so a misspelt name appears as
    // an orange banded fish in the output.
    return styles.front();
}

}  // namespace assetgen
