// Every shipped language translates every English text, under no key English lacks, and the
// `language` setting accepts exactly the shipped languages.

#include <gtest/gtest.h>

#include <string>

#include "../../../tools/datagen/messages/Languages.h"
#include "../../../tools/datagen/messages/MessageCallers.h"
#include "GeneratedTables.h"
#include "messages/Translations.h"
#include "tide/services/Settings.h"

namespace deepshot::test {
namespace {

// Puts a space before each key, so {"a", "b"} gives " a b" and an empty list gives "". Comparing
// the result with "" makes a failure print the offending keys themselves.
std::string joined(const std::vector<std::string>& keys) {
    std::string out;
    for (const std::string& key : keys) out += " " + key;
    return out;
}

TEST(Translations, EveryShippedLanguageHasEveryText) {
    for (const content::ShippedLanguage& language : content::kLanguages) {
        // The reference language is what the others are compared with, so it is skipped. Building
        // a string makes == compare the text.
        if (std::string(language.code) == content::kReferenceLanguage) continue;
        EXPECT_EQ(joined(content::missingTranslations(language.code)), "")
            << language.code << " lacks these texts";
        EXPECT_EQ(joined(content::strayTranslations(language.code)), "")
            << language.code << " has texts under keys English lacks";
    }
}

// Walks the keys each translated table has, so it can't notice an absent one; the test above
// covers those.
TEST(Translations, PackHoldsEachTranslationWithTheCallersPlaceholders) {
    const tide::ValueMap& english = generatedTable("gameinfo.plist");
    for (const content::ShippedLanguage& language : content::kLanguages) {
        if (std::string(language.code) == content::kReferenceLanguage) continue;
        const tide::ValueMap& table = generatedTable(content::translationTablePath(language.code));
        ASSERT_FALSE(table.empty()) << language.code;
        for (const auto& [key, value] : table) {
            // Must stop the test on an unknown key, since at() below would throw for it.
            ASSERT_TRUE(english.count(key)) << language.code << " " << key;
            std::string types, englishTypes;
            EXPECT_TRUE(content::readMessagePlaceholders(value.asString(), types));
            content::readMessagePlaceholders(english.at(key).asString(), englishTypes);
            // Order counts as well: a translation that swaps "%d" and "%s" gives "sd" against "ds"
            // and fails.
            EXPECT_EQ(types, englishTypes) << language.code << " " << key;
            EXPECT_NE(value.asString(), "") << language.code << " " << key;
        }
    }
}

// The settings object is shared by the whole process, so each case starts from a reset, and the
// last reset keeps "de_DE" from reaching later tests.
TEST(Translations, LanguageSettingTakesTheShippedLanguagesOnly) {
    tide::Settings* settings = tide::Settings::getInstance();
    for (const content::ShippedLanguage& language : content::kLanguages) {
        settings->reset();
        settings->set(tide::Settings::kLanguage, language.code);
        EXPECT_TRUE(settings->check().badValues.empty()) << language.code;
    }
    // These near misses show that case and region suffixes matter; each must yield exactly one bad
    // value.
    for (const char* other : {"fr", "zh", "zh-Hant", "EN", "de_DE"}) {
        settings->reset();
        settings->set(tide::Settings::kLanguage, other);
        EXPECT_EQ(settings->check().badValues.size(), 1u) << other;
    }
    settings->reset();
}

}  // namespace
}  // namespace deepshot::test
