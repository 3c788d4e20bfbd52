/*
 * Drives the shop panels from the touch on a card to the credit, with payment results faked as
 * BUYRESULT events. Asking for an item makes it pending for that shop; the report then pays
 * through ShopCredit if shop and item both match. The mode given to Shop::create decides what is
 * shown and where the credit goes. The later tests follow payment by web page: choosing a way to
 * pay, building the page's address, and reading results out of the addresses the page tries to
 * load. File counters, preferences and the pending purchase are global, so the order of steps
 * inside a test matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PanelFixture.h"
#include "app/GameEvents.h"
#include "data/PlayerPrefs.h"
#include "data/StaticFunc.h"
#include "shop/ChooseLayer.h"
#include "shop/Gongxi.h"
#include "shop/Shop.h"
#include "shop/ShopCredit.h"
#include "shop/WebViewLayer.h"
#include "tide/core/EventCustom.h"
#include "tide/core/EventDispatcher.h"
#include "tide/scene/LabelAtlas.h"
#include "tide/scene/Sprite.h"
#include "tide/services/Settings.h"
#include "tide/ui/WebView.h"

using deepshot::test::addBlankFrame;
using deepshot::test::collect;

namespace {

// The shop's pictures as blank frames and the purchase messages.
class ShopTest : public PanelTest {
  protected:
    ShopTest() {
        messages({{"goumai_chenggong", "Bought %d coins"},
                  {"goumai_chenggong1", "Bought %d diamonds"},
                  {"goumai_chenggong2", "VIP: %d coins and %d diamonds"},
                  {"goumai_yiyuan", "Starter: %d coins"},
                  {"pay_web_error", "No web payment"}});
        addBlankFrame("common_bg_style_1.png", 900, 500);
        addBlankFrame("common_bg_style_2.png", 900, 500);
        addBlankFrame("shop_item_bg.png", 188, 250);
        addBlankFrame("shouchong_bg.png", 760, 440);
        addBlankFrame("common_exit.png", 60, 60);
        addBlankFrame("common_gm.png", 120, 50);
        deepshot::test::addBlankPicture("img/style_num_5.png", 396, 44);
        // HALLFRESHYIYUAN is not recorded here, so a starter pack shows up in `events` as its
        // coins alone.
        record({GameEvents::HALLFRESHCOIN, GameEvents::HALLFRESHDIAMOND, GameEvents::HALLFRESHVIP,
                GameEvents::SCENEFRESHVIP});
    }
    // Settings are global; a server address set by a derived fixture must not reach the next test.
    ~ShopTest() override { tide::Settings::getInstance()->reset(); }

    // The returned pointer is not counted. A test that looks at the shop after it has closed has
    // to hold it in a RefPtr.
    Shop* open(int mode, bool diamonds = false) {
        Shop* shop = Shop::create(mode, diamonds);
        parent->addChild(shop, 1000);
        driver.step(20);  // past the pop-in
        return shop;
    }
    // Plays the part of the payment's answer. Every open shop listens, so one report reaches all
    // of them, and the pending purchase decides which one pays.
    void report(int item) { GameEvents::dispatchNumber(GameEvents::BUYRESULT, item); }
    int file(const char* name) { return StaticFunc::getInstance()->getFileData(name); }
    tide::Vec2 cardCentre(Shop* shop, int i) {
        tide::Sprite* card = shop->getCards()[static_cast<size_t>(i)];
        const tide::Size s = card->getContentSize();
        return card->convertToWorldSpace(tide::Vec2(s.width / 2, s.height / 2));
    }
};

TEST_F(ShopTest, ItemThreeAfterTheStarterPackPaysItsBonusOnceAndLosesItsMarks) {
    PlayerPrefs::setInt("yiyuangoumai", 1);
    Shop* shop = open(1);
    // The raw card pointer stays good through both purchases, because the shop remains open and
    // takes away just the marked children, found by their tags 1 to 3.
    tide::Sprite* card = shop->getCards()[3];
    ASSERT_NE(card->getChildByTag(1), nullptr) << "the bonus badge";
    ASSERT_NE(card->getChildByTag(2), nullptr) << "the bonus amount";
    ASSERT_NE(card->getChildByTag(3), nullptr) << "the strike line";

    shop->buyYuBi(3);
    report(3);
    // Asked for again on purpose: the first report used up the pending purchase, so a second
    // report alone would pay nothing.
    shop->buyYuBi(3);
    report(3);
    EXPECT_EQ(events, (std::vector<std::string>{"HALLFRESHCOIN 1040000", "HALLFRESHCOIN 800000"}));
    EXPECT_EQ(card->getChildByTag(1), nullptr);
    EXPECT_EQ(card->getChildByTag(2), nullptr);
    EXPECT_EQ(card->getChildByTag(3), nullptr);
    // Two purchases of 10 units each; the bonus raises the coins but not the units.
    EXPECT_EQ(file("wflei.txt"), 20);
    EXPECT_EQ(found<Gongxi>(parent).size(), 2u) << "the congratulations go on the shop's parent";
    EXPECT_EQ(found<Gongxi>(shop).size(), 0u);
}

TEST_F(ShopTest, EachCardShowsItsAmountAndItsUnusedBonus) {
    PlayerPrefs::setInt("yiyuangoumai", 1);
    PlayerPrefs::setInt("shouchong_4", 1);  // item 3's bonus is used
    Shop* shop = open(1);
    // The colon stands where a thousands separator goes, so 1:800:000 is 1800000.
    const char* base[8] = {"60:000",    "200:000",   "350:000", "800:000",
                           "1:800:000", "5:000:000", "1:000",   "3:000"};
    const char* bonus[8] = {"78:000",    "260:000",   "455:000", nullptr,
                            "2:340:000", "6:500:000", "1:300",   "3:900"};
    ASSERT_EQ(shop->getCards().size(), 8u);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        tide::Sprite* card = shop->getCards()[static_cast<size_t>(i)];
        std::string shownBase;
        for (tide::Node* child : card->getChildren()) {
            auto* label = dynamic_cast<tide::LabelAtlas*>(child);
            // Tag 2 marks the bonus label, so the other number label on the card is its base
            // amount.
            if (label && label->getTag() != 2) shownBase = label->getString();
        }
        EXPECT_EQ(shownBase, base[i]);
        // A missing child gives null, and so does the cast, which is what item 3 must show. The
        // assertion compares presence first, so the text is read only from a label that exists.
        auto* shownBonus = dynamic_cast<tide::LabelAtlas*>(card->getChildByTag(2));
        ASSERT_EQ(shownBonus != nullptr, bonus[i] != nullptr);
        if (shownBonus) {
            EXPECT_EQ(shownBonus->getString(), bonus[i]);
        }
    }
}

TEST_F(ShopTest, OnlyATapOnACardInTheMiddleBandBuysIt) {
    Shop* shop = open(1);
    const float middle = director()->getVisibleSize().height / 2;
    struct Case {
        const char* what;
        float dy, travel;
        bool buys;
        bool cancelled = false;  // the window lost focus while the card was held
    };
    // Both limits are exclusive: a finger may travel less than 8 px, and the touch must lie less
    // than 230 from the middle of the screen, measured up or down.
    const std::vector<Case> cases = {
        {"a tap", 0, 0, true},
        {"7 px sideways", 0, 7, true},
        {"8 px sideways", 0, 8, false},
        {"229 above the middle", 229, 0, true},
        {"230 above the middle", 230, 0, false},
        {"230 below the middle", -230, 0, false},
        {"a cancelled tap", 0, 0, false, true},
    };
    for (const Case& c : cases) {
        // Clears what the previous case asked for, so that -1 below really means this touch bought
        // nothing.
        ShopCredit::Pending::reset();
        // Sideways the touch is on card 1, but its height is counted from the middle of the
        // screen, as the limit belongs to the band and not to the card.
        const tide::Vec2 at(cardCentre(shop, 1).x, middle + c.dy);
        driver.touchBegan(at);
        driver.step();
        if (c.cancelled) {
            driver.touchCancelled(at);
        } else {
            driver.touchEnded(at + tide::Vec2(c.travel, 0));
        }
        driver.step();
        EXPECT_EQ(ShopCredit::Pending::item(), c.buys ? 1 : -1) << c.what;
        // However the touch ends, the card must be back at its resting scale, including when it
        // was cancelled.
        EXPECT_FLOAT_EQ(shop->getCards()[1]->getScale(), Shop::kCardScale) << c.what;
    }
}

TEST_F(ShopTest, AReportPaysOnceAndOnlyTheShopThatAsked) {
    tide::RefPtr<Shop> first(open(4));
    tide::RefPtr<Shop> second(open(4));
    // Calls the handler directly with nothing pending: a report alone is not enough to be paid.
    first->onBuyResult(8);
    EXPECT_TRUE(events.empty()) << "nothing was asked for";

    ShopCredit::Pending::begin(8, second.get());
    // The second shop asked for 8 and hears 6, which ends its purchase. The 8 that follows finds
    // nothing pending.
    report(6);  // another item's report ends the purchase
    report(8);
    EXPECT_TRUE(events.empty());

    ShopCredit::Pending::begin(8, second.get());
    report(8);  // both shops hear it; the one that asked pays and closes
    report(8);  // a repeat
    EXPECT_EQ(events, (std::vector<std::string>{"HALLFRESHCOIN 250000", "HALLFRESHDIAMOND 2500",
                                                "HALLFRESHVIP"}));
    EXPECT_EQ(second->getParent(), nullptr);
    EXPECT_NE(first->getParent(), nullptr);
    EXPECT_EQ(file("wflei.txt"), 3);

    ShopCredit::Pending::begin(8, first.get());
    // Closing drops the shop's pending purchase, so the late report leaves the units at 3.
    first->exit();
    report(8);  // late: its shop has closed
    EXPECT_EQ(file("wflei.txt"), 3);
}

TEST_F(ShopTest, TheRoomsVipOfferCreditsTheStationAndCloses) {
    tide::RefPtr<Shop> shop(open(5));
    ShopCredit::Pending::begin(8, shop.get());
    report(8);
    // Mode 5 credits the scene: the sums go straight into the files, and the single event just
    // asks for a refresh. The same item in mode 4 sends the coins and diamonds as events.
    EXPECT_EQ(events, std::vector<std::string>{"SCENEFRESHVIP"});
    EXPECT_EQ(file("quzer.txt"), 250000);
    EXPECT_EQ(file("quzopl.txt"), 2500);
    EXPECT_EQ(PlayerPrefs::getInt("player_vip"), 1);
    EXPECT_EQ(shop->getParent(), nullptr);
}

TEST_F(ShopTest, TheStarterPanelsFirstCloseOpensTheList) {
    PlayerPrefs::setInt("yiyuangoumai1", 1);
    tide::RefPtr<Shop> starter(open(6));
    ShopCredit::Pending::begin(9, starter.get());
    report(9);
    EXPECT_EQ(starter->getParent(), nullptr);
    EXPECT_EQ(events, std::vector<std::string>{"HALLFRESHCOIN 100000"});
    EXPECT_EQ(file("gameMaxPao.txt"), 20);
    // Closing moves the value from 1 to 2, and that step is what opens the list, a shop in mode 1.
    EXPECT_EQ(PlayerPrefs::getInt("yiyuangoumai1"), 2);
    std::vector<Shop*> shops = found<Shop>(parent);
    ASSERT_EQ(shops.size(), 1u);
    EXPECT_EQ(shops[0]->getMode(), 1);

    // The list has to go first, or the search below would find it and not show whether a second
    // one was opened.
    shops[0]->exit();
    open(6)->exit();
    EXPECT_TRUE(found<Shop>(parent).empty()) << "the follow-up comes once";
}

TEST_F(ShopTest, AWebProviderAsksForTheWayToPayOnce) {
    StaticFunc::payBp = {1, "https://pay.example/bp"};
    Shop* shop = open(2);
    shop->buyYuBi(6);
    // A repeated press while the choice is already showing must not stack a second one.
    shop->buyYuBi(6);
    std::vector<ChooseLayer*> choices = found<ChooseLayer>(shop);
    ASSERT_EQ(choices.size(), 1u);
    EXPECT_EQ(ShopCredit::Pending::item(), -1) << "nothing asked for before a way is chosen";

    std::vector<std::string> opened;
    // The stub notes the address instead of opening a browser. It captures `opened` by reference,
    // so it is removed before that vector goes out of scope.
    tide::ui::WebView::setUrlOpener([&opened](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    // true picks the payBp provider and false payMl. The item becomes pending here, not at the
    // press on the card.
    choices[0]->webPay(true);
    tide::ui::WebView::setUrlOpener(nullptr);
    EXPECT_EQ(ShopCredit::Pending::item(), 6);
    EXPECT_NE(scene->getChildByName(WebViewLayer::kName), nullptr);
    EXPECT_EQ(opened.size(), 1u);

    // This address would be refused with a notice if it were looked at. As the first page is still
    // in the scene, the request ends before that and no notice appears.
    StaticFunc::payMl = {1, "file:///etc/passwd"};
    shop->buyYuBi(7);
    found<ChooseLayer>(shop)[0]->webPay(false);
    EXPECT_EQ(found<Gongxi>(scene).size(), 0u) << "one page at a time: the first is still open";
}

TEST_F(ShopTest, AProviderAddressThatIsNoWebPageOpensNothing) {
    StaticFunc::payMl = {1, "javascript:alert(1)"};
    Shop* shop = open(2);
    shop->buyYuBi(7);
    found<ChooseLayer>(shop)[0]->webPay(false);
    EXPECT_EQ(scene->getChildByName(WebViewLayer::kName), nullptr);
    EXPECT_EQ(found<Gongxi>(scene).size(), 1u);
    // The address is turned down without leaving a purchase pending, so a stray report for item 7
    // could not pay.
    EXPECT_EQ(ShopCredit::Pending::item(), -1);
}

TEST(WebShopAddress, TheDeviceAndItemJoinTheProvidersQuery) {
    struct Case {
        const char* provider;
        const char* device;
        const char* page;
    };
    // The two parameters join with "?" or, if a query exists, with "&", and go in front of a "#"
    // part, since text after it is not sent to the server. The device name is percent-encoded: its
    // "&" would otherwise start a new parameter. Anything but http or https gives an empty
    // address.
    const std::vector<Case> cases = {
        {"https://pay.example/p", "dev1", "https://pay.example/p?accountid=dev1&giftid=3"},
        {"https://pay.example/p?lang=en", "dev1",
         "https://pay.example/p?lang=en&accountid=dev1&giftid=3"},
        {"http://pay.example/p#top", "dev1", "http://pay.example/p?accountid=dev1&giftid=3#top"},
        {"https://pay.example/p?a=1#x", "my phone&co",
         "https://pay.example/p?a=1&accountid=my%20phone%26co&giftid=3#x"},
        {"ftp://pay.example/p", "dev1", ""},
        {"", "dev1", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WebViewLayer::pageUrl(c.provider, c.device, 3), c.page) << c.provider;
}

class WebShopPageTest : public ShopTest {
  protected:
    WebShopPageTest() {
        tide::Settings::getInstance()->set("web_shop_server", "https://shop.example");
        tide::ui::WebView::setUrlOpener([](const std::string&) { return true; });
        // Collects each BUYRESULT number in order, so a test sees both which item was reported and
        // how many times.
        director()->getEventDispatcher()->addCustomEventListener(
            GameEvents::BUYRESULT, [this](tide::EventCustom* e) {
                reports.push_back(GameEvents::numberFromPayload(e->getUserData()));
            });
    }
    ~WebShopPageTest() override { tide::ui::WebView::setUrlOpener(nullptr); }
    WebViewLayer* page(int item) {
        WebViewLayer* layer = WebViewLayer::create("https://pay.example/p", item);
        scene->addChild(layer, 1000);
        return layer;
    }
    std::vector<int> reports;
};

TEST_F(WebShopPageTest, OnlyTheWebShopsOwnReportOfThisItemCounts) {
    struct Case {
        std::string url;
        bool loads;
        std::vector<int> reports;
    };
    const std::string ok = "https://shop.example/index.php/index/pondara/setok";
    // `loads` tells whether the page may go on to the address. The exact report path on the
    // configured server is held back even if it reports nothing, as with status 0, another item,
    // "4x" or the missing a and b. A longer path or another host is an ordinary page: it loads and
    // reports nothing.
    const std::vector<Case> cases = {
        {ok + "?status=1&a=x&b=y&giftid=4", false, {4}},
        {ok + "?status=0&a=x&b=y&giftid=4", false, {}},
        {ok + "?status=1&a=x&b=y&giftid=5", false, {}},
        {ok + "?status=1&a=x&b=y&giftid=4x", false, {}},
        {ok + "?status=1&giftid=4", false, {}},
        {ok + ".x?status=1&a=x&b=y&giftid=4", true, {}},
        {"https://evil.example/index.php/index/pondara/setok?status=1&a&b&giftid=4", true, {}},
    };
    for (const Case& c : cases) {
        reports.clear();
        // A fresh page for each case, because a page that has reported once stays silent
        // afterwards.
        WebViewLayer* layer = page(4);
        EXPECT_EQ(layer->onWebViewShouldStartLoading(c.url), c.loads) << c.url;
        EXPECT_EQ(reports, c.reports) << c.url;
    }
    tide::RefPtr<WebViewLayer> layer(page(4));
    layer->onWebViewShouldStartLoading(ok + "?status=1&a=x&b=y&giftid=4");
    layer->onWebViewShouldStartLoading(ok + "?status=1&a=x&b=y&giftid=4");
    EXPECT_EQ(reports, std::vector<int>{4}) << "one report per page";
    driver.step(2);
    EXPECT_EQ(layer->getParent(), nullptr) << "the page goes after its report";
}

TEST_F(WebShopPageTest, CoinReportsPayOnlyAPlainPositiveNumberOnce) {
    const std::string add = "https://shop.example/index.php/index/pondara/addvalue?coins=";
    struct Case {
        const char* value;
        int paid;
    };
    // The whole value must be a positive number that fits an int: "9x" is not read as 9, and
    // 99999999999 is refused, not cut down to the limit.
    for (const Case& c : std::vector<Case>{
             {"500", 500}, {"9x", 0}, {"-5", 0}, {"99999999999", 0}, {"0", 0}, {"", 0}}) {
        StaticFunc::getInstance()->setFileData("quzer.txt", 0);
        WebViewLayer* layer = page(0);
        EXPECT_FALSE(layer->onWebViewShouldStartLoading(add + c.value + "&x=1"));
        // The same address again, as a reloading page might send it; 500 must not become 1000.
        layer->onWebViewShouldStartLoading(add + c.value + "&x=1");
        EXPECT_EQ(file("quzer.txt"), c.paid)
            << c.value << ": outside the hall and the room it goes to the coin file, once";
    }
}

}  // namespace
