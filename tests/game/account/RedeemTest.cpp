/*
 * Runs gift codes through the redeem pop-up against a scripted server and checks what they pay.
 * `duihuan` sends the code, the numeric reply becomes coins or a shop item, and a second request
 * confirms a code the server accepted. Replies that can't be used pay nothing, send no
 * confirmation and leave the pop-up open. Payment is measured as the change in the stored coin
 * count, so earlier payouts in a test don't matter.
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
#include "tide/scene/MenuItem.h"

using deepshot::test::collect;
using deepshot::test::runningLayer;
using deepshot::test::waitForReplies;

using deepshot::test::account_paths::kConfirm;
using deepshot::test::account_paths::kRedeem;

namespace {

class RedeemTest : public GameTest {
  protected:
    RedeemTest() {
        // Must be stored before the hall is built: at 1 it keeps the first-visit profile from
        // opening there.
        PlayerPrefs::setInt("firstdjuese", 1);
        PlayerPrefs::setInt("LoginDays", 1);
        GameBegin* begin = deepshot::test::startUpWithPack(driver);
        begin->goXiuxian();
        driver.stepUntil([this] { return runningLayer<HallBase>(director()) != nullptr; }, 10);
        hall = runningLayer<HallBase>(director());
    }

    RightDHM* open() {
        RightDHM* popup = RightDHM::create(1);
        hall->addChild(popup, 1000);
        driver.step();
        return popup;
    }
    int coins() { return StaticFunc::getInstance()->getFileData("quzer.txt"); }
    // Redeems `code` answered by `reply`; the coins it paid.
    int redeem(const std::string& code, const std::string& reply, int status = 200) {
        // The reply is scripted before `duihuan` can ask for it. Each call opens a fresh pop-up,
        // and its waiting layer must be gone after any outcome, even when no request was sent.
        server.reply(kRedeem, reply, status);
        RightDHM* popup = open();
        popup->getCodeBox()->setText(code);
        const int before = coins();
        popup->duihuan();
        EXPECT_TRUE(waitForReplies(driver));
        EXPECT_EQ(popup->getChildByTag(RightDHM::kWaitingTag), nullptr) << reply;
        return coins() - before;
    }
    // Message pop-ups are not cleared between calls to `redeem`, so this is a total for the test
    // so far.
    int shown(const std::string& key) {
        std::vector<Gongxi*> popups;
        collect(director()->getRunningScene(), &popups);
        int n = 0;
        for (Gongxi* p : popups) n += p->getName() == key;
        return n;
    }

    deepshot::test::ScriptedAccountServer server;
    HallBase* hall = nullptr;
};

TEST_F(RedeemTest, TheBuiltInCodeGivesItsGiftOnceWithoutAsking) {
    ASSERT_NE(hall, nullptr);
    PlayStats::reset();
    EXPECT_EQ(redeem("407215", "12345"), 2000);
    EXPECT_TRUE(server.requests(kRedeem).empty());
    EXPECT_EQ(PlayerPrefs::getInt("guanzhuflag"), 1);
    EXPECT_EQ(PlayStats::current().redeemed, 1);

    // The first use set `guanzhuflag`, so the same code now goes to the server and pays its 12345
    // instead of 2000.
    EXPECT_EQ(redeem("407215", "12345"), 12345) << "used: the server decides";
    ASSERT_EQ(server.requests(kRedeem).size(), 1u);
    EXPECT_EQ(server.requests(kRedeem)[0].at("code"), "407215");
    EXPECT_EQ(server.requests(kConfirm).size(), 1u);
}

TEST_F(RedeemTest, ResultsPayByTheShopsRules) {
    StaticFunc* files = StaticFunc::getInstance();
    EXPECT_EQ(redeem("CODE-A", "0"), 60000) << "item 0, not zero coins";
    EXPECT_EQ(files->getFileData("wflei.txt"), 1);
    EXPECT_EQ(redeem("CODE-B", "5"), 5000000);
    // Turns on a bonus of 1500000 for item 5. Paying it sets `shouchong_6`, which is why the next
    // 5 is back at 5000000.
    PlayerPrefs::setInt("yiyuangoumai", 1);
    EXPECT_EQ(redeem("CODE-C", "5"), 6500000) << "the first-purchase bonus";
    EXPECT_EQ(PlayerPrefs::getInt("shouchong_6"), 1);
    EXPECT_EQ(redeem("CODE-D", "5"), 5000000) << "the bonus comes once";
    EXPECT_EQ(redeem("CODE-E", "9"), 9) << "the starter pack is owned: 9 coins";

    PlayerPrefs::setInt("player_vip", 1);
    // Drops the earlier confirmations, so the one counted below belongs to CODE-F.
    server.forget();
    EXPECT_EQ(redeem("CODE-F", "8"), 0);
    EXPECT_EQ(shown("duihuan_vip_no"), 1);
    EXPECT_EQ(server.requests(kConfirm).size(), 1u) << "confirmed all the same";
}

TEST_F(RedeemTest, FailuresPayNothingAndLeaveThePopUpForAnotherTry) {
    server.forget();
    // A negative number, a word, a page that contains digits, an empty body and a fraction: none
    // may be read as an amount. The sixth failure is a good number under status 500.
    const char* replies[] = {"-3", "error", "<html><body>500 Internal Error</body></html>", "",
                             "7.5"};
    for (const char* reply : replies) EXPECT_EQ(redeem("CODE-X", reply), 0) << reply;
    EXPECT_EQ(redeem("CODE-X", "12345", 500), 0);
    EXPECT_EQ(shown("duihuan_shibai"), 6);
    EXPECT_TRUE(server.requests(kConfirm).empty());
    std::vector<RightDHM*> open;
    collect(hall, &open);
    EXPECT_EQ(open.size(), 6u) << "none closed itself";
}

TEST_F(RedeemTest, CodesAreCutToEightyAndCarryTheStoredAccount) {
    PlayerPrefs::setString("user_id", "player01");
    // Sent unescaped, the & and = would split the form fields and the password would arrive cut
    // short.
    PlayerPrefs::setString("user_pwd", "p&ss=word");
    EXPECT_EQ(redeem(std::string(90, 'K'), "12345"), 12345);
    const auto redeemed = server.requests(kRedeem);
    ASSERT_EQ(redeemed.size(), 1u);
    EXPECT_EQ(redeemed[0].at("code"), std::string(80, 'K'));
    EXPECT_EQ(redeemed[0].at("userid"), "player01");
    EXPECT_EQ(redeemed[0].at("userpwd"), "p&ss=word");
    ASSERT_EQ(server.requests(kConfirm).size(), 1u);
    EXPECT_EQ(server.requests(kConfirm)[0].at("code"), std::string(80, 'K'));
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
    // The pop-up lingers for about a second after a success; its confirm item is disabled so the
    // used code can't be sent again.
    for (tide::MenuItem* item : items) {
        if (item->getName() == "confirm") {
            EXPECT_FALSE(item->isEnabled());
        }
    }
    driver.step(70);
    // This local hides the fixture's `open`, hence `this->open` further down.
    std::vector<RightDHM*> open;
    collect(hall, &open);
    EXPECT_TRUE(open.empty()) << "gone a second after the success";

    // The pop-up goes while the server answers: the code is used, so it pays all the same.
    RightDHM* late = this->open();
    late->getCodeBox()->setText("CODE-Z");
    const int before = coins();
    late->duihuan();
    late->exit();
    driver.step(2);
    ASSERT_TRUE(waitForReplies(driver));
    EXPECT_EQ(coins(), before + 12345);
    EXPECT_EQ(server.requests(kConfirm).size(), 2u);
}

TEST_F(RedeemTest, AnEmptyCodeAsksForOne) {
    // An empty box is caught before a request is made, so the scripted 12345 is not fetched.
    EXPECT_EQ(redeem("", "12345"), 0);
    EXPECT_TRUE(server.requests(kRedeem).empty());
    EXPECT_EQ(shown("duihuan_tishi"), 1);
}

}  // namespace
