/*
 * Builds the message table of one language from its code and compares its keys with the English
 * ones in both directions. A code is looked up in a constant list whose rows point to the function
 * that fills the table. The two checks build fresh tables on each call, so they share no changing
 * state and can run in any order.
 */
#include "messages/Translations.h"

#include "messages/MessageTexts.h"

namespace content {

namespace {

struct Translation {
    const char* code;
    void (*addTexts)(MessageTable&);
};

// Codes must match exactly, case included: "zh" or "DE" finds no row. English has no row either,
// so asking for it yields an empty table.
constexpr Translation kTranslations[] = {
    {"zh-Hans", addChineseTexts},
    {"de", addGermanTexts},
};

// Leaves addTuning() out on purpose: with it, number keys such as "bljs_rate_1" would be reported
// as missing from each translation.
MessageTable englishTexts() {
    MessageTable table;
    addMessageTexts(table);
    return table;
}

}  // namespace

MessageTable buildTranslation(const std::string& code) {
    MessageTable table;
    // The loop does not stop at a match, so two rows with the same code would both fill the one
    // table.
    for (const Translation& translation : kTranslations)
        if (code == translation.code) translation.addTexts(table);
    return table;
}

// Compares keys, not texts: a translated row that lost its %d is not reported. For an unknown code
// the translated table is empty, so the result is the full list of English keys.
std::vector<std::string> missingTranslations(const std::string& code) {
    const MessageTable translated = buildTranslation(code);
    std::vector<std::string> missing;
    const MessageTable english = englishTexts();
    for (const auto& entry : english.entries())
        if (!translated.entries().count(entry.first)) missing.push_back(entry.first);
    return missing;
}

// The same comparison the other way round. An unknown code gives an empty list here, so an empty
// result alone does not prove that the language exists.
std::vector<std::string> strayTranslations(const std::string& code) {
    const MessageTable english = englishTexts();
    const MessageTable translated = buildTranslation(code);
    std::vector<std::string> stray;
    for (const auto& entry : translated.entries())
        if (!english.entries().count(entry.first)) stray.push_back(entry.first);
    return stray;
}

}  // namespace content
