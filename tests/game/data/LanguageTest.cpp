// Which language a run shows, and what a translation that lacks a text shows instead.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "data/GameData.h"
#include "data/Language.h"
#include "support/TempDataDir.h"
#include "tide/base/Value.h"
#include "tide/resources/FileUtils.h"
#include "tide/resources/Plist.h"

namespace {

using Variables = std::map<std::string, std::string>;

std::string chosen(const std::string& setting, const Variables& variables) {
    return Language::choose(setting, [&variables](const char* name) -> const char* {
        auto it = variables.find(name);
        return it == variables.end() ? nullptr : it->second.c_str();
    });
}

TEST(LanguageChoice, SettingThenEachVariableThenEnglish) {
    struct Case {
        std::string setting;
        Variables variables;
        std::string expected;
    };
    const std::vector<Case> cases = {
        // The setting wins over every variable; an unshipped or empty one defers to them.
        {"de", {{"LANGUAGE", "zh_CN"}, {"LC_ALL", "zh_CN.UTF-8"}}, "de"},
        {"zh-Hans", {{"LANG", "de_DE.UTF-8"}}, "zh-Hans"},
        {"en", {{"LANG", "de_DE.UTF-8"}}, "en"},
        {"fr", {{"LANG", "de_DE.UTF-8"}}, "de"},
        {"DE", {{"LANG", "zh_CN.UTF-8"}}, "zh-Hans"},
        {"", {}, "en"},
        // Each variable alone.
        {"", {{"LANGUAGE", "de"}}, "de"},
        {"", {{"LC_ALL", "de_AT.UTF-8"}}, "de"},
        {"", {{"LC_MESSAGES", "zh_SG.UTF-8"}}, "zh-Hans"},
        {"", {{"LANG", "zh_CN.GB18030"}}, "zh-Hans"},
        {"", {{"LANG", "de_CH.UTF-8@euro"}}, "de"},
        // LANGUAGE is a list of preferences: the first shipped one wins, else the locale decides.
        {"", {{"LANGUAGE", "fr:zh_CN:de"}, {"LANG", "de_DE.UTF-8"}}, "zh-Hans"},
        {"", {{"LANGUAGE", "fr:it"}, {"LANG", "de_DE.UTF-8"}}, "de"},
        {"", {{"LANGUAGE", ""}, {"LANG", "de_DE.UTF-8"}}, "de"},
        // The locale variables in gettext's order: the first one set names the locale, even one
        // we do not ship.
        {"", {{"LC_ALL", "zh_CN.UTF-8"}, {"LC_MESSAGES", "de_DE"}, {"LANG", "de_DE"}}, "zh-Hans"},
        {"", {{"LC_MESSAGES", "de_DE"}, {"LANG", "zh_CN"}}, "de"},
        {"", {{"LC_ALL", ""}, {"LANG", "de_DE"}}, "de"},
        {"", {{"LC_ALL", "fr_FR.UTF-8"}, {"LANG", "de_DE.UTF-8"}}, "en"},
        {"", {{"LANG", "C.UTF-8"}}, "en"},
        {"", {{"LANG", "POSIX"}}, "en"},
        {"", {{"LANG", "en_GB.UTF-8"}}, "en"},
        // Traditional Chinese is not Simplified Chinese.
        {"", {{"LANG", "zh_TW.UTF-8"}}, "en"},
        {"", {{"LANGUAGE", "zh_HK:de"}}, "de"},
        {"", {{"LANG", "zh-Hant"}}, "en"},
        {"", {{"LANG", "zh"}}, "zh-Hans"},
        {"", {{"LANG", "nonsense"}}, "en"},
    };
    for (const Case& c : cases) {
        std::string where = "setting \"" + c.setting + "\"";
        for (const auto& [name, value] : c.variables) where += ", " + name + "=" + value;
        EXPECT_EQ(chosen(c.setting, c.variables), c.expected) << where;
    }
}

class LanguageTables : public ::testing::Test {
  protected:
    void SetUp() override {
        saved = tide::FileUtils::getInstance()->getSearchPaths();
        tide::FileUtils::getInstance()->setSearchPaths({dir.path()});
        tide::FileUtils::getInstance()->createDirectory(dir.file("lang"));
        GameData::purge();
    }
    void TearDown() override {
        Language::set("en");
        GameData::purge();
        tide::FileUtils::getInstance()->setSearchPaths(saved);
    }
    void write(const std::string& name, const tide::ValueMap& entries) {
        ASSERT_TRUE(tide::writePlistFile(entries, dir.file(name)));
    }

    deepshot::test::TempDataDir dir;
    std::vector<std::string> saved;
};

TEST_F(LanguageTables, TranslationLaidOverEnglishAndSwitchedInPlace) {
    write("gameinfo.plist", {{"match_dengdai", tide::Value("Waiting...")},
                             {"zanwugonggao", tide::Value("No announcements yet.")},
                             {"bljs_rate_1", tide::Value("10")}});
    write("lang/de.plist", {{"match_dengdai", tide::Value("Warte...")}});
    GameData* data = GameData::sharedGameData();
    EXPECT_STREQ(data->stringFromKey("match_dengdai"), "Waiting...");

    ASSERT_TRUE(Language::set("de"));
    EXPECT_EQ(GameData::sharedGameData(), data);
    EXPECT_STREQ(data->stringFromKey("match_dengdai"), "Warte...");
    // What the translation lacks reads in English; numbers come from the English table.
    EXPECT_STREQ(data->stringFromKey("zanwugonggao"), "No announcements yet.");
    EXPECT_EQ(data->intFromKey("bljs_rate_1"), 10);

    // A language without a table of its own in the pack shows English throughout.
    ASSERT_TRUE(Language::set("zh-Hans"));
    EXPECT_STREQ(data->stringFromKey("match_dengdai"), "Waiting...");

    EXPECT_FALSE(Language::set("fr"));
    EXPECT_EQ(Language::current(), "zh-Hans");
    ASSERT_TRUE(Language::set("en"));
    EXPECT_STREQ(data->stringFromKey("match_dengdai"), "Waiting...");
}

}  // namespace
