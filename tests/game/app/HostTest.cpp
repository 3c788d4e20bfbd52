/*
 * Follows a purchase from StaticFunc::buy_item through the installed host and back as a BUYRESULT
 * event, whose text is the item number or -1. The fixture installs a DesktopHost, recorders
 * collect the event payloads, and the driver steps frames because the host answers later than the
 * call. The remaining tests call HostCallbacks directly, the way in for a host's reports, and
 * check the events sent and the device number stored.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/DesktopHost.h"
#include "app/GameEvents.h"
#include "app/HostCallbacks.h"
#include "app/SandboxStore.h"
#include "data/PlayerPrefs.h"
#include "data/StaticFunc.h"
#include "shop/Gongxi.h"
#include "support/GameFixture.h"
#include "support/LogCapture.h"
#include "tide/core/Application.h"
#include "tide/core/EventCustom.h"
#include "tide/core/EventDispatcher.h"
#include "tide/core/EventKeyboard.h"
#include "tide/scene/MenuItem.h"
#include "tide/scene/Scene.h"
#include "tide/services/Settings.h"

namespace {

// Records the payloads of one event ("<null>" for none).
struct EventRecorder {
    std::vector<std::string> payloads;
    explicit EventRecorder(tide::Director* director, const char* name) {
        // The listener keeps a pointer to this recorder, so the recorder must stay where it is and
        // live as long as its event can be dispatched.
        director->getEventDispatcher()->addCustomEventListener(name, [this](tide::EventCustom* e) {
            const char* text = static_cast<const char*>(e->getUserData());
            payloads.push_back(text ? text : "<null>");
        });
    }
};

class HostTest : public GameTest {
  protected:
    HostTest() { tide::Application::getInstance()->setHostBridge(&host); }
    ~HostTest() override {
        // The application holds only a pointer to the host member. This body runs before members
        // are destroyed, so the pointer is cleared while the host still exists.
        tide::Application::getInstance()->setHostBridge(nullptr);
        tide::Settings::getInstance()->reset();
    }
    DesktopHost host;
};

TEST_F(HostTest, WithoutTheSandboxADesktopPurchaseFailsWithANotice) {
    // The notice is looked for in the running scene, so a scene has to be running before the
    // purchase.
    director()->runWithScene(tide::Scene::create());
    driver.step();
    EventRecorder results(director(), GameEvents::BUYRESULT);
    deepshot::test::LogCapture log;
    StaticFunc::buy_item(3);
    EXPECT_EQ(StaticFunc::item_index, 3);
    EXPECT_TRUE(results.payloads.empty()) << "reported in a later frame, as a host would";
    driver.step();
    EXPECT_EQ(results.payloads, std::vector<std::string>{"-1"});
    EXPECT_TRUE(log.contains("buy fail"));
    std::vector<Gongxi*> notices;
    deepshot::test::collect(director()->getRunningScene(), &notices);
    EXPECT_EQ(notices.size(), 1u);

    // The shop's opening request is only logged.
    StaticFunc::cust_item();
    driver.step();
    // Still the single -1 of the purchase above: the opening request adds no result.
    EXPECT_EQ(results.payloads.size(), 1u);
    EXPECT_TRUE(log.contains("startLoginWithType 98"));
}

TEST_F(HostTest, TheSandboxStoreReportsItsAnswerForTheItemAskedFor) {
    tide::Settings::getInstance()->set("store", "sandbox");
    director()->runWithScene(tide::Scene::create());
    driver.step();
    EventRecorder results(director(), GameEvents::BUYRESULT);
    deepshot::test::LogCapture log;
    struct Case {
        int item;
        const char* button;
        const char* reported;
    };
    // The back key answers Fail.
    for (const Case& c : {Case{8, SandboxStore::kCompleteName, "8"},
                          Case{6, SandboxStore::kFailName, "-1"}, Case{5, nullptr, "-1"}}) {
        // One recorder serves all cases, so the previous answer is dropped first.
        results.payloads.clear();
        StaticFunc::buy_item(c.item);
        tide::Node* box = director()->getRunningScene()->getChildByName(SandboxStore::kName);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->getLocalZOrder(), SandboxStore::kZOrder);
        driver.step(20);
        EXPECT_TRUE(results.payloads.empty()) << "nothing before the answer";
        // The answer must carry the number the box was opened with: the first case still has to
        // report 8, not 2.
        StaticFunc::item_index = 2;  // another request's number by now
        std::vector<tide::MenuItem*> buttons;
        deepshot::test::collect(box, &buttons);
        for (tide::MenuItem* b : buttons) {
            if (!c.button || b->getName() != c.button) continue;
            const tide::Size s = b->getContentSize();
            // The tap needs world coordinates, so the button's centre is converted from its own
            // space.
            driver.tap(b->convertToWorldSpace(tide::Vec2(s.width / 2, s.height / 2)));
            break;
        }
        if (!c.button) driver.pressKey(tide::EventKeyboard::KeyCode::KEY_BACK);
        EXPECT_TRUE(results.payloads.empty()) << "reported on the next frame";
        driver.step();
        EXPECT_EQ(results.payloads, std::vector<std::string>{c.reported}) << c.item;
        EXPECT_EQ(director()->getRunningScene()->getChildByName(SandboxStore::kName), nullptr);
    }
    EXPECT_TRUE(log.contains("TEST PURCHASE (sandbox store): item 8 answered Complete"));
}

TEST_F(HostTest, WithoutAHostTheCallIsSkipped) {
    tide::Application::getInstance()->setHostBridge(nullptr);
    EventRecorder results(director(), GameEvents::BUYRESULT);
    StaticFunc::buy_item(5);
    driver.step(2);
    // The item number is recorded even though no host takes the request, and two frames bring no
    // late result.
    EXPECT_EQ(StaticFunc::item_index, 5);
    EXPECT_TRUE(results.payloads.empty());
}

TEST_F(HostTest, HostCallbacksDispatchTheirEvents) {
    EventRecorder shares(director(), GameEvents::FGFENXIANG);
    EventRecorder logins(director(), GameEvents::DENGLUSUC);
    // The events are dispatched within the call, so no frame is stepped before the check. An empty
    // text arrives as an event without payload.
    HostCallbacks::fenxiangSuc("wechat");
    HostCallbacks::fenxiangSuc("");
    HostCallbacks::dengluSuc();
    HostCallbacks::buySuccess();
    EXPECT_EQ(shares.payloads, (std::vector<std::string>{"wechat", "<null>"}));
    EXPECT_EQ(logins.payloads, std::vector<std::string>{"<null>"});
    // A failed purchase is reported as the purchase result -1, whoever listens.
    EventRecorder results(director(), GameEvents::BUYRESULT);
    deepshot::test::LogCapture log;
    HostCallbacks::buyFail();
    EXPECT_EQ(results.payloads, std::vector<std::string>{"-1"});
    EXPECT_TRUE(log.contains("buy fail"));
}

TEST_F(HostTest, DeviceNumberIsStoredUnlessTheHostHasNone) {
    PlayerPrefs::setString("DeviceNo", "quzdetarnu");
    struct Case {
        const char* text;
        bool stored;
        const char* after;
    };
    const Case cases[] = {
        {"-", false, "quzdetarnu"}, {"", false, "quzdetarnu"}, {"A1B2-77", true, "A1B2-77"}};
    // The order matters: both refused texts must leave the number stored above, and only then does
    // the last case replace it.
    for (const Case& c : cases) {
        EXPECT_EQ(HostCallbacks::returnDeviceNo(c.text), c.stored) << c.text;
        EXPECT_EQ(PlayerPrefs::getString("DeviceNo"), c.after) << c.text;
    }
    EXPECT_EQ(HostCallbacks::jstringTostring(""), nullptr);
}

}  // namespace
