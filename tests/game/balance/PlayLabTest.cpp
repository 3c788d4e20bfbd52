// The in-play measurement: a job in a real room, what travels between the job's process and the
// lab, the plan of jobs and the interval of the batch means.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "balance/Balance.h"
#include "balance/PlayLab.h"
#include "balance/SeedMixer.h"
#include "tide/resources/FileUtils.h"

namespace {

// Plays one 40 s session in the test's own process and cuts it into 10 s batches, so 40 / 10 = 4
// are expected. Catches and winnings depend on the draws and are checked only as sums over the
// batches, while the spending must come out to the coin.
TEST(PlayLabTest, AJobPlaysTheRoomAndCountsWhatTheWalletCharged) {
    PlayLab::JobPlan plan;
    plan.room = {0, 3};
    plan.seed = 4;
    plan.sessionSeconds = 40;
    plan.batchSeconds = 10;
    const PlayLab::JobResult r = PlayLab::runJob(plan, DEEPSHOT_ASSETS_DIR);
    ASSERT_TRUE(r.ok) << r.error;
    // The charge per shot further down is written as a plain 100, so it holds only while this
    // room's highest multiplier is the one the shooter fires with.
    EXPECT_EQ(r.cannonValue, 100) << "the third room's highest cannon";
    ASSERT_EQ(r.batches.size(), 4u);
    long long shots = 0, spent = 0, catches = 0, won = 0;
    for (const PlayLab::Batch& b : r.batches) {
        shots += b.shots;
        spent += b.spent;
        catches += b.catches;
        won += b.won;
    }
    EXPECT_GT(shots, 40) << "the shooter fires as a player holding the finger does";
    EXPECT_EQ(spent, shots * 100) << "every shot cost one multiplier";
    EXPECT_GT(catches, 0);
    EXPECT_GT(won, 0);
}

// A player of two days: a session a day, the second after the hall's daily reward, on the same
// wallet; the batches say which day and which part of the session they are.
TEST(PlayLabTest, APlayerComesBackOnTheNextDay) {
    // Each day gives 20 / 10 = 2 batches, so two days give four. The index starts again at 0 on
    // the second day, and it takes day and index together to identify a batch. The first day
    // claims no reward, hence one claim for two days.
    PlayLab::JobPlan plan;
    plan.room = {0, 1};
    plan.seed = 5;
    plan.sessionSeconds = 20;
    plan.days = 2;
    plan.batchSeconds = 10;
    const PlayLab::JobResult r = PlayLab::runJob(plan, DEEPSHOT_ASSETS_DIR);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.rewardsClaimed, 1) << "the second day's reward";
    ASSERT_EQ(r.batches.size(), 4u);
    const int days[] = {0, 0, 1, 1}, indexes[] = {0, 1, 0, 1};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(r.batches[i].day, days[i]) << i;
        EXPECT_EQ(r.batches[i].index, indexes[i]) << i;
        EXPECT_GT(r.batches[i].shots, 10) << i;
        EXPECT_EQ(r.batches[i].spent, r.batches[i].shots * r.cannonValue) << i;
    }
}

// Every job runs in a process of its own on its own stream: how many run at a time changes no
// figure.
TEST(PlayLabTest, TheFiguresDoNotDependOnHowManyJobsRunAtATime) {
    // Each room is to get 0.02 h of play, and a player covers 0.01 h x 1 day of it, so a room
    // needs two players and the two rooms make four jobs. The last two arguments are the run's
    // seed and the batch length in seconds.
    const std::vector<PlayLab::JobPlan> plans =
        PlayLab::planJobs({{0, 3}, {2, 1}}, 0.02, {0.01, 1}, 7, 12);
    ASSERT_EQ(plans.size(), 4u);
    // The command that starts a job's process: the game binary in its balance mode, with the
    // assets it needs.
    const std::vector<std::string> command{DEEPSHOT_GAME_BINARY, "--balance", "--assets",
                                           DEEPSHOT_ASSETS_DIR};
    std::vector<std::string> runs[2];
    // The run with one job at a time goes to runs[0] and the run with four to runs[1].
    for (int parallel : {1, 4}) {
        for (const PlayLab::JobResult& r :
             PlayLab::runParallel(plans, parallel, command, [](const std::string&) {})) {
            ASSERT_TRUE(r.ok) << r.error;
            runs[parallel == 4].push_back(PlayLab::encode(r));
        }
    }
    // Encoded lines are compared in place, so this covers the order of the results as well as
    // their figures: jobs that end in another order must still be handed back in the same one.
    EXPECT_EQ(runs[0], runs[1]);
    EXPECT_NE(runs[0][0], runs[0][1]) << "two players of a room play apart";
}

// The session length is chosen to fit the skill's interval of 45 s: 50 s leaves room for one use,
// and another length may change the count expected here. The nets must have been charged, but the
// count of their fish may stay at zero.
TEST(PlayLabTest, WithSkillsTheShooterTakesTheAreaCannon) {
    PlayLab::JobPlan plan;
    plan.room = {0, 3};
    plan.seed = 4;
    plan.sessionSeconds = 50;
    plan.batchSeconds = 25;
    plan.skills = true;
    const PlayLab::JobResult r = PlayLab::runJob(plan, DEEPSHOT_ASSETS_DIR);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.skillUses, 1) << "once in 45 s";
    EXPECT_GT(r.skillNets, 0) << "the area cannon's nets were charged";
    EXPECT_GE(r.skillFish, 0);
}

// A match and a duel, each entered from the hall and played to its results: one game each (a
// second of play asks for one, and a game is never cut short).
TEST(PlayLabTest, AContestJobPlaysWholeGamesFromTheHall) {
    struct Case {
        PlayLab::Room room;
        int cannon;  // the room's highest multiplier
        long long stake;
    };
    // The match expects a stake of 0, which also checks that no entry price is booked as a stake.
    // The cannon column serves twice: as the multiplier the job reports and as the price of each
    // shot.
    for (const Case& c : {Case{{1, 1}, 80, 0}, Case{{2, 1}, 5, 5000}}) {
        PlayLab::JobPlan plan;
        plan.room = c.room;
        plan.seed = 3;
        plan.sessionSeconds = 1;
        const PlayLab::JobResult r = PlayLab::runJob(plan, DEEPSHOT_ASSETS_DIR);
        const std::string name = PlayLab::roomName(c.room);
        ASSERT_TRUE(r.ok) << name << ": " << r.error;
        EXPECT_EQ(r.cannonValue, c.cannon) << name;
        // A contest gives one batch per game, whatever the plan's batch length, so the single
        // batch holds the stake, the shots and the prize of the same game.
        ASSERT_EQ(r.batches.size(), 1u) << name;
        const PlayLab::Batch& game = r.batches.front();
        EXPECT_GT(game.shots, 300) << name << ": the shooter fires through the whole game";
        EXPECT_EQ(game.spent, game.shots * c.cannon) << name;
        EXPECT_GT(game.won, 0) << name;
        EXPECT_EQ(game.stakes, c.stake) << name << ": the duel's stake, paid once";
        // Who wins is left to the play, so the prize is tied to the recorded victory: 2 x 5000 =
        // 10000 for the winner, who takes both stakes, and nothing for the loser. A match's prize
        // is not fixed here.
        if (c.room.mode == 2) {
            EXPECT_EQ(game.prizes, game.victory ? 2 * c.stake : 0) << name;
        }

        // The all-in return puts the prize beside the winnings and the stake beside the cost of
        // the shots. A duel with 400 shots at 5, 1900 won from fish and a victory would give (1900
        // + 10000) / (2000 + 5000) = 1.7; lost, 1900 / 7000, about 0.27.
        const PlayLab::RoomReturn sum = PlayLab::summarise(c.room, {r});
        EXPECT_EQ(sum.batches, 1) << name;
        EXPECT_DOUBLE_EQ(sum.allIn, static_cast<double>(game.won + game.prizes) /
                                        static_cast<double>(game.spent + game.stakes))
            << name;
    }
}

// Both rooms lie one past the end of their mode: 12 single rooms and 4 duels. The error has to
// contain the room's name, so roomName must also work for rooms that do not exist.
TEST(PlayLabTest, AJobOutsideTheRoomsFailsAndSaysWhy) {
    for (const PlayLab::Room room : {PlayLab::Room{0, 13}, PlayLab::Room{2, 5}}) {
        PlayLab::JobPlan plan;
        plan.room = room;
        const PlayLab::JobResult r = PlayLab::runJob(plan, DEEPSHOT_ASSETS_DIR);
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.error.find(PlayLab::roomName(room)), std::string::npos) << r.error;
    }
}

TEST(PlayLabTest, RoomsHaveNamesAndNothingElseIsOne) {
    struct Case {
        const char* name;
        int mode, number;
    };
    // The mode decides the prefix: none for 0, "match" for 1, "duel" for 2. Each name is parsed
    // and written back, so parseRoom and roomName must change together.
    for (const Case& c : {Case{"1", 0, 1}, Case{"12", 0, 12}, Case{"match1", 1, 1},
                          Case{"match4", 1, 4}, Case{"duel2", 2, 2}}) {
        PlayLab::Room room;
        ASSERT_TRUE(PlayLab::parseRoom(c.name, &room)) << c.name;
        EXPECT_EQ(room.mode, c.mode) << c.name;
        EXPECT_EQ(room.number, c.number) << c.name;
        EXPECT_EQ(PlayLab::roomName(room), c.name);
    }
    // Besides numbers just outside the ranges, these are near misses: a prefix without a number, a
    // letter after the digits, a sign, a space. "0012" is refused although it reads as 12, which
    // keeps one name per room.
    for (const char* bad : {"", "0", "13", "match0", "match5", "duel", "duel5", "m1", "3a", "-1",
                            "match 1", "0012"}) {
        PlayLab::Room room;
        EXPECT_FALSE(PlayLab::parseRoom(bad, &room)) << bad;
    }
    // 12 single rooms, 4 matches and 4 duels.
    EXPECT_EQ(PlayLab::allRooms().size(), 20u);
}

TEST(PlayLabTest, ResultsTravelAsOneLine) {
    PlayLab::JobResult r;
    // Filled by position: room, seed, session seconds and days come first. Reordering the fields
    // of JobPlan or Batch would silently give these numbers another meaning.
    r.plan = {{2, 3}, 99, 1440, 2, 300};
    r.ok = true;
    r.bonus = 450;
    r.topUps = 500000;
    r.doubleTimes = 2;
    r.cannonValue = 5000;
    r.skillUses = 7;
    r.rewardsClaimed = 1;
    r.skillNets = 12;
    r.skillFish = 30;
    // The first batch names four fields and leaves the rest at their defaults, so the line must
    // carry an unset victory as well as a set one. The second ends in prizes, stakes, victory, day
    // and index.
    r.batches = {{100, 90, 1, 2},
                 {5000000, 6000000, 1000, 120, 900, 4.5e6, 100000, 50000, true, 1, 7}};
    PlayLab::JobResult back;
    ASSERT_TRUE(PlayLab::decode(PlayLab::encode(r), &back));
    EXPECT_EQ(back.plan.room, (PlayLab::Room{2, 3}));
    EXPECT_EQ(back.plan.seed, 99u);
    EXPECT_EQ(back.plan.sessionSeconds, 1440);
    EXPECT_EQ(back.plan.days, 2);
    EXPECT_TRUE(back.ok);
    EXPECT_EQ(back.topUps, 500000);
    EXPECT_EQ(back.doubleTimes, 2);
    EXPECT_EQ(back.skillUses, 7);
    EXPECT_EQ(back.rewardsClaimed, 1);
    EXPECT_EQ(back.skillNets, 12);
    EXPECT_EQ(back.skillFish, 30);
    ASSERT_EQ(back.batches.size(), 2u);
    EXPECT_EQ(back.batches[1].won, 6000000);
    EXPECT_EQ(back.batches[1].catches, 120);
    EXPECT_EQ(back.batches[1].prizes, 100000);
    EXPECT_EQ(back.batches[1].stakes, 50000);
    EXPECT_TRUE(back.batches[1].victory);
    EXPECT_EQ(back.batches[1].day, 1);
    EXPECT_EQ(back.batches[1].index, 7);
    EXPECT_FALSE(back.batches[0].victory);

    PlayLab::JobResult failed;
    failed.plan.room = {0, 2};
    failed.error = "the room never opened";
    // Decoded into the object that still holds the successful result, so decode must overwrite ok.
    // The message contains spaces, the same character that separates the fields, and must come
    // back whole.
    ASSERT_TRUE(PlayLab::decode(PlayLab::encode(failed), &back));
    EXPECT_FALSE(back.ok);
    EXPECT_EQ(back.error, "the room never opened");

    // Lines that stop too early at various points must be refused, not filled up with defaults.
    // The last one fails on its room, since there is no duel9.
    for (const char* garbage : {"", "job", "job 1 2 3", "job 1 2 3 1 4 1 0 0 0 0 5 0 0 0 1 2",
                                "job 1 2 3 1 4 1 0 0 0 0 5 0 0 0 1 2 3 4 5 6 7 8 9 0 0",
                                "job duel9 2 3 1 4 1 0 0 0 0 5 0 0 0 0"})
        EXPECT_FALSE(PlayLab::decode(garbage, &back)) << garbage;
}

TEST(PlayLabTest, PlayersFillTheHoursWithSessionsOnStreamsOfTheirOwn) {
    using Rooms = std::vector<PlayLab::Room>;
    const Rooms three{{0, 1}, {0, 3}, {0, 12}};
    struct Case {
        double hours;
        PlayLab::SessionModel model;
        size_t playersPerRoom;
    };
    // Players per room are the hours divided by what one player covers, session hours x days,
    // rounded up: 10 h at 1 h x 3 days is 3.33, so 4 players. Sessions are never shortened to fit,
    // so a quarter of an hour still gets one player with a full hour.
    for (const Case& c : {Case{2, {1, 1}, 2}, Case{2, {0.5, 2}, 2}, Case{2, {0.1, 1}, 20},
                          Case{2, {3, 1}, 1}, Case{10, {1, 3}, 4}, Case{0.25, {1, 1}, 1}}) {
        const std::vector<PlayLab::JobPlan> plans =
            PlayLab::planJobs(three, c.hours, c.model, 1, 300);
        ASSERT_EQ(plans.size(), 3 * c.playersPerRoom) << c.hours << " h";
        for (const PlayLab::JobPlan& p : plans) {
            EXPECT_DOUBLE_EQ(p.sessionSeconds, c.model.sessionHours * 3600);
            EXPECT_EQ(p.days, c.model.days);
        }
    }

    // Seeds from a mixer of (seed, room, player): no two players share one, neither within a
    // run nor between the runs of seeds 1 and 2.
    std::set<unsigned long long> seeds;
    for (unsigned long long seed : {1ULL, 2ULL}) {
        // Four hours of one-hour players in three rooms make 12 plans per seed, 24 for both. A
        // seed already in the set makes insert return false, and the message then names the room.
        for (const PlayLab::JobPlan& p : PlayLab::planJobs(three, 4, {1, 1}, seed, 300))
            EXPECT_TRUE(seeds.insert(p.seed).second)
                << "seed " << seed << ", room " << PlayLab::roomName(p.room);
    }
    EXPECT_EQ(seeds.size(), 24u);
    const PlayLab::JobPlan first = PlayLab::planJobs({{0, 3}}, 1, {1, 1}, 1, 300).front();
    // Pins the exact derivation: the stream comes from mode 0, room 3 and player 0, and is then
    // mixed with the run's seed. Changing either step would change the figures every seed gives.
    EXPECT_EQ(first.seed, static_cast<unsigned long long>(
                              SeedMixer::streamSeed(1, SeedMixer::playerStream(0, 3, 0))));
    EXPECT_TRUE(PlayLab::planJobs({}, 2, {1, 1}, 1, 300).empty());
    const PlayLab::JobPlan skilled =
        PlayLab::planJobs({{0, 3}}, 1, {1, 1}, 1, 300, true, "t.txt").front();
    EXPECT_TRUE(skilled.skills);
    EXPECT_EQ(skilled.catchTable, "t.txt");
}

// A batch's figures are what happened within it: a match ranked before, or a duel won before,
// is no victory of a later game.
TEST(PlayLabTest, ABatchCountsOnlyItsOwnVictory) {
    // The stats are running totals, so a batch is the difference of two snapshots. matchRank is no
    // total but the last rank paid, so it may count only when matches has risen; a duel is won
    // when duelsWon has risen. The snapshots below are copied from one another so that the old
    // rank of 2 is still there to mislead.
    PlayStats afterMatch;
    afterMatch.matches = 1;
    afterMatch.matchRank = 2;
    afterMatch.spent = 5000;
    struct Case {
        const char* what;
        PlayStats before, after;
        bool victory;
    };
    PlayStats duelLost = afterMatch;
    duelLost.duels = 1;
    duelLost.duelStakes = 5000;
    PlayStats duelWon = duelLost;
    duelWon.duelsWon = 1;
    duelWon.duelCoins = 10000;
    PlayStats matchUnpaid = afterMatch;  // a game whose results paid nothing keeps the old rank
    matchUnpaid.spent = 9000;
    PlayStats matchFourth = afterMatch;
    matchFourth.matches = 2;
    matchFourth.matchRank = 4;
    PlayStats matchThird = afterMatch;
    matchThird.matches = 2;
    matchThird.matchRank = 3;
    // For the duel won, spent is the same in both snapshots, giving 0, with stakes of 5000 and
    // prizes of 10000. The two later matches mark the limit: third place is a victory, fourth is
    // not.
    const Case cases[] = {
        {"a duel lost after a match ranked second", afterMatch, duelLost, false},
        {"a duel won", afterMatch, duelWon, true},
        {"a match whose results were not paid", afterMatch, matchUnpaid, false},
        {"a match ranked fourth", afterMatch, matchFourth, false},
        {"a match ranked third", afterMatch, matchThird, true},
        {"the first match, ranked second", PlayStats{}, afterMatch, true},
    };
    for (const Case& c : cases) {
        const PlayLab::Batch b = PlayLab::batchBetween(c.before, c.after);
        EXPECT_EQ(b.victory, c.victory) << c.what;
        EXPECT_EQ(b.spent, c.after.spent - c.before.spent) << c.what;
        EXPECT_EQ(b.stakes, c.after.duelStakes - c.before.duelStakes) << c.what;
        EXPECT_EQ(b.prizes, c.after.duelCoins - c.before.duelCoins) << c.what;
    }
}

TEST(PlayLabTest, TheReturnIntervalComesFromTheBatchMeans) {
    double value = 0, half = 0;
    // Each pair is a return and its cost, and the value is the ratio of the sums, 400 / 400. A
    // residual is the return less value x cost. The half-width comes to about 0.0255.
    PlayLab::ratioInterval({{103, 100}, {97, 100}, {200, 200}}, &value, &half);
    EXPECT_DOUBLE_EQ(value, 1.0);
    // Residuals 3, -3, 0: variance 18 / 2 / 3 = 3 of the mean, over a mean cost of 400 / 3.
    EXPECT_NEAR(half, 1.96 * std::sqrt(3.0) / (400.0 / 3), 1e-12);
    // With one batch the variance would divide by n - 1 = 0, so the half-width is set to 0. That
    // means unknown, not exact.
    PlayLab::ratioInterval({{150, 100}}, &value, &half);
    EXPECT_DOUBLE_EQ(value, 1.5);
    EXPECT_EQ(half, 0) << "one batch gives no interval";
    // Without batches there is no cost to divide by; the value must still be written, as the
    // variable holds 1.5 from the call before.
    PlayLab::ratioInterval({}, &value, &half);
    EXPECT_EQ(value, 0);
}

TEST(BalanceOptionsTest, OptionsAndTheirMistakes) {
    Balance::Options o;
    std::string error;
    ASSERT_TRUE(Balance::parse({"--hits",       "10000000",   "--seed",     "7",
                                "--play-hours", "2",          "--rooms",    "1,3,match2,duel4",
                                "--jobs",       "4",          "--csv",      "/tmp/x.csv",
                                "--plot",       "/tmp/x.png", "--skills",   "--session-hours",
                                "0.5",          "--days",     "3",          "--catch-table",
                                "/tmp/t.txt",   "--report",   "/tmp/report"},
                               &o, &error))
        << error;
    EXPECT_EQ(o.hits, 10000000);
    EXPECT_EQ(o.seed, 7u);
    EXPECT_EQ(o.playHours, 2);
    EXPECT_EQ(o.rooms, (std::vector<PlayLab::Room>{{0, 1}, {0, 3}, {1, 2}, {2, 4}}));
    EXPECT_EQ(o.jobs, 4);
    EXPECT_EQ(o.plot, "/tmp/x.png");
    EXPECT_TRUE(o.skills);
    EXPECT_EQ(o.session.sessionHours, 0.5);
    EXPECT_EQ(o.session.days, 3);
    EXPECT_EQ(o.catchTable, "/tmp/t.txt");
    EXPECT_EQ(o.reportDir, "/tmp/report");
    Balance::Options defaults;
    ASSERT_TRUE(Balance::parse({}, &defaults, &error));
    EXPECT_EQ(defaults.session.sessionHours, 1);
    EXPECT_EQ(defaults.session.days, 1);
    // The form a job's own process is started with: room, seed, session seconds and days, then a
    // fifth value. All five are needed, as the shorter list among the mistakes below shows.
    ASSERT_TRUE(
        Balance::parse({"--play-job", "duel2", "77", "1800", "2", "300"}, &defaults, &error))
        << error;
    EXPECT_EQ(defaults.jobRoom, (PlayLab::Room{2, 2}));
    EXPECT_EQ(defaults.jobSeed, 77u);
    EXPECT_EQ(defaults.jobSessionSeconds, 1800);
    EXPECT_EQ(defaults.jobDays, 2);
    // Counts must be plain digits, so "1e7" is refused though it is a number. Sessions of 0 and
    // 12.5 hours and spans of 0 and 366 days fall outside the limits, and one bad room spoils the
    // whole list.
    for (const std::vector<std::string>& bad :
         std::vector<std::vector<std::string>>{{"--hits"},
                                               {"--hits", "-5"},
                                               {"--hits", "1e7"},
                                               {"--rooms", "0,3"},
                                               {"--rooms", "13"},
                                               {"--rooms", ""},
                                               {"--rooms", "3,duel5"},
                                               {"--jobs", "0"},
                                               {"--play-hours", "two"},
                                               {"--play-job", "3", "1"},
                                               {"--play-job", "3", "1", "60", "0", "30"},
                                               {"--session-hours", "0"},
                                               {"--session-hours", "12.5"},
                                               {"--days", "0"},
                                               {"--days", "366"},
                                               {"--catch-table"},
                                               {"--report"},
                                               {"--frobnicate"}}) {
        Balance::Options fresh;
        EXPECT_FALSE(Balance::parse(bad, &fresh, &error)) << bad.front();
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
