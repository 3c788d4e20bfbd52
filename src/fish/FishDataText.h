#pragma once

// The line and field grammar shared by the fish tables of the data archive (tracks, scripts,
// lineups, swatches): lines split at '\n', fields committed by separator characters into a
// 50-byte buffer, values converted the way the C library's atoi/atof read a prefix.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace fishdata {

// A field buffer holds 50 bytes: 49 characters and the terminator. Longer fields keep their
// first 49 characters.
constexpr std::size_t kFieldBuffer = 50;
constexpr std::size_t kMaxFieldChars = kFieldBuffer - 1;

// Splits text at '\n'; runs of '\n' count as one separator, so empty lines vanish. A '\r' stays
// in its line (it is the terminator of the line's last field). The views point into text.
std::vector<std::string_view> splitLines(std::string_view text);

// Scans line from position start and calls fn(index, field) for every committed field, field
// being the NUL-terminated buffer. Every character in separators commits the field gathered so
// far; a character in terminators (the line end '\r') commits it only when it holds anything, so
// "3,4,\r" and "3,4\r" are both two fields; every other character is appended to the field.
// Text after the last separator or terminator is dropped.
template <class Fn>
void forEachField(std::string_view line, std::size_t start, const char* separators,
                  const char* terminators, Fn&& fn) {
    const std::string_view seps(separators), terms(terminators);
    auto in = [](std::string_view set, char c) {
        for (char s : set)
            if (s == c) return true;
        return false;
    };
    char field[kFieldBuffer];
    std::size_t length = 0;
    int index = 0;
    for (std::size_t i = start; i < line.size(); ++i) {
        const char c = line[i];
        const bool separator = in(seps, c);
        const bool terminator = !separator && in(terms, c);
        if (separator || (terminator && length > 0)) {
            field[length] = '\0';
            fn(index++, static_cast<const char*>(field));
            length = 0;
        } else if (terminator) {
            length = 0;
        } else if (length < kMaxFieldChars) {
            field[length++] = c;
        }
    }
}

// The field rule of the track, script and swatch files: ',' commits, '\r' ends the line.
template <class Fn>
void forEachRecordField(std::string_view line, std::size_t start, Fn&& fn) {
    forEachField(line, start, ",", "\r", fn);
}

// Leading-digit conversions: optional blanks and sign, then digits; anything after is ignored,
// no digits give 0. Values beyond the int range are clamped instead of overflowing.
int toInt(const char* field);
double toDouble(const char* field);
inline int toInt(std::string_view text) {
    return toInt(std::string(text).c_str());
}

inline bool startsWith(std::string_view line, char c) {
    return !line.empty() && line[0] == c;
}
inline bool startsWithDigit(std::string_view line) {
    return !line.empty() && line[0] >= '0' && line[0] <= '9';
}

}  // namespace fishdata
