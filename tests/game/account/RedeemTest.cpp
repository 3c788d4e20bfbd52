/*
 * Tests redeeming gift codes in the hall, from typing a code to the coins, packs and messages that
 * follow. The fixture walks from the start screen into the hall and stores an account, while a
 * scripted server gives the reply each test chooses and records what was sent. Most tests go
 * through redeem(), which opens a new pop-up, submits the code, waits for the replies and returns
 * the change in coins. Pop-ups and messages stay on the scene between calls, so counts add up
 * within a test unless they are cleared.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "account/GameBegin.h"
#include "account/RightDHM.h"
#include "data/PlayerPrefs.h"
#include "data/StaticFunc.h"
#include "game/PlayStats.h"
#include "hall/HallBase.h"
#include "shop/Gongxi.h"
#include "support/AccountServer.h"
#include "support/GameFixture.h"
#include "support/PackStartUp.h"
#include "tide/scene/Label.h"
#include "tide/scene/MenuItem.h"

using deepshot::test::collect;
using deepshot::test::runningLayer;
using deepshot::test::waitForReplies;

using deepshot::test::account_paths::kConfirm;
using deepshot::test::account_paths::kRedeem;

namespace {

class RedeemTest : public GameTest {
  protected:
    // The two preferences must be set before the hall is created: with firstdjuese at 0 the hall
    // would open the profile pop-up over itself.
    RedeemTest() {
        PlayerPrefs::setInt("firstdjuese", 1);
        PlayerPrefs::setInt("LoginDays", 1);
        GameBegin* begin = deepshot::test::startUpWithPack(driver);
        begin->goXiuxian();
        driver.stepUntil([this] { return runningLayer<HallBase>(director()) != nullptr; }, 10);
        // This stays null if the hall did not appear in time, and open() uses it without a check.
        hall = runningLayer<HallBase>(director());
        // The server redeems codes for an account; the guest's case has its own test.
        PlayerPrefs::setString("user_id", "player01");
        // The '&' and '=' have a meaning in form data, so the password arrives intact only if it
        // is escaped on the way.
        PlayerPrefs::setString("user_pwd", "p&ss=word");
    }

    RightDHM* open() {
        RightDHM* popup = RightDHM::create(1);
        hall->addChild(popup, 1000);
        driver.step();
        return popup;
    }
    int coins() { return StaticFunc::getInstance()->getFileData("quzer.txt"); }
    int diamonds() { return StaticFunc::getInstance()->getFileData("quzopl.txt"); }
    // Redeems `code` answered by `reply`; the coins it paid.
    int redeem(const std::string& code, const std::string& reply, int status = 200) {
        server.reply(kRedeem, reply, status);
        RightDHM* popup = open();
        popup->getCodeBox()->setText(code);
        const int before = coins();
        popup->duihuan();
        EXPECT_TRUE(waitForReplies(driver));
        // Whatever the reply was, the waiting sign must be gone once it has been handled.
        EXPECT_EQ(popup->getChildByTag(RightDHM::kWaitingTag), nullptr) << reply;
        return coins() - before;
    }
    // A message pop-up carries its message key as its node name, so messages are told apart by key
    // and not by their wording.
    int shown(const std::string& key) {
        std::vector<Gongxi*> popups;
        collect(director()->getRunningScene(), &popups);
        int n = 0;
        for (Gongxi* p : popups) n += p->getName() == key;
        return n;
    }
    // The lines of the newest pop-up showing `key`, joined by '#'.
    std::string shownText(const std::string& key) {
        std::vector<Gongxi*> popups;
        collect(director()->getRunningScene(), &popups);
        std::string text;
        for (Gongxi* p : popups) {
            if (p->getName() != key) continue;
            std::vector<tide::Label*> labels;
            collect(p, &labels);
            // Each match starts the text afresh, so the last one found is the one returned.
            text.clear();
            for (tide::Label* label : labels)
                text += (text.empty() ? "" : "#") + label->getString();
        }
        return text;
    }
    void clearMessages() {
        std::vector<Gongxi*> popups;
        collect(director()->getRunningScene(), &popups);
        // The pop-ups were gathered into a vector first, so removing them does not change the tree
        // while it is being searched.
        for (Gongxi* p : popups) p->removeFromParent();
    }

    // Members are built before the constructor's body runs, so the scripted server is in place
    // before the game starts.
    deepshot::test::ScriptedAccountServer server;
    HallBase* hall = nullptr;
};

TEST_F(RedeemTest, TheBuiltInCodeGivesItsGiftOnceWithoutAsking) {
    ASSERT_NE(hall, nullptr);
    PlayStats::reset();
    // The scripted reply would pay 12345, so a gain of 2000 shows that the gift came from the game
    // itself.
    EXPECT_EQ(redeem("407215", "12345"), 2000);
    EXPECT_TRUE(server.requests(kRedeem).empty());
    EXPECT_EQ(PlayerPrefs::getInt("guanzhuflag"), 1);
    EXPECT_EQ(PlayStats::current().redeemed, 1);

    EXPECT_EQ(redeem("407215", "12345"), 12345) << "used: the server decides";
    ASSERT_EQ(server.requests(kRedeem).size(), 1u);
    EXPECT_EQ(server.requests(kRedeem)[0].at("code"), "407215");
    // The built-in gift sent no confirmation; the one counted here belongs to the server's
    // payment.
    EXPECT_EQ(server.requests(kConfirm).size(), 1u);
}

TEST_F(RedeemTest, ResultsPayByTheShopsRules) {
    StaticFunc* files = StaticFunc::getInstance();
    // The reply is read as an item number where one exists: "0" pays item 0's 60000 coins and "5"
    // pays 5000000.
    EXPECT_EQ(redeem("CODE-A", "0"), 60000) << "item 0, not zero coins";
    EXPECT_EQ(files->getFileData("wflei.txt"), 1);
    EXPECT_EQ(redeem("CODE-B", "5"), 5000000);
    // Only now does the bonus apply, so the order of these calls matters. Item 5 then pays 5000000
    // + 1500000 and sets shouchong_6, numbered one above the item, which brings the next "5" back
    // to 5000000.
    PlayerPrefs::setInt("yiyuangoumai", 1);
    EXPECT_EQ(redeem("CODE-C", "5"), 6500000) << "the first-purchase bonus";
    EXPECT_EQ(PlayerPrefs::getInt("shouchong_6"), 1);
    EXPECT_EQ(redeem("CODE-D", "5"), 5000000) << "the bonus comes once";
    EXPECT_EQ(redeem("CODE-E", "9"), 9) << "the starter pack is owned: 9 coins";

}

// 8 is the VIP pack and 9 the starter pack while it is not owned: each pays what the shop's
// pack pays, once; afterwards 8 pays nothing and 9 is nine coins. Every one is confirmed.
TEST_F(RedeemTest, ResultsEightAndNineAreTheVipAndStarterPacks) {
    // The coins, diamonds and units are gains over the values before the call, with units read
    // from wflei.txt; the three fields after them are the values expected at the end.
    struct Case {
        const char* what;
        const char* reply;
        int vip, starterOwned;  // before
        int coins, diamonds, units;
        int vipAfter, starterAfter, maxCannon;
        const char* message;
        const char* text;
    };
    const Case cases[] = {
        {"VIP pack", "8", 0, 0, 250000, 2500, 3, 1, 0, 7, "goumai_chenggong2",
         "Welcome, VIP!#250000 coins and#2500 diamonds added."},
        {"VIP pack owned", "8", 1, 0, 0, 0, 0, 1, 0, 7, "duihuan_vip_no",
         "You already own#the VIP pack."},
        {"starter pack", "9", 0, 0, 100000, 0, 1, 0, 1, 20, "goumai_yiyuan",
         "Starter pack bought!#100000 coins and every#multiplier unlocked!"},
        {"starter pack owned", "9", 0, 1, 9, 0, 0, 0, 1, 7, "duihuan_success",
         "Gift code accepted:#9 coins!"},
    };
    StaticFunc* files = StaticFunc::getInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Forgetting the earlier requests and messages lets every row expect exactly one of each.
        server.forget();
        clearMessages();
        PlayerPrefs::setInt("player_vip", c.vip);
        PlayerPrefs::setInt("yiyuangoumai", c.starterOwned);
        // The starting values are set again for each row, because an earlier pack may have changed
        // them: the starter pack raises 7 to 20. With wflei.txt at 10, the VIP pack's 3 units must
        // give 13.
        files->setFileData("gameMaxPao.txt", 7);
        files->setFileData("wflei.txt", 10);
        const int diamondsBefore = diamonds();
        EXPECT_EQ(redeem("CODE-P", c.reply), c.coins);
        EXPECT_EQ(diamonds() - diamondsBefore, c.diamonds);
        EXPECT_EQ(files->getFileData("wflei.txt"), 10 + c.units);
        EXPECT_EQ(PlayerPrefs::getInt("player_vip"), c.vipAfter);
        EXPECT_EQ(PlayerPrefs::getInt("yiyuangoumai"), c.starterAfter);
        EXPECT_EQ(files->getFileData("gameMaxPao.txt"), c.maxCannon);
        EXPECT_EQ(shown(c.message), 1);
        EXPECT_EQ(shownText(c.message), c.text);
        EXPECT_EQ(server.requests(kConfirm).size(), 1u) << "confirmed in every case";
    }
}

// The server keeps a code to one use per account and refuses a request without one, so a guest
// is asked to log in and nothing is sent; the built-in code needs no account.
TEST_F(RedeemTest, AGuestIsAskedToLogInBeforeAServerCodeIsSent) {
    // An empty id is enough to make a guest; the stored password is left as it was.
    PlayerPrefs::setString("user_id", "");
    EXPECT_EQ(redeem("CODE-G", "12345"), 0);
    EXPECT_TRUE(server.requests(kRedeem).empty());
    EXPECT_EQ(shown("duihuan_denglu"), 1);
    EXPECT_EQ(shown("duihuan_shibai"), 0) << "not a wrong code";
    EXPECT_EQ(redeem("407215", "12345"), 2000);
}

TEST_F(RedeemTest, FailuresPayNothingAndLeaveThePopUpForAnotherTry) {
    server.forget();
    const char* replies[] = {"-3", "error", "<html><body>500 Internal Error</body></html>", "",
                             "7.5"};
    // The replies cover a negative number, plain words, a page of HTML, an empty body and a
    // fraction. None is a whole number from 0 up, so each counts as a refused code.
    for (const char* reply : replies) EXPECT_EQ(redeem("CODE-X", reply), 0) << reply;
    EXPECT_EQ(shown("duihuan_shibai"), 5);
    // No answer says nothing about the code: the network message, not "invalid".
    EXPECT_EQ(redeem("CODE-X", "12345", 500), 0);
    EXPECT_EQ(redeem("CODE-X", "12345", 400), 0);
    EXPECT_EQ(shown("duihuan_shibai"), 5);
    EXPECT_EQ(shown("check_order_13"), 2);
    EXPECT_TRUE(server.requests(kConfirm).empty());
    std::vector<RightDHM*> open;
    collect(hall, &open);
    // Five refused replies and two failed requests each left their own pop-up open, which makes
    // seven.
    EXPECT_EQ(open.size(), 7u) << "none closed itself";
}

// A redeem carries the stored password: plain http to another machine refuses it before anything
// is sent, with the network message.
TEST_F(RedeemTest, CodesGoOnlyToHttpsOrThisMachine) {
    // This replaces the scripted server's address, so it has to come after the fixture has set up.
    tide::Settings::getInstance()->set("account_server", "http://accounts.example");
    RightDHM* popup = open();
    popup->getCodeBox()->setText("CODE-H");
    popup->duihuan();
    // No step is taken before this check, so a request that had been queued would still be
    // counted.
    EXPECT_EQ(tide::HttpClient::getInstance()->pendingRequests(), 0u);
    EXPECT_EQ(popup->getChildByTag(RightDHM::kWaitingTag), nullptr);
    EXPECT_EQ(shown("check_order_13"), 1);
}

TEST_F(RedeemTest, CodesAreCutToEightyAndCarryTheStoredAccount) {
    // Ninety characters go in and eighty come out, and the confirmation must name the same cut
    // code as the redeem request.
    EXPECT_EQ(redeem(std::string(90, 'K'), "12345"), 12345);
    const auto redeemed = server.requests(kRedeem);
    ASSERT_EQ(redeemed.size(), 1u);
    EXPECT_EQ(redeemed[0].at("code"), std::string(80, 'K'));
    EXPECT_EQ(redeemed[0].at("userid"), "player01");
    EXPECT_EQ(redeemed[0].at("userpwd"), "p&ss=word");
    ASSERT_EQ(server.requests(kConfirm).size(), 1u);
    EXPECT_EQ(server.requests(kConfirm)[0].at("code"), std::string(80, 'K'));
    EXPECT_EQ(server.requests(kConfirm)[0].at("userpwd"), "p&ss=word");
}

TEST_F(RedeemTest, ASuccessClosesThePopUpAndALateReplyStillPays) {
    server.reply(kRedeem, "12345");
    RightDHM* popup = open();
    popup->getCodeBox()->setText("CODE-Y");
    popup->duihuan();
    popup->duihuan();
    ASSERT_TRUE(waitForReplies(driver));
    EXPECT_EQ(server.requests(kRedeem).size(), 1u) << "one request while one runs";
    std::vector<tide::MenuItem*> items;
    collect(popup, &items);
    for (tide::MenuItem* item : items) {
        if (item->getName() == "confirm") {
            // The button stays off after a success until the pop-up closes, so the same code
            // cannot be sent again in between.
            EXPECT_FALSE(item->isEnabled());
        }
    }
    driver.step(70);
    std::vector<RightDHM*> open;
    collect(hall, &open);
    EXPECT_TRUE(open.empty()) << "gone a second after the success";

    // The pop-up goes while the server answers: the code is used, so it pays all the same.
    RightDHM* late = this->open();
    late->getCodeBox()->setText("CODE-Z");
    const int before = coins();
    late->duihuan();
    // The pop-up is closed with its request still running, so the payment cannot depend on the
    // pop-up being there.
    late->exit();
    driver.step(2);
    ASSERT_TRUE(waitForReplies(driver));
    EXPECT_EQ(coins(), before + 12345);
    // One confirmation is for CODE-Y and one for CODE-Z.
    EXPECT_EQ(server.requests(kConfirm).size(), 2u);
}

TEST_F(RedeemTest, AnEmptyCodeAsksForOne) {
    // An empty code is caught before the request, with a prompt of its own instead of the message
    // for a refused code.
    EXPECT_EQ(redeem("", "12345"), 0);
    EXPECT_TRUE(server.requests(kRedeem).empty());
    EXPECT_EQ(shown("duihuan_tishi"), 1);
}

}  // namespace
