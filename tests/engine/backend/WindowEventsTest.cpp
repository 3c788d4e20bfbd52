/*
 * Feeds hand-built SDL events to SdlWindowEvents and checks their effect on the rest of the
 * engine: frame size and touch mapping, background and foreground hooks, the end of the loop, and
 * muting. The fixture wires one application, loop and input to the handler, so an event put into
 * handle() is judged by what changes in those or in the director. Order matters within a test,
 * since the handler and the loop carry state from one event to the next.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "support/HeadlessTest.h"
#include "tide/backend/FrameLoop.h"
#include "tide/backend/sdl/SdlInput.h"
#include "tide/backend/sdl/SdlWindowEvents.h"
#include "tide/base/AutoreleasePool.h"
#include "tide/core/ApplicationDelegate.h"
#include "tide/core/EventDispatcher.h"
#include "tide/core/EventListenerTouch.h"
#include "tide/core/Touch.h"
#include "tide/scene/Scene.h"
#include "tide/services/AudioEngine.h"
#include "tide/ui/EditBox.h"

using namespace tide;

namespace {

struct HookCounter : ApplicationDelegate {
    int background = 0, foreground = 0;
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override { ++background; }
    void applicationWillEnterForeground() override { ++foreground; }
};

SDL_Event windowEvent(Uint8 kind, int data1 = 0, int data2 = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = kind;
    e.window.data1 = data1;
    e.window.data2 = data2;
    return e;
}

}  // namespace

class WindowEventsTest : public HeadlessTest {
  protected:
    AutoreleasePool pool;
    HookCounter app;
    RunConfig config;
    FrameLoop loop{app, config};
    SdlInput input;
    // Declared last because it is built from loop and input: members are constructed in
    // declaration order and destroyed in reverse.
    SdlWindowEvents events{loop, input, Size(1024, 576)};
};

TEST_F(WindowEventsTest, ResizingChangesTheFrameAndTheMouseMapping) {
    events.handle(windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 800, 600));
    EXPECT_EQ(director()->getFrameSize(), Size(800, 600));
    // The design width of 1024 is kept and the height follows the window's shape: the scale is 800
    // / 1024 = 0.78125, so 600 window pixels show 600 / 0.78125 = 768 units.
    EXPECT_EQ(director()->getVisibleSize(), Size(1024, 768));
    EXPECT_EQ(events.getWindowSize(), Size(800, 600));

    Vec2 seen;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch* t, Event*) {
        seen = t->getLocation();
        return true;
    };
    director()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_LEFT;
    click.button.x = 400;
    click.button.y = 150;
    events.handle(click);
    // Window y runs down and scene y runs up. With the scale of 0.78125, x is 400 / 0.78125 = 512,
    // and y is 768 - 150 / 0.78125 = 768 - 192 = 576.
    EXPECT_EQ(seen, Vec2(512, 576));

    // A size of nothing (a window being torn down) is ignored.
    events.handle(windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 0, 0));
    EXPECT_EQ(director()->getFrameSize(), Size(800, 600));
}

TEST_F(WindowEventsTest, MinimisingAndRestoringRunTheHooksOnceEach) {
    events.handle(windowEvent(SDL_WINDOWEVENT_SHOWN));  // the first showing is no return
    EXPECT_FALSE(events.takeResumed());
    events.handle(windowEvent(SDL_WINDOWEVENT_MINIMIZED));
    events.handle(windowEvent(SDL_WINDOWEVENT_HIDDEN));
    // Two events report the one departure, so the second must find the loop already in the
    // background and leave the hook alone. The same holds for the pair that brings the window
    // back.
    EXPECT_EQ(app.background, 1);
    EXPECT_TRUE(loop.isInBackground());
    events.handle(windowEvent(SDL_WINDOWEVENT_RESTORED));
    events.handle(windowEvent(SDL_WINDOWEVENT_SHOWN));
    EXPECT_EQ(app.foreground, 1);
    EXPECT_TRUE(events.takeResumed());
    // Asking clears the answer, so one return is reported to one caller.
    EXPECT_FALSE(events.takeResumed());
}

TEST_F(WindowEventsTest, LosingTheWindowLiftsTheFingerAndClosingEnds) {
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    events.handle(press);
    ASSERT_TRUE(input.isTouching());
    events.handle(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    // No button-up event was sent: the loss of focus by itself ends the touch.
    EXPECT_FALSE(input.isTouching());

    EXPECT_TRUE(loop.shouldContinue());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    events.handle(quit);
    EXPECT_TRUE(director()->isEnding());
    EXPECT_FALSE(loop.shouldContinue());
}

TEST_F(WindowEventsTest, WithThePauseSettingLosingTheFocusPausesUntilItComesBack) {
    // Shares the fixture's loop and input but has the final flag set. The paused state is
    // therefore read from the loop, while takeResumed() must be asked of this handler.
    SdlWindowEvents pausing{loop, input, Size(1024, 576), nullptr, nullptr, true};
    pausing.handle(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_TRUE(loop.isInBackground());
    EXPECT_EQ(app.background, 1);
    pausing.handle(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_FALSE(loop.isInBackground());
    EXPECT_EQ(app.foreground, 1);
    EXPECT_TRUE(pausing.takeResumed());

    // Without it the game plays on behind other windows.
    events.handle(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_FALSE(loop.isInBackground());
}

TEST_F(WindowEventsTest, MMutesAndUnmutesButNotWhileABoxTakesText) {
    AudioEngine::start(AudioEngine::Backend::Recording);
    SDL_Event m{};
    m.type = SDL_KEYDOWN;
    m.key.keysym.sym = SDLK_m;
    events.handle(m);
    EXPECT_TRUE(AudioEngine::isMuted());
    m.key.repeat = 1;  // a held key acts once
    events.handle(m);
    EXPECT_TRUE(AudioEngine::isMuted());
    // Cleared so that the next event counts as a new press; left at 1 it would be ignored like the
    // held key.
    m.key.repeat = 0;
    events.handle(m);
    EXPECT_FALSE(AudioEngine::isMuted());

    auto* box = ui::EditBox::create(Size(200, 40), "");
    Scene* scene = Scene::create();
    scene->addChild(box);
    director()->runWithScene(scene);
    box->beginEditing();
    ASSERT_EQ(ui::EditBox::getFocused(), box);
    // Sound is on at this point, so an M that got past the focused box would mute it and show in
    // the next check.
    events.handle(m);
    EXPECT_FALSE(AudioEngine::isMuted());
    // The focused box and the audio engine are reached through static calls, so both are wound up
    // here rather than left for the next test.
    box->finishEditing();
    AudioEngine::end();
}
