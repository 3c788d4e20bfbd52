// The texts of the generated message table: every message the game asks for is there, formatted
// messages take exactly the arguments their callers pass, nothing else can be misread as a format,
// and the texts fit where they are shown.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "../../../tools/datagen/messages/MessageCallers.h"
#include "GeneratedTables.h"

namespace deepshot::test {
namespace {

// Gives the tests the parsed table by reference. Only the caller test and the format test check
// that it is non-empty, so the other tests must cope with a key that isn't found.
const tide::ValueMap& gameInfo() {
    return generatedTable("gameinfo.plist");
}

// Messages shown in a message pop-up, where '#' breaks lines.
const std::vector<std::string> kPopUpMessages = {
    "check_order_13",    "dl_tishi_1",         "dl_tishi_2",         "dl_tishi_3",
    "zc_tishi_0",        "zc_tishi_1",         "zc_tishi_2",         "zc_tishi_3",
    "zc_tishi_4",        "init_feifa",         "denglu_success",     "paotaidi",
    "roomGao",           "gamehall_level_low", "gamehall_yubi_low",  "gamehall_zuanshi_low",
    "qiantaiduo",        "bushi_vip",          "jiesuo_dide",        "bisai_over",
    "bs_exit",           "fisheries_exit",     "frist_match_reward", "LingState0One",
    "duihuanchenggong",  "zuanpanwf",          "ZaiXianLingJiang",   "duihuan_success",
    "duihuan_success1",  "duihuan_shibai",     "duihuan_vip_no",     "goumai_chenggong",
    "goumai_chenggong1", "goumai_chenggong2",  "goumai_yiyuan",      "mf_tishi_0",
    "mf_tishi_1",        "mf_tishi_2",         "mf_tishi_3",         "mf_tishi_4",
    "mf_tishi_5",        "duihuan_denglu",
};

// Messages drawn as one plain label (a name, a placeholder, a banner, a ticker piece).
const std::vector<std::string> kLabelMessages = {
    "user_name",      "verify_tishi1",  "duihuan_tishi",  "match_jiaru",
    "match_dengdai",  "zanwugonggao",   "gonggao_zkh_3",  "gonggao_zkh_4",
    "gonggao_zkh_6",  "gonggao_balx_1", "gonggao_balx_2", "gonggao_balx_3",
    "gonggao_balx_4", "bag_leibie_1",   "bag_leibie_2",   "bag_zhanji",
};

// The pop-up's 30-point bold lines fit its panel up to this many characters; labels get a little
// more room. Placeholders count as the widest value their callers pass in practice.
constexpr std::size_t kPopUpLineLimit = 24;
constexpr std::size_t kLabelLimit = 30;
// Three lines allow at most two '#' in a pop-up text.
constexpr std::size_t kPopUpLineCount = 3;

// Puts sample values in place of the placeholders so that lengths can be measured: "Coins: %d"
// becomes "Coins: 123456", 13 characters. Just the one character after '%' is looked at, so a
// width or flag isn't understood: "%05d" turns into "?5d". A '%' at the very end has nothing after
// it and is copied as it is.
std::string filledIn(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 1 < text.size()) {
            // Stepping past the second character here keeps "%%" together as one '%'; otherwise
            // its second half would start another placeholder.
            const char c = text[++i];
            out += c == 'd' ? "123456" : c == 's' ? "Someone" : c == '%' ? "%" : "?";
        } else {
            out += text[i];
        }
    }
    return out;
}

// Splits at each '#' and starts with one piece, so n breaks give n + 1 pieces. Empty pieces are
// kept: "a##b" gives "a", "" and "b", and an empty text gives a single empty piece. The pop-up
// test relies on this to notice doubled or trailing breaks.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> pieces(1);
    for (char c : text) {
        if (c == '#')
            pieces.emplace_back();
        else
            pieces.back() += c;
    }
    return pieces;
}

TEST(MessagePlaceholders, ReadsTheConversionsCallersCanFill) {
    struct Case {
        const char* text;
        bool readable;
        const char* types;
    };
    // The accepted rows fix that %i is reported as 'd', that "%%" adds no type, and that flags and
    // a width up to 99 are allowed. Among the refused rows, "%d then %s then %p" shows that the
    // types read before the bad conversion stay in the result, here "ds".
    const Case cases[] = {
        {"plain text", true, ""},
        {"%d coins and %d diamonds", true, "dd"},
        {"name %s, level %i", true, "sd"},
        {"100%% sure, %05d and %-3d", true, "dd"},
        {"%f", false, ""},
        {"%x", false, ""},
        {"%n", false, ""},
        {"%ld", false, ""},
        {"%.2d", false, ""},
        {"%*d", false, ""},
        {"%d then %s then %p", false, "ds"},
        {"ends with %", false, ""},
        {"%99d wide", true, "d"},
        {"%100d too wide", false, ""},
        {"%0000001999736839i", false, ""},
    };
    for (const Case& c : cases) {
        std::string types;
        EXPECT_EQ(content::readMessagePlaceholders(c.text, types), c.readable) << c.text;
        EXPECT_EQ(types, c.types) << c.text;
    }
}

// Compares the types read from each text with the caller's list, in order and number: a text with
// "%s" before "%d" gives "sd" and fails against "ds".
TEST(MessageTexts, FormattedMessagesTakeExactlyTheirCallersArguments) {
    ASSERT_FALSE(gameInfo().empty()) << "no " << generatedAsset("gameinfo.plist");
    std::set<std::string> seen;
    for (const content::MessageCaller& caller : content::kMessageCallers) {
        // The set's insert reports false for a key it already holds, which is how a second entry
        // for the same message is noticed.
        EXPECT_TRUE(seen.insert(caller.key).second) << caller.key << " listed twice";
        const auto text = tableText(gameInfo(), caller.key);
        // Has to stop the test, because the lines below dereference the text.
        ASSERT_TRUE(text) << caller.key << " is missing";
        std::string types;
        EXPECT_TRUE(content::readMessagePlaceholders(*text, types)) << caller.key << ": " << *text;
        EXPECT_EQ(types, caller.args) << caller.key << ": " << *text;
    }
    // Both callers of the login message pass coins, then diamonds.
    ASSERT_NE(content::findMessageCaller("denglu_success"), nullptr);
    // Compares the characters, not the pointers. The assertion before it keeps a null result from
    // being dereferenced.
    EXPECT_STREQ(content::findMessageCaller("denglu_success")->args, "dd");
}

// Goes through whole tables rather than a list of keys, so a newly added text is covered without a
// change here. A text without a registered caller may hold no '%' at all, not even "%%" or "100%".
TEST(MessageTexts, NothingElseCanBeReadAsAFormat) {
    const std::vector<std::string> tables = {
        "gameinfo.plist", "scenefish/scenefish1info.plist", "scenefish/scenefish2info.plist",
        "scenefish/scenefish3info.plist", "scenefish/scenefish4info.plist"};
    for (const std::string& name : tables) {
        const tide::ValueMap& table = generatedTable(name);
        ASSERT_FALSE(table.empty()) << "no " << generatedAsset(name);
        for (const auto& [key, value] : table) {
            ASSERT_EQ(value.getType(), tide::Value::Type::STRING) << name << ": " << key;
            const std::string text = value.asString();
            if (!content::findMessageCaller(key)) {
                EXPECT_EQ(text.find('%'), std::string::npos)
                    << name << ": " << key << " = " << text;
            }
            // Printable ASCII only, space to '~', so a tab or newline fails too. Taking the byte
            // as unsigned makes the failure message show 195 for 0xC3 rather than a negative
            // number.
            for (unsigned char c : text)
                EXPECT_TRUE(c >= 0x20 && c < 0x7f) << name << ": " << key << " has byte " << int(c);
        }
    }
}

// The label test accepts a missing key as an empty text, so this is where a lost label is caught.
TEST(MessageTexts, EveryMessageTheGameShowsIsPresent) {
    for (const auto* list : {&kPopUpMessages, &kLabelMessages}) {
        for (const std::string& key : *list) {
            const auto text = tableText(gameInfo(), key);
            ASSERT_TRUE(text) << key << " is missing";
            EXPECT_FALSE(text->empty()) << key;
        }
    }
}

// Placeholders are filled before splitting, so each line is measured with its sample values. A
// missing key becomes "", which splits into one empty line and fails the check for empty lines.
TEST(MessageTexts, PopUpTextsBreakIntoShortNonEmptyLines) {
    for (const std::string& key : kPopUpMessages) {
        const std::vector<std::string> pieces =
            lines(filledIn(tableText(gameInfo(), key).value_or("")));
        EXPECT_LE(pieces.size(), kPopUpLineCount) << key;
        for (const std::string& line : pieces) {
            EXPECT_FALSE(line.empty()) << key << " has an empty line";
            EXPECT_LE(line.size(), kPopUpLineLimit) << key << ": \"" << line << "\"";
        }
    }
}

// The length is taken after filling in, so "%s" counts as the seven characters of "Someone".
TEST(MessageTexts, LabelTextsStayOnOneShortLine) {
    for (const std::string& key : kLabelMessages) {
        const std::string text = filledIn(tableText(gameInfo(), key).value_or(""));
        EXPECT_EQ(text.find('#'), std::string::npos) << key;
        EXPECT_LE(text.size(), kLabelLimit) << key << ": \"" << text << "\"";
    }
}

}  // namespace
}  // namespace deepshot::test
