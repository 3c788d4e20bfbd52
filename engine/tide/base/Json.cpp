/*
 * Reads JSON in two passes: a scan of the brackets refuses text that is nested too deeply, and
 * only then does RapidJSON parse it. Both kinds of failure leave the document null.
 */
#include "tide/base/Json.h"

#include <rapidjson/error/en.h>

namespace tide {

namespace {

// The deepest nesting of arrays and objects in the text, counted outside strings; stops counting
// once `limit` is passed.
int nestingDepth(const char* text, size_t size, int limit) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < size; ++i) {
        const char c = text[i];
        if (inString) {
            // Steps over the escaped character, so that \" does not end the string and let
            // brackets inside it be counted.
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > deepest) deepest = depth;
            // The answer is then just limit + 1, enough for the caller to refuse.
            if (deepest > limit) break;
        } else if ((c == ']' || c == '}') && depth > 0) {
            // Surplus closing brackets are passed over; the parser reports them.
            --depth;
        }
    }
    return deepest;
}

}  // namespace

bool parseJson(rapidjson::Document& doc, const char* text, size_t size, std::string* error) {
    // Clears earlier content, so a refusal before parsing cannot leave an old document behind.
    doc.SetNull();
    if (nestingDepth(text, size, kMaxJsonDepth) > kMaxJsonDepth) {
        if (error) *error = "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
        return false;
    }
    doc.Parse<rapidjson::kParseIterativeFlag>(text, size);
    if (doc.HasParseError()) {
        if (error) {
            *error = std::string(rapidjson::GetParseError_En(doc.GetParseError())) + " at offset " +
                     std::to_string(doc.GetErrorOffset());
        }
        doc.SetNull();
        return false;
    }
    return true;
}

}  // namespace tide
