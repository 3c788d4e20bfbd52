/*
 * Maps a saved setting or the environment's locale names to a shipped language code, and holds the
 * current code for the process. Choosing only computes an answer; set alone changes the state and
 * then has GameData reload its texts. An empty result from fromLocaleName means that no shipped
 * language fits.
 */
#include "data/Language.h"

#include <algorithm>
#include <cctype>

#include "data/GameData.h"
#include "datagen/messages/Languages.h"

namespace Language {

namespace {

std::string currentCode = content::kReferenceLanguage;

std::string lower(std::string text) {
    // std::tolower is undefined for negative values, which a plain char may hold for bytes above
    // 127, hence the unsigned parameter.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool startsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// Chinese by script or, lacking one, by region: Simplified in the mainland and Singapore.
std::string chinese(const std::string& tag) {
    // Expects a lowercased tag with hyphens; "zh-tw" matches nothing here and yields the empty
    // string.
    if (tag == "zh" || startsWith(tag, "zh-hans") || tag == "zh-cn" || tag == "zh-sg")
        return "zh-Hans";
    return "";
}

}  // namespace

std::string fromLocaleName(const std::string& name) {
    // "de_DE.UTF-8@euro": the language and region, without the code set and the modifier.
    std::string tag = lower(name.substr(0, name.find_first_of(".@")));
    std::replace(tag.begin(), tag.end(), '_', '-');
    if (tag == "c" || tag == "posix") return content::kReferenceLanguage;
    for (const content::ShippedLanguage& language : content::kLanguages)
        if (tag == lower(language.code)) return language.code;
    // Reached only when the whole tag matched no code: "de-de" is then tried as "de".
    const std::string primary = tag.substr(0, tag.find('-'));
    if (primary == "zh") return chinese(tag);
    for (const content::ShippedLanguage& language : content::kLanguages)
        if (primary == language.code) return language.code;
    return "";
}

std::string choose(const std::string& setting, const Environment& environment) {
    if (content::isShippedLanguage(setting)) return setting;
    // LANGUAGE is a list of preferences ("fr:de"): the first one shipped wins.
    if (const char* list = environment("LANGUAGE")) {
        const std::string preferences = list;
        // "fr:de" is cut at 0 and 3; after the last piece start becomes 6, past the size of 5, and
        // the loop ends.
        for (size_t start = 0; start <= preferences.size();) {
            size_t end = preferences.find(':', start);
            if (end == std::string::npos) end = preferences.size();
            const std::string code = fromLocaleName(preferences.substr(start, end - start));
            if (!code.empty()) return code;
            start = end + 1;
        }
    }
    // The first locale variable that is set names the locale; one we do not ship reads English.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* locale = environment(variable);
        // A variable set to the empty string counts as unset, so the next one is asked.
        if (!locale || !*locale) continue;
        const std::string code = fromLocaleName(locale);
        return code.empty() ? content::kReferenceLanguage : code;
    }
    return content::kReferenceLanguage;
}

std::string next(const std::string& code) {
    // The modulo wraps the last language round to the first; an unknown code also gives the first.
    for (size_t i = 0; i < content::kLanguageCount; ++i)
        if (code == content::kLanguages[i].code)
            return content::kLanguages[(i + 1) % content::kLanguageCount].code;
    return content::kLanguages[0].code;
}

const char* ownName() {
    for (const content::ShippedLanguage& language : content::kLanguages)
        if (currentCode == language.code) return language.ownName;
    return "";
}

const std::string& current() {
    return currentCode;
}

bool set(const std::string& code) {
    if (!content::isShippedLanguage(code)) return false;
    if (code == currentCode) return true;
    // Must come before the reload, because GameData::init reads current() to pick the translation.
    currentCode = code;
    GameData::reload();
    return true;
}

}  // namespace Language
