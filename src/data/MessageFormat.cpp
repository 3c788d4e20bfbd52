/*
 * Fills a message's placeholders after checking them against the arguments. Both sides are reduced
 * to a string of letters, such as "ds" for an integer then a text, and formatting goes ahead only
 * when the strings are equal. The text is then walked once, taking one argument per placeholder in
 * order.
 */
#include "data/MessageFormat.h"

#include <cstdio>
#include <cstring>

#include "datagen/messages/MessageCallers.h"
#include "tide/base/Log.h"

namespace {

template <typename T>
std::string printOne(const std::string& format, T value) {
    // The first call only measures; the buffer gets one more byte for the terminator, which the
    // resize below drops again.
    int n = std::snprintf(nullptr, 0, format.c_str(), value);
    if (n <= 0) return std::string();
    std::string out(static_cast<size_t>(n) + 1, '\0');
    std::snprintf(&out[0], out.size(), format.c_str(), value);
    out.resize(static_cast<size_t>(n));
    return out;
}

}  // namespace

char MessageArg::letter() const {
    switch (_kind) {
        case Kind::Integer:
            return 'd';
        case Kind::Text:
            return 's';
        case Kind::Other:
            break;
    }
    return '?';
}

std::string argumentLetters(const std::vector<MessageArg>& args) {
    std::string letters;
    for (const MessageArg& a : args) letters += a.letter();
    return letters;
}

std::string formatMessage(const std::string& what, const std::string& text,
                          const std::vector<MessageArg>& args) {
    std::string wanted;
    const std::string given = argumentLetters(args);
    if (!content::readMessagePlaceholders(text, wanted) || wanted != given) {
        tide::log("message \"%s\" expects (%s) but was given (%s); shown unformatted", what.c_str(),
                  wanted.c_str(), given.c_str());
        return text;
    }
    // Each placeholder is printed on its own with the one argument it was checked against, so
    // the C library never sees a format that could reach past what was passed.
    std::string out;
    // Advances per placeholder but not for "%%", and stays within `args` because the letters
    // matched.
    size_t next = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        if (text[i + 1] == '%') {
            out += '%';
            ++i;
            continue;
        }
        std::string conversion = "%";
        ++i;
        while (text[i] != '\0' && std::strchr("-+ 0#", text[i])) conversion += text[i++];
        while (text[i] >= '0' && text[i] <= '9') conversion += text[i++];
        const MessageArg& arg = args[next++];
        if (arg.kind() == MessageArg::Kind::Integer) {
            // Integers are held as long long, so the text's own letter is replaced by "lld":
            // "%05d" with 42 leaves "%05" in `conversion` and prints "00042". `i` now rests on
            // that letter, and the loop's increment steps over it.
            out += printOne(conversion + "lld", arg.integer());
        } else {
            out += printOne(conversion + "s", arg.text().c_str());
        }
    }
    return out;
}
