#include <gtest/gtest.h>

#include <string>

#include "tide/base/Json.h"

namespace {

TEST(JsonTest, NestingBeyondTheLimitIsRefusedWithoutTouchingTheStack) {
    rapidjson::Document doc;
    std::string error;
    // A million open brackets once overflowed the stack of a recursive parse.
    const std::string flood = "{\"google\":" + std::string(1000000, '[');
    EXPECT_FALSE(tide::parseJson(doc, flood, &error));
    EXPECT_NE(error.find("nested deeper"), std::string::npos) << error;
    EXPECT_TRUE(doc.IsNull());

    const auto nested = [](int depth) {
        return std::string(depth, '[') + "1" + std::string(depth, ']');
    };
    // Sixty-four levels are read, sixty-five refused for their depth.
    EXPECT_TRUE(tide::parseJson(doc, nested(64)));
    EXPECT_TRUE(doc.IsArray());
    error.clear();
    EXPECT_FALSE(tide::parseJson(doc, nested(65), &error));
    EXPECT_EQ(error, "nested deeper than 64 levels");
    EXPECT_FALSE(tide::parseJson(doc, "{" + std::string(100, '{') + "}"));
}

TEST(JsonTest, BracketsInsideStringsAreText) {
    rapidjson::Document doc;
    // The escaped quote in the middle must not end the string, or the 500 braces after it would
    // count as nesting. It is one character once parsed: 500 + 1 + 500 = 1001.
    const std::string text =
        "{\"a\":\"" + std::string(500, '[') + "\\\"" + std::string(500, '{') + "\",\"b\":[[1]]}";
    ASSERT_TRUE(tide::parseJson(doc, text));
    EXPECT_EQ(doc["a"].GetStringLength(), 1001u);
    EXPECT_EQ(doc["b"][0][0].GetInt(), 1);
}

TEST(JsonTest, MalformedTextFailsWithAReasonAndAnEmptyDocument) {
    rapidjson::Document doc;
    std::string error;
    const std::string tooDeep = std::string(65, '[') + std::string(65, ']');
    for (const std::string& bad : {std::string("{\"a\":"), std::string("\x01\xff garbage"),
                                   std::string(""), std::string("{\"a\":1}}"), tooDeep}) {
        // What the document held before is gone, not left for a caller that skips the result.
        ASSERT_TRUE(tide::parseJson(doc, "{\"kept\":1}"));
        error.clear();
        EXPECT_FALSE(tide::parseJson(doc, bad, &error)) << bad;
        EXPECT_FALSE(error.empty());
        EXPECT_TRUE(doc.IsNull()) << bad;
    }
}

}  // namespace
