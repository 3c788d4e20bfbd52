/*
 * Keeps settings as text by key in three layers: overrides win over the settings file, and the
 * file wins over the built-in defaults. Lookups go through find, and the typed getters parse the
 * text each time they are called. loadFromFile replaces the file layer and notes the path and
 * whether the file could be read; remember relies on both when it merges new values and writes the
 * layer back. Setting a value does not validate it: check compares the file and override layers
 * with the table of known keys and returns the problems for the caller to act on.
 */
#include "tide/services/Settings.h"

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "tide/base/Json.h"
#include "tide/base/Log.h"
#include "tide/resources/FileUtils.h"

namespace tide {

namespace {

// Serves twice: as text in the built-in defaults, and as the fallback in httpTimeoutSeconds when
// the configured value is unusable.
constexpr int kDefaultHttpTimeoutSeconds = 10;

// Values used when neither the file nor the command line gives one.
const std::map<std::string, std::string>& builtInDefaults() {
    // Static, because find returns pointers into this map.
    static const std::map<std::string, std::string> defaults = {
        {Settings::kGameDataServer, ""},
        {Settings::kAccountServer, ""},
        {Settings::kWebShopServer, ""},
        {Settings::kHttpTimeoutSeconds, std::to_string(kDefaultHttpTimeoutSeconds)},
        {Settings::kStorePageUrl, ""},
        {Settings::kBuiltInRedeemCode, "407215"},
    };
    return defaults;
}

// Accepts only text that is a decimal int to its last character: "12" passes, "12s" and
// "3000000000" fail. `out` is left alone on failure, so callers test the result first.
bool parseInt(const std::string& text, int& out) {
    // strtol would read empty text as 0 with nothing left over, which would pass the tests below.
    if (text.empty()) return false;
    // strtol sets errno on overflow but does not clear it on success, so an old error would look
    // like a new one.
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < INT_MIN || v > INT_MAX) return false;
    out = static_cast<int>(v);
    return true;
}

// What a key's value must be. A value that fails its kind stops the run (exit status 2): a
// setting that is silently ignored is worse than one refused.
struct KnownKey {
    const char* name;
    enum Kind { Text, Address, Number, Switch, Choice } kind;
    // Both ends are allowed values. A min of INT_MIN marks a number without limits, which changes
    // the wording in valueProblem.
    int min = 0, max = 0;                // Number
    std::vector<std::string> choices{};  // Choice
};

// The table behind check and nearestKnownKey. The getters do not consult it, so a new setting
// works without an entry but check reports it as unknown. An empty string among the choices lets
// the setting be present yet blank.
const std::vector<KnownKey>& knownKeys() {
    static const std::vector<KnownKey> keys = {
        {Settings::kGameDataServer, KnownKey::Address},
        {Settings::kAccountServer, KnownKey::Address},
        {Settings::kWebShopServer, KnownKey::Address},
        {Settings::kHttpTimeoutSeconds, KnownKey::Number, 1, 3600},
        {Settings::kServerCaFile, KnownKey::Text},
        {Settings::kStorePageUrl, KnownKey::Text},
        {Settings::kBuiltInRedeemCode, KnownKey::Text},
        {Settings::kAutoplayRedeemCode, KnownKey::Text},
        {Settings::kStore, KnownKey::Choice, 0, 0, {"", "sandbox"}},
        {Settings::kWindowDrawing, KnownKey::Choice, 0, 0, {"", "gpu", "software"}},
        {Settings::kWindowWidth, KnownKey::Number, 1, 16384},
        {Settings::kWindowHeight, KnownKey::Number, 1, 16384},
        {Settings::kWindowX, KnownKey::Number, INT_MIN, INT_MAX},
        {Settings::kWindowY, KnownKey::Number, INT_MIN, INT_MAX},
        {Settings::kPauseOnFocusLoss, KnownKey::Switch},
        {Settings::kRumble, KnownKey::Switch},
        {Settings::kBalanceJournal, KnownKey::Text},
        {Settings::kClock, KnownKey::Number, 0, INT_MAX},
        {Settings::kRecordLastRun, KnownKey::Switch},
        // The game's shipped languages (its content tests hold this list to them).
        {Settings::kLanguage, KnownKey::Choice, 0, 0, {"", "en", "zh-Hans", "de"}},
    };
    return keys;
}

// The same words, in the same lower case, as getBool understands. Keep the two in step: a word
// accepted only here would pass check and then read as the caller's default.
bool isSwitchText(const std::string& v) {
    for (const char* word : {"1", "true", "yes", "on", "0", "false", "no", "off"})
        if (v == word) return true;
    return false;
}

// Empty when `value` suits `key`, else what is wrong with it.
std::string valueProblem(const KnownKey& key, const std::string& value) {
    int number = 0;
    switch (key.kind) {
        case KnownKey::Text:
            return "";
        case KnownKey::Address:
            // rfind with position 0 tests the prefix alone; nothing after the scheme is looked at.
            if (value.empty() || value.rfind("http://", 0) == 0 || value.rfind("https://", 0) == 0)
                return "";
            return "an http:// or https:// address (or empty)";
        case KnownKey::Number:
            // Text that is no number and a number out of range get the same answer: for the range
            // 1 to 3600, both "abc" and "0" yield "a whole number from 1 to 3600".
            if (parseInt(value, number) && number >= key.min && number <= key.max) return "";
            if (key.min == INT_MIN) return "a whole number";
            return "a whole number from " + std::to_string(key.min) + " to " +
                   std::to_string(key.max);
        case KnownKey::Switch:
            return isSwitchText(value) ? "" : "true or false";
        case KnownKey::Choice: {
            // Built while searching and used only if no choice matches. The choices "", "gpu" and
            // "software" read: one of empty, "gpu", "software".
            std::string list;
            for (const std::string& choice : key.choices) {
                if (value == choice) return "";
                if (!list.empty()) list += ", ";
                list += choice.empty() ? "empty" : "\"" + choice + "\"";
            }
            return "one of " + list;
        }
    }
    return "";
}

// Counts the single-character insertions, deletions and replacements that turn `a` into `b`,
// keeping one row of the usual table. After pass i, row[j] is the distance between the first i
// characters of `a` and the first j of `b`. For "ab" and "b" the row goes from 0,1 to 1,1 to 2,1,
// so the distance is 1.
size_t editDistance(const std::string& a, const std::string& b) {
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            // Saved before it is overwritten, since it is the diagonal neighbour of the next
            // column.
            const size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
            diagonal = above;
        }
    }
    return row[b.size()];
}

}  // namespace

// Merges the file and override layers, overrides last so that they win. Built-in defaults are not
// included.
std::map<std::string, std::string> Settings::values() const {
    std::map<std::string, std::string> all = _fileValues;
    for (const auto& [key, value] : _overrides) all[key] = value;
    return all;
}

Settings* Settings::getInstance() {
    static Settings instance;
    return &instance;
}

// Only absolute directories count: an unset, empty or relative XDG_CONFIG_HOME falls through to
// HOME, and if that fails too the result is empty, which callers take as "no settings file".
std::string Settings::defaultPath() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/deepshot/settings.json";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.config/deepshot/settings.json";
    return "";
}

// Having no place for a file is not an error: the file layer is emptied and the defaults apply.
bool Settings::loadDefault() {
    std::string path = defaultPath();
    if (path.empty()) {
        _fileValues.clear();
        return true;
    }
    return loadFromFile(path);
}

bool Settings::loadFromFile(const std::string& path) {
    _fileValues.clear();
    // Kept even if no file is there yet, so that remember can create it.
    _path = path;
    _fileUsable = true;
    auto* files = FileUtils::getInstance();
    std::string full = files->fullPathForFilename(path);
    if (full.empty()) return true;  // no file: the defaults
    std::string text = files->getStringFromFile(full);
    rapidjson::Document doc;
    std::string error;
    if (!parseJson(doc, text, &error) || !doc.IsObject()) {
        log("settings: %s is not a JSON object (%s); using the defaults", path.c_str(),
            error.empty() ? "wrong type" : error.c_str());
        // Makes remember refuse to write, so a file with a typing mistake is not replaced by one
        // holding just the new values.
        _fileUsable = false;
        return false;
    }
    // Every accepted value becomes text: true is "1", 1280 is "1280" and 0.5 is "0.500000". A
    // number written with a fraction, even 2.0, therefore does not parse as an int later. If a key
    // appears twice, the later one wins.
    for (auto it = doc.MemberBegin(); it != doc.MemberEnd(); ++it) {
        std::string key(it->name.GetString(), it->name.GetStringLength());
        const auto& v = it->value;
        if (v.IsString()) {
            _fileValues[key] = std::string(v.GetString(), v.GetStringLength());
        } else if (v.IsBool()) {
            _fileValues[key] = v.GetBool() ? "1" : "0";
        } else if (v.IsInt64()) {
            _fileValues[key] = std::to_string(v.GetInt64());
        } else if (v.IsNumber()) {
            _fileValues[key] = std::to_string(v.GetDouble());
        } else {
            log("settings: %s: the value of \"%s\" is not a string, number or boolean; ignored",
                path.c_str(), key.c_str());
        }
    }
    return true;
}

void Settings::reset() {
    _fileValues.clear();
    _overrides.clear();
}

// The pointer leads into one of the maps and is good until that layer is cleared or the value
// changed, so use it at once. An empty value counts as found and hides the layers below. A
// built-in default also comes before the default a getter is given; null means no layer has the
// key.
const std::string* Settings::find(const std::string& key) const {
    if (auto it = _overrides.find(key); it != _overrides.end()) return &it->second;
    if (auto it = _fileValues.find(key); it != _fileValues.end()) return &it->second;
    if (auto it = builtInDefaults().find(key); it != builtInDefaults().end()) return &it->second;
    return nullptr;
}

// Request paths start with '/', so trailing slashes are dropped here to keep the joined address
// from doubling them. An unset server stays empty.
std::string Settings::baseUrl(const std::string& server) const {
    std::string url = getString(server);
    while (!url.empty() && url.back() == '/') url.pop_back();
    return url;
}

int Settings::httpTimeoutSeconds() const {
    int seconds = getInt(kHttpTimeoutSeconds, kDefaultHttpTimeoutSeconds);
    // getInt already covers text that is not a number; this covers zero and negative values, which
    // both become 10.
    return seconds > 0 ? seconds : kDefaultHttpTimeoutSeconds;
}

std::string Settings::getString(const std::string& key, const std::string& defaultValue) const {
    const std::string* v = find(key);
    return v ? *v : defaultValue;
}

int Settings::getInt(const std::string& key, int defaultValue) const {
    const std::string* v = find(key);
    int out = 0;
    // Text that does not parse is treated like a missing key.
    return (v && parseInt(*v, out)) ? out : defaultValue;
}

bool Settings::getBool(const std::string& key, bool defaultValue) const {
    const std::string* v = find(key);
    if (!v) return defaultValue;
    if (*v == "1" || *v == "true" || *v == "yes" || *v == "on") return true;
    if (*v == "0" || *v == "false" || *v == "no" || *v == "off") return false;
    return defaultValue;
}

// Goes to the override layer, which lasts for this run: remember does not write it to the file.
void Settings::set(const std::string& key, const std::string& value) {
    _overrides[key] = value;
}

// Merges `values` into the file layer and rewrites the whole file from it, so settings loaded
// earlier are kept. An override of the same key still wins until the run ends.
bool Settings::remember(const std::map<std::string, std::string>& values) {
    if (!_fileUsable) return false;
    // Empty when nothing was loaded from a path before, in which case the default place is used.
    if (_path.empty()) _path = defaultPath();
    if (_path.empty()) return false;
    // Happens before the write, so the new values hold in memory even when saving fails.
    for (const auto& [key, value] : values) _fileValues[key] = value;
    rapidjson::StringBuffer text;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> json(text);
    json.StartObject();
    for (const auto& [key, value] : _fileValues) {
        json.Key(key.c_str(), static_cast<rapidjson::SizeType>(key.size()));
        char* end = nullptr;
        errno = 0;
        long long number = std::strtoll(value.c_str(), &end, 10);
        // Written as a JSON number only if the number turns back into the very same text. "1280"
        // does; "0042" would return as "42", so it stays a string and keeps its zeros. A switch
        // loaded as true is stored as "1" and thus written as 1, which getBool reads the same way.
        if (!value.empty() && end && *end == '\0' && errno == 0 && std::to_string(number) == value)
            json.Int64(number);
        else
            json.String(value.c_str(), static_cast<rapidjson::SizeType>(value.size()));
    }
    json.EndObject();
    std::error_code error;
    // The error is not examined, because a directory that could not be made shows up as a failed
    // write just below.
    std::filesystem::create_directories(std::filesystem::path(_path).parent_path(), error);
    if (!FileUtils::getInstance()->writeStringToFile(std::string(text.GetString()) + "\n", _path)) {
        log("settings: cannot write %s", _path.c_str());
        return false;
    }
    return true;
}

// Has no cut-off, so even a key unlike all others gets a suggestion. On a tie the earlier table
// entry stays, because only a smaller distance replaces it.
std::string Settings::nearestKnownKey(const std::string& key) {
    std::string nearest;
    size_t best = SIZE_MAX;
    for (const KnownKey& known : knownKeys()) {
        const size_t distance = editDistance(key, known.name);
        if (distance < best) {
            best = distance;
            nearest = known.name;
        }
    }
    return nearest;
}

// Examines each layer by itself, so a bad value in the file is reported even when an override
// hides it. Built-in defaults are not examined.
Settings::Problems Settings::check() const {
    Problems problems;
    const auto examine = [&](const std::map<std::string, std::string>& values,
                             const std::string& where) {
        for (const auto& entry : values) {
            const std::string& key = entry.first;
            const std::string& value = entry.second;
            const auto known = std::find_if(knownKeys().begin(), knownKeys().end(),
                                            [&](const KnownKey& k) { return key == k.name; });
            if (known == knownKeys().end()) {
                problems.unknownKeys.push_back(where + ": unknown setting \"" + printable(key) +
                                               "\" (did you mean \"" + nearestKnownKey(key) +
                                               "\"?); ignored");
                // An unknown key has no kind to hold its value to, so it yields one message and no
                // value check.
                continue;
            }
            const std::string wanted = valueProblem(*known, value);
            if (!wanted.empty())
                problems.badValues.push_back(where + ": the setting " + key + " must be " + wanted +
                                             ", not \"" + printable(value) + "\"");
        }
    };
    examine(_fileValues, _path.empty() ? "settings.json" : _path);
    examine(_overrides, "--set");
    return problems;
}

// Splits at the first '=', so "a=b=c" sets a to "b=c", and "a=" sets it to empty. Text without '='
// or without a key is refused and changes nothing. The key itself is not looked up here; check
// does that.
bool Settings::applyOverride(const std::string& assignment) {
    auto eq = assignment.find('=');
    if (eq == std::string::npos || eq == 0) return false;
    set(assignment.substr(0, eq), assignment.substr(eq + 1));
    return true;
}

}  // namespace tide
