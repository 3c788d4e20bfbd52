// The command line, and the --set values it hands to the settings: the bytes split at NULs into
// the arguments.
#include <string>
#include <vector>

#include "../FuzzTarget.h"
#include "app/CommandLine.h"
#include "tide/services/Settings.h"

DEEPSHOT_FUZZ_TARGET(command_line) {
    fuzzQuietLog();
    std::vector<std::string> args(1);
    for (size_t i = 0; i < size && args.size() < 64; ++i) {
        if (data[i] == '\0') {
            args.emplace_back();
        } else {
            args.back().push_back(static_cast<char>(data[i]));
        }
    }
    const CommandLineResult parsed = CommandLine::parse(args);
    if (!parsed.ok) return;
    tide::Settings* settings = tide::Settings::getInstance();
    for (const auto& [key, value] : parsed.options.settings) settings->set(key, value);
    settings->httpTimeoutSeconds();
    settings->baseUrl(tide::Settings::kAccountServer);
    settings->reset();
}
