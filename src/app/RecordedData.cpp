/*
 * Carries a data directory into memory and back out as a map from file name to bytes. snapshot
 * reads the directory and passes credentials.plist through withoutPassword on the way, so the map
 * holds the marker in place of the stored value; layOut writes such a map into an empty directory.
 * The functions share no state.
 */
#include "app/RecordedData.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace fs = std::filesystem;

namespace RecordedData {

std::string withoutPassword(const std::string& credentials) {
    const std::string key = "<key>user_pwd</key>";
    const size_t at = credentials.find(key);
    if (at == std::string::npos) return credentials;
    const size_t open = credentials.find("<string>", at + key.size());
    const size_t close = open == std::string::npos ? open : credentials.find("</string>", open);
    if (close == std::string::npos) return credentials.substr(0, at);  // unreadable: left out
    // The 8 is the length of "<string>", so `from` is the value's first character.
    const size_t from = open + 8;
    if (close == from) return credentials;
    return credentials.substr(0, from) + kPasswordMarker + credentials.substr(close);
}

std::map<std::string, std::string> snapshot(const std::string& dir) {
    std::map<std::string, std::string> files;
    std::error_code error;
    // With the error code, a directory that cannot be opened gives an empty map rather than an
    // exception. Subdirectories are skipped, not entered.
    for (const fs::directory_entry& entry : fs::directory_iterator(dir, error)) {
        if (!entry.is_regular_file(error)) continue;
        const std::string name = entry.path().filename().string();
        if (name == "deepshot.lock") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        files[name] = name == "credentials.plist" ? withoutPassword(bytes) : bytes;
    }
    return files;
}

std::string layOut(const std::map<std::string, std::string>& files, const std::string& dir) {
    std::error_code error;
    // mkdtemp needs the six trailing X characters and overwrites them in place, so `pattern` then
    // names the new directory.
    std::string pattern = (fs::temp_directory_path(error) / "deepshot-replay-XXXXXX").string();
    if (!dir.empty()) {
        pattern = fs::path(dir).lexically_normal().string();
        // "/tmp/run/" becomes "/tmp/run", since the return adds the separator itself.
        if (pattern.size() > 1 && pattern.back() == '/') pattern.pop_back();
        if (!fs::exists(pattern, error)) fs::create_directories(pattern, error);
        if (error || !fs::is_directory(pattern, error) || !fs::is_empty(pattern, error)) return "";
    } else if (!::mkdtemp(pattern.data())) {
        return "";
    }
    for (const auto& [name, bytes] : files) {
        std::ofstream out(fs::path(pattern) / name, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) return "";
    }
    return pattern + "/";
}

}  // namespace RecordedData
