#include "account/AccountReplies.h"

#include <cctype>
#include <climits>

namespace AccountReplies {

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

}  // namespace

bool readWholeInt(const std::string& text, int* value) {
    size_t begin = 0, end = text.size();
    while (begin < end && isSpace(text[begin])) ++begin;
    while (end > begin && isSpace(text[end - 1])) --end;
    bool negative = false;
    if (begin < end && text[begin] == '-') {
        negative = true;
        ++begin;
    }
    if (begin == end) return false;
    long long v = 0;
    for (size_t i = begin; i < end; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
        v = v * 10 + (text[i] - '0');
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
    bool digits = !version.empty() && version.size() <= 9;
    for (char c : version) digits = digits && std::isdigit(static_cast<unsigned char>(c));
    result.version = digits ? std::stoi(version) : 0;
    return result;
}

std::vector<std::string> announcementLines(const std::string& content) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start <= content.size()) {
        size_t end = content.find('#', start);
        if (end == std::string::npos) end = content.size();
        if (end > start) lines.push_back(content.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

}  // namespace AccountReplies
