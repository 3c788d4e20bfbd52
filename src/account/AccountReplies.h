#pragma once

#include <string>
#include <vector>

// Readers of the account and game-data servers' replies: pure functions from a reply body to
// what the game does with it, shared by the reply handlers and by anyone who needs to check what
// a server sends (the reference server's tests). None of them touches game state. Outside text
// is taken only in the shapes below; anything else reads as a failure, never as a zero that the
// game would then act on.
namespace AccountReplies {

// A whole decimal int (an optional '-', then digits) inside int's range, with ASCII white space
// allowed around it; false for anything else ("", "abc", "12x", "99999999999").
bool readWholeInt(const std::string& text, int* value);

// The time reply: the server's Unix time in seconds. False when the body is not a whole int.
bool readServerTime(const std::string& body, int* seconds);

// The announcement reply: fields separated by '-': title, content (lines separated by '#'),
// version, a field that is ignored, and a fifth field whose presence (any byte in it) tells the
// game to end. Title and content keep at most kTextBytes bytes, cut at a UTF-8 character
// boundary; a version that is not 1 to 9 digits reads as 0 (no announcement).
struct Announcement {
    static constexpr size_t kTextBytes = 254;
    std::string title;
    std::string content;
    int version = 0;
    bool endsGame = false;
};
Announcement readAnnouncement(const std::string& body);
// The content's non-empty lines, in order.
std::vector<std::string> announcementLines(const std::string& content);

// `text` cut to at most `bytes` bytes without splitting a UTF-8 character.
std::string cutAtCharacter(const std::string& text, size_t bytes);

}  // namespace AccountReplies
