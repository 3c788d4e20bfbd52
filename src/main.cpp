// deepshot: reads the command line, prepares files, settings and sound, then runs the game in a
// window or headless.
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "app/Autoplay.h"
#include "app/CommandLine.h"
#include "balance/Balance.h"
#include "tide/backend/ApplicationRunner.h"
#include "tide/base/AutoreleasePool.h"
#include "tide/base/Log.h"
#include "tide/resources/FileUtils.h"
#include "tide/services/AudioEngine.h"
#include "tide/services/Settings.h"

int main(int argc, char** argv) {
    const std::string program = argc > 0 && argv[0] ? argv[0] : "deepshot";
    if (argc > 1 && std::string(argv[1]) == "--balance") {
        return Balance::main(program + " --balance",
                             {CommandLine::programPath(argv[0]), "--balance"},
                             std::vector<std::string>(argv + 2, argv + argc));
    }
    CommandLineResult parsed = CommandLine::parse(argc, argv);
    if (!parsed.ok) {
        std::fprintf(stderr, "deepshot: %s\nTry '%s --help' for the options.\n",
                     parsed.error.c_str(), program.c_str());
        return CommandLine::kExitUsage;
    }
    const CommandLineOptions& options = parsed.options;
    if (options.help) {
        std::fputs(CommandLine::usage(program).c_str(), stdout);
        return 0;
    }

    tide::FileUtils* files = tide::FileUtils::getInstance();
    std::string assets = options.assetsDir.empty() ? CommandLine::defaultAssetsDir(program.c_str())
                                                   : options.assetsDir;
    if (!files->isDirectoryExist(assets))
        tide::log("deepshot: no asset pack at %s; pictures and sounds will be missing",
                  assets.c_str());
    files->addSearchPath(assets, true);
    if (!options.dataDir.empty()) files->setWritablePath(options.dataDir);

    tide::Settings* settings = tide::Settings::getInstance();
    settings->loadDefault();
    for (const auto& [key, value] : options.settings) settings->set(key, value);

    // Silence is a backend of its own, so nothing the game does can make a sound when muted;
    // headless runs have no sound device to ask for.
    if (options.mute || options.headless)
        tide::AudioEngine::start(tide::AudioEngine::Backend::Silent);
    else if (!tide::AudioEngine::start(tide::AudioEngine::Backend::SdlMixer))
        tide::log("deepshot: no sound device, playing silently");

    tide::RunConfig config;
    config.headless = options.headless;
    config.frameLimit = options.frameLimit();
    config.screenshotPath = options.screenshot;
    config.windowWidth = options.windowWidth;
    config.windowHeight = options.windowHeight;
    config.fullscreen = options.fullscreen;
    config.stats = options.stats;

    // The pool every frame drains, alive for the whole run.
    tide::AutoreleasePool pool;
    AppDelegate app(options);
    int status = tide::ApplicationRunner::run(app, config);
    if (options.stats) std::printf("%s\n", Autoplay::statsLine().c_str());
    tide::AudioEngine::end();
    return status;
}
