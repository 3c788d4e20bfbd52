/*
 * Checks how a list of arguments, without the program's name, becomes options or an error text.
 * The tests read the ok flag first, then the options of an accepted line or the message of a
 * refused one. Accepted lines show both ways of giving a value, the defaults and the conversion of
 * seconds to frames; tables of refused lines pin down the limits and what the message must name.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace {

// Takes the list by value so that the tests can write the arguments as a braced list.
CommandLineResult parse(std::vector<std::string> args) {
    return CommandLine::parse(args);
}

}  // namespace

TEST(CommandLineTest, ReadsEveryOption) {
    // Values come both as the next argument and after "=", as with --assets. The seed is the
    // largest 64-bit unsigned number, which a signed or floating-point conversion would lose.
    CommandLineResult r = parse(
        {"--headless", "--frames", "3", "--screenshot", "out.png", "--autoplay", "--stats",
         "--seed", "18446744073709551615", "--data-dir", "/tmp/d", "--assets=/opt/a", "--window",
         "1280x720", "--fullscreen", "--mute", "--set", "shop.url=http://x/?a=b", "--set=volume="});
    ASSERT_TRUE(r.ok) << r.error;
    const CommandLineOptions& o = r.options;
    EXPECT_TRUE(o.headless && o.autoplay && o.stats && o.fullscreen && o.mute);
    EXPECT_FALSE(o.help);
    EXPECT_EQ(o.frames, 3);
    EXPECT_EQ(o.frameLimit(), 3);
    EXPECT_EQ(o.screenshot, "out.png");
    EXPECT_EQ(o.seed, 18446744073709551615ull);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.assetsDir, "/opt/a");
    EXPECT_EQ(o.windowWidth, 1280);
    EXPECT_EQ(o.windowHeight, 720);
    ASSERT_EQ(o.settings.size(), 2u);
    // A setting is split at its first "=", so the one inside the value stays.
    EXPECT_EQ(o.settings[0], std::make_pair(std::string("shop.url"), std::string("http://x/?a=b")));
    // An empty value is allowed for a setting, though not an empty key, which is refused further
    // down.
    EXPECT_EQ(o.settings[1], std::make_pair(std::string("volume"), std::string("")));
}

TEST(CommandLineTest, DefaultsAndFrameLimits) {
    CommandLineResult none = parse({});
    ASSERT_TRUE(none.ok);
    EXPECT_FALSE(none.options.headless);
    EXPECT_EQ(none.options.windowWidth, 1024);
    EXPECT_EQ(none.options.windowHeight, 576);
    // Without --frames or --seconds there is no limit at all, which differs from a limit of zero.
    EXPECT_FALSE(none.options.frameLimit().has_value());
    EXPECT_FALSE(none.options.seed.has_value());

    // Seconds count as 60 frames each, rounded up: 2.01 gives 120.6 and so 121, and 0.001 gives
    // 0.06 and so one frame instead of none.
    struct Case {
        const char* seconds;
        int frames;
    } cases[] = {{"1", 60}, {"0.5", 30}, {"0.001", 1}, {"2.01", 121}};
    for (const Case& c : cases) {
        CommandLineResult r = parse({"--seconds", c.seconds});
        ASSERT_TRUE(r.ok) << c.seconds;
        EXPECT_EQ(r.options.frameLimit(), c.frames) << c.seconds;
    }

    CommandLineResult help = parse({"--help"});
    ASSERT_TRUE(help.ok);
    EXPECT_TRUE(help.options.help);
    std::string usage = CommandLine::usage("deepshot");
    for (const char* option :
         {"--headless", "--frames", "--seconds", "--screenshot", "--autoplay", "--stats", "--seed",
          "--data-dir", "--assets", "--window", "--fullscreen", "--mute", "--set", "--help"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
}

TEST(CommandLineTest, RefusesUnknownOptionsAndBadValuesWithAClearMessage) {
    // Several rows sit right at a limit. The seed ending in 616 is one more than the largest
    // accepted and must not wrap to 0, nor -1 to the largest. "nan" and "inf" are valid input to
    // the usual number conversions, so they need a refusal of their own. "3x" and "1s" show that
    // the number must fill the whole value.
    struct Case {
        std::vector<std::string> args;
        const char* message;  // part of the error text
    } cases[] = {
        {{"--fly"}, "unknown option --fly"},
        {{"-x"}, "unknown option -x"},
        {{"level1"}, "unexpected argument level1"},
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "0"}, "--frames"},
        {{"--frames", "-3"}, "--frames"},
        {{"--frames", "3x"}, "'3x'"},
        {{"--frames", "99999999999999999999"}, "--frames"},
        {{"--seconds", "0"}, "--seconds"},
        {{"--seconds", "nan"}, "--seconds"},
        {{"--seconds", "inf"}, "--seconds"},
        {{"--seconds", "1s"}, "--seconds"},
        {{"--frames", "2", "--seconds", "1"}, "cannot be used together"},
        {{"--window", "1024"}, "WIDTHxHEIGHT"},
        {{"--window", "0x576"}, "--window"},
        {{"--window", "1024x-5"}, "--window"},
        {{"--window", "99999x576"}, "--window"},
        {{"--seed", "-1"}, "--seed"},
        {{"--seed", "18446744073709551616"}, "--seed"},
        {{"--set", "novalue"}, "KEY=VALUE"},
        {{"--set", "=x"}, "KEY=VALUE"},
        {{"--screenshot", ""}, "--screenshot"},
        {{"--mute=yes"}, "takes no value"},
        {{"--data-dir="}, "--data-dir"},
    };
    for (const Case& c : cases) {
        CommandLineResult r = parse(c.args);
        // Puts the arguments into the failure text, since the rows have no names.
        std::string joined;
        for (const std::string& a : c.args) joined += a + " ";
        EXPECT_FALSE(r.ok) << joined;
        EXPECT_NE(r.error.find(c.message), std::string::npos) << joined << "-> " << r.error;
    }
}

TEST(CommandLineTest, AnAutoplayRouteListsKnownStepsAndImpliesAutoplay) {
    CommandLineResult r = parse({"--autoplay-route", "match,single,hall"});
    ASSERT_TRUE(r.ok) << r.error;
    // The route alone was given, so autoplay must have been switched on by it.
    EXPECT_TRUE(r.options.autoplay);
    EXPECT_EQ(r.options.autoplayRoute, (std::vector<std::string>{"match", "single", "hall"}));
    EXPECT_TRUE(parse({"--autoplay"}).options.autoplayRoute.empty());
    // The list is split at commas and an empty step counts as unknown: "single," has one after its
    // comma, and an empty list consists of just one. The message must show it as ''.
    const std::pair<const char*, const char*> refusals[] = {
        {"match,golf", "'golf'"}, {"", "''"}, {"single,", "''"}};
    for (const auto& [list, named] : refusals) {
        CommandLineResult refused = parse({std::string("--autoplay-route=") + list});
        EXPECT_FALSE(refused.ok) << list;
        EXPECT_NE(refused.error.find(named), std::string::npos) << refused.error;
    }
}
