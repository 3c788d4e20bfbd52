#pragma once

// The languages the game ships, English first: English is the reference table ("gameinfo.plist",
// with every text and every tuning number); each other language is a table of texts under the
// same keys ("lang/<code>.plist") laid over it, so a text a translation lacks reads in English.
//
// Header only (standard library only): the data generator, the game and the tests share it.
// Adding a language is one line here, one text table in tools/datagen/messages/ and its entry in
// Translations.cpp; the content tests then fail until every English text has its translation.

#include <cstddef>
#include <string>
#include <string_view>

namespace content {

struct ShippedLanguage {
    const char* code;     // the `language` setting's value, a BCP 47 tag
    const char* ownName;  // how the language calls itself (the language menu shows it)
};

// clang-format off
inline constexpr ShippedLanguage kLanguages[] = {
    {"en",      "English"},
    {"zh-Hans", "\xE7\xAE\x80\xE4\xBD\x93\xE4\xB8\xAD\xE6\x96\x87"},  // 简体中文
    {"de",      "Deutsch"},
};
// clang-format on

inline constexpr std::size_t kLanguageCount = sizeof(kLanguages) / sizeof(kLanguages[0]);
inline constexpr const char* kReferenceLanguage = "en";

inline bool isShippedLanguage(std::string_view code) {
    for (const ShippedLanguage& language : kLanguages)
        if (code == language.code) return true;
    return false;
}

// Where a translation lives in the asset pack (the reference language has none of its own).
inline std::string translationTablePath(std::string_view code) {
    return "lang/" + std::string(code) + ".plist";
}

// Where a language's own copies of the pictures whose captions it translates live in the asset
// pack; the game searches it before the pack's root.
inline std::string translatedPicturesFolder(std::string_view code) {
    return "lang/" + std::string(code) + "/";
}

}  // namespace content
