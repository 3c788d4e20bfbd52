// deepshot: reads the command line, prepares files, settings and sound, then runs the game in a
// window or headless.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "BuildVersion.h"
#include "app/AppDelegate.h"
#include "app/Autoplay.h"
#include "app/CommandLine.h"
#include "app/InstanceLock.h"
#include "app/RecordedData.h"
#include "app/Recording.h"
#include "app/RunRecorder.h"
#include "app/StartupChecks.h"
#include "balance/Balance.h"
#include "data/Language.h"
#include "datagen/messages/Languages.h"
#include "tide/backend/ApplicationRunner.h"
#include "tide/backend/sdl/SdlWindow.h"
#include "tide/base/AutoreleasePool.h"
#include "tide/base/Log.h"
#include "tide/resources/FileUtils.h"
#include "tide/services/AudioEngine.h"
#include "tide/services/Settings.h"

namespace {

// The log of the last few runs: $XDG_STATE_HOME/deepshot/deepshot.log (~/.local/state/...).
// The last run's recording (the setting record_last_run), beside the log.
constexpr const char* kLastRunFile = "last-run.rec";

std::string logFilePath() {
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state && *state == '/') return std::string(state) + "/deepshot/deepshot.log";
    const char* home = std::getenv("HOME");
    if (home && *home == '/') return std::string(home) + "/.local/state/deepshot/deepshot.log";
    return std::string();
}

std::string timeNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[64];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S %z", &local);
    return text;
}

// A failure that stops the run before the game starts: one line in the log and on standard
// error, and for a window run the same words in a message box.
int refuse(const CommandLineOptions& options, int status, const std::string& message) {
    tide::logError("deepshot: %s", message.c_str());
    if (!options.headless) tide::SdlWindow::showError("Deepshot", message);
    tide::closeLogFile();
    return status;
}

// Unknown keys are warned about and run on; a value the game cannot use stops the run.
bool settingsUsable(const CommandLineOptions& options) {
    const tide::Settings::Problems problems = tide::Settings::getInstance()->check();
    for (const std::string& warning : problems.unknownKeys)
        tide::logError("deepshot: %s", warning.c_str());
    if (problems.badValues.empty()) return true;
    for (size_t i = 0; i + 1 < problems.badValues.size(); ++i)
        tide::logError("deepshot: %s", problems.badValues[i].c_str());
    refuse(options, CommandLine::kExitUsage, problems.badValues.back());
    return false;
}

// A recorded run starts from a seed and a clock the recording names: the ones given, else the
// wall clock's, which the run then keeps to.
Recording recordingStart(CommandLineOptions* options, const std::string& dataDir) {
    tide::Settings* settings = tide::Settings::getInstance();
    if (!options->seed) options->seed = static_cast<uint64_t>(std::time(nullptr));
    if (settings->getString(tide::Settings::kClock).empty())
        settings->set(tide::Settings::kClock, std::to_string(std::time(nullptr)));
    Recording start;
    start.seed = *options->seed;
    start.clock = settings->getInt(tide::Settings::kClock, 0);
    start.autoplay = options->autoplay;
    start.autoplayRoute = options->autoplayRoute;
    start.frameLimit = options->frameLimit();
    start.windowWidth = options->windowWidth;
    start.windowHeight = options->windowHeight;
    start.headless = options->headless;
    start.settings = settings->values();
    start.files = RecordedData::snapshot(dataDir);
    return start;
}

// The options a replay takes from its recording; the command line keeps only the window or
// headless choice, the screenshot and the log.
void replayFrom(const Recording& recording, CommandLineOptions* options) {
    options->seed = recording.seed;
    options->autoplay = recording.autoplay;
    options->autoplayRoute = recording.autoplayRoute;
    options->seconds.reset();
    options->frames.reset();
    if (recording.endFrame) {
        options->frames = *recording.endFrame;
    } else if (recording.frameLimit) {
        options->frames = *recording.frameLimit;
    } else if (!recording.digests.empty()) {
        options->frames = recording.digests.back().frame;  // a run cut short: as far as it went
    }
    if (options->frames && *options->frames < 1) options->frames.reset();
    options->windowWidth = recording.windowWidth;
    options->windowHeight = recording.windowHeight;
    options->windowGiven = true;
    options->stats = true;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string program = argc > 0 && argv[0] ? argv[0] : "deepshot";
    if (argc > 1 && std::string(argv[1]) == "--balance") {
        return Balance::main(
            program + " --balance", {CommandLine::programPath(argv[0]), "--balance"},
            std::vector<std::string>(argv + 2, argv + argc), DEEPSHOT_VERSION_LINE);
    }
    CommandLineResult parsed = CommandLine::parse(argc, argv);
    if (!parsed.ok) {
        std::fprintf(stderr, "deepshot: %s\nTry '%s --help' for the options.\n",
                     parsed.error.c_str(), program.c_str());
        return CommandLine::kExitUsage;
    }
    CommandLineOptions options = parsed.options;
    if (options.help) {
        std::fputs(CommandLine::usage(program).c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("deepshot %s\n", DEEPSHOT_VERSION_LINE);
        return 0;
    }

    // The balances, the user id and the device number are the player's alone: everything the
    // game creates (the preferences store and its journal, the log) is for its owner only.
    // Screenshots are the user's own pictures and keep the permissions the user chose.
    const mode_t userUmask = ::umask(077);
    // The terminal stays quiet: the log goes to its file, and to stderr only when asked. Without
    // a log file (a read-only home) only the failures that stop the run reach the terminal.
    const std::string logPath = logFilePath();
    const bool logged = !logPath.empty() && tide::openLogFile(logPath);
    tide::setLogToStderr(options.verbose);
    tide::log("deepshot %s started at %s", DEEPSHOT_VERSION_LINE, timeNow().c_str());

    tide::Settings* settings = tide::Settings::getInstance();
    Recording replayed;
    if (!options.replayPath.empty()) {
        std::string error;
        if (!Recording::load(options.replayPath, &replayed, &error))
            return refuse(options, CommandLine::kExitUsage, error);
        replayFrom(replayed, &options);
        for (const auto& [key, value] : replayed.settings) settings->set(key, value);
    } else {
        settings->loadDefault();
        for (const auto& [key, value] : options.settings) settings->set(key, value);
    }
    if (!settingsUsable(options)) return CommandLine::kExitUsage;
    Language::set(Language::choose(settings->getString(tide::Settings::kLanguage), std::getenv));
    tide::log("deepshot: texts in %s", Language::current().c_str());

    if (!options.headless) {
        const std::string problem = tide::SdlWindow::displayProblem();
        if (!problem.empty()) return refuse(options, 1, problem);
    }

    tide::FileUtils* files = tide::FileUtils::getInstance();
    const std::vector<std::string> places = options.assetsDir.empty()
                                                ? CommandLine::assetPackPlaces(program.c_str())
                                                : std::vector<std::string>{options.assetsDir};
    const std::string assets = StartupChecks::findAssetPack(places);
    if (assets.empty()) return refuse(options, 1, StartupChecks::noAssetPackMessage(places));
    files->addSearchPath(assets, true);
    // The pictures whose captions the language translates, ahead of the shared ones.
    if (Language::current() != content::kReferenceLanguage)
        files->addSearchPath(assets + "/" + content::translatedPicturesFolder(Language::current()),
                             true);

    // A replay plays in a directory of its own, never in the player's.
    const bool keepReplayDir = !options.dataDir.empty();
    if (!options.replayPath.empty()) {
        const std::string into = options.dataDir;
        options.dataDir = RecordedData::layOut(replayed.files, into);
        if (options.dataDir.empty())
            return refuse(options, CommandLine::kExitUsage,
                          into.empty() ? "no temporary directory could be made for the replay"
                                       : "a replay plays only into a new or empty directory, "
                                         "not " +
                                             into);
    }
    const std::string dataDir =
        options.dataDir.empty() ? tide::FileUtils::defaultWritablePath() : options.dataDir;
    const std::string dataProblem = StartupChecks::dataDirectoryProblem(dataDir);
    if (!dataProblem.empty()) return refuse(options, 1, dataProblem);
    files->setWritablePath(dataDir);
    int holder = 0;
    std::string lockError;
    if (!InstanceLock::acquire(files->getWritablePath(), &holder, &lockError))
        return refuse(options, 1, lockError);
    // Only once the directory is ours: another copy's writes in flight are not stale.
    files->removeStaleTemporaries(files->getWritablePath());
    // For bug reports the last run may be kept beside the log, replaced by each run.
    if (options.recordPath.empty() && options.replayPath.empty() && !logPath.empty() &&
        settings->getBool(tide::Settings::kRecordLastRun, false))
        options.recordPath = std::filesystem::path(logPath).replace_filename(kLastRunFile).string();
    if (!options.recordPath.empty()) {
        const Recording start = recordingStart(&options, files->getWritablePath());
        if (!RunRecorder::record(options.recordPath, start))
            return refuse(options, 1, "the recording " + options.recordPath + " cannot be written");
        // Named at once, so that the log of a run that crashes names it too.
        tide::log("deepshot: this run is recorded in %s", options.recordPath.c_str());
    }
    if (!options.replayPath.empty()) RunRecorder::replay(replayed);

    // Silence is a backend of its own, so nothing the game does can make a sound when muted;
    // headless runs have no sound device to ask for.
    if (options.mute || options.headless)
        tide::AudioEngine::start(tide::AudioEngine::Backend::Silent);
    else
        tide::AudioEngine::start(tide::AudioEngine::Backend::SdlMixer);
    // Muted, the sound switches show off (M turns the sound back on in a window).
    if (options.mute) tide::AudioEngine::setMuted(true);

    tide::RunConfig config;
    config.headless = options.headless;
    config.frameLimit = options.frameLimit();
    config.screenshotPath = options.screenshot;
    config.screenshotMode = 0666 & ~userUmask;
    config.iconPath = assets + "/icons/deepshot_64.png";
    config.windowWidth = options.windowWidth;
    config.windowHeight = options.windowHeight;
    config.fullscreen = options.fullscreen;
    // A window opens as the last one closed, unless the command line says otherwise.
    if (!options.headless) {
        config.rememberWindow = true;
        config.pauseOnFocusLoss = settings->getBool(tide::Settings::kPauseOnFocusLoss, true);
        const std::string drawing = settings->getString(tide::Settings::kWindowDrawing);
        if (drawing == "gpu") config.windowDrawing = tide::RunConfig::WindowDrawing::Gpu;
        if (drawing == "software") config.windowDrawing = tide::RunConfig::WindowDrawing::Software;
        const int w = settings->getInt(tide::Settings::kWindowWidth, 0);
        const int h = settings->getInt(tide::Settings::kWindowHeight, 0);
        if (!options.windowGiven && w > 0 && h > 0 && w <= 16384 && h <= 16384) {
            config.windowWidth = w;
            config.windowHeight = h;
            if (settings->getString(tide::Settings::kWindowX) != "") {
                config.windowX = settings->getInt(tide::Settings::kWindowX, 0);
                config.windowY = settings->getInt(tide::Settings::kWindowY, 0);
            }
        }
    }
    config.stats = options.stats;

    // The pool every frame drains, alive for the whole run.
    tide::AutoreleasePool pool;
    AppDelegate app(options);
    int status = tide::ApplicationRunner::run(app, config);
    const bool recorded = RunRecorder::recording();
    const std::string divergence = RunRecorder::finish();
    if (options.stats) std::printf("%s\n", Autoplay::statsLine().c_str());
    if (!divergence.empty()) {
        std::fprintf(stderr, "deepshot: %s\n", divergence.c_str());
        status = 1;
    }
    if (status != 0 && recorded)
        tide::logError("deepshot: this run was recorded in %s",
                       RunRecorder::recordingPath().c_str());
    tide::AudioEngine::end();
    if (status != 0 && logged && !options.verbose)
        std::fprintf(stderr, "deepshot: the log of this run is in %s\n", logPath.c_str());
    tide::closeLogFile();
    if (!options.replayPath.empty() && !keepReplayDir) {
        std::error_code ignored;
        std::filesystem::remove_all(options.dataDir, ignored);
    }
    return status;
}
