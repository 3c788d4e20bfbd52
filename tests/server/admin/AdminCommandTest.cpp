/*
 * Drives the admin command line as an operator would, with a list of words and some input text,
 * against a fresh SQLite store for each test. run hands the words to runAdminCommand and keeps
 * both output streams, and the tests compare those and then look into the store itself. In these
 * tests a command that does its work exits with 0, even when it warns, and a refused one exits
 * with 2, gives its reason on the error stream and leaves the store alone.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "server/accounts/PasswordHasher.h"
#include "server/admin/AdminCommand.h"
#include "support/TestStores.h"

namespace {

using namespace deepshot::server;
using deepshot::test::TestStore;

// Owns the store and the output of the latest command. Tests that need both of two outputs must
// read the first before calling run again.
class AdminCommandTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string why;
        t = TestStore::open("sqlite", &why);
        // A fatal failure in SetUp makes googletest skip the test body, so the tests can use t
        // without checking it.
        ASSERT_TRUE(t) << why;
    }
    // Runs a command line (split at spaces, or given word by word); its exit status.
    int run(std::vector<std::string> args, const std::string& input = "") {
        std::istringstream in(input);
        // Emptied first, so that the exact comparisons in the tests see this command's text alone.
        out.str("");
        err.str("");
        return runAdminCommand(args, t->store(), in, out, err);
    }
    // Writes the text next to the database file and returns its path. The stream is a temporary,
    // closed at the end of its statement, so the text is on disk before a command reads it. A
    // second call with the same name replaces the first text.
    std::string file(const std::string& name, const std::string& text) {
        std::string path = t->uri().substr(7) + "." + name;
        std::ofstream(path) << text;
        return path;
    }

    std::unique_ptr<TestStore> t;
    std::ostringstream out, err;
};

// A table is set whatever it returns, with a warning naming the figure when the return per hit
// on ordinary fish leaves the band.
TEST_F(AdminCommandTest, ATableOutsideTheReturnBandIsSetWithAWarning) {
    // The game's own match chances of kinds 0..23, the rest of each state at 1.
    const char* ordinary =
        "48.44 48.44 48.44 48.44 32.293 32.293 24.22 24.22 19.376 19.376 16.146 16.146 13.84 "
        "13.84 12.11 12.11 10.764 9.688 4.844 3.229 2.768 2.422 1.211 0.807 ";
    std::string others;
    // Nine fillers for kinds 24..32 bring each state to 33 chances.
    for (int i = 24; i < 33; ++i) others += "1 ";
    int files = 0;
    // A table is 69 numbers: 33 chances for the minus state, 33 for the plus state, then 0, the
    // plus state's share of the time in percent, and 30. The running number in the name keeps the
    // files apart, as they are all written before the first one is used.
    auto table = [&](const std::string& minus, const std::string& plus, const char* share) {
        return file("tables" + std::to_string(++files),
                    minus + others + plus + others + "0 " + share + " 30\n");
    };
    std::string doubled;
    for (const char* c = ordinary; *c;) {
        char* end = nullptr;
        const double v = std::strtod(c, &end);
        // Only the trailing space is left at this point, so strtod reads nothing and leaves end at
        // c; without the break the loop would never finish.
        if (end == c) break;
        doubled += std::to_string(v * 2) + " ";
        c = end;
    }
    struct Case {
        std::string file;
        std::vector<std::string> extra;
        const char* warning;  // empty: none
    };
    // The return is the two states weighted by time: with a 10 % share, 0.9 x 96.88 + 0.1 x 193.75
    // = 106.57, above the default band. With a share of 0 the doubled plus state has no weight, so
    // 96.88 passes. The last two cases move the band instead: 97-120 turns the usual table into a
    // warning, and 90-200 accepts the doubled one.
    const Case cases[] = {
        {table(ordinary, ordinary, "20"), {}, ""},
        {table(ordinary, doubled, "0"), {}, ""},
        {table(ordinary, doubled, "10"),
         {},
         "catch table 1 returns 106.57 % per hit on ordinary fish (minus state 96.88 %, plus "
         "state 193.75 % for 10 % of the time), outside the band 90-99 %"},
        {table(ordinary, ordinary, "20"),
         {"--return-band", "97-120"},
         "returns 96.88 % per hit on ordinary fish (minus state 96.88 %, plus state 96.88 % for "
         "20 % of the time), outside the band 97-120 %"},
        {table(doubled, doubled, "50"), {"--return-band", "90-200"}, ""},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"tables", "set", "1", c.file};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        ASSERT_EQ(run(args), 0) << err.str();
        // The success line is the same with or without a warning, which goes to the error stream
        // only.
        EXPECT_EQ(out.str(), "catch table 1 set\n");
        if (*c.warning) {
            EXPECT_NE(err.str().find(c.warning), std::string::npos) << err.str();
        } else {
            EXPECT_EQ(err.str(), "");
        }
        EXPECT_TRUE(t->store().catchTables(1).has_value());
    }
}

TEST_F(AdminCommandTest, CommandsChangeTheStore) {
    ASSERT_EQ(run({"announce", "set", "--title", "Welcome", "--content", "Reef open\nBosses at 8"}),
              0)
        << err.str();
    ASSERT_EQ(run({"announce", "set", "--title", "News", "--content", "Line"}), 0);
    // The version counts the announcements set so far, and the latest one is what the store hands
    // out.
    EXPECT_EQ(out.str(), "announcement version 2\n");
    EXPECT_EQ(t->store().latestAnnouncement()->title, "News");

    ASSERT_EQ(run({"code", "add", "E2EGIFT", "--result", "12345"}), 0) << err.str();
    ASSERT_EQ(
        run({"code", "add", "VIP", "--result", "8", "--uses", "3", "--expires", "2099-12-31"}), 0)
        << err.str();
    ASSERT_EQ(run({"code", "list"}), 0);
    // Without --uses a code can be redeemed once. An expiry date includes the whole day named, so
    // 2099-12-31 is listed as the first moment of 2100-01-01.
    EXPECT_EQ(out.str(),
              "E2EGIFT result=12345 uses_left=1 expires=never redeemed=0 confirmed=0\n"
              "VIP result=8 uses_left=3 expires=2100-01-01 00:00:00Z redeemed=0 confirmed=0\n");

    ASSERT_EQ(run({"switch", "set", "denglu_flag", "1"}), 0);
    EXPECT_EQ(t->store().switchValue("denglu_flag"), 1);

    std::string numbers;
    // 68 times "12.5%" plus the closing "30%" makes the 69 numbers. No spaces are needed, as the
    // percent sign parts them.
    for (int i = 0; i < 68; ++i) numbers += "12.5%";
    ASSERT_EQ(run({"tables", "set", "2", file("tables", numbers + "30%\n")}), 0) << err.str();
    // The text is kept as it was written, percent signs included, but without the final newline.
    EXPECT_EQ(t->store().catchTables(2), numbers + "30%");

    ASSERT_EQ(run({"shop", "set", "ml", "--start", "1", "--url", "https://pay.example/ml"}), 0);
    EXPECT_EQ(t->store().shopEntries()[0].url, "https://pay.example/ml");

    ASSERT_TRUE(t->store().createAccount("player1", "$argon2id$old", 0));
    // A lock is put in place first, so that the check for 0 further down shows the password
    // command clearing it.
    t->store().updateLoginGuard("player1", [](LoginGuard) { return LoginGuard{0, 1, 1LL << 40}; });
    ASSERT_EQ(run({"account", "progress", "player1", "gamemoney=5000", "player_vip=1"}), 0);
    // The new password comes from the input, not from the command line, and its line end is not
    // part of it: the check below verifies the bare word.
    ASSERT_EQ(run({"account", "password", "player1"}, "new-secret1\n"), 0) << err.str();
    auto account = t->store().account("player1");
    EXPECT_EQ(account->progress.at("gamemoney"), 5000);
    EXPECT_TRUE(PasswordHasher().verify(account->passwordHash, "new-secret1"));
    EXPECT_EQ(t->store().loginGuard("player1").lockedUntil, 0) << "a new password lifts a lock";
    ASSERT_EQ(run({"account", "list"}), 0);
    EXPECT_EQ(out.str(), "player1 created=1970-01-01 00:00:00Z gamemoney=5000 player_vip=1\n");
}

TEST_F(AdminCommandTest, BadInputExitsTwoWithAReasonAndChangesNothing) {
    ASSERT_TRUE(t->store().createAccount("player1", "$argon2id$old", 0));
    ASSERT_TRUE(t->store().addCode({"TAKEN", 1, 1, std::nullopt}));
    std::string numbers;
    // 67 numbers, two short of a table. The cases below append the last two, the share and the
    // interval, so each can spoil just one of them; with nothing appended the count itself is
    // wrong.
    for (int i = 0; i < 67; ++i) numbers += "1 ";
    struct Case {
        std::vector<std::string> args;
        const char* says;
        // Only the password cases fill this in; the other commands here get empty input.
        std::string input = "";
    };
    // Many cases sit just past a limit: a name of 81 characters where 80 are allowed, an interval
    // of 0 or 3601, a chance of 100.5, a password of 5 characters where 6 are needed. The title
    // "\xC3(" is broken UTF-8, since the first byte announces a second one that "(" cannot be. The
    // content with # signs has no newline, yet is refused for its lines, so # counts as a line
    // break.
    const Case cases[] = {
        {{"announce", "set", "--title", "A-B", "--content", "x"}, "'-'"},
        {{"announce", "set", "--title", "T", "--content", "tab\there"}, "control"},
        {{"announce", "set", "--title", "T", "--content", std::string(255, 'x')}, "255 bytes"},
        {{"announce", "set", "--title", "T", "--content", "1#2#3#4#5#6#7#8#9#10"}, "10 lines"},
        {{"announce", "set", "--title", "\xC3(", "--content", "x"}, "UTF-8"},
        {{"announce", "set", "--title", "T"}, "--content"},
        {{"code", "add", "NEW", "--result", "-1"}, "--result"},
        {{"code", "add", "NEW", "--result", "12x"}, "--result"},
        {{"code", "add", "NEW"}, "--result"},
        {{"code", "add", "NEW", "--result", "5", "--uses", "0"}, "--uses"},
        {{"code", "add", "NEW", "--result", "5", "--expires", "2020-01-01"}, "past"},
        {{"code", "add", "NEW", "--result", "5", "--expires", "2099-02-30"}, "no such date"},
        {{"code", "add", "NEW", "--result", "5", "--expires", "tomorrow"}, "YYYY-MM-DD"},
        {{"code", "add", "TAKEN", "--result", "5"}, "exists"},
        {{"code", "add", std::string(81, 'C'), "--result", "5"}, "1..80"},
        {{"code", "add", "NEW", "--result", "5", "--colour", "red"}, "unknown option"},
        {{"switch", "set", "bad name", "1"}, "switch name"},
        {{"switch", "set", "denglu_flag", "on"}, "whole number"},
        {{"tables", "set", "4", "/dev/null"}, "0, 1, 2 or 3"},
        {{"tables", "set", "0", "/nonexistent"}, "cannot read"},
        {{"tables", "set", "0", "TABLES:" + numbers}, "69 numbers"},
        {{"tables", "set", "0", "TABLES:" + numbers + "1 0"}, "interval"},
        {{"tables", "set", "0", "TABLES:" + numbers + "1 3601"}, "interval"},
        {{"tables", "set", "0", "TABLES:" + numbers + "100.5 30"}, "0..100"},
        {{"tables", "set", "0", "TABLES:" + numbers + "abc 30"}, "not a number"},
        {{"tables", "set", "0", "TABLES:" + numbers + "1 30", "--return-band", "95"}, "LOW-HIGH"},
        {{"tables", "set", "0", "TABLES:" + numbers + "1 30", "--return-band", "99-90"},
         "LOW-HIGH"},
        {{"tables", "set", "0", "TABLES:" + numbers + "1 30", "--return-band", "90-"}, "LOW-HIGH"},
        {{"shop", "set", "paypal", "--start", "1", "--url", ""}, "google, bp, ml"},
        {{"shop", "set", "bp", "--start", "2", "--url", ""}, "0 or 1"},
        {{"shop", "set", "bp", "--start", "1", "--url", "javascript:alert(1)"}, "http"},
        {{"account", "progress", "player1", "coins=5"}, "the fields are"},
        {{"account", "progress", "player1", "gamemoney=lots"}, "whole number"},
        {{"account", "progress", "nobody", "gamemoney=5"}, "no account"},
        {{"account", "password", "player1"}, "6..18", "short\n"},
        {{"account", "password", "nobody"}, "no account", "long-enough\n"},
        {{"account", "delete", "player1"}, "usage"},
        {{"refund", "everything"}, "unknown command"},
        {{"code", "add", "NEW", "--result"}, "needs a value"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        for (auto& a : args) {
            // The table files share one name, so each is written right before its command runs;
            // written up front, the last text would have replaced the others.
            if (a.rfind("TABLES:", 0) == 0) a = file("tables", a.substr(7));
        }
        EXPECT_EQ(run(args, c.input), 2) << args[0] << " " << c.says;
        EXPECT_NE(err.str().find(c.says), std::string::npos)
            << "expected \"" << c.says << "\" in: " << err.str();
    }
    // Looked at once, after all the cases: whichever command had slipped through would have left
    // something here. The one code is TAKEN, added above.
    EXPECT_FALSE(t->store().latestAnnouncement().has_value());
    EXPECT_EQ(t->store().codes().size(), 1u);
    EXPECT_FALSE(t->store().switchValue("denglu_flag").has_value());
    EXPECT_FALSE(t->store().catchTables(0).has_value());
    EXPECT_TRUE(t->store().shopEntries().empty());
    EXPECT_EQ(t->store().account("player1")->passwordHash, "$argon2id$old");
    EXPECT_TRUE(t->store().account("player1")->progress.empty());
}

TEST_F(AdminCommandTest, OrdersAreListedAndAnOpenOrPaidOneIsVoided) {
    Store& s = t->store();
    // The fields are the order's id, device, item, amount, state and creation time in seconds
    // since 1970; 86400 is one day, listed as 1970-01-02 00:00:00Z.
    ASSERT_TRUE(s.createOrder({"open1", "dev", 3, 800000, OrderState::Open, 86400}));
    ASSERT_TRUE(s.createOrder({"paid2", "dev", -1, 500, OrderState::Paid, 86401}));
    ASSERT_TRUE(s.createOrder({"done3", "dev", 6, 1000, OrderState::Credited, 86402}));

    EXPECT_EQ(run({"order", "list"}), 0);
    EXPECT_EQ(out.str(),
              "open1 device=dev item=3 amount=800000 state=open created=1970-01-02 00:00:00Z\n"
              "paid2 device=dev item=-1 amount=500 state=paid created=1970-01-02 00:00:01Z\n"
              "done3 device=dev item=6 amount=1000 state=credited created=1970-01-02 00:00:02Z\n");

    EXPECT_EQ(run({"order", "void", "open1"}), 0);
    // The reply names the state the order had before, which tells the operator whether money had
    // already come in.
    EXPECT_EQ(out.str(), "order open1 void (was open)\n");
    EXPECT_EQ(run({"order", "void", "paid2"}), 0);
    EXPECT_EQ(out.str(), "order paid2 void (was paid)\n");
    // The payment side asks for credit with the same id, device, item and amount as the order, so
    // the void state alone stops it.
    EXPECT_EQ(s.creditOrder({"paid2", "dev", -1, 500}), CreditStatus::Void)
        << "a refunded order credits nothing";

    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // The case for open1 relies on it having been voided above. A credited order is refused for
    // another reason: voiding cannot take back goods already handed out.
    const Case refused[] = {
        {{"order", "void", "done3"},
         "deepshot-server: order done3 is credited: its goods are in the game already\n"},
        {{"order", "void", "open1"}, "deepshot-server: order open1 is void: nothing to void\n"},
        {{"order", "void", "nope"}, "deepshot-server: no order nope\n"},
        {{"order", "void"}, "deepshot-server: usage: order list | order void ID\n"},
        {{"order", "list", "x"}, "deepshot-server: usage: order list\n"},
    };
    for (const Case& c : refused) {
        EXPECT_EQ(run(c.args), 2) << c.message;
        // Compared as a whole, not searched, so the program name in front and the line end belong
        // to the expected text.
        EXPECT_EQ(err.str(), c.message);
    }
    EXPECT_EQ(s.order("done3")->state, OrderState::Credited);
}

}  // namespace
