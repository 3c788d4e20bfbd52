#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace content {

// The profile's name box takes at most this many characters; every generated name fits it.
constexpr std::size_t kMaxNameLength = 7;

// "minganku1" .. "minganku312".
constexpr std::size_t kBannedWordCount = 312;

// The banned words, at most kBannedWordCount of them, distinct and non-empty; fewer only if the
// word lists shrink (the generator refuses to write a short list).
std::vector<std::string> bannedWords();

// `count` distinct player names (fewer only if the word lists cannot make that many), none
// holding a banned word, each of 3 to kMaxNameLength characters. The same on every call.
std::vector<std::string> playerNames(std::size_t count);

}  // namespace content
