/*
 * Exercises the property list reader and writer, and the brace text used for points, sizes and
 * rectangles. Values are written to a file or string and read back, then compared both as whole
 * trees and by stored type. Hand-made XML covers what the writer would not produce: comments,
 * padding, stray values, broken markup and extreme nesting. In these tests a failed read shows up
 * as an empty map, and failed brace text as zeroes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TempDataDir.h"
#include "tide/base/Log.h"
#include "tide/resources/Plist.h"

using deepshot::test::TempDataDir;
using namespace tide;

namespace {

ValueMap sampleDocument() {
    ValueMap inner;
    // Frames are stored as plain strings here; the plist layer does not interpret the brace
    // notation.
    inner["frame"] = Value("{{2,2},{40,22}}");
    inner["rotated"] = Value(true);
    inner["hidden"] = Value(false);
    ValueVector list;
    list.emplace_back(7);
    list.emplace_back(-3.25);
    // The characters <, & and the quotes have meaning in XML, so the writer must escape them for
    // this string to come back unchanged.
    list.emplace_back("x < y & \"z\"");
    // Empty containers test that an array or dict with no children keeps its place and its type in
    // the list.
    list.emplace_back(ValueVector());
    list.emplace_back(ValueMap());
    ValueMap root;
    root["frames"] = Value(inner);
    root["list"] = Value(list);
    // This is 2^53 + 1, which a double cannot hold: a detour through floating point would give
    // 9007199254740992.
    root["big"] = Value(9007199254740993LL);
    root["negative"] = Value(-42);
    root["tenth"] = Value(0.1);
    // Far below the range of float, so narrowing to float on the way would turn it into 0.
    root["tiny"] = Value(1e-300);
    root["text"] = Value("Đồng xu — 金币");
    root["empty"] = Value("");
    return root;
}

}  // namespace

TEST(PlistTest, WrittenDocumentsReadBackEqualWithTheirTypes) {
    TempDataDir tmp;
    ValueMap root = sampleDocument();
    ASSERT_TRUE(writePlistFile(root, tmp.file("doc.plist")));
    ValueMap back = readPlistFile(tmp.file("doc.plist"));
    EXPECT_TRUE(Value(back) == Value(root));
    // The types are checked apart from equality, so an integer that came back as a real, or a
    // boolean as a number, is caught by name.
    EXPECT_EQ(back["big"].getType(), Value::Type::INTEGER);
    EXPECT_EQ(back["big"].asLongLong(), 9007199254740993LL);
    EXPECT_EQ(back["tenth"].getType(), Value::Type::DOUBLE);
    EXPECT_EQ(back["tenth"].asDouble(), 0.1);
    EXPECT_EQ(back["frames"].asValueMap().at("rotated").getType(), Value::Type::BOOLEAN);
    EXPECT_EQ(back["list"].asValueVector().at(2).asString(), "x < y & \"z\"");

    // Stable output: the same map always gives the same bytes, whatever the hash order.
    EXPECT_EQ(writePlistToString(Value(root)), writePlistToString(Value(back)));
    ValueVector array{Value(1), Value("two")};
    ASSERT_TRUE(writePlistFile(Value(array), tmp.file("array.plist")));
    EXPECT_TRUE(Value(readPlistArrayFile(tmp.file("array.plist"))) == Value(array));
    EXPECT_TRUE(readPlistFile(tmp.file("array.plist")).empty());  // root is not a dict
}

TEST(PlistTest, ReadsHandWrittenXmlAndRefusesBrokenDocuments) {
    const std::string text = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
  <dict>
    <!-- a comment -->
    <key>count</key>   <integer> 12 </integer>
    <key>speed</key>   <real>2.5</real>
    <key>name</key>    <string>  spaced  </string>
    <key>none</key>    <string/>
    <key>on</key>      <true/>
  </dict>
</plist>)";
    // The data is passed with its length. Padding inside <integer> is ignored while the same
    // padding inside <string> is content, so " 12 " gives 12 but "  spaced  " keeps its spaces.
    ValueMap map = readPlistData(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    EXPECT_EQ(map["count"].asInt(), 12);
    EXPECT_EQ(map["speed"].asFloat(), 2.5f);
    EXPECT_EQ(map["name"].asString(), "  spaced  ");  // string content is kept exactly
    EXPECT_EQ(map["none"].asString(), "");
    EXPECT_TRUE(map["on"].asBool());

    std::vector<std::string> lines;
    // The sink captures the local vector by reference, so it must be taken down before the vector
    // goes out of scope.
    setLogSink([&](const std::string& line) { lines.push_back(line); });
    for (const std::string bad : {"<plist><dict><key>a</key><integer>1</dict>", "", "garbage"}) {
        EXPECT_TRUE(readPlistData(reinterpret_cast<const uint8_t*>(bad.data()), bad.size()).empty())
            << bad;
    }
    EXPECT_TRUE(readPlistFile("/nonexistent/file.plist").empty());
    setLogSink(nullptr);
    // Four reads fail above, the three strings and the absent file; the bound asks for three
    // lines, so it does not demand one from every failure.
    EXPECT_GE(lines.size(), 3u);
}

// A value without a key of its own is skipped (it does not overwrite the last key's value), and
// a document nested deeper than the reader's limit is cut there instead of exhausting the stack.
TEST(PlistTest, EachKeyTakesOneValueAndNestingIsCutAtTheLimit) {
    const std::string pairs =
        "<plist><dict><key>a</key><integer>1</integer><integer>2</integer>"
        "<key>b</key><string>x</string></dict></plist>";
    // The 2 follows a value that has already used up key "a". The size of 2 shows that it made no
    // entry under another name either.
    ValueMap map = readPlistData(reinterpret_cast<const uint8_t*>(pairs.data()), pairs.size());
    EXPECT_EQ(map["a"].asInt(), 1);
    EXPECT_EQ(map["b"].asString(), "x");
    EXPECT_EQ(map.size(), 2u);

    const int levels = 5000;
    // Every dict holds the next one under "n", and only the innermost has "end". Finding "end"
    // would therefore mean the whole document had been read.
    std::string deep = "<plist><dict>";
    for (int i = 0; i < levels; ++i) deep += "<key>n</key><dict>";
    deep += "<key>end</key><string>bottom</string>";
    for (int i = 0; i < levels; ++i) deep += "</dict>";
    deep += "</dict></plist>";
    ValueMap root = readPlistData(reinterpret_cast<const uint8_t*>(deep.data()), deep.size());
    int depth = 0;
    const ValueMap* at = &root;
    // count() comes first because at() throws on a missing key. The type test also ends the walk
    // if the cut left something other than a dict under "n".
    while (at->count("n") && at->at("n").getType() == Value::Type::MAP) {
        at = &at->at("n").asValueMap();
        ++depth;
    }
    EXPECT_GT(depth, 100) << "ordinary nesting reads whole";
    EXPECT_LT(depth, 1000) << "the limit cut it";
    EXPECT_EQ(at->count("end"), 0u);
}

TEST(PlistTest, BraceNotationParsesWellFormedTextAndZeroesTheRest) {
    struct Case {
        const char* text;
        Vec2 expected;
    };
    // A rejected text gives zero in both fields, not just the bad one: "{nan,1}" yields {0, 0} and
    // not {0, 1}. Blanks are allowed around braces and numbers, but nothing else may follow the
    // closing brace.
    const Case points[] = {
        {"{3,4}", {3, 4}},     {"{ -1.5 , 2e2 }", {-1.5f, 200}},
        {"  {0,0}  ", {0, 0}}, {"{3,4", {0, 0}},
        {"3,4}", {0, 0}},      {"{3}", {0, 0}},
        {"{3,4,5}", {0, 0}},   {"{a,b}", {0, 0}},
        {"{3,4}x", {0, 0}},    {"{nan,1}", {0, 0}},
        {"{inf,1}", {0, 0}},   {"{1e999,1}", {0, 0}},
        {"", {0, 0}},          {"{,}", {0, 0}},
    };
    for (const auto& c : points) {
        EXPECT_EQ(pointFromString(c.text), c.expected) << c.text;
        EXPECT_EQ(sizeFromString(c.text), Size(c.expected.x, c.expected.y)) << c.text;
    }

    struct RectCase {
        const char* text;
        Rect expected;
    };
    // The rejected forms are a lost outer brace, no comma between the pairs, four flat numbers, a
    // trailing comma and a single pair. An empty Rect is expected for them, with no part of the
    // text kept.
    const RectCase rects[] = {
        {"{{2,2},{40,22}}", {2, 2, 40, 22}},
        {"{ {1.5, -2} , {3,4} }", {1.5f, -2, 3, 4}},
        {"{{2,2},{40,22}", {}},
        {"{{2,2}{40,22}}", {}},
        {"{2,2,40,22}", {}},
        {"{{2,2},{40,22}},", {}},
        {"{{2,2}}", {}},
    };
    for (const auto& c : rects) EXPECT_EQ(rectFromString(c.text), c.expected) << c.text;

    // The formatters write what the parsers read, in the shortest form.
    EXPECT_EQ(pointToString({2, 2}), "{2,2}");
    EXPECT_EQ(sizeToString({0.5f, 40}), "{0.5,40}");
    EXPECT_EQ(rectToString({2, 3, 40, 22}), "{{2,3},{40,22}}");
    // 0.1f and 1.0f / 3 have no exact short decimal form, so the formatter must write enough
    // digits for the parsed Rect to compare equal.
    Rect odd(0.1f, -7.3f, 1e6f, 1.0f / 3);
    EXPECT_EQ(rectFromString(rectToString(odd)), odd);
}
