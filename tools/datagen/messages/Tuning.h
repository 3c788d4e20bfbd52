#pragma once

#include "messages/MessageTable.h"

namespace content {

// Adds the tuning numbers of the message table: cannon multipliers with their unlock levels,
// prices and pictures, the cannon range of every single and match room with the match entry
// rules and prizes, and the skill-cannon tables of levels 1 to 5.
void addTuning(MessageTable& table);

}  // namespace content
