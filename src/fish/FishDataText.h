#pragma once

// The line and field grammar shared by the fish tables of the data archive (tracks, scripts,
// lineups, swatches): lines split at '\n', fields committed by separator characters into a
// 50-byte buffer, values converted the way the C library's atoi/atof read a prefix.

#include <string>
#include <vector>

namespace fishdata {

// A field buffer holds 50 bytes: 49 characters and the terminator. Longer fields keep their
// first 49 characters.
constexpr std::size_t kMaxFieldChars = 49;

// Splits text at '\n'; runs of '\n' count as one separator, so empty lines vanish. A '\r' stays
// in its line (it is the terminator of the line's last field).
std::vector<std::string> splitLines(const std::string& text);

// Scans line from position start: every character in separators commits the field gathered so
// far; a character in terminators (the line end '\r') commits it only when it holds anything, so
// "3,4,\r" is two fields and "3,4\r" too; every other character is appended to the field. Text
// after the last separator or terminator is dropped.
std::vector<std::string> scanFields(const std::string& line, std::size_t start,
                                    const char* separators, const char* terminators = "");

// The field rule of the track, script and swatch files: ',' commits, '\r' ends the line.
inline std::vector<std::string> scanRecordFields(const std::string& line, std::size_t start) {
    return scanFields(line, start, ",", "\r");
}

// Leading-digit conversions: optional blanks and sign, then digits; anything after is ignored,
// no digits give 0. Values beyond the int range are clamped instead of overflowing.
int toInt(const std::string& field);
double toDouble(const std::string& field);

// fields[i] converted, or 0 when the line committed fewer fields.
int intField(const std::vector<std::string>& fields, std::size_t i);
double doubleField(const std::vector<std::string>& fields, std::size_t i);

inline bool startsWith(const std::string& line, char c) {
    return !line.empty() && line[0] == c;
}
inline bool startsWithDigit(const std::string& line) {
    return !line.empty() && line[0] >= '0' && line[0] <= '9';
}

}  // namespace fishdata
