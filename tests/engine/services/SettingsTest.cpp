/*
 * Checks how setting values come in and are read back: from a JSON file, from command-line
 * overrides, from set(), and through remember(), which writes them to the file. The tests share
 * one Settings singleton and use files in a temporary directory, so the fixture resets the object
 * after each test. Typed getters show which value wins and when a default replaces an unusable
 * one. check() is tested separately, as loading accepts unknown keys and bad values and leaves it
 * to check() to report them with their source.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "support/TempDataDir.h"
#include "tide/base/Log.h"
#include "tide/resources/FileUtils.h"
#include "tide/services/Settings.h"

using deepshot::test::TempDataDir;
using tide::FileUtils;
using tide::Settings;

namespace {
class SettingsTest : public ::testing::Test {
  protected:
    // The singleton outlives the fixture, so without the reset a value or override from one test
    // would still be there in the next. The sink is dropped because the tests install lambdas that
    // hold a local vector by reference, and that vector is gone once the test body returns.
    void TearDown() override {
        settings->reset();
        tide::setLogSink(nullptr);
    }
    TempDataDir tmp;
    Settings* settings = Settings::getInstance();
};
}  // namespace

TEST_F(SettingsTest, DefaultsHoldWhenThereIsNoFile) {
    // A missing file counts as success, not as an error, and leaves the built-in defaults in
    // force.
    EXPECT_TRUE(settings->loadFromFile(tmp.file("absent.json")));
    EXPECT_EQ(settings->baseUrl(Settings::kGameDataServer), "");
    EXPECT_EQ(settings->baseUrl(Settings::kAccountServer), "");
    EXPECT_EQ(settings->baseUrl(Settings::kWebShopServer), "");
    EXPECT_EQ(settings->httpTimeoutSeconds(), 10);
    EXPECT_EQ(settings->getString(Settings::kBuiltInRedeemCode), "407215");
    // The built-in default of a known key beats the caller's fallback, even when that default is
    // empty: "x" is not returned here. Only a key without a default, such as "unknown", gives the
    // fallback.
    EXPECT_EQ(settings->getString(Settings::kStorePageUrl, "x"), "");
    EXPECT_EQ(settings->getString("unknown", "fallback"), "fallback");
    EXPECT_EQ(settings->getInt("unknown", 5), 5);

    const char* saved = getenv("XDG_CONFIG_HOME");
    // Copied before setenv, which may invalidate the pointer from getenv. The null pointer itself
    // still tells "was not set" from "was empty" when the variable is put back.
    std::string savedValue = saved ? saved : "";
    setenv("XDG_CONFIG_HOME", "/cfg", 1);
    EXPECT_EQ(Settings::defaultPath(), "/cfg/deepshot/settings.json");
    saved ? setenv("XDG_CONFIG_HOME", savedValue.c_str(), 1) : unsetenv("XDG_CONFIG_HOME");
}

TEST_F(SettingsTest, FileValuesApplyAndCommandLineOverridesWin) {
    ASSERT_TRUE(FileUtils::getInstance()->writeStringToFile(
        R"({"game_data_server": "http://127.0.0.1:8080/", "account_server": "https://acc.example",
            "http_timeout_seconds": 3, "mute": true, "ratio": 0.5, "nested": {"a": 1}})",
        tmp.file("settings.json")));
    std::vector<std::string> lines;
    tide::setLogSink([&](const std::string& l) { lines.push_back(l); });
    ASSERT_TRUE(settings->loadFromFile(tmp.file("settings.json")));
    // The file's address ends in a slash and baseUrl returns it without one.
    EXPECT_EQ(settings->baseUrl(Settings::kGameDataServer), "http://127.0.0.1:8080");
    EXPECT_EQ(settings->baseUrl(Settings::kAccountServer), "https://acc.example");
    EXPECT_EQ(settings->httpTimeoutSeconds(), 3);
    EXPECT_TRUE(settings->getBool("mute"));
    EXPECT_EQ(settings->getString("nested", "none"), "none");  // not a plain value: ignored
    // The count is exact, so one more message during this load fails the test.
    EXPECT_EQ(lines.size(), 1u);

    EXPECT_TRUE(settings->applyOverride("http_timeout_seconds=1"));
    // The split is at the first '=' only, so the value keeps its own "a=b". Text with no '=' or
    // with nothing before it is refused.
    EXPECT_TRUE(settings->applyOverride("store_page_url=https://store.example/p?a=b"));
    EXPECT_FALSE(settings->applyOverride("no-equals-sign"));
    EXPECT_FALSE(settings->applyOverride("=value"));
    EXPECT_EQ(settings->httpTimeoutSeconds(), 1);
    EXPECT_EQ(settings->getString(Settings::kStorePageUrl), "https://store.example/p?a=b");
    ASSERT_TRUE(settings->loadFromFile(tmp.file("settings.json")));  // reloading keeps overrides
    // Precedence goes by source, not by time: the file says 3 and was loaded last, yet the
    // override's 1 still holds.
    EXPECT_EQ(settings->httpTimeoutSeconds(), 1);

    // Unusable time-outs fall back to the default rather than "wait for ever".
    for (const char* bad : {"0", "-5", "ten", "", "99999999999"}) {
        // 0 and -5 are too small, "ten" and "" are not numbers, and 99999999999 does not fit a
        // 32-bit int. Each gives 10, not the file's 3 or the earlier override's 1.
        settings->set(Settings::kHttpTimeoutSeconds, bad);
        EXPECT_EQ(settings->httpTimeoutSeconds(), 10) << bad;
    }
}

TEST_F(SettingsTest, AMalformedFileIsReportedAndIgnored) {
    // A million open brackets would take a recursive parser a million levels deep, so this must
    // end in a plain false and not in an exhausted stack.
    const std::string flood = "{\"game_data_server\":" + std::string(1000000, '[');
    // The array and the bare string are valid JSON, yet they fail too: the top level has to be an
    // object.
    for (const std::string& text :
         {std::string("{\"game_data_server\": \"http://x\","), std::string("[1, 2]"),
          std::string(""), std::string("\"text\""), flood}) {
        ASSERT_TRUE(FileUtils::getInstance()->writeStringToFile(text, tmp.file("settings.json")));
        std::vector<std::string> lines;
        tide::setLogSink([&](const std::string& l) { lines.push_back(l); });
        EXPECT_FALSE(settings->loadFromFile(tmp.file("settings.json"))) << text.substr(0, 40);
        // An ASSERT, because lines[0] below must not be read from an empty vector.
        ASSERT_EQ(lines.size(), 1u) << text.substr(0, 40);
        EXPECT_NE(lines[0].find("settings.json"), std::string::npos);
        // The first text holds a complete address before it breaks off. Getting "" shows that a
        // failed file is not applied in part.
        EXPECT_EQ(settings->baseUrl(Settings::kGameDataServer), "") << text.substr(0, 40);
        EXPECT_EQ(settings->httpTimeoutSeconds(), 10);
    }
}

TEST_F(SettingsTest, RememberedValuesReachTheFileAndAMalformedFileIsLeftAlone) {
    deepshot::test::TempDataDir dir;
    const std::string path = dir.file("settings.json");
    tide::FileUtils::getInstance()->writeStringToFile(
        "{\"game_data_server\": \"http://127.0.0.1:9\", \"http_timeout_seconds\": 7}", path);
    Settings* s = Settings::getInstance();
    ASSERT_TRUE(s->loadFromFile(path));
    // Only the window values are passed in, so the address and the time-out of 7 have to survive
    // the rewrite of the file.
    ASSERT_TRUE(s->remember({{Settings::kWindowWidth, "1280"}, {Settings::kWindowX, "-40"}}));
    ASSERT_TRUE(s->loadFromFile(path));
    EXPECT_EQ(s->getInt(Settings::kWindowWidth), 1280);
    EXPECT_EQ(s->getInt(Settings::kWindowX), -40);
    EXPECT_EQ(s->baseUrl(Settings::kGameDataServer), "http://127.0.0.1:9");
    EXPECT_EQ(s->httpTimeoutSeconds(), 7);

    tide::FileUtils::getInstance()->writeStringToFile("{not json", path);
    EXPECT_FALSE(s->loadFromFile(path));
    // remember() refuses to write over a file it cannot parse, so the text stays as it was and can
    // still be repaired by hand.
    EXPECT_FALSE(s->remember({{Settings::kWindowWidth, "800"}}));
    EXPECT_EQ(tide::FileUtils::getInstance()->getStringFromFile(path), "{not json");
    s->reset();
}

TEST_F(SettingsTest, EveryKnownKeyChecksItsValueAtTheEdges) {
    // An accepted case has an empty wanted; otherwise it is the phrase that the message carries
    // after "must be".
    struct Case {
        const char* key;
        const char* value;
        const char* wanted;  // empty: accepted
    };
    // The ranges are tried on both sides of a limit: 3600 passes and 3601 fails, 16384 passes and
    // 16385 fails. "10.5" is refused, not cut to 10, and "TRUE" fails because the spelling is
    // case-sensitive.
    const std::vector<Case> cases = {
        {"http_timeout_seconds", "1", ""},
        {"http_timeout_seconds", "3600", ""},
        {"http_timeout_seconds", "0", "a whole number from 1 to 3600"},
        {"http_timeout_seconds", "3601", "a whole number from 1 to 3600"},
        {"http_timeout_seconds", "10.5", "a whole number from 1 to 3600"},
        {"window_width", "16384", ""},
        {"window_width", "16385", "a whole number from 1 to 16384"},
        {"window_x", "-40", ""},
        {"window_x", "left", "a whole number"},
        {"pause_on_focus_loss", "off", ""},
        {"pause_on_focus_loss", "TRUE", "true or false"},
        {"game_data_server", "", ""},
        {"account_server", "https://accounts.example:8443", ""},
        {"web_shop_server", "shop.example", "an http:// or https:// address (or empty)"},
        {"store", "", ""},
        {"store", "sandbox", ""},
        {"store", "live", "one of empty, \"sandbox\""},
        {"window_drawing", "software", ""},
        {"window_drawing", "opengl", "one of empty, \"gpu\", \"software\""},
        {"builtin_redeem_code", "anything at all", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        // Without this, a value rejected in an earlier case would still be counted in badValues.
        settings->reset();
        settings->set(c.key, c.value);
        const Settings::Problems problems = settings->check();
        // Guards the table itself: a misspelt key would land in unknownKeys, and an "accepted"
        // case would then pass without testing its value.
        EXPECT_TRUE(problems.unknownKeys.empty());
        if (*c.wanted == '\0') {
            EXPECT_TRUE(problems.badValues.empty());
        } else {
            ASSERT_EQ(problems.badValues.size(), 1u);
            // For window_x=left this builds: --set: the setting window_x must be a whole number,
            // not "left".
            EXPECT_EQ(problems.badValues[0], std::string("--set: the setting ") + c.key +
                                                 " must be " + c.wanted + ", not \"" + c.value +
                                                 "\"");
        }
    }
}

TEST_F(SettingsTest, UnknownKeysAreNamedWithTheNearestKnownOneWhereverTheyCameFrom) {
    const std::string path = tmp.file("settings.json");
    ASSERT_TRUE(FileUtils::getInstance()->writeStringToFile(
        "{\"http_timeout\": 5, \"account_server\": \"ftp://x\"}", path));
    // Loading succeeds although both entries are wrong, since the file is well-formed JSON.
    ASSERT_TRUE(settings->loadFromFile(path));
    settings->set("Store", "sandbox");
    const Settings::Problems problems = settings->check();
    // Whole vectors are compared, which also fixes the order: the file's entry comes before the
    // one from set(). "Store" is unknown only because of its capital letter.
    EXPECT_EQ(problems.unknownKeys,
              (std::vector<std::string>{
                  path + ": unknown setting \"http_timeout\" (did you mean "
                         "\"http_timeout_seconds\"?); ignored",
                  "--set: unknown setting \"Store\" (did you mean \"store\"?); ignored"}));
    EXPECT_EQ(problems.badValues,
              (std::vector<std::string>{path + ": the setting account_server must be an http:// "
                                               "or https:// address (or empty), not \"ftp://x\""}));
    EXPECT_EQ(Settings::nearestKnownKey("window_hight"), "window_height");
}
