/*
 * Checks how controller input reaches listeners and pollable pad state through the
 * EventDispatcher. The first two tests plug in a VirtualPad and have to call driver.step() before
 * its changes are heard, while the last two call the dispatcher's handlePad functions themselves
 * and see the result at once. PadLog turns each callback into a line of text and hands the lines
 * over on request, so each check covers only what happened since the previous one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/HeadlessTest.h"
#include "tide/backend/sdl/VirtualPad.h"
#include "tide/core/EventDispatcher.h"
#include "tide/core/EventListenerController.h"
#include "tide/core/EventListenerKeyboard.h"

using namespace tide;
using Button = EventController::Button;
using Axis = EventController::Axis;

namespace {

// What a controller listener heard, as "pad0 pressed 0" or "pad1 axis 5 1.00".
class PadLog {
  public:
    explicit PadLog(EventDispatcher* dispatcher) {
        auto* pads = EventListenerController::create();
        pads->onConnected = [this](int pad, Event*) { add(pad, "connected"); };
        pads->onDisconnected = [this](int pad, Event*) { add(pad, "disconnected"); };
        pads->onButtonPressed = [this](int pad, Button b, Event*) {
            add(pad, "pressed " + std::to_string(static_cast<int>(b)));
        };
        pads->onButtonReleased = [this](int pad, Button b, Event*) {
            add(pad, "released " + std::to_string(static_cast<int>(b)));
        };
        pads->onAxisMoved = [this](int pad, Axis a, float v, Event*) {
            char text[64];
            // Two decimals absorb the rounding of SDL's 16-bit axis values, so a stick set to 0.5
            // still reads as 0.50.
            std::snprintf(text, sizeof text, "axis %d %.2f", static_cast<int>(a), v);
            add(pad, text);
        };
        dispatcher->addEventListenerWithFixedPriority(pads, 1);
    }
    // Moving the vector out leaves it empty, so the next call returns only the lines added after
    // this one.
    std::vector<std::string> take() { return std::move(_lines); }

  private:
    void add(int pad, const std::string& what) {
        _lines.push_back("pad" + std::to_string(pad) + " " + what);
    }
    std::vector<std::string> _lines;
};

using Lines = std::vector<std::string>;

class PadsTest : public HeadlessTest {
  protected:
    EventDispatcher* dispatcher() const { return director()->getEventDispatcher(); }
};

}  // namespace

TEST_F(PadsTest, AVirtualPadArrivesAsPadZeroAndItsButtonsAndAxesAreHeardAtTheNextStep) {
    PadLog log(dispatcher());
    VirtualPad pad;
    ASSERT_TRUE(pad.isAttached());
    driver.step();
    EXPECT_EQ(log.take(), Lines{"pad0 connected"});
    EXPECT_TRUE(dispatcher()->getPadState(0).connected);

    pad.press(Button::A);
    pad.press(Button::RIGHT_SHOULDER);
    pad.setAxis(Axis::LEFT_X, 1.0f);
    pad.setAxis(Axis::LEFT_Y, 0.5f);  // up
    pad.setAxis(Axis::TRIGGER_RIGHT, 1.0f);
    EXPECT_TRUE(log.take().empty()) << "nothing is heard before the step pumps SDL";
    driver.step();
    Lines heard = log.take();
    // Sorting makes the check independent of the order in which buttons and axes are reported
    // within one step. As text, the axis lines come before the pressed ones.
    std::sort(heard.begin(), heard.end());
    EXPECT_EQ(heard, (Lines{"pad0 axis 0 1.00", "pad0 axis 1 0.50", "pad0 axis 5 1.00",
                            "pad0 pressed 0", "pad0 pressed 10"}));
    // The state that can be polled has to agree with the events just heard.
    const PadState& state = dispatcher()->getPadState(0);
    EXPECT_TRUE(state.isDown(Button::A));
    EXPECT_FLOAT_EQ(state.axis(Axis::TRIGGER_RIGHT), 1.0f);

    // Only these two controls change. The shoulder button and the left stick stay where they were,
    // so the next step must not report them again.
    pad.release(Button::A);
    pad.setAxis(Axis::TRIGGER_RIGHT, 0.0f);
    driver.step();
    heard = log.take();
    std::sort(heard.begin(), heard.end());
    EXPECT_EQ(heard, (Lines{"pad0 axis 5 0.00", "pad0 released 0"}));
}

TEST_F(PadsTest, PadsTakeTheLowestFreeNumberSoAReturningPadGetsItsNumberBack) {
    PadLog log(dispatcher());
    auto first = std::make_unique<VirtualPad>();
    // A step between the two pads lets the first one claim number 0 before the second exists.
    driver.step();
    auto second = std::make_unique<VirtualPad>();
    driver.step();
    EXPECT_EQ(log.take(), (Lines{"pad0 connected", "pad1 connected"}));

    // The button is still down when the pad leaves, which is what makes the automatic release
    // below observable.
    first->press(Button::B);
    driver.step();
    first->detach();
    driver.step();
    // SDL lets go of a leaving pad's buttons before it reports it gone.
    EXPECT_EQ(log.take(), (Lines{"pad0 pressed 1", "pad0 released 1", "pad0 disconnected"}));
    EXPECT_FALSE(dispatcher()->getPadState(0).connected);
    EXPECT_FALSE(dispatcher()->getPadState(0).isDown(Button::B));
    EXPECT_EQ(dispatcher()->firstFreePad(), 0);

    // Number 0 is free while pad 1 is still connected, so the returning pad gets 0 rather than 2.
    // The button press afterwards shows that the second pad kept its number throughout.
    first->attach();
    driver.step();
    second->press(Button::X);
    driver.step();
    EXPECT_EQ(log.take(), (Lines{"pad0 connected", "pad1 pressed 2"}));
}

TEST_F(PadsTest, TheDispatcherIgnoresPadsThatAreNotConnectedAndChangesThatChangeNothing) {
    PadLog log(dispatcher());
    dispatcher()->handlePadButton(0, Button::A, true);
    dispatcher()->handlePadAxis(0, Axis::LEFT_X, 1);
    // Valid numbers run from 0 to MAX_PADS - 1, so this one and -1 lie just outside either end.
    dispatcher()->handlePadConnected(EventController::MAX_PADS);
    dispatcher()->handlePadConnected(-1);
    EXPECT_TRUE(log.take().empty());

    // Of the seven calls that follow, only the first connection and the first START press change
    // anything, so just two lines are expected.
    dispatcher()->handlePadConnected(2);
    dispatcher()->handlePadConnected(2);
    dispatcher()->handlePadButton(2, Button::A, false);  // already up
    dispatcher()->handlePadButton(2, Button::COUNT, true);
    dispatcher()->handlePadAxis(2, Axis::LEFT_X, 0);  // already there
    dispatcher()->handlePadButton(2, Button::START, true);
    dispatcher()->handlePadButton(2, Button::START, true);
    EXPECT_EQ(log.take(), (Lines{"pad2 connected", "pad2 pressed 6"}));
    // Pad 2 was connected directly, leaving 0 and 1 unused, and the search returns the lowest gap
    // rather than the number after the highest pad in use.
    EXPECT_EQ(dispatcher()->firstFreePad(), 0);
}

TEST_F(PadsTest, APadAlsoSpeaksAsTheKeysEveryScreenAnswers) {
    std::vector<std::string> keys;
    auto* listener = EventListenerKeyboard::create();
    listener->onKeyPressed = [&keys](EventKeyboard::KeyCode code, Event*) {
        keys.push_back("down " + std::to_string(static_cast<int>(code)));
    };
    listener->onKeyReleased = [&keys](EventKeyboard::KeyCode code, Event*) {
        keys.push_back("up " + std::to_string(static_cast<int>(code)));
    };
    dispatcher()->addEventListenerWithFixedPriority(listener, 1);
    dispatcher()->handlePadConnected(1);
    using K = EventKeyboard::KeyCode;
    const auto down = [](K k) { return "down " + std::to_string(static_cast<int>(k)); };
    const auto up = [](K k) { return "up " + std::to_string(static_cast<int>(k)); };

    dispatcher()->handlePadButton(1, Button::B, true);
    dispatcher()->handlePadButton(1, Button::B, false);
    dispatcher()->handlePadButton(1, Button::A, true);
    // Left held on purpose: the stick table below still expects a new left arrow press at -0.9, so
    // a held direction button does not swallow the stick's own key.
    dispatcher()->handlePadButton(1, Button::DPAD_LEFT, true);
    dispatcher()->handlePadButton(1, Button::X, true);  // no key of its own
    EXPECT_EQ(keys, (Lines{down(K::KEY_BACK), up(K::KEY_BACK), down(K::KEY_ENTER),
                           down(K::KEY_LEFT_ARROW)}));
    keys.clear();

    // The stick: down past half way, up again only below 0.3, and turned over at once.
    const struct {
        Axis axis;
        float value;
        // The key events this single move has to cause, in order. An empty list means the move
        // must be silent.
        Lines heard;
    } kStick[] = {
        {Axis::LEFT_X, 0.49f, {}},
        {Axis::LEFT_X, 0.5f, {down(K::KEY_RIGHT_ARROW)}},
        {Axis::LEFT_X, 0.31f, {}},
        {Axis::LEFT_X, 0.29f, {up(K::KEY_RIGHT_ARROW)}},
        {Axis::LEFT_X, -0.9f, {down(K::KEY_LEFT_ARROW)}},
        {Axis::LEFT_X, 0.9f, {up(K::KEY_LEFT_ARROW), down(K::KEY_RIGHT_ARROW)}},
        {Axis::LEFT_Y, 0.6f, {down(K::KEY_UP_ARROW)}},
        {Axis::LEFT_Y, -0.6f, {up(K::KEY_UP_ARROW), down(K::KEY_DOWN_ARROW)}},
        {Axis::RIGHT_X, 1.0f, {}},  // the right stick has no keys
    };
    // The rows share one pad and must run in order, since each starts from the stick position the
    // previous one left. For example, 0.31 is silent only because 0.5 already pressed the right
    // arrow, and going from -0.9 to 0.9 releases left before pressing right. The LEFT_Y rows leave
    // LEFT_X at 0.9, so no release of the right arrow is expected there.
    for (const auto& c : kStick) {
        dispatcher()->handlePadAxis(1, c.axis, c.value);
        EXPECT_EQ(keys, c.heard) << "axis " << static_cast<int>(c.axis) << " at " << c.value;
        keys.clear();
    }
}
