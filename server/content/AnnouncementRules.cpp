/*
 * Prepares and checks an operator's announcement. New lines must be converted before the check,
 * because a raw one counts as a control character and is refused. The check returns the first
 * problem it meets, taking the title before the content.
 */
#include "server/content/AnnouncementRules.h"

#include "server/base/Text.h"

namespace deepshot::server {

namespace {

constexpr size_t kMaxBytes = 254;
constexpr int kMaxLines = 9;

std::string fieldProblem(const char* name, const std::string& text) {
    const std::string field(name);
    // Validity comes first because the control character scan skips over invalid bytes without
    // reporting them.
    if (!utf8Length(text)) return field + " is not valid UTF-8";
    if (hasControlCharacters(text)) return field + " holds control characters";
    if (text.find('-') != std::string::npos)
        return field + " holds '-', which separates the reply's fields";
    // This counts bytes, not code points: 127 two-byte letters just fit.
    if (text.size() > kMaxBytes)
        return field + " is " + std::to_string(text.size()) + " bytes, over " +
               std::to_string(kMaxBytes);
    return "";
}

}  // namespace

std::string announcementContent(const std::string& typed) {
    std::string out;
    for (size_t i = 0; i < typed.size(); ++i) {
        // Dropping the '\r' of a "\r\n" pair gives one separator, so "a\r\nb" becomes "a#b".
        if (typed[i] == '\r' && i + 1 < typed.size() && typed[i + 1] == '\n') continue;
        out += (typed[i] == '\n' || typed[i] == '\r') ? '#' : typed[i];
    }
    return out;
}

std::string announcementProblem(const std::string& title, const std::string& content) {
    if (title.empty()) return "the title is empty";
    if (auto p = fieldProblem("the title", title); !p.empty()) return p;
    if (auto p = fieldProblem("the content", content); !p.empty()) return p;
    int lines = 0;
    size_t start = 0;
    for (;;) {
        size_t end = content.find('#', start);
        // Only pieces that hold text count: "a##b#" has two lines.
        if ((end == std::string::npos ? content.size() : end) > start) ++lines;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    if (lines > kMaxLines)
        return "the content has " + std::to_string(lines) + " lines, over " +
               std::to_string(kMaxLines);
    return "";
}

}  // namespace deepshot::server
