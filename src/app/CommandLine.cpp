/*
 * Turns the program's arguments into a filled set of options or a single error message, and works
 * out where the program and its asset pack lie. The parse that takes argc and argv only copies
 * them into strings; the other one walks the list once, with small strict parsers checking each
 * value before it is stored. The first argument that does not fit ends the walk. Rules about pairs
 * of options wait until the whole list is read. The run length can be given in frames or in
 * seconds, and frameLimit brings both to one frame count.
 */
#include "app/CommandLine.h"

#include "app/Autoplay.h"
#include "app/InstallLayout.h"
#include "app/StartupChecks.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {

constexpr int kFramesPerSecond = 60;
constexpr int kMaxFrames = 100000000;
// About 1666666.7 seconds, the time that kMaxFrames frames take. Keeping seconds under it means
// the frame count made from them in frameLimit fits an int.
constexpr double kMaxSeconds = kMaxFrames / double(kFramesPerSecond);
constexpr int kMaxWindowSide = 16384;

// Takes decimal digits only and leaves out untouched on failure. The digit check comes first
// because strtoll by itself would accept leading spaces, a sign, or a number followed by other
// text.
bool parseInteger(const std::string& text, long long min, long long max, long long& out) {
    // The largest long long has 19 digits, so longer text is refused outright, leading zeros
    // included. A 19-digit number can still be too large; strtoll reports that through errno.
    if (text.empty() || text.size() > 19) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    // strtoll sets errno on overflow but does not clear it on success, so an older error would
    // otherwise refuse a good number.
    errno = 0;
    long long value = std::strtoll(text.c_str(), nullptr, 10);
    if (errno != 0 || value < min || value > max) return false;
    out = value;
    return true;
}

// Same approach as parseInteger for the full unsigned range, whose largest value has 20 digits.
// The digit check matters here because strtoull accepts a minus sign and wraps the value round:
// "-1" would become the largest number.
bool parseUnsigned64(const std::string& text, uint64_t& out) {
    if (text.empty() || text.size() > 20) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    errno = 0;
    unsigned long long value = std::strtoull(text.c_str(), nullptr, 10);
    if (errno != 0) return false;
    out = value;
    return true;
}

bool parseSeconds(const std::string& text, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    double value = std::strtod(text.c_str(), &end);
    // The end pointer must reach the end of the text, so "5s" is refused. The finite check is
    // needed for "nan", which strtod accepts and which would pass both range comparisons below,
    // since any comparison with it is false.
    if (errno != 0 || end != text.c_str() + text.size() || !std::isfinite(value)) return false;
    if (value <= 0 || value > kMaxSeconds) return false;
    out = value;
    return true;
}

bool parseWindowSize(const std::string& text, int& width, int& height) {
    // Splits at the first x of either case. A second one stays in the height text and fails its
    // digit check, as in "10x20x30"; a missing side is empty text and fails too.
    size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    long long w = 0, h = 0;
    if (!parseInteger(text.substr(0, x), 1, kMaxWindowSide, w) ||
        !parseInteger(text.substr(x + 1), 1, kMaxWindowSide, h))
        return false;
    // Written only once both sides are good, so a refused size leaves the caller's width and
    // height as they were.
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

// Starts from a fresh result, so options read before the error are dropped rather than handed back
// half filled.
CommandLineResult failure(const std::string& message) {
    CommandLineResult result;
    result.error = message;
    return result;
}

}  // namespace

std::optional<int> CommandLineOptions::frameLimit() const {
    if (frames) return frames;
    if (seconds) {
        // Rounds up so a part of a frame still counts: 0.51 s is 30.6 frames and gives 31. The
        // small subtraction keeps a product that rounding left a hair above a whole number from
        // costing an extra frame. For a tiny time it can bring the count down to 0, which the max
        // lifts to 1.
        double count = std::ceil(*seconds * kFramesPerSecond - 1e-9);
        return static_cast<int>(std::max(1.0, count));
    }
    return std::nullopt;
}

namespace CommandLine {

CommandLineResult parse(int argc, const char* const* argv) {
    std::vector<std::string> args;
    // Starts at 1 to skip the program's name. A null entry becomes empty text, since a string
    // cannot be built from null.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i] ? argv[i] : "");
    return parse(args);
}

// A repeated option overwrites its earlier value, while --set and --clock add to the settings in
// the order given. Asking for help does not stop the walk, so a bad argument after --help is still
// an error.
CommandLineResult parse(const std::vector<std::string>& args) {
    CommandLineResult result;
    CommandLineOptions& o = result.options;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> inlineValue;
        size_t eq = name.find('=');
        // Only names with two dashes are split, and at the first equals sign: "--set=KEY=VALUE"
        // gives the name "--set" and the value "KEY=VALUE".
        if (name.rfind("--", 0) == 0 && eq != std::string::npos) {
            inlineValue = name.substr(eq + 1);
            name = name.substr(0, eq);
        }

        bool* flag = nullptr;
        if (name == "--headless")
            flag = &o.headless;
        else if (name == "--autoplay")
            flag = &o.autoplay;
        else if (name == "--stats")
            flag = &o.stats;
        else if (name == "--fullscreen")
            flag = &o.fullscreen;
        else if (name == "--mute")
            flag = &o.mute;
        else if (name == "--verbose")
            flag = &o.verbose;
        else if (name == "--help" || name == "-h")
            flag = &o.help;
        else if (name == "--version")
            flag = &o.version;
        if (flag) {
            // Tests that a value was attached, not what it holds, so "--mute=" is refused as well.
            if (inlineValue) return failure("option " + name + " takes no value");
            *flag = true;
            continue;
        }

        // Must match the branches below. A name missing here is refused before its branch is
        // reached; a name without a branch would swallow its value and do nothing.
        static const char* const kValued[] = {"--frames", "--seconds",  "--screenshot",
                                              "--seed",   "--data-dir", "--assets",
                                              "--window", "--set",      "--autoplay-route",
                                              "--clock",  "--record",   "--replay"};
        bool known = false;
        for (const char* valued : kValued) known = known || name == valued;
        if (!known) {
            if (name.rfind("-", 0) == 0) return failure("unknown option " + name);
            return failure("unexpected argument " + name);
        }
        std::string value;
        if (inlineValue) {
            value = *inlineValue;
        } else if (i + 1 < args.size()) {
            // The next argument is taken whatever it looks like, a leading dash included, and the
            // index moves past it so it is not read again as an option.
            value = args[++i];
        } else {
            return failure("option " + name + " needs a value");
        }

        if (name == "--frames") {
            long long n = 0;
            if (!parseInteger(value, 1, kMaxFrames, n))
                return failure("--frames needs a whole number of frames from 1 to " +
                               std::to_string(kMaxFrames) + ", not '" + value + "'");
            o.frames = static_cast<int>(n);
        } else if (name == "--seconds") {
            double s = 0;
            if (!parseSeconds(value, s))
                return failure("--seconds needs a number of seconds above 0, not '" + value + "'");
            o.seconds = s;
        } else if (name == "--screenshot") {
            if (value.empty()) return failure("--screenshot needs a file name");
            o.screenshot = value;
        } else if (name == "--seed") {
            uint64_t seed = 0;
            if (!parseUnsigned64(value, seed))
                return failure("--seed needs a whole number from 0 up, not '" + value + "'");
            o.seed = seed;
        } else if (name == "--data-dir") {
            if (value.empty()) return failure("--data-dir needs a directory");
            o.dataDir = value;
        } else if (name == "--assets") {
            if (value.empty()) return failure("--assets needs a directory");
            o.assetsDir = value;
        } else if (name == "--window") {
            if (!parseWindowSize(value, o.windowWidth, o.windowHeight))
                return failure("--window needs WIDTHxHEIGHT with sides from 1 to " +
                               std::to_string(kMaxWindowSide) + ", not '" + value + "'");
            // Lets an explicit size be told from the default even when the two are equal.
            o.windowGiven = true;
        } else if (name == "--autoplay-route") {
            // A second --autoplay-route replaces the first instead of adding to it.
            o.autoplayRoute.clear();
            size_t from = 0;
            // The limit is inclusive so that the empty word after a trailing comma is checked too:
            // in "single," the second word starts at 7, which equals the length.
            while (from <= value.size()) {
                // Without a further comma, find gives npos; clamping it to the length makes the
                // last step end the loop. In "single,duel" the second word ends at 11 and from
                // becomes 12. Unclamped, adding 1 would wrap from to 0 and start over.
                const size_t comma = std::min(value.find(',', from), value.size());
                const std::string word = value.substr(from, comma - from);
                if (!Autoplay::isRouteWord(word))
                    return failure("--autoplay-route does not know the step '" + word +
                                   "' (single, match, duel)");
                o.autoplayRoute.push_back(word);
                from = comma + 1;
            }
            o.autoplay = true;
        } else if (name == "--clock") {
            uint64_t epoch = 0;
            // The upper bound is the largest signed 32-bit number. The setting is written from the
            // parsed number, so "007" is stored as "7".
            if (!parseUnsigned64(value, epoch) || epoch > 2147483647ULL)
                return failure("--clock needs seconds since 1970 from 0 to 2147483647, not '" +
                               value + "'");
            // The same as the setting, which settings.json may give too.
            o.settings.emplace_back("clock", std::to_string(epoch));
        } else if (name == "--record") {
            if (value.empty()) return failure("--record needs a file name");
            o.recordPath = value;
        } else if (name == "--replay") {
            if (value.empty()) return failure("--replay needs a file name");
            o.replayPath = value;
        } else if (name == "--set") {
            // The first equals sign divides key from value, so the value may hold more of them or
            // be empty; an empty key is refused.
            size_t split = value.find('=');
            if (split == std::string::npos || split == 0)
                return failure("--set needs KEY=VALUE, not '" + value + "'");
            o.settings.emplace_back(value.substr(0, split), value.substr(split + 1));
        }
    }
    // Checked after the loop so that the order of the two options does not matter.
    if (o.frames && o.seconds) return failure("--frames and --seconds cannot be used together");
    if (!o.recordPath.empty() && !o.replayPath.empty())
        return failure("--record and --replay cannot be used together");
    result.ok = true;
    return result;
}

// Asks Linux for the running program's real path, which holds even when it was started through a
// link or found by the shell's search path. If that fails, argv0 is resolved against the current
// directory.
std::string programPath(const char* argv0) {
    std::error_code error;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) exe = std::filesystem::absolute(argv0 ? argv0 : "", error);
    return exe.string();
}

// The order counts: the folder beside the program comes first, and defaultAssetsDir falls back to
// that entry. The second path is tidied as text only, without looking at the disk.
std::vector<std::string> assetPackPlaces(const char* argv0) {
    const std::filesystem::path folder = std::filesystem::path(programPath(argv0)).parent_path();
    return {(folder / "assets").string(),
            (folder / InstallLayout::packFromProgram()).lexically_normal().string()};
}

std::string defaultAssetsDir(const char* argv0) {
    const std::vector<std::string> places = assetPackPlaces(argv0);
    const std::string found = StartupChecks::findAssetPack(places);
    // With no pack found it still names the folder beside the program, so the caller gets a path
    // to try or to report.
    return found.empty() ? places.front() : found;
}

// The text is kept by hand: a new option, default or limit in parse has to be entered here too.
// --balance is listed although parse does not know it, so it has to be handled before the
// arguments get there.
std::string usage(const std::string& programName) {
    return "Usage: " + programName +
           " [options]\n"
           "\n"
           "Deepshot, a fish-shooting arcade game.\n"
           "\n"
           "Options:\n"
           "  --headless          run without a window (no display needed)\n"
           "  --frames N          stop after N frames (60 frames a second)\n"
           "  --seconds S         stop after S seconds of game time\n"
           "  --screenshot FILE   save the last frame drawn as a PNG picture\n"
           "  --autoplay          let a built-in player tap through the game\n"
           "  --autoplay-route L  the ways to play it visits in turn, comma-separated:\n"
           "                      single, match, duel (default single; implies --autoplay)\n"
           "  --stats             print the play figures and the frame times when the run ends\n"
           "  --seed N            seed the game's random numbers\n"
           "  --data-dir DIR      keep the player's data in DIR\n"
           "                      (default $XDG_DATA_HOME/deepshot/)\n"
           "  --assets DIR        read the asset pack from DIR (default: the assets folder\n"
           "                      next to the program, else the installed pack)\n"
           "  --window WxH        window size in pixels (default 1024x576)\n"
           "  --fullscreen        fill the screen\n"
           "  --mute              play no sound\n"
           "  --set KEY=VALUE     override a setting for this run\n"
           "  --clock EPOCH       start the game's clock at EPOCH (seconds since 1970) and\n"
           "                      move it by frame time (the setting clock)\n"
           "  --record FILE       record this run (inputs, server replies, starting data)\n"
           "  --replay FILE       play a recording back in a fresh temporary data directory\n"
           "  --verbose           print the log on standard error too (it always goes to\n"
           "                      $XDG_STATE_HOME/deepshot/deepshot.log)\n"
           "  --help              show this help and exit\n"
           "  --version           show the version and exit\n"
           "  --balance ...       run the balance lab instead of the game (first option;\n"
           "                      deepshot --balance --help lists its options)\n"
           "\n"
           "Controls:\n"
           "  mouse               the finger: press to touch, drag, release\n"
           "  Escape, Backspace   the back key\n"
           "  Space               fire at the mouse pointer (hold to keep firing)\n"
           "  - and +             switch the cannon's multiplier (the keypad's too)\n"
           "  1 to 6              the six skill buttons\n"
           "  L                   the lock\n"
           "  P                   the paytable\n"
           "  M                   mute or unmute\n"
           "  F11                 full screen or window\n";
}

}  // namespace CommandLine
