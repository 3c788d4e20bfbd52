#pragma once

#include "messages/MessageTable.h"

namespace content {

// Adds every text the game shows (notices, pop-ups, labels) to the message table.
void addMessageTexts(MessageTable& table);

}  // namespace content
