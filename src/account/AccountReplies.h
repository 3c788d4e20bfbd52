#pragma once

#include <string>
#include <utility>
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

// The login reply: a body of at most 10 characters is an error code, shown as a message; a
// longer one must be a JSON object, whose fields replace the device's progress. A field counts
// only when it is an int inside its range (coins, diamonds, experience, recharge, days and time
// at least 0; level at least 1; the largest multiplier 1..20; the cannon grades 1..5; the rooms
// 1..12; the two purchase flags 0 or 1); any other field keeps the device's value.
struct LoginField {
    const char* json;    // the reply's name
    const char* target;  // the value file ("*.txt") or the preferences key it replaces
    int min;
    int max;
    bool isValueFile() const;
};
// In the order the device writes them: the value files, then the preferences keys.
const std::vector<LoginField>& loginFields();
struct LoginReply {
    bool loggedIn = false;
    std::string errorKey;  // the message when not logged in
    // The fields that count, in loginFields() order.
    std::vector<std::pair<const LoginField*, int>> values;
};
LoginReply readLoginReply(const std::string& body);

// The random-account reply: a JSON object with the new id ("user_id") and its password
// ("user_id1"), both non-empty strings. False for a body shorter than 11 characters or anything
// else.
bool readRandomAccount(const std::string& body, std::string* id, std::string* password);

// The registration reply: "0" is success (""), "1" a taken id ("zc_tishi_2"), anything else
// "zc_tishi_3".
std::string registrationErrorKey(const std::string& body);

// The redeem reply: an item number or coin amount as a whole int. False for "error", an error
// page or anything else that is not a whole decimal int.
bool readRedeemResult(const std::string& body, int* result);

// `text` cut to at most `bytes` bytes without splitting a UTF-8 character.
std::string cutAtCharacter(const std::string& text, size_t bytes);

}  // namespace AccountReplies
