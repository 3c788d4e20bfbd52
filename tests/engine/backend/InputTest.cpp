/*
 * Hands made-up SDL events to the input translator and checks which touches, key events and text
 * edits reach the engine. Helpers build the events, and a log registered with the event dispatcher
 * turns whatever arrives into short lines that are compared as a whole, so extra or missing events
 * fail too. Window points are in pixels from the top left, while the logged points are in design
 * units from the bottom left. The translator remembers the press in progress, so the order of
 * events within a test matters.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "support/HeadlessTest.h"
#include "tide/backend/sdl/SdlInput.h"
#include "tide/base/AutoreleasePool.h"
#include "tide/base/WindowMapping.h"
#include "tide/core/EventDispatcher.h"
#include "tide/core/EventListenerKeyboard.h"
#include "tide/core/EventListenerTouch.h"
#include "tide/core/Touch.h"
#include "tide/resources/SpriteFrame.h"
#include "tide/resources/Texture2D.h"
#include "tide/scene/Scale9Sprite.h"
#include "tide/scene/Scene.h"
#include "tide/ui/EditBox.h"

using namespace tide;

namespace {

struct WindowCase {
    float width, height;
    // The value is 1024 * height / width: a window of 800x600 shows 1024 * 600 / 800 = 768 units.
    float visibleHeight;  // fixed width: 1024 across, the height follows the aspect
};
const WindowCase kWindows[] = {
    {1024, 576, 576}, {1280, 720, 576}, {800, 600, 768}, {1920, 1080, 576}};

// What a touch listener heard, as "began 256,144".
class TouchLog {
  public:
    // The listeners capture this log by address, so it has to stay in place for as long as events
    // are dispatched to them.
    explicit TouchLog(EventDispatcher* dispatcher) {
        auto* touches = EventListenerTouchOneByOne::create();
        touches->onTouchBegan = [this](Touch* t, Event*) {
            add("began", t);
            // Returning true claims the touch; without that the later moves and the end would not
            // be delivered to this listener.
            return true;
        };
        touches->onTouchMoved = [this](Touch* t, Event*) { add("moved", t); };
        touches->onTouchEnded = [this](Touch* t, Event*) { add("ended", t); };
        touches->onTouchCancelled = [this](Touch* t, Event*) { add("cancelled", t); };
        dispatcher->addEventListenerWithFixedPriority(touches, 1);
        auto* keys = EventListenerKeyboard::create();
        keys->onKeyPressed = [this](EventKeyboard::KeyCode code, Event*) {
            lines.push_back("pressed " + std::to_string(static_cast<int>(code)));
        };
        keys->onKeyReleased = [this](EventKeyboard::KeyCode code, Event*) {
            lines.push_back("released " + std::to_string(static_cast<int>(code)));
        };
        dispatcher->addEventListenerWithFixedPriority(keys, 1);
    }
    std::vector<std::string> lines;

  private:
    void add(const char* what, Touch* t) {
        char text[64];
        // %g prints whole numbers without decimals, so expected lines can be written as "256,144".
        std::snprintf(text, sizeof text, "%s %g,%g", what, t->getLocation().x, t->getLocation().y);
        lines.push_back(text);
    }
};

// Zeroed first, so fields a test doesn't set hold no stray values. The which argument tells a real
// mouse from the copies SDL makes of finger events.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event mouseMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// SDL gives finger positions as fractions of the window from 0 to 1, unlike the pixels of mouse
// events.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event key(Uint32 type, SDL_Keycode sym, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// Uses the same format as the touch log, so both sides round numbers alike.
std::string point(const char* what, float x, float y) {
    char text[64];
    std::snprintf(text, sizeof text, "%s %g,%g", what, x, y);
    return text;
}

}  // namespace

class InputTest : public HeadlessTest {};

TEST_F(InputTest, WindowPointsMapToDesignPointsWithYFlipped) {
    for (const WindowCase& w : kWindows) {
        SCOPED_TRACE(::testing::Message() << w.width << "x" << w.height);
        // The visible area depends on the frame size, so it is read only after this call.
        driver.setFrameSize(Size(w.width, w.height));
        Rect visible(director()->getVisibleOrigin(), director()->getVisibleSize());
        EXPECT_FLOAT_EQ(visible.size.width, 1024);
        EXPECT_FLOAT_EQ(visible.size.height, w.visibleHeight);
        Size window(w.width, w.height);
        struct {
            Vec2 window, design;
        } points[] = {
            {{0, 0}, {0, w.visibleHeight}},
            {{w.width, w.height}, {1024, 0}},
            {{w.width / 2, w.height / 2}, {512, w.visibleHeight / 2}},
            {{w.width / 4, w.height / 4}, {256, w.visibleHeight * 0.75f}},
        };
        // For 800x600, the point (200, 150) gives x = 200 * 1024 / 800 = 256 and y = 768 - 150 *
        // 768 / 600 = 576, three quarters of the visible height.
        for (const auto& p : points) {
            Vec2 d = windowToDesign(p.window, window, visible);
            EXPECT_NEAR(d.x, p.design.x, 1e-3);
            EXPECT_NEAR(d.y, p.design.y, 1e-3);
        }
    }
    // A window of no size maps to the visible origin rather than dividing by zero.
    Vec2 d = windowToDesign(Vec2(5, 5), Size(0, 0), Rect(0, 0, 1024, 576));
    EXPECT_EQ(d, Vec2(0, 0));
}

TEST_F(InputTest, AClickBecomesTouchBeganAndEndedInDesignCoordinates) {
    TouchLog log(director()->getEventDispatcher());
    for (const WindowCase& w : kWindows) {
        SCOPED_TRACE(::testing::Message() << w.width << "x" << w.height);
        driver.setFrameSize(Size(w.width, w.height));
        Size window(w.width, w.height);
        SdlInput input;
        log.lines.clear();
        // Three quarters down from the top is one quarter up from the bottom. In the 800x600
        // window (200, 450) becomes (256, 192), and doubling x for the move gives 512.
        int x = static_cast<int>(w.width / 4), y = static_cast<int>(w.height * 3 / 4);
        EXPECT_TRUE(input.handle(mouseButton(SDL_MOUSEBUTTONDOWN, x, y), window));
        EXPECT_TRUE(input.handle(mouseMotion(x * 2, y), window));
        EXPECT_TRUE(input.handle(mouseButton(SDL_MOUSEBUTTONUP, x * 2, y), window));
        const std::vector<std::string> expected = {point("began", 256, w.visibleHeight / 4),
                                                   point("moved", 512, w.visibleHeight / 4),
                                                   point("ended", 512, w.visibleHeight / 4)};
        EXPECT_EQ(log.lines, expected);
    }
}

TEST_F(InputTest, OnlyOneFingerAndTheLeftButtonTouch) {
    TouchLog log(director()->getEventDispatcher());
    Size window(1024, 576);
    SdlInput input;
    // Motion with no button down, the right button and SDL's mouse copies of finger events: no
    // touches.
    EXPECT_FALSE(input.handle(mouseMotion(10, 10), window));
    EXPECT_FALSE(input.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT), window));
    EXPECT_FALSE(input.handle(
        mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID), window));
    EXPECT_TRUE(log.lines.empty());

    // A finger, then a second one that is ignored while the first is down.
    EXPECT_TRUE(input.handle(finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f), window));
    EXPECT_FALSE(input.handle(finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f), window));
    EXPECT_FALSE(input.handle(finger(SDL_FINGERMOTION, 8, 0.2f, 0.2f), window));
    // A mouse press is refused as well while the finger is down: there is one touch at a time,
    // whatever its source.
    EXPECT_FALSE(input.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 1, 1), window));
    EXPECT_TRUE(input.handle(finger(SDL_FINGERMOTION, 7, 0.25f, 0.5f), window));
    EXPECT_TRUE(input.handle(finger(SDL_FINGERUP, 7, 0.25f, 0.5f), window));
    // The second finger was ignored when it went down, so its release must not end anything, even
    // now that the first is up.
    EXPECT_FALSE(input.handle(finger(SDL_FINGERUP, 8, 0.2f, 0.2f), window));

    // A press that the window loses (focus gone) ends as cancelled, once.
    input.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 0, 576), window);
    input.cancelTouch();
    // The first call ended the touch, so the second has nothing to cancel and adds no line; the
    // late release below is ignored for the same reason.
    input.cancelTouch();
    EXPECT_FALSE(input.handle(mouseButton(SDL_MOUSEBUTTONUP, 0, 576), window));

    const std::vector<std::string> expected = {"began 512,288", "moved 256,288", "ended 256,288",
                                               "began 0,0", "cancelled 0,0"};
    EXPECT_EQ(log.lines, expected);
}

TEST_F(InputTest, EscapeAndBackspaceAreTheBackKey) {
    TouchLog log(director()->getEventDispatcher());
    Size window(1024, 576);
    SdlInput input;
    EXPECT_TRUE(input.handle(key(SDL_KEYDOWN, SDLK_ESCAPE), window));
    // A held key's repeat is still reported as handled, but it adds no second "pressed" line to
    // the log.
    EXPECT_TRUE(input.handle(key(SDL_KEYDOWN, SDLK_ESCAPE, true), window));  // held: once
    EXPECT_TRUE(input.handle(key(SDL_KEYUP, SDLK_ESCAPE), window));
    EXPECT_TRUE(input.handle(key(SDL_KEYDOWN, SDLK_BACKSPACE), window));
    EXPECT_TRUE(input.handle(key(SDL_KEYUP, SDLK_BACKSPACE), window));
    EXPECT_FALSE(input.handle(key(SDL_KEYDOWN, SDLK_a), window));
    const std::vector<std::string> expected = {"pressed 6", "released 6", "pressed 6",
                                               "released 6"};
    EXPECT_EQ(log.lines, expected);
}

TEST_F(InputTest, TypingGoesToTheFocusedTextBox) {
    TouchLog log(director()->getEventDispatcher());
    // Collects the objects autoreleased during this test and lets go of them when the test ends.
    AutoreleasePool pool;
    const uint8_t white[4] = {255, 255, 255, 255};
    RefPtr<Texture2D> texture(new Texture2D());
    // The smart pointer took its own reference, so the one from new is given back and the pointer
    // alone keeps the texture alive.
    texture->release();
    texture->initWithRawData(white, 1, 1);
    ui::EditBox* box = ui::EditBox::create(
        Size(200, 40),
        Scale9Sprite::createWithSpriteFrame(SpriteFrame::create(texture.get(), Rect(0, 0, 1, 1))));
    Scene* scene = Scene::create();
    scene->addChild(box);
    director()->runWithScene(scene);
    driver.step();
    box->beginEditing();
    // The rest of the test depends on the focus, so it stops here if the box didn't get it.
    ASSERT_EQ(ui::EditBox::getFocused(), box);

    Size window(1024, 576);
    SdlInput input;
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // The copy is bounded by the event's own fixed text array.
    std::snprintf(text.text.text, sizeof text.text.text, "%s", "fish");
    EXPECT_TRUE(input.handle(text, window));
    EXPECT_TRUE(input.handle(key(SDL_KEYDOWN, SDLK_BACKSPACE), window));
    EXPECT_TRUE(input.handle(key(SDL_KEYUP, SDLK_BACKSPACE), window));
    EXPECT_EQ(box->getText(), "fis");
    EXPECT_TRUE(log.lines.empty());  // Backspace edited the text instead of going back
    // Return ends the editing and clears the focus, which changes where the next events go.
    EXPECT_TRUE(input.handle(key(SDL_KEYDOWN, SDLK_RETURN), window));
    EXPECT_EQ(ui::EditBox::getFocused(), nullptr);

    // With no box focused, text is not input for anyone and Backspace is the back key again.
    EXPECT_FALSE(input.handle(text, window));
    input.handle(key(SDL_KEYDOWN, SDLK_BACKSPACE), window);
    // The log holds one line because no key release is sent after this press.
    EXPECT_EQ(log.lines, std::vector<std::string>{"pressed 6"});
}

TEST_F(InputTest, SpacePressesWhereThePointerIsAndPlayKeysBecomeKeyEvents) {
    TouchLog log(director()->getEventDispatcher());
    SdlInput input;
    const Size window(1024, 576);
    // The position is remembered although it causes no touch, and Space then presses there: 576 -
    // 76 = 500 in design units.
    input.handle(mouseMotion(100, 76), window);  // no button: only the pointer moves
    input.handle(key(SDL_KEYDOWN, SDLK_SPACE), window);
    input.handle(key(SDL_KEYDOWN, SDLK_SPACE, true), window);  // held: no second press
    // While Space is held, pointer motion counts as dragging, just as it does with the mouse
    // button down.
    input.handle(mouseMotion(200, 176), window);
    input.handle(key(SDL_KEYUP, SDLK_SPACE), window);
    std::vector<std::string> expected = {point("began", 100, 500), point("moved", 200, 400),
                                         point("ended", 200, 400)};
    EXPECT_EQ(log.lines, expected);

    log.lines.clear();
    // Keypad plus and the equals key give the same key code, so a press by one and a release by
    // the other log as a matching pair.
    input.handle(key(SDL_KEYDOWN, SDLK_KP_PLUS), window);
    input.handle(key(SDL_KEYUP, SDLK_EQUALS), window);
    input.handle(key(SDL_KEYDOWN, SDLK_3), window);
    input.handle(key(SDL_KEYDOWN, SDLK_l, true), window);  // a repeat is no new press
    const auto code = [](EventKeyboard::KeyCode c) { return std::to_string(static_cast<int>(c)); };
    expected = {"pressed " + code(EventKeyboard::KeyCode::KEY_PLUS),
                "released " + code(EventKeyboard::KeyCode::KEY_PLUS),
                "pressed " + code(EventKeyboard::KeyCode::KEY_3)};
    EXPECT_EQ(log.lines, expected);
}

TEST_F(InputTest, WhileABoxTakesTextSpaceAndPlayKeysDoNothing) {
    TouchLog log(director()->getEventDispatcher());
    auto* box = ui::EditBox::create(Size(200, 40), "");
    Scene* scene = Scene::create();
    scene->addChild(box);
    director()->runWithScene(scene);
    box->beginEditing();
    SdlInput input;
    input.handle(key(SDL_KEYDOWN, SDLK_SPACE), Size(1024, 576));
    input.handle(key(SDL_KEYDOWN, SDLK_p), Size(1024, 576));
    EXPECT_TRUE(log.lines.empty());
    // Checks the translator's own state as well, since a press begun here would still be waiting
    // for its release.
    EXPECT_FALSE(input.isTouching());
    // The focused box is found through a static call, so the focus is given up before the next
    // test.
    box->finishEditing();
}
