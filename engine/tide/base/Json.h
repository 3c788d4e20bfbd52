#pragma once

#include <rapidjson/document.h>

#include <cstddef>
#include <string>

namespace tide {

// The one way JSON from outside (server replies, settings.json) is read. Nesting deeper than
// kMaxJsonDepth is refused before parsing, and the parse itself is iterative, so no input can
// exhaust the stack (a reply of a million '[' once did).
constexpr int kMaxJsonDepth = 64;

// Parses `size` bytes of `text` into `doc`. False on malformed or too deeply nested input, with
// a short reason in `error` (when given) and `doc` left empty.
bool parseJson(rapidjson::Document& doc, const char* text, size_t size,
               std::string* error = nullptr);
inline bool parseJson(rapidjson::Document& doc, const std::string& text,
                      std::string* error = nullptr) {
    return parseJson(doc, text.data(), text.size(), error);
}

}  // namespace tide
