#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// What the deepshot command line asked for. Autoplay and the seed are for the game's own code,
// which reads them from here.
struct CommandLineOptions {
    bool headless = false;
    std::optional<int> frames;      // stop after this many frames
    std::optional<double> seconds;  // stop after this much game time
    std::string screenshot;         // PNG of the last frame drawn; empty: none
    bool autoplay = false;
    std::vector<std::string> autoplayRoute;  // --autoplay-route, in order; empty: single
    bool stats = false;
    std::optional<uint64_t> seed;
    std::string dataDir;
    std::string assetsDir;
    int windowWidth = 1024;
    int windowHeight = 576;
    bool windowGiven = false;  // --window was on the command line
    bool fullscreen = false;
    bool mute = false;
    bool verbose = false;  // the log on standard error too, not only in its file
    std::vector<std::pair<std::string, std::string>> settings;  // --set KEY=VALUE, in order
    std::string recordPath;  // --record: where this run's recording goes; empty: none
    std::string replayPath;  // --replay: the recording this run plays back; empty: none
    bool help = false;
    bool version = false;

    // Frames to run before stopping, from --frames or --seconds at 60 frames a second;
    // none when the run lasts until the application ends.
    std::optional<int> frameLimit() const;
};

struct CommandLineResult {
    bool ok = false;
    CommandLineOptions options;
    std::string error;  // one line for the user when !ok
};

namespace CommandLine {

constexpr int kExitUsage = 2;

CommandLineResult parse(int argc, const char* const* argv);
CommandLineResult parse(const std::vector<std::string>& args);  // without the program name
std::string usage(const std::string& programName);

// Where the asset pack may be, in the order searched: an `assets` folder beside the program (a
// build), then the installed pack's place (InstallLayout).
std::vector<std::string> assetPackPlaces(const char* argv0);
// The first of those places that holds a pack, else the first.
std::string defaultAssetsDir(const char* argv0);
// The running program's own path, to start more of it.
std::string programPath(const char* argv0);

}  // namespace CommandLine
