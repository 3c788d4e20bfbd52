// settings.json: the bytes as the settings file, loaded over the defaults.
#include <string>

#include "../FuzzTarget.h"
#include "tide/services/Settings.h"

DEEPSHOT_FUZZ_TARGET(settings_json) {
    fuzzQuietLog();
    const std::string path = writeScratchFile("settings.json", data, size);
    if (path.empty()) return;
    tide::Settings* settings = tide::Settings::getInstance();
    settings->loadFromFile(path);
    settings->httpTimeoutSeconds();
    settings->baseUrl(tide::Settings::kGameDataServer);
    settings->reset();
}
