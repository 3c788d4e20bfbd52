#pragma once

#include "messages/MessageTable.h"

namespace content {

struct MessageText {
    const char* key;
    const char* text;
};

// Adds every text the game shows (notices, pop-ups, labels) to the message table: the English
// texts, the reference every translation follows.
void addMessageTexts(MessageTable& table);

// The same texts in Simplified Chinese (TextsChinese.cpp) and in German (TextsGerman.cpp).
void addChineseTexts(MessageTable& table);
void addGermanTexts(MessageTable& table);

}  // namespace content
