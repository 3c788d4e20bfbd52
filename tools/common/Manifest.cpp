/*
 * Turns manifest text into a flat list of entries and answers lookups on it. Folder reading goes
 * file by file into parse, which splits each line into tokens, checks them, expands a number range
 * into separate entries and passes each one to add, where duplicates are refused. Problems in the
 * text do not stop the reading: they gather as messages in the error list, while the remaining
 * lines still produce entries. The lookups are linear scans that keep manifest order and return
 * pointers into the list itself.
 */
#include "Manifest.h"

#include <dirent.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <tuple>

namespace content {

namespace {

struct TypeName {
    AssetType type;
    const char* name;
};
// Serves both directions, text to type and type to text. A type without a row here could not be
// written in a manifest and would print as "?".
constexpr TypeName kTypeNames[] = {
    {AssetType::File, "file"},   {AssetType::Frame, "frame"},       {AssetType::Font, "font"},
    {AssetType::Sheet, "sheet"}, {AssetType::Particle, "particle"}, {AssetType::Sound, "sound"},
    {AssetType::Music, "music"},
};

bool parseType(const std::string& text, AssetType& type) {
    for (const TypeName& t : kTypeNames) {
        if (text == t.name) {
            type = t.type;
            return true;
        }
    }
    return false;
}

// Splits a line into whitespace-separated tokens; double quotes group words ("FREE GOLD") and
// are removed; a '#' that begins a token starts a comment (so "color=#ff8000" is a value).
bool tokenize(const std::string& line, std::vector<std::string>& tokens) {
    std::string current;
    bool inQuotes = false;
    bool hasToken = false;
    for (char c : line) {
        if (inQuotes) {
            if (c == '"') {
                inQuotes = false;
            } else {
                current += c;
            }
        } else if (c == '"') {
            inQuotes = true;
            // An opening quote already counts as a token, so "" yields an empty one. Quotes may
            // also open inside a token: text="FREE GOLD" becomes the single token text=FREE GOLD.
            hasToken = true;
        } else if (c == '#' && !hasToken) {
            break;
        } else if (c == ' ' || c == '\t' || c == '\r') {
            // A carriage return separates tokens too, because readFile opens files in binary mode
            // and getline strips only the newline. In a run of blanks only the first one finds a
            // token to store.
            if (hasToken) tokens.push_back(current);
            current.clear();
            hasToken = false;
        } else {
            current += c;
            hasToken = true;
        }
    }
    if (inQuotes) return false;
    if (hasToken) tokens.push_back(current);
    return true;
}

bool parseInt(const std::string& text, int& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    // The end check refuses trailing text such as "12px". strtol clamps a number too long for it
    // to the limits of long, so the range test refuses that as well. On failure value keeps what
    // it had.
    if (*end != '\0' || v < -1000000 || v > 1000000) return false;
    value = static_cast<int>(v);
    return true;
}

// Finds "{a..b}" in a name. Returns false when there is none; sets `bad` when it is malformed.
bool findRange(const std::string& name, size_t& open, size_t& close, int& first, int& last,
               bool& bad) {
    bad = false;
    open = name.find('{');
    if (open == std::string::npos) return false;
    close = name.find('}', open);
    size_t dots = name.find("..", open);
    // In "fish_{0..7}.png" open is 5, dots 7 and close 10, so the two substrings are "0" and "7".
    // Reversed ranges, spans above 10000 and a second "{" after the first range count as
    // malformed; "{4..4}" is accepted and gives one entry.
    if (close == std::string::npos || dots == std::string::npos || dots > close ||
        !parseInt(name.substr(open + 1, dots - open - 1), first) ||
        !parseInt(name.substr(dots + 2, close - dots - 2), last) || last < first ||
        last - first > 10000 || name.find('{', close) != std::string::npos) {
        bad = true;
    }
    return true;
}

std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
    // The search resumes behind the inserted text, so a replacement that contains the pattern is
    // not replaced again.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

}  // namespace

const char* assetTypeName(AssetType type) {
    for (const TypeName& t : kTypeNames)
        if (t.type == type) return t.name;
    return "?";
}

std::string ManifestEntry::param(const std::string& key, const std::string& fallback) const {
    auto it = params.find(key);
    return it == params.end() ? fallback : it->second;
}

int ManifestEntry::intParam(const std::string& key, int fallback) const {
    int value = 0;
    // An absent key reads as an empty string, which parseInt refuses, so absent and malformed
    // values both end in the fallback.
    return parseInt(param(key), value) ? value : fallback;
}

double ManifestEntry::realParam(const std::string& key, double fallback) const {
    std::string text = param(key);
    // strtod would accept an empty string as 0 with nothing left over, so without this test an
    // absent key would give 0 instead of the fallback.
    if (text.empty()) return fallback;
    char* end = nullptr;
    double value = std::strtod(text.c_str(), &end);
    return *end == '\0' ? value : fallback;
}

bool ManifestEntry::sizeParam(const std::string& key, int& width, int& height) const {
    std::string text = param(key);
    size_t x = text.find('x');
    int w = 0, h = 0;
    // "24x38" splits at index 2 into 24 and 38. Zero and negative sizes are refused like malformed
    // ones, and width and height are written only once both numbers have passed.
    if (x == std::string::npos || !parseInt(text.substr(0, x), w) ||
        !parseInt(text.substr(x + 1), h) || w <= 0 || h <= 0)
        return false;
    width = w;
    height = h;
    return true;
}

void Manifest::parse(const std::string& text, const std::string& sourceName) {
    std::istringstream in(text);
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        const std::string where = sourceName + ":" + std::to_string(lineNumber);
        std::vector<std::string> tokens;
        if (!tokenize(line, tokens)) {
            _errors.push_back(where + ": unterminated quote");
            continue;
        }
        if (tokens.empty()) continue;
        ManifestEntry entry;
        if (tokens.size() < 4) {
            _errors.push_back(where + ": expected <type> <name> <holder> <drawer> [key=value ...]");
            continue;
        }
        if (!parseType(tokens[0], entry.type)) {
            _errors.push_back(where + ": unknown type '" + tokens[0] + "'");
            continue;
        }
        entry.name = tokens[1];
        entry.holder = tokens[2];
        entry.drawer = tokens[3];
        entry.source = where;
        bool good = true;
        for (size_t i = 4; i < tokens.size(); ++i) {
            size_t eq = tokens[i].find('=');
            if (eq == std::string::npos || eq == 0) {
                _errors.push_back(where + ": parameter '" + tokens[i] + "' is not key=value");
                good = false;
                break;
            }
            // The split is at the first '=', so a value may contain further ones. A key given
            // twice on a line keeps its last value.
            entry.params[tokens[i].substr(0, eq)] = tokens[i].substr(eq + 1);
        }
        if (!good) continue;
        // The checks that depend on the type come before the range is expanded, so a faulty line
        // gives one message rather than one for every number in its range.
        if (entry.type == AssetType::Frame && entry.holder == "-") {
            _errors.push_back(where + ": a frame needs the sheet plist that holds it");
            continue;
        }
        if (entry.type == AssetType::Sheet && entry.holder == "-") {
            _errors.push_back(where + ": a sheet needs its texture file");
            continue;
        }
        if ((entry.type == AssetType::File || entry.type == AssetType::Font) &&
            entry.holder != "-") {
            _errors.push_back(where + ": a " + std::string(assetTypeName(entry.type)) +
                              " is held by no sheet; write '-'");
            continue;
        }
        int gw = 0, gh = 0;
        if (entry.type == AssetType::Font &&
            (!entry.sizeParam("glyph", gw, gh) || entry.param("chars").empty())) {
            _errors.push_back(where + ": a font needs glyph=WxH and chars=...");
            continue;
        }

        size_t open = 0, close = 0;
        int first = 0, last = 0;
        bool bad = false;
        // findRange also returns true for a malformed range, so false means a plain name that can
        // be added as it stands, and bad has to be tested before first and last are used.
        if (!findRange(entry.name, open, close, first, last, bad)) {
            add(std::move(entry));
            continue;
        }
        if (bad) {
            _errors.push_back(where + ": malformed range in '" + entry.name + "' (use {a..b})");
            continue;
        }
        for (int n = first; n <= last; ++n) {
            // Each number starts from a fresh copy of the unexpanded entry, so "{}" is still there
            // to replace. With name fish_{0..7}.png and seed={}, n = 3 gives fish_3.png with
            // seed=3. The holder and drawer are not expanded.
            ManifestEntry one = entry;
            one.index = n;
            one.name =
                entry.name.substr(0, open) + std::to_string(n) + entry.name.substr(close + 1);
            for (auto& kv : one.params) kv.second = replaceAll(kv.second, "{}", std::to_string(n));
            add(std::move(one));
        }
    }
}

void Manifest::add(ManifestEntry entry) {
    // The same name may appear under another type or holder; only a match of all three is a
    // duplicate. The earlier entry stays and the later one is dropped with a message naming both
    // lines.
    for (const ManifestEntry& other : _entries) {
        if (other.type == entry.type && other.name == entry.name && other.holder == entry.holder) {
            _errors.push_back(entry.source + ": '" + entry.name + "' is already listed at " +
                              other.source);
            return;
        }
    }
    _entries.push_back(std::move(entry));
}

bool Manifest::readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        _errors.push_back(path + ": cannot read");
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // Without a '/' find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is kept.
    std::string shortName = path.substr(path.find_last_of('/') + 1);
    parse(text.str(), shortName);
    // True means only that the file could be read; mistakes in its lines show up in errors().
    return true;
}

bool Manifest::readDirectory(const std::string& dir) {
    DIR* handle = opendir(dir.c_str());
    if (!handle) {
        _errors.push_back(dir + ": cannot open the manifest folder");
        return false;
    }
    std::vector<std::string> names;
    while (dirent* item = readdir(handle)) {
        std::string name = item->d_name;
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".txt") == 0) names.push_back(name);
    }
    closedir(handle);
    // readdir promises no order. Sorting keeps the entry order, and with it which of two
    // duplicates wins, the same on every machine.
    std::sort(names.begin(), names.end());
    bool ok = true;
    // readFile stands left of && so that it still runs after an earlier file has failed.
    for (const std::string& name : names) ok = readFile(dir + "/" + name) && ok;
    return ok;
}

std::vector<const ManifestEntry*> Manifest::ofType(AssetType type) const {
    std::vector<const ManifestEntry*> found;
    for (const ManifestEntry& entry : _entries)
        if (entry.type == type) found.push_back(&entry);
    return found;
}

std::vector<const ManifestEntry*> Manifest::framesOf(const std::string& sheetPlist) const {
    std::vector<const ManifestEntry*> found;
    for (const ManifestEntry& entry : _entries)
        if (entry.type == AssetType::Frame && entry.holder == sheetPlist) found.push_back(&entry);
    return found;
}

const ManifestEntry* Manifest::find(AssetType type, const std::string& name) const {
    // The holder is not compared: when several sheets hold a frame of this name, the first one in
    // manifest order is returned.
    for (const ManifestEntry& entry : _entries)
        if (entry.type == type && entry.name == name) return &entry;
    return nullptr;
}

}  // namespace content
