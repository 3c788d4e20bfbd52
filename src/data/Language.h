#pragma once

#include <functional>
#include <string>

// The language the game's texts are shown in. A run takes it from the `language` setting, else
// from the environment as gettext reads it (LANGUAGE's list of preferences first, then the
// locale of LC_ALL, LC_MESSAGES or LANG, the first one set), else English. Until a run chooses,
// the texts are English, so tests and tools see the reference table.
namespace Language {

// What the environment holds under a variable's name; null when it is unset.
using Environment = std::function<const char*(const char*)>;

// The shipped language code for a run.
std::string choose(const std::string& setting, const Environment& environment);

// A locale or language name ("de_DE.UTF-8", "zh_CN", "zh-Hans", "C") as a shipped language code;
// "" when no shipped language fits. The C and POSIX locales are English. Traditional Chinese
// (zh_TW, zh_HK, zh_MO, zh-Hant) is not Simplified Chinese and so fits none.
std::string fromLocaleName(const std::string& name);

const std::string& current();
// What the current language calls itself ("Deutsch").
const char* ownName();
// The shipped language after `code` in the list's order, the first after the last (the hall's
// language switch steps through them).
std::string next(const std::string& code);
// Switches to a shipped language and reloads the message table in place (pointers to it stay
// valid); false, changing nothing, for any other code.
bool set(const std::string& code);

}  // namespace Language
