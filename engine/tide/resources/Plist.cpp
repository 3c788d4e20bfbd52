/*
 * Converts between property-list XML and Value trees, and between geometry types and their brace
 * notation. Reading parses the bytes with pugixml, finds the root element and descends through
 * parseNode, which calls parseDict and parseArray, and they call it back one level deeper. Writing
 * mirrors this: writeNode builds an XML tree that is then saved as text. Unreadable or malformed
 * input gives an empty Value, map or vector, and the reason for a failed read or parse goes to the
 * log.
 */
#include "tide/resources/Plist.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <pugixml.hpp>
#include <sstream>

#include "tide/base/Log.h"
#include "tide/resources/FileUtils.h"

namespace tide {

namespace {

// Nesting deeper than this is refused rather than risking the stack on hostile input.
constexpr int kMaxDepth = 256;

// Null counts as empty text. Text made only of whitespace is emptied by the first erase, and the
// second then has nothing to do.
std::string trimmed(const char* text) {
    std::string s = text ? text : "";
    auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    s.erase(s.begin(), std::find_if(s.begin(), s.end(), notSpace));
    s.erase(std::find_if(s.rbegin(), s.rend(), notSpace).base(), s.end());
    return s;
}

Value parseNode(const pugi::xml_node& node, int depth);

// Pairs each key element with the next element that is not a key. Of two keys in a row only the
// second counts, a key with nothing after it is dropped, and a repeated key keeps its last value.
Value parseDict(const pugi::xml_node& node, int depth) {
    ValueMap map;
    std::string pendingKey;
    // A separate flag, because an empty string is a possible key and could not also mean "no key
    // yet".
    bool haveKey = false;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        if (std::strcmp(child.name(), "key") == 0) {
            pendingKey = child.text().get();
            haveKey = true;
            continue;
        }
        if (!haveKey) continue;  // a value without its key is skipped
        map[pendingKey] = parseNode(child, depth + 1);
        haveKey = false;
    }
    return Value(std::move(map));
}

Value parseArray(const pugi::xml_node& node, int depth) {
    ValueVector vec;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        vec.push_back(parseNode(child, depth + 1));
    }
    return Value(std::move(vec));
}

Value parseNode(const pugi::xml_node& node, int depth) {
    // An element below the limit becomes an empty Value and its children are not visited, while
    // its parent still stores that Value under its key or index.
    if (depth > kMaxDepth) return Value();
    const char* name = node.name();
    if (std::strcmp(name, "dict") == 0) return parseDict(node, depth);
    if (std::strcmp(name, "array") == 0) return parseArray(node, depth);
    if (std::strcmp(name, "string") == 0) return Value(std::string(node.text().get()));
    if (std::strcmp(name, "integer") == 0) {
        std::string t = trimmed(node.text().get());
        // strtoll stops at the first character that is not a digit and clamps at the limits of
        // long long: "12px" reads as 12, and text without leading digits as 0.
        return Value(std::strtoll(t.c_str(), nullptr, 10));
    }
    if (std::strcmp(name, "real") == 0) {
        std::string t = trimmed(node.text().get());
        return Value(std::strtod(t.c_str(), nullptr));
    }
    if (std::strcmp(name, "true") == 0) return Value(true);
    if (std::strcmp(name, "false") == 0) return Value(false);
    // date and data are not used by our files; their text is kept as a string.
    return Value(std::string(node.text().get()));
}

std::string formatReal(double v) {
    if (!std::isfinite(v)) return "0";  // plists have no spelling for these
    char buf[64];
    // Without a precision, to_chars writes the shortest text that reads back as the same double,
    // so 0.1 stays "0.1". That always fits in 64 characters.
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

void writeNode(pugi::xml_node parent, const Value& value, int depth) {
    if (depth > kMaxDepth) return;
    switch (value.getType()) {
        case Value::Type::MAP: {
            pugi::xml_node dict = parent.append_child("dict");
            const ValueMap& map = value.asValueMap();
            std::vector<const std::string*> keys;
            keys.reserve(map.size());
            for (const auto& kv : map) keys.push_back(&kv.first);
            // Sorting makes the output depend on the contents alone, not on the map's iteration
            // order, so saving equal data gives equal text. The pointers refer to keys inside the
            // map and spare copying them.
            std::sort(keys.begin(), keys.end(),
                      [](const std::string* a, const std::string* b) { return *a < *b; });
            for (const std::string* key : keys) {
                dict.append_child("key").text().set(key->c_str());
                writeNode(dict, map.at(*key), depth + 1);
            }
            break;
        }
        case Value::Type::VECTOR: {
            pugi::xml_node array = parent.append_child("array");
            for (const auto& item : value.asValueVector()) writeNode(array, item, depth + 1);
            break;
        }
        case Value::Type::BOOLEAN:
            // Booleans are spelled by the element's name and carry no text.
            parent.append_child(value.asBool() ? "true" : "false");
            break;
        case Value::Type::INTEGER:
            parent.append_child("integer").text().set(std::to_string(value.asLongLong()).c_str());
            break;
        case Value::Type::DOUBLE:
            parent.append_child("real").text().set(formatReal(value.asDouble()).c_str());
            break;
        case Value::Type::STRING:
            parent.append_child("string").text().set(value.asString().c_str());
            break;
        case Value::Type::NONE:
            // It reads back as an empty string rather than as no value, but in an array it keeps
            // the later items at their indices.
            parent.append_child("string");  // an empty value has no spelling of its own
            break;
    }
}

// Reads "{a,b}" starting at text[pos]; leaves pos after the closing brace.
bool parsePair(const std::string& text, size_t& pos, double& a, double& b) {
    auto skipSpace = [&] {
        while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos]))) ++pos;
    };
    auto number = [&](double& out) {
        skipSpace();
        const char* begin = text.c_str() + pos;
        char* end = nullptr;
        out = std::strtod(begin, &end);
        // strtod moves nothing when it finds no number, which catches "{,2}". It also accepts
        // "inf" and "nan", so the finite test turns those away.
        if (end == begin || !std::isfinite(out)) return false;
        pos += static_cast<size_t>(end - begin);
        skipSpace();
        return true;
    };
    auto expect = [&](char c) {
        skipSpace();
        if (pos >= text.size() || text[pos] != c) return false;
        ++pos;
        return true;
    };
    // Evaluation stops at the first mismatch. By then pos and the outputs may have changed, so
    // they mean something only when the result is true.
    return expect('{') && number(a) && expect(',') && number(b) && expect('}');
}

// Lets callers refuse text after a complete value: "{1,2} " passes, "{1,2}x" does not. pos is a
// copy here, so the caller's position does not move.
bool atEnd(const std::string& text, size_t pos) {
    while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos]))) ++pos;
    return pos == text.size();
}

// Shortest text that reads back as the same float ("{2,2}", "{0.5,-3}").
std::string formatFloat(float v) {
    if (!std::isfinite(v)) return "0";
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

// No spaces are written, and the result is in the form parsePair reads, so finite pairs survive a
// round trip.
std::string formatPair(float a, float b) {
    return "{" + formatFloat(a) + "," + formatFloat(b) + "}";
}

}  // namespace

Value readPlistValueFromData(const uint8_t* data, size_t size) {
    if (!data || size == 0) return Value();
    pugi::xml_document doc;
    pugi::xml_parse_result result = doc.load_buffer(data, size);
    if (!result) {
        log("plist: %s at offset %lld", result.description(),
            static_cast<long long>(result.offset));
        return Value();
    }
    pugi::xml_node plist = doc.child("plist");
    // The value is the first element inside the plist wrapper; without a wrapper the document's
    // own root element is taken as the value. The loop after this steps over nodes that are not
    // elements, such as stray text.
    pugi::xml_node root = plist ? plist.first_child() : doc.document_element();
    while (root && root.type() != pugi::node_element) root = root.next_sibling();
    if (!root) return Value();
    return parseNode(root, 0);
}

Value readPlistValueFromFile(const std::string& filename) {
    std::vector<uint8_t> bytes = FileUtils::getInstance()->getDataFromFile(filename);
    if (bytes.empty()) {
        log("plist: cannot read %s", filename.c_str());
        return Value();
    }
    return readPlistValueFromData(bytes.data(), bytes.size());
}

ValueMap readPlistData(const uint8_t* data, size_t size) {
    Value root = readPlistValueFromData(data, size);
    // A root that is not a dict gives an empty map, just as a failed parse does, so callers cannot
    // tell the two apart. The map is moved out because the local Value is about to go.
    return root.getType() == Value::Type::MAP ? std::move(root.asValueMap()) : ValueMap();
}

ValueMap readPlistFile(const std::string& filename) {
    Value root = readPlistValueFromFile(filename);
    return root.getType() == Value::Type::MAP ? std::move(root.asValueMap()) : ValueMap();
}

ValueVector readPlistArrayFile(const std::string& filename) {
    Value root = readPlistValueFromFile(filename);
    // The counterpart for files whose root is an array; a dict at the root gives an empty vector.
    return root.getType() == Value::Type::VECTOR ? std::move(root.asValueVector()) : ValueVector();
}

// Nodes are saved in the order they are appended, and XML needs the declaration first, then the
// doctype, then the root element.
std::string writePlistToString(const Value& root) {
    pugi::xml_document doc;
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
    pugi::xml_node doctype = doc.append_child(pugi::node_doctype);
    doctype.set_value(
        "plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\"");
    pugi::xml_node plist = doc.append_child("plist");
    plist.append_attribute("version") = "1.0";
    writeNode(plist, root, 0);
    std::ostringstream out;
    doc.save(out, "  ", pugi::format_default | pugi::format_no_declaration);
    return out.str();  // the declaration node above is the document's only XML declaration
}

bool writePlistFile(const Value& root, const std::string& path) {
    // The whole text is built in memory before the file is touched, and the file is then replaced
    // in one step.
    return FileUtils::getInstance()->writeStringToFile(writePlistToString(root), path);
}

bool writePlistFile(const ValueMap& root, const std::string& path) {
    return writePlistFile(Value(root), path);
}

Vec2 pointFromString(const std::string& text) {
    size_t pos = 0;
    double x = 0, y = 0;
    // Nothing is taken from a partial match: "{1, 2}" gives (1, 2), while "{1,2" and "{1,2}x" both
    // give a default point.
    if (!parsePair(text, pos, x, y) || !atEnd(text, pos)) return Vec2();
    return Vec2(static_cast<float>(x), static_cast<float>(y));
}

Size sizeFromString(const std::string& text) {
    Vec2 p = pointFromString(text);
    return Size(p.x, p.y);
}

// Reads two pairs inside an outer pair of braces, with pos shared between expect and parsePair.
// For "{{0,1},{2,3}}" pos goes from 1 after the outer brace to 6, 7 after the comma, 12, and 13,
// the end of the text.
Rect rectFromString(const std::string& text) {
    size_t pos = 0;
    double x = 0, y = 0, w = 0, h = 0;
    auto expect = [&](char c) {
        while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos]))) ++pos;
        if (pos >= text.size() || text[pos] != c) return false;
        ++pos;
        return true;
    };
    if (!(expect('{') && parsePair(text, pos, x, y) && expect(',') && parsePair(text, pos, w, h) &&
          expect('}') && atEnd(text, pos))) {
        return Rect();
    }
    return Rect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w),
                static_cast<float>(h));
}

std::string pointToString(const Vec2& point) {
    return formatPair(point.x, point.y);
}
std::string sizeToString(const Size& size) {
    return formatPair(size.width, size.height);
}
// Nests the two pairs in the layout that rectFromString expects.
std::string rectToString(const Rect& rect) {
    return "{" + pointToString(rect.origin) + "," + sizeToString(rect.size) + "}";
}

}  // namespace tide
