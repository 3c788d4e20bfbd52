// Player names for the simulated opponents and the profile's dice, and the banned words that the
// profile's name box refuses.
//
// Names are nicknames as players pick them: a word, sometimes two, sometimes with a number or an
// underscore. Every name fits the profile's name box (7 characters), so a name from the dice
// could also have been typed. The list is drawn by a fixed-seed generator, so it is the same on
// every run and on every machine (std::mt19937 is fully specified; no std distribution is used).

#include "messages/PlayerNames.h"

#include <algorithm>
#include <cctype>
#include <random>
#include <set>

namespace content {

namespace {

// Short words a reef, the sea or a gamer's taste suggests; the first letter is capitalised.
const char* const kWords[] = {
    "Koi",   "Fin",   "Ray",   "Eel",   "Orca",  "Reef",   "Tide",  "Wave",  "Gill",  "Puff",
    "Cod",   "Tuna",  "Carp",  "Pike",  "Crab",  "Squid",  "Shark", "Coral", "Pearl", "Shell",
    "Kelp",  "Manta", "Moray", "Perch", "Trout", "Bass",   "Sole",  "Ace",   "Max",   "Zed",
    "Jax",   "Nova",  "Luna",  "Sky",   "Ash",   "Ivy",    "Leo",   "Kai",   "Rex",   "Sam",
    "Tom",   "Ben",   "Mia",   "Zoe",   "Eve",   "Ada",    "Ian",   "Lux",   "Neo",   "Pip",
    "Taz",   "Zip",   "Bolt",  "Dash",  "Echo",  "Fox",    "Hawk",  "Jinx",  "Kiki",  "Loki",
    "Milo",  "Odin",  "Pixy",  "Rio",   "Sol",   "Toby",   "Vex",   "Wolf",  "Yuki",  "Zara",
    "Bubba", "Blue",  "Red",   "Jade",  "Ruby",  "Gold",   "Onyx",  "Storm", "Frost", "Blaze",
    "Ember", "Flint", "Rusty", "Lucky", "Happy", "Sunny",  "Misty", "Dusty", "Salty", "Finny",
    "Otter", "Wavy",  "Deep",  "Sea",   "Bay",   "Surf",   "Drift", "Sail",  "Seal",  "Hook",
    "Reel",  "Net",   "Lure",  "Bait",  "Dive",  "Splash",
};

// Second words for two-word names.
const char* const kTails[] = {
    "Pro", "King", "Ace", "Boy",  "Girl", "Man",  "Fan", "Kid",  "Cat", "Dog",
    "Jr",  "Lord", "Fin", "Fish", "Bite", "Star", "Sun", "Moon", "Zen", "Go",
};

const char* const kSeparators[] = {"", "_", "."};

// Words no player may put in a name: staff and brand impersonation, scam bait and mild insults.
// Each is refused in the forms people type it: as is, capitalised, in capitals and in the usual
// letter-for-digit spelling.
const char* const kBannedRoots[] = {
    // Impersonation of the game's staff or owner.
    "admin",
    "administrator",
    "moderator",
    "gamemaster",
    "game master",
    "support",
    "official",
    "staff",
    "sysop",
    "system",
    "developer",
    "devteam",
    "customer service",
    "helpdesk",
    "deepshot team",
    "deepshotteam",
    "webmaster",
    "operator",
    "superuser",
    "root",
    "mod team",
    "gm team",
    "game admin",
    "official team",
    "support team",
    "service team",
    "manager",
    "owner",
    // Scams and spam.
    "free coins",
    "freecoins",
    "free gold",
    "freegold",
    "free diamonds",
    "freediamonds",
    "giveaway",
    "hack",
    "hacker",
    "cheat",
    "cheater",
    "generator",
    "exploit",
    "paypal",
    "bitcoin",
    "crypto",
    "lottery",
    "jackpot winner",
    "refund",
    "recharge",
    "password",
    "click here",
    "www.",
    ".com",
    "http",
    "free vip",
    "freevip",
    "free gems",
    "cheap coins",
    "buy coins",
    "sell coins",
    "coin seller",
    "cash prize",
    "earn money",
    "make money",
    "promo code",
    "telegram",
    "whatsapp",
    "discord.gg",
    "bonus link",
    "verify account",
    "account seller",
    // Mild insults.
    "idiot",
    "stupid",
    "moron",
    "loser",
    "jerk",
    "crap",
    "damn",
    "sucker",
    "dumbass",
    "scum",
    "trash",
    "creep",
    "shut up",
    "dork",
    "nitwit",
    "dimwit",
    "numbskull",
    "bonehead",
    "dumb",
    "freak",
    "imbecile",
    "dunce",
    "weirdo",
    "slacker",
    "bozo",
    "cheapskate",
    "pest",
};

std::string capitalised(std::string word) {
    if (!word.empty())
        word[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(word[0])));
    return word;
}

std::string upper(std::string word) {
    for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return word;
}

std::string leet(std::string word) {
    for (char& c : word) {
        switch (c) {
            case 'a':
                c = '4';
                break;
            case 'e':
                c = '3';
                break;
            case 'i':
                c = '1';
                break;
            case 'o':
                c = '0';
                break;
            default:
                break;
        }
    }
    return word;
}

template <std::size_t N>
const char* pick(std::mt19937& rng, const char* const (&list)[N]) {
    return list[rng() % N];
}

bool containsBannedWord(const std::string& name, const std::vector<std::string>& banned) {
    for (const std::string& word : banned)
        if (name.find(word) != std::string::npos) return true;
    return false;
}

}  // namespace

std::vector<std::string> bannedWords() {
    std::vector<std::string> words;
    std::set<std::string> seen;
    auto add = [&](const std::string& word) {
        if (!word.empty() && seen.insert(word).second) words.push_back(word);
    };
    // All plain forms first, then the variants, so the list reads from the common to the rare.
    for (const char* root : kBannedRoots) add(root);
    for (const char* root : kBannedRoots) add(capitalised(root));
    for (const char* root : kBannedRoots) add(upper(root));
    for (const char* root : kBannedRoots) add(leet(root));
    for (const char* root : kBannedRoots) {
        std::string joined = root;
        std::replace(joined.begin(), joined.end(), ' ', '_');
        add(joined);
    }
    if (words.size() > kBannedWordCount) words.resize(kBannedWordCount);
    return words;
}

std::vector<std::string> playerNames(std::size_t count) {
    const std::vector<std::string> banned = bannedWords();
    std::mt19937 rng(20260101u);
    std::vector<std::string> names;
    std::set<std::string> seen;
    // Each draw picks a shape; names that are too long, already drawn or hold a banned word are
    // drawn again. The word lists allow many more names than any caller asks for.
    for (int attempts = 0; names.size() < count && attempts < 1000000; ++attempts) {
        std::string name = pick(rng, kWords);
        switch (rng() % 6) {
            case 0:  // a bare word
                break;
            case 1:
            case 2:  // a word and a number
                name += std::to_string(rng() % 100);
                break;
            case 3:  // two words
                name += pick(rng, kSeparators);
                name += pick(rng, kTails);
                break;
            case 4:  // a lowercase word and a number, as typed in a hurry
                std::transform(name.begin(), name.end(), name.begin(),
                               [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
                name += std::to_string(rng() % 1000);
                break;
            default:  // a word with a decorated end
                name += rng() % 2 ? "_x" : "XD";
                break;
        }
        if (name.size() > kMaxNameLength || name.size() < 3) continue;
        if (containsBannedWord(name, banned)) continue;
        if (seen.insert(name).second) names.push_back(name);
    }
    return names;
}

}  // namespace content
