/*
 * Checks parseForm against a table of bodies, comparing the whole optional map, so a single bad
 * pair must reject the entire body and not just be skipped.
 */
#include "server/http/FormFields.h"

#include <gtest/gtest.h>

namespace {

using deepshot::server::parseForm;
using Fields = std::map<std::string, std::string>;

TEST(FormFieldsTest, ABodyDecodesToItsFieldsOrToNothing) {
    struct Case {
        const char* body;
        // An empty map and nullopt differ: the body "" is valid with no fields, while "=x" has an
        // empty name and is refused.
        std::optional<Fields> fields;
    };
    // Names are compared after decoding: %61 is a, so a=1&%61=2 is a duplicate.
    const Case cases[] = {
        {"a=1&b=x%20y", Fields{{"a", "1"}, {"b", "x y"}}},
        {"a=1+2+", Fields{{"a", "1 2 "}}},
        {"a=%7f%7F%ff%FF%0a%af", Fields{{"a", "\x7f\x7f\xff\xff\n\xaf"}}},
        {"%61%2B=%2b", Fields{{"a+", "+"}}},
        {"a=", Fields{{"a", ""}}},
        {"a=1&&b=2&", Fields{{"a", "1"}, {"b", "2"}}},
        {"", Fields{}},
        {"a=b=c", Fields{{"a", "b=c"}}},
        {"=x", std::nullopt},
        {"=", std::nullopt},
        {"a", std::nullopt},
        {"a=1&a=2", std::nullopt},
        {"a=1&%61=2", std::nullopt},
        {"a=%", std::nullopt},
        {"a=%2", std::nullopt},
        {"a=%g0", std::nullopt},
        {"a=%0g", std::nullopt},
        {"a=%fg", std::nullopt},
        {"%zz=1", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(parseForm(c.body), c.fields) << c.body;
}

}  // namespace
