/*
 * Turns the text of server replies into values, without doing any network or file work itself.
 * Replies come as a bare integer, as text divided by '-' or as a JSON object, and readWholeInt
 * handles the integers for the other readers. Malformed input is reported through a false return,
 * an error key or a default value rather than an exception.
 */
#include "account/AccountReplies.h"

#include <cctype>
#include <climits>
#include <cstring>

#include "tide/base/Json.h"

namespace AccountReplies {

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

}  // namespace

// Accepts white space around the number but not inside it, and no plus sign: " -12\n" gives -12,
// while "1 2" and "+5" fail. *value is written only on success.
bool readWholeInt(const std::string& text, int* value) {
    size_t begin = 0, end = text.size();
    while (begin < end && isSpace(text[begin])) ++begin;
    while (end > begin && isSpace(text[end - 1])) --end;
    bool negative = false;
    if (begin < end && text[begin] == '-') {
        negative = true;
        ++begin;
    }
    // Covers an empty text and a lone minus sign.
    if (begin == end) return false;
    long long v = 0;
    for (size_t i = begin; i < end; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
        v = v * 10 + (text[i] - '0');
        // Stopping here keeps v from overflowing on long input. One above INT_MAX is let through
        // because its negative is INT_MIN; without a minus sign the range check below refuses it.
        if (v > static_cast<long long>(INT_MAX) + 1) return false;
    }
    if (negative) v = -v;
    if (v < INT_MIN || v > INT_MAX) return false;
    *value = static_cast<int>(v);
    return true;
}

bool readServerTime(const std::string& body, int* seconds) {
    return readWholeInt(body, seconds);
}

std::string cutAtCharacter(const std::string& text, size_t bytes) {
    if (text.size() <= bytes) return text;
    // text[cut] is the first byte to be dropped. For the bytes 61 C3 A9 and a limit of 2, that is
    // A9, a continuation byte, so the cut moves back to 1 and leaves "a".
    size_t cut = bytes;
    // Step back over continuation bytes (10xxxxxx) to the start of the character that would be
    // split, and cut before it.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return text.substr(0, cut);
}

Announcement readAnnouncement(const std::string& body) {
    Announcement result;
    std::string fields[3];
    int field = 0;
    for (char c : body) {
        // Each dash moves to the next field, so "Hi-News-12" gives title "Hi", content "News" and
        // version 12. Text after the third dash is ignored, and a non-dash character directly or
        // later after the fourth sets endsGame.
        if (c == '-') {
            ++field;
            continue;
        }
        if (field < 3) {
            fields[field] += c;
        } else if (field == 4) {
            result.endsGame = true;
            break;
        }
    }
    result.title = cutAtCharacter(fields[0], Announcement::kTextBytes);
    result.content = cutAtCharacter(fields[1], Announcement::kTextBytes);
    const std::string& version = fields[2];
    // Nine digits at most keep std::stoi within int; an empty, longer or non-numeric version
    // becomes 0.
    bool digits = !version.empty() && version.size() <= 9;
    for (char c : version) digits = digits && std::isdigit(static_cast<unsigned char>(c));
    result.version = digits ? std::stoi(version) : 0;
    return result;
}

bool LoginField::isValueFile() const {
    const size_t n = std::strlen(target);
    // The length test comes first, so the pointer cannot start before the text; a bare ".txt" does
    // not count.
    return n > 4 && std::strcmp(target + n - 4, ".txt") == 0;
}

const std::vector<LoginField>& loginFields() {
    // Built once and kept for the whole run, so the pointers to its rows that readLoginReply hands
    // out stay valid. Both ends of each range are allowed.
    static const std::vector<LoginField> fields = {
        {"gamemoney", "quzer.txt", 0, INT_MAX},
        {"gamezuanshi", "quzopl.txt", 0, INT_MAX},
        {"playerlevel", "gamePlayerlv.txt", 1, INT_MAX},
        {"playerexp", "gameExp.txt", 0, INT_MAX},
        {"leijichongzhi", "wflei.txt", 0, INT_MAX},
        {"typejiguang", "typeJiGuang.txt", 1, 5},
        {"typefanwei", "typeFanWei.txt", 1, 5},
        {"gameMaxPao", "gameMaxPao.txt", 1, 20},
        {"prevtime", "prevTime", 0, INT_MAX},
        {"logindays", "LoginDays", 0, INT_MAX},
        {"unlockRoomNum", "unlockRoomNum", 1, 12},
        {"yiyuangoumai", "yiyuangoumai", 0, 1},
        {"player_vip", "player_vip", 0, 1},
    };
    return fields;
}

LoginReply readLoginReply(const std::string& body) {
    LoginReply reply;
    // Up to ten bytes are read as an error code and not as JSON, so even "{}" ends in dl_tishi_3.
    if (body.size() <= 10) {
        int code = 0;
        const bool number = readWholeInt(body, &code);
        reply.errorKey = number && code == 1   ? "dl_tishi_1"
                         : number && code == 2 ? "dl_tishi_2"
                                               : "dl_tishi_3";
        return reply;
    }
    rapidjson::Document doc;
    if (!tide::parseJson(doc, body) || !doc.IsObject()) {
        reply.errorKey = "dl_tishi_3";
        return reply;
    }
    reply.loggedIn = true;
    for (const LoginField& field : loginFields()) {
        auto member = doc.FindMember(field.json);
        // A missing, non-integer or out-of-range field is left out and the login still succeeds. A
        // typejiguang of 6 is dropped, not lowered to 5.
        if (member == doc.MemberEnd() || !member->value.IsInt()) continue;
        const int value = member->value.GetInt();
        if (value < field.min || value > field.max) continue;
        reply.values.emplace_back(&field, value);
    }
    return reply;
}

bool readRandomAccount(const std::string& body, std::string* id, std::string* password) {
    if (body.size() < 11) return false;
    rapidjson::Document doc;
    if (!tide::parseJson(doc, body) || !doc.IsObject()) return false;
    auto user = doc.FindMember("user_id");
    auto secret = doc.FindMember("user_id1");
    if (user == doc.MemberEnd() || secret == doc.MemberEnd()) return false;
    if (!user->value.IsString() || !secret->value.IsString()) return false;
    // Both strings are checked before either output is written, so a failure leaves id and
    // password as they were.
    if (user->value.GetStringLength() == 0 || secret->value.GetStringLength() == 0) return false;
    id->assign(user->value.GetString(), user->value.GetStringLength());
    password->assign(secret->value.GetString(), secret->value.GetStringLength());
    return true;
}

std::string registrationErrorKey(const std::string& body) {
    int code = -1;
    if (!readWholeInt(body, &code)) return "zc_tishi_3";
    // An empty key means that registration succeeded.
    if (code == 0) return "";
    return code == 1 ? "zc_tishi_2" : "zc_tishi_3";
}

bool readRedeemResult(const std::string& body, int* result) {
    return readWholeInt(body, result);
}

std::vector<std::string> announcementLines(const std::string& content) {
    std::vector<std::string> lines;
    size_t start = 0;
    // After a trailing '#', start equals the size; that pass finds nothing, adds no line and ends
    // the loop.
    while (start <= content.size()) {
        size_t end = content.find('#', start);
        if (end == std::string::npos) end = content.size();
        // Empty pieces are dropped, so "a##b" gives "a" and "b".
        if (end > start) lines.push_back(content.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

}  // namespace AccountReplies
