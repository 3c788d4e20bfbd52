#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace deepshot::server {

// Checks on text that arrives from players and operators. Everything the server stores or sends
// is valid UTF-8 without control characters, so a reply never carries bytes a reader chokes on.

// The number of code points, or nothing when the text is not valid UTF-8 (overlong forms,
// surrogates and code points above U+10FFFF are invalid).
std::optional<size_t> utf8Length(const std::string& text);
// True for C0 controls, DEL and the C1 controls U+0080..U+009F.
bool hasControlCharacters(const std::string& text);
// True for Unicode format characters (category Cf): zero-width and bidirectional marks.
bool hasFormatCharacters(const std::string& text);
// Valid UTF-8 of min..max code points without control characters.
bool isCleanText(const std::string& text, size_t minLength, size_t maxLength);

// A whole decimal integer in [min, max], nothing else (no sign for non-negative ranges, no
// spaces); nothing otherwise.
std::optional<int64_t> parseInteger(const std::string& text, int64_t min, int64_t max);

// text for an HTML page, as element content or a quoted attribute value.
std::string htmlEscaped(const std::string& text);
// text as one value of a URL query: everything but letters, digits and "-._~" percent-encoded.
std::string queryEscaped(const std::string& text);

}  // namespace deepshot::server
