/*
 * Checks text as UTF-8, parses bounded integers and escapes text for HTML and URLs. The character
 * checks share decode, which moves the index only when it succeeds; after a failure the caller
 * must stop or step on by itself, or its loop would not end. isCleanText combines the length and
 * control checks, while the integer and escaping functions work on single bytes.
 */
#include "server/base/Text.h"

#include <cerrno>
#include <cstdlib>

namespace deepshot::server {

namespace {

// Decodes one code point at text[i]; false when the sequence is not valid UTF-8.
bool decode(const std::string& text, size_t& i, uint32_t& cp) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char lead = byte(i);
    size_t extra;
    uint32_t min;
    if (lead < 0x80) {
        cp = lead;
        ++i;
        return true;
    } else if ((lead & 0xE0) == 0xC0) {
        // min is the smallest value that needs this many bytes. A lower result is an overlong
        // form, such as C0 80 for 0, and is refused below.
        extra = 1, min = 0x80, cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, min = 0x800, cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, min = 0x10000, cp = lead & 0x07;
    } else {
        return false;
    }
    // The last continuation byte sits at i + extra, which must lie inside the text.
    if (i + extra >= text.size()) return false;
    for (size_t k = 1; k <= extra; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return false;
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += extra + 1;
    return true;
}

// Unicode's format characters (category Cf, as of Unicode 15): invisible marks such as the
// zero-width space and the bidirectional overrides, which make one id look like another.
struct Range {
    // Both ends belong to the range.
    uint32_t first, last;
};
constexpr Range kFormatCharacters[] = {
    {0xAD, 0xAD},       {0x600, 0x605},     {0x61C, 0x61C},     {0x6DD, 0x6DD},
    {0x70F, 0x70F},     {0x890, 0x891},     {0x8E2, 0x8E2},     {0x180E, 0x180E},
    {0x200B, 0x200F},   {0x202A, 0x202E},   {0x2060, 0x2064},   {0x2066, 0x206F},
    {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD}, {0x110CD, 0x110CD},
    {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE0001},
    {0xE0020, 0xE007F},
};

}  // namespace

std::optional<size_t> utf8Length(const std::string& text) {
    size_t count = 0;
    uint32_t cp;
    for (size_t i = 0; i < text.size(); ++count) {
        if (!decode(text, i, cp)) return std::nullopt;
    }
    return count;
}

bool hasControlCharacters(const std::string& text) {
    uint32_t cp;
    for (size_t i = 0; i < text.size();) {
        if (!decode(text, i, cp)) {
            // Invalid bytes are passed over: a lone 0x85 is not reported, but C2 85, which decodes
            // to U+0085, is.
            ++i;
            continue;
        }
        if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F)) return true;
    }
    return false;
}

bool hasFormatCharacters(const std::string& text) {
    uint32_t cp;
    for (size_t i = 0; i < text.size();) {
        if (!decode(text, i, cp)) {
            ++i;
            continue;
        }
        for (const Range& r : kFormatCharacters) {
            if (cp >= r.first && cp <= r.last) return true;
        }
    }
    return false;
}

bool isCleanText(const std::string& text, size_t minLength, size_t maxLength) {
    auto length = utf8Length(text);
    // Invalid UTF-8 has no length and fails first, so the bytes hasControlCharacters would skip do
    // not get through.
    return length && *length >= minLength && *length <= maxLength && !hasControlCharacters(text);
}

std::optional<int64_t> parseInteger(const std::string& text, int64_t min, int64_t max) {
    // The longest int64_t takes 19 digits and a sign.
    if (text.empty() || text.size() > 20) return std::nullopt;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // strtoll would accept leading spaces and a plus sign, so this loop refuses them. A minus
        // passes only in first place, with more behind it and a negative min.
        if (!(c >= '0' && c <= '9') && !(i == 0 && c == '-' && min < 0 && text.size() > 1))
            return std::nullopt;
    }
    // strtoll sets errno on overflow but does not clear it. Twenty nines pass the loop above and
    // are refused through it.
    errno = 0;
    char* end = nullptr;
    long long value = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || value < min || value > max) return std::nullopt;
    return value;
}

std::string htmlEscaped(const std::string& text) {
    std::string out;
    // One pass over the input, so the ampersands of the replacements are not escaped again.
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string queryEscaped(const std::string& text) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (char c : text) {
        // Unsigned, so that the byte 0xC3 gives the digits C and 3 and not a negative index.
        const auto u = static_cast<unsigned char>(c);
        if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') ||
            c == '-' || c == '.' || c == '_' || c == '~') {
            out += c;
        } else {
            out += '%';
            out += kHex[u >> 4];
            out += kHex[u & 15];
        }
    }
    return out;
}

}  // namespace deepshot::server
