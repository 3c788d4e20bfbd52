#pragma once

// The simulated opponents a match or duel entry draws into HallBase::robot1..robot3 (seat,
// avatar number, name number, VIP level).
namespace HallOpponents {

// Avatar 1..8 of one record.
void drawAvatar(int* record);
// Name numbers 1..3000 for all three, then perhaps one special name 1..218.
void drawNames();
// A random VIP level with probability 0.4; otherwise the record keeps the one it had.
void maybeDrawVip(int* record);

}  // namespace HallOpponents
