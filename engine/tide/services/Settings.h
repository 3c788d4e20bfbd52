#pragma once

#include <map>
#include <string>
#include <vector>

namespace tide {

// The values a player or an operator may change without a new build: the servers' base
// addresses, the HTTP time-out and a few game values. They come from settings.json in
// $XDG_CONFIG_HOME/deepshot/ (~/.config/deepshot/ by default), a JSON object of strings, numbers
// and booleans; an absent file means the defaults, a malformed one is reported and ignored.
// Command-line overrides (set) win over the file.
class Settings {
  public:
    // Well-known keys.
    static constexpr const char* kGameDataServer = "game_data_server";
    static constexpr const char* kAccountServer = "account_server";
    static constexpr const char* kWebShopServer = "web_shop_server";
    static constexpr const char* kHttpTimeoutSeconds = "http_timeout_seconds";
    // A PEM file of certificate authorities that HTTPS servers are checked against instead of
    // the system's (a self-signed server's own certificate will do); verification stays on.
    static constexpr const char* kServerCaFile = "server_ca_file";
    // The store page that the rating button opens; empty shows a notice instead.
    static constexpr const char* kStorePageUrl = "store_page_url";
    // The redeem code that grants the follow gift on this device.
    static constexpr const char* kBuiltInRedeemCode = "builtin_redeem_code";
    // The window's size and place at the end of the last windowed run.
    static constexpr const char* kWindowWidth = "window_width";
    static constexpr const char* kWindowHeight = "window_height";
    static constexpr const char* kWindowX = "window_x";
    static constexpr const char* kWindowY = "window_y";
    // Whether a window without the keyboard focus pauses the game (default on).
    static constexpr const char* kPauseOnFocusLoss = "pause_on_focus_loss";
    // A pad shakes on a big catch and when a boss comes (on by default).
    static constexpr const char* kRumble = "rumble";
    // What draws the window: "gpu", "software", or (anything else) software only where the
    // machine shows no graphics card.
    static constexpr const char* kWindowDrawing = "window_drawing";
    // The desktop's store: "sandbox" for the test store, empty for none.
    static constexpr const char* kStore = "store";
    // A redeem code the built-in player tries after the built-in one.
    static constexpr const char* kAutoplayRedeemCode = "autoplay_redeem_code";
    // Seconds since the epoch at which the game's clock starts; the clock then moves by frame
    // time. Unset: the wall clock (headless runs start there and move by frame time too).
    static constexpr const char* kClock = "clock";
    // Keep each run's recording beside the log (last-run.rec) for bug reports (default off).
    static constexpr const char* kRecordLastRun = "record_last_run";
    // A file that every coin balance the game reaches is appended to (for crash tests).
    static constexpr const char* kBalanceJournal = "balance_journal";
    // The language of the texts: "en", "zh-Hans" or "de"; empty (the default) follows the
    // environment's locale.
    static constexpr const char* kLanguage = "language";

    // What check() finds: values that cannot be used (the run stops) and keys nobody reads
    // (a warning naming the nearest known key), each one sentence naming where it came from.
    struct Problems {
        std::vector<std::string> badValues;
        std::vector<std::string> unknownKeys;
    };
    // Every value from the file and the command line against the table of known keys and their
    // types (settings.json's keys are listed in Settings.cpp).
    Problems check() const;
    // The known key closest to `key` by edit distance.
    static std::string nearestKnownKey(const std::string& key);

    static Settings* getInstance();

    // The default location of settings.json.
    static std::string defaultPath();
    // Replaces the file values (overrides stay); false when the file exists but is unusable.
    bool loadDefault();
    bool loadFromFile(const std::string& path);
    // Drops file values and overrides alike.
    void reset();

    // A server's base address, scheme and host ("http://host:port"), without a trailing '/';
    // empty when it is not configured.
    std::string baseUrl(const std::string& server) const;
    int httpTimeoutSeconds() const;

    std::string getString(const std::string& key, const std::string& defaultValue = "") const;
    // The default when the key is absent or its value is not a whole number.
    int getInt(const std::string& key, int defaultValue = 0) const;
    bool getBool(const std::string& key, bool defaultValue = false) const;

    void set(const std::string& key, const std::string& value);
    // Every value in force: the file's, with the overrides over them.
    std::map<std::string, std::string> values() const;
    // Keeps values in settings.json for later runs (the window's place, say), rewriting the file
    // with every value it holds. A file that could not be read is left alone: false.
    bool remember(const std::map<std::string, std::string>& values);
    // "key=value" as given on the command line; false when there is no '=' or no key.
    bool applyOverride(const std::string& assignment);

  private:
    Settings() = default;
    const std::string* find(const std::string& key) const;

    std::string _path;        // the file the values came from (or go to)
    bool _fileUsable = true;  // false while a malformed file is in the way
    std::map<std::string, std::string> _fileValues;
    std::map<std::string, std::string> _overrides;
};

}  // namespace tide
