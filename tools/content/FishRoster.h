#pragma once

// The fish roster: one row per drawable fish. The asset generator draws every fish to fill the
// row's length and width inside its frame, and the data generator derives hit circles from the
// same numbers, so the two always agree.
//
// Conventions shared by every row:
// - A picture faces +x (rotation 0 swims right) and is centred in its frame; y is up.
// - `length` runs along the swimming direction (x), `width` across it (y), both in pixels and both
//   measured over the whole silhouette including fins, tentacles and claws, at the widest point
//   of the tail beat. The silhouette fits in the box of length x width centred in the frame.
// - Ordinary fish frames are "fish_<kind>_<i>.png" for i = 0 .. swimFrames - 1; boss frames are
//   "boss_<n> (<i>).png" for i = 1 .. swimFrames. The dying animations ("dfish_animation_%d",
//   "dboss_%d") replay the swimming frames fast, so `dieFrames` equals `swimFrames`.
// - Size follows value: the higher a kind pays, the longer it is.

#include <cstddef>

namespace content {

// The body plan selects the drawing routine; the species name picks colours and markings.
enum class BodyPlan {
    Fish,      // fusiform body, pectoral fins, tail
    Puffer,    // round body with spines
    Box,       // square-ish armoured body
    Shark,     // long body, big pectorals, crescent tail
    Hammer,    // shark with a hammer head
    Ray,       // flat diamond with wings and a whip tail
    Eel,       // long sinuous body
    Dragon,    // sinuous body with horns, whiskers and wing fins
    Squid,     // mantle, fins, tentacles trailing behind
    Octopus,   // round mantle with eight curling arms
    Turtle,    // shell, four flippers, head
    Crab,      // wide carapace, claws forward, legs to the sides
    Lobster,   // long segmented body, big claws, fan tail
    Whale,     // huge body, flukes, flippers
    Jelly,     // round bell with trailing tentacles
    Nautilus,  // coiled shell with tentacles forward
};

struct FishRow {
    int id;  // fish kind (0..23) or boss number (1..24); see the table it sits in
    const char* species;
    BodyPlan plan;
    int length;      // px along the swimming direction
    int width;       // px across it
    int frameWidth;  // px, frame (and source size) of every picture of this fish
    int frameHeight;
    int swimFrames;  // "fish_%d_num" for ordinary fish, the boss frame count for bosses
    int dieFrames;   // frames of the dying animation (the swimming frames replayed)
};

// Frames leave room for the outline and the soft edge around the silhouette.
constexpr int kFramePadding = 6;

constexpr FishRow fishRow(int id, const char* species, BodyPlan plan, int length, int width,
                          int frames) {
    return FishRow{
        id,     species, plan, length, width, length + 2 * kFramePadding, width + 2 * kFramePadding,
        frames, frames};
}

// Ordinary fish kinds 0..20 live in "scene/sceneCommonFish.plist" and are the same in every room.
// Kinds 21..23 come from the room's fish sheet: see kSceneFish below.
constexpr FishRow kCommonFish[] = {
    fishRow(0, "clownfish", BodyPlan::Fish, 36, 20, 8),
    fishRow(1, "blue damsel", BodyPlan::Fish, 38, 20, 8),
    fishRow(2, "yellow tang", BodyPlan::Fish, 42, 26, 8),
    fishRow(3, "green chromis", BodyPlan::Fish, 44, 22, 8),
    fishRow(4, "butterflyfish", BodyPlan::Fish, 48, 30, 8),
    fishRow(5, "pufferfish", BodyPlan::Puffer, 54, 40, 8),
    fishRow(6, "angelfish", BodyPlan::Fish, 58, 38, 8),
    fishRow(7, "lionfish", BodyPlan::Fish, 64, 50, 8),
    fishRow(8, "parrotfish", BodyPlan::Fish, 66, 32, 10),
    fishRow(9, "boxfish", BodyPlan::Box, 72, 38, 10),
    fishRow(10, "squid", BodyPlan::Squid, 76, 30, 10),
    fishRow(11, "moorish idol", BodyPlan::Fish, 82, 44, 10),
    fishRow(12, "sea turtle", BodyPlan::Turtle, 86, 70, 10),
    fishRow(13, "octopus", BodyPlan::Octopus, 92, 80, 10),
    fishRow(14, "stingray", BodyPlan::Ray, 96, 80, 10),
    fishRow(15, "barracuda", BodyPlan::Fish, 104, 26, 10),
    fishRow(16, "grouper", BodyPlan::Fish, 110, 56, 12),
    fishRow(17, "moray eel", BodyPlan::Eel, 120, 30, 12),
    fishRow(18, "hammerhead shark", BodyPlan::Hammer, 150, 70, 12),
    fishRow(19, "manta ray", BodyPlan::Ray, 170, 170, 12),
    fishRow(20, "giant squid", BodyPlan::Squid, 180, 70, 12),
};
constexpr std::size_t kCommonFishCount = sizeof(kCommonFish) / sizeof(kCommonFish[0]);

// The room's own trio, kinds 21..23, one theme per room fish sheet. The frame names are the same
// in every sheet ("fish_21_0.png", ...); only one sheet is loaded at a time.
struct SceneTheme {
    const char* name;
    const char* sheet;      // plist of the room's fish sheet
    const char* texture;    // its texture
    const char* infoTable;  // the scene table of the data archive that holds this trio's geometry
    FishRow fish[3];        // kinds 21, 22, 23
};

constexpr SceneTheme kSceneFish[] = {
    {"golden reef",
     "scenefish/scenefish1.plist",
     "scenefish/scenefish1.quz",
     "scenefish1info",
     {fishRow(21, "golden arowana", BodyPlan::Fish, 190, 64, 12),
      fishRow(22, "golden ray", BodyPlan::Ray, 215, 190, 12),
      fishRow(23, "golden shark", BodyPlan::Shark, 240, 96, 12)}},
    {"kelp forest",
     "scenefish/scenefish2.plist",
     "scenefish/scenefish2.quz",
     "scenefish2info",
     {fishRow(21, "giant sea bass", BodyPlan::Fish, 190, 80, 12),
      fishRow(22, "leopard shark", BodyPlan::Shark, 215, 84, 12),
      fishRow(23, "leatherback turtle", BodyPlan::Turtle, 240, 190, 12)}},
    {"ice sea",
     "scenefish/scenefish3.plist",
     "scenefish/scenefish3.quz",
     "scenefish3info",
     {fishRow(21, "icefish", BodyPlan::Fish, 190, 60, 12),
      fishRow(22, "ice jelly", BodyPlan::Jelly, 215, 150, 12),
      fishRow(23, "beluga", BodyPlan::Whale, 240, 110, 12)}},
    {"abyss",
     "scenefish/scenefish4.plist",
     "scenefish/scenefish4.quz",
     "scenefish4info",
     {fishRow(21, "anglerfish", BodyPlan::Fish, 190, 110, 12),
      fishRow(22, "gulper eel", BodyPlan::Eel, 215, 60, 12),
      fishRow(23, "vampire squid", BodyPlan::Octopus, 240, 200, 12)}},
};
constexpr std::size_t kSceneThemeCount = sizeof(kSceneFish) / sizeof(kSceneFish[0]);

// Bosses "boss_1" .. "boss_24". Room n (1..12) meets bosses 2n-1 and 2n. Sheets hold eight each:
// bosses 1..8 in "boss/boss1.plist", 9..16 in "boss/boss2.plist", 17..24 in "boss/boss3.plist".
// The frame counts are fixed by the animation set the game builds at start-up.
constexpr FishRow kBosses[] = {
    fishRow(1, "sea dragon", BodyPlan::Dragon, 300, 150, 12),
    fishRow(2, "kraken", BodyPlan::Octopus, 290, 260, 9),
    fishRow(3, "megalodon", BodyPlan::Shark, 320, 150, 11),
    fishRow(4, "leviathan", BodyPlan::Eel, 340, 110, 6),
    fishRow(5, "crab king", BodyPlan::Crab, 260, 300, 8),
    fishRow(6, "golden whale", BodyPlan::Whale, 360, 170, 8),
    fishRow(7, "orca", BodyPlan::Whale, 320, 150, 9),
    fishRow(8, "giant lobster", BodyPlan::Lobster, 300, 190, 9),
    fishRow(9, "abyssal angler", BodyPlan::Fish, 280, 190, 8),
    fishRow(10, "colossal squid", BodyPlan::Squid, 340, 150, 11),
    fishRow(11, "elder turtle", BodyPlan::Turtle, 300, 250, 7),
    fishRow(12, "devil ray", BodyPlan::Ray, 300, 300, 6),
    fishRow(13, "swordfish", BodyPlan::Fish, 330, 110, 8),
    fishRow(14, "giant jellyfish", BodyPlan::Jelly, 280, 230, 8),
    fishRow(15, "ice serpent", BodyPlan::Eel, 360, 100, 11),
    fishRow(16, "fire dragon", BodyPlan::Dragon, 350, 170, 15),
    fishRow(17, "ocean sunfish", BodyPlan::Fish, 270, 220, 7),
    fishRow(18, "great white", BodyPlan::Shark, 340, 160, 6),
    fishRow(19, "narwhal", BodyPlan::Whale, 360, 140, 13),
    fishRow(20, "hammer king", BodyPlan::Hammer, 330, 180, 6),
    fishRow(21, "nautilus", BodyPlan::Nautilus, 270, 230, 6),
    fishRow(22, "coelacanth", BodyPlan::Fish, 320, 140, 10),
    fishRow(23, "emperor lionfish", BodyPlan::Fish, 300, 240, 7),
    fishRow(24, "golden dragon", BodyPlan::Dragon, 380, 190, 9),
};
constexpr std::size_t kBossCount = sizeof(kBosses) / sizeof(kBosses[0]);

// The sheet that holds boss n (1..24).
constexpr const char* bossSheet(int boss) {
    return boss <= 8 ? "boss/boss1.plist" : boss <= 16 ? "boss/boss2.plist" : "boss/boss3.plist";
}

// The hall's boss showcase "hall_boss<n>_<i>.png", n = 1..3, i = 1..frames (animation
// "hallboss_<n>"), drawn from these bosses.
struct HallBoss {
    int showcase;  // n
    int boss;      // the boss it shows (kBosses id)
    int frames;
};
constexpr HallBoss kHallBosses[] = {{1, 1, 15}, {2, 2, 6}, {3, 6, 10}};

// Special fish pictures (single images, no swimming frames). Their hit geometry is fixed by the
// game (a 150 x 150 box for the discs, 100 x 100 for the double fish), so these are picture sizes.
struct SpecialPicture {
    const char* name;  // the frame or file name the game asks for
    int width;
    int height;
};
constexpr SpecialPicture kSpecials[] = {
    {"shuangdiao.png", 150, 150},   // double fish disc (kinds 30, 31): two small fish ride on it
    {"smallthree.png", 180, 180},   // formation disc of kinds 32..34 and 38..40
    {"bigfour.png", 200, 200},      // formation disc of kinds 35 and 41
    {"allcatch.png", 220, 220},     // formation disc of kinds 36 and 42
    {"double_fish.png", 110, 110},  // the double-time fish (kind 51), a golden fish marked "x2"
};

// Looks up an ordinary fish (0..20) or the golden-reef trio (21..23); nullptr otherwise.
constexpr const FishRow* findFish(int kind) {
    if (kind >= 0 && kind < static_cast<int>(kCommonFishCount)) return &kCommonFish[kind];
    if (kind >= 21 && kind <= 23) return &kSceneFish[0].fish[kind - 21];
    return nullptr;
}

// Looks up boss n (1..24); nullptr otherwise.
constexpr const FishRow* findBoss(int boss) {
    return boss >= 1 && boss <= static_cast<int>(kBossCount) ? &kBosses[boss - 1] : nullptr;
}

// Sanity of the table itself, checked where it is compiled.
constexpr bool rosterIsConsistent() {
    for (std::size_t i = 0; i < kCommonFishCount; ++i) {
        if (kCommonFish[i].id != static_cast<int>(i)) return false;
        if (i > 0 && kCommonFish[i].length < kCommonFish[i - 1].length) return false;
    }
    for (std::size_t i = 0; i < kBossCount; ++i) {
        if (kBosses[i].id != static_cast<int>(i) + 1) return false;
        if (kBosses[i].length < 260 || kBosses[i].length > 380) return false;
    }
    for (const SceneTheme& theme : kSceneFish)
        for (int k = 0; k < 3; ++k)
            if (theme.fish[k].id != 21 + k) return false;
    return true;
}
static_assert(rosterIsConsistent(), "fish roster rows out of order or out of range");

constexpr int kBossFrameCounts[24] = {12, 9, 11, 6,  8, 8, 9,  9, 8, 11, 7, 6,
                                      8,  8, 11, 15, 7, 6, 13, 6, 6, 10, 7, 9};
constexpr bool bossFramesMatch() {
    for (std::size_t i = 0; i < kBossCount; ++i)
        if (kBosses[i].swimFrames != kBossFrameCounts[i]) return false;
    return true;
}
static_assert(bossFramesMatch(), "boss frame counts differ from the start-up animation set");

}  // namespace content
