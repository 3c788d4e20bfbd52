// The name list of the simulated opponents and the profile dice, and the banned-word list of the
// profile's name box.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "GeneratedTables.h"

namespace deepshot::test {
namespace {

const tide::ValueMap& gameInfo() {
    return generatedTable("gameinfo.plist");
}

constexpr std::size_t kNameBoxLimit = 7;
constexpr int kBannedWords = 312;

std::vector<std::string> bannedWords() {
    std::vector<std::string> words;
    for (int k = 1; k <= kBannedWords; ++k)
        words.push_back(tableText(gameInfo(), key("minganku%d", k)).value_or(""));
    return words;
}

TEST(PlayerNames, EveryNameNumberTheGameDrawsHasItsOwnName) {
    ASSERT_FALSE(gameInfo().empty());
    // The dice draws 1..2999; the opponents of the hall draw 1..3000, the match field and the
    // winner ticker 0..2999.
    std::set<std::string> distinct;
    for (int n = 0; n <= 3000; ++n) {
        const auto name = tableText(gameInfo(), key("robotNName%d", n));
        ASSERT_TRUE(name) << "robotNName" << n;
        EXPECT_GE(name->size(), 3u) << n;
        EXPECT_LE(name->size(), kNameBoxLimit) << n << ": " << *name;
        EXPECT_EQ(name->find('#'), std::string::npos) << n;
        EXPECT_TRUE(distinct.insert(*name).second) << n << ": " << *name << " twice";
    }
    EXPECT_EQ(distinct.size(), 3001u);
}

TEST(PlayerNames, BannedWordsAreNonEmptyAndDistinct) {
    std::set<std::string> distinct;
    for (const std::string& word : bannedWords()) {
        // An empty word would refuse every name.
        EXPECT_FALSE(word.empty());
        EXPECT_TRUE(distinct.insert(word).second) << word << " twice";
    }
    EXPECT_EQ(distinct.size(), static_cast<std::size_t>(kBannedWords));
    // The check is a case-sensitive substring search, so the list carries the usual spellings.
    for (const char* spelling : {"admin", "Admin", "ADMIN", "4dm1n"})
        EXPECT_TRUE(distinct.count(spelling)) << spelling;
}

TEST(PlayerNames, NoGeneratedNameWouldBeRefused) {
    // The same substring search the profile runs on a typed name.
    const std::vector<std::string> banned = bannedWords();
    std::vector<std::string> names = {tableText(gameInfo(), "user_name").value_or("")};
    for (int n = 0; n <= 3000; ++n)
        names.push_back(tableText(gameInfo(), key("robotNName%d", n)).value_or(""));
    for (const std::string& name : names)
        for (const std::string& word : banned)
            EXPECT_EQ(name.find(word), std::string::npos) << name << " holds " << word;
    EXPECT_LE(names.front().size(), kNameBoxLimit);
}

}  // namespace
}  // namespace deepshot::test
