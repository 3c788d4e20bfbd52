/*
 * Reduces mouse, finger and Space input to a single touch and passes it, with the mapped keys, to
 * the Director's EventDispatcher. Window positions are converted to design coordinates first.
 * handle starts a touch only while none is in progress, and _byFinger tells whether a finger began
 * it. A key is offered to the focused EditBox first, then tried as Space, as a play key and last
 * as the back key.
 */
#include "tide/backend/sdl/SdlInput.h"

#include "tide/base/WindowMapping.h"
#include "tide/core/Director.h"
#include "tide/core/EventDispatcher.h"
#include "tide/core/EventKeyboard.h"
#include "tide/ui/EditBox.h"

namespace tide {

namespace {

constexpr int kTouchId = 0;

// Asked again for each event, so a position is mapped with the layout in force at that moment.
Rect visibleArea() {
    Director* director = Director::getInstance();
    return Rect(director->getVisibleOrigin(), director->getLayoutSize());
}

EventDispatcher* dispatcher() {
    return Director::getInstance()->getEventDispatcher();
}

bool isBackKey(SDL_Keycode key) {
    return key == SDLK_ESCAPE || key == SDLK_BACKSPACE || key == SDLK_AC_BACK;
}

using KeyCode = EventKeyboard::KeyCode;

// Gives KEY_NONE for other keys, which sends handle on to the back key test. The main row and the
// keypad share a result: SDLK_3 and SDLK_KP_3 both give KEY_3.
KeyCode playKey(SDL_Keycode key) {
    switch (key) {
        case SDLK_MINUS:
        case SDLK_KP_MINUS:
            return KeyCode::KEY_MINUS;
        case SDLK_PLUS:
        case SDLK_EQUALS:  // the plus sign's own key on most layouts
        case SDLK_KP_PLUS:
            return KeyCode::KEY_PLUS;
        case SDLK_1:
        case SDLK_KP_1:
            return KeyCode::KEY_1;
        case SDLK_2:
        case SDLK_KP_2:
            return KeyCode::KEY_2;
        case SDLK_3:
        case SDLK_KP_3:
            return KeyCode::KEY_3;
        case SDLK_4:
        case SDLK_KP_4:
            return KeyCode::KEY_4;
        case SDLK_5:
        case SDLK_KP_5:
            return KeyCode::KEY_5;
        case SDLK_6:
        case SDLK_KP_6:
            return KeyCode::KEY_6;
        case SDLK_l:
            return KeyCode::KEY_L;
        case SDLK_p:
            return KeyCode::KEY_P;
        default:
            return KeyCode::KEY_NONE;
    }
}

}  // namespace

bool SdlInput::handle(const SDL_Event& event, const Size& windowSize) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION: {
            // Touch screens come in as fingers below; SDL's mouse copies of them would double up.
            if (event.button.which == SDL_TOUCH_MOUSEID) return false;
            // While a finger holds the touch the mouse is ignored altogether, so _pointer does not
            // change either.
            if (_touching && _byFinger) return false;
            if (event.type != SDL_MOUSEMOTION && event.button.button != SDL_BUTTON_LEFT)
                return false;
            int x = event.type == SDL_MOUSEMOTION ? event.motion.x : event.button.x;
            int y = event.type == SDL_MOUSEMOTION ? event.motion.y : event.button.y;
            Vec2 design = windowToDesign(Vec2(static_cast<float>(x), static_cast<float>(y)),
                                         windowSize, visibleArea());
            // Stored even when no button is down, because a later Space press starts its touch
            // here.
            _pointer = design;
            if (event.type == SDL_MOUSEBUTTONDOWN) {
                if (_touching) return false;
                _byFinger = false;
                _bySpace = false;
                press(design);
            } else if (!_touching) {
                // Plain hovering, or a button released after cancelTouch has already ended the
                // touch.
                return false;
            } else if (event.type == SDL_MOUSEMOTION) {
                move(design);
            } else {
                release(design);
            }
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Taking the window as 1 by 1 sends these fractions through the same mapping as mouse
            // positions.
            const SDL_TouchFingerEvent& f = event.tfinger;
            // Finger positions are fractions of the window.
            Vec2 design = windowToDesign(Vec2(f.x, f.y), Size(1, 1), visibleArea());
            if (event.type == SDL_FINGERDOWN) {
                if (_touching) return false;  // one finger at a time
                _byFinger = true;
                _finger = f.fingerId;
                press(design);
                return true;
            }
            // Only the finger that began the touch may move or end it: with finger 7 holding it,
            // finger 8 lifting changes nothing.
            if (!_touching || !_byFinger || f.fingerId != _finger) return false;
            if (event.type == SDL_FINGERMOTION)
                move(design);
            else
                release(design);
            return true;
        }
        case SDL_TEXTINPUT: {
            ui::EditBox* box = ui::EditBox::getFocused();
            if (!box) return false;
            box->insertText(event.text.text);
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            SDL_Keycode sym = event.key.keysym.sym;
            // While a text box has the focus, Backspace and Enter edit it.
            if (ui::EditBox* box = ui::EditBox::getFocused()) {
                // Backspace is also a back key, so it must be caught before isBackKey is asked.
                // Its release is consumed too, or the dispatcher would get a KEY_BACK release
                // without a press. Repeats pass, so holding the key goes on deleting.
                if (sym == SDLK_BACKSPACE) {
                    if (event.type == SDL_KEYDOWN) box->deleteBackward();
                    return true;
                }
                if (sym == SDLK_RETURN || sym == SDLK_KP_ENTER) {
                    if (event.type == SDL_KEYDOWN && !event.key.repeat) box->finishEditing();
                    return true;
                }
            }
            if (sym == SDLK_SPACE) {
                if (event.key.repeat || ui::EditBox::getFocused()) return true;
                if (event.type == SDL_KEYDOWN && !_touching) {
                    _byFinger = false;
                    _bySpace = true;
                    press(_pointer);
                } else if (event.type == SDL_KEYUP && _touching && _bySpace) {
                    // Ends where the touch last was, not where it was pressed: mouse motion moves
                    // a touch held by Space as well.
                    release(_last);
                }
                return true;
            }
            if (KeyCode key = playKey(sym); key != KeyCode::KEY_NONE) {
                if (ui::EditBox::getFocused() || event.key.repeat) return true;
                if (event.type == SDL_KEYDOWN)
                    dispatcher()->handleKeyPressed(key);
                else
                    dispatcher()->handleKeyReleased(key);
                return true;
            }
            if (!isBackKey(sym)) return false;
            // A held key repeats; the back key acts once per press.
            if (event.key.repeat) return true;
            if (event.type == SDL_KEYDOWN)
                dispatcher()->handleKeyPressed(EventKeyboard::KeyCode::KEY_BACK);
            else
                dispatcher()->handleKeyReleased(EventKeyboard::KeyCode::KEY_BACK);
            return true;
        }
        default:
            return false;
    }
}

// Does nothing without a touch. The event that would have ended the touch may still arrive; with
// _touching cleared, handle drops it, so listeners do not get an end after the cancel. No event
// supplies a position here, hence _last.
void SdlInput::cancelTouch() {
    if (!_touching) return;
    _touching = false;
    dispatcher()->handleTouchCancelled(kTouchId, _last);
}

// Callers check that no touch is in progress. The state is set before the dispatch, so a listener
// that asks isTouching gets the new answer; release keeps the same order.
void SdlInput::press(const Vec2& design) {
    _touching = true;
    _last = design;
    dispatcher()->handleTouchBegan(kTouchId, design);
}

void SdlInput::move(const Vec2& design) {
    _last = design;
    dispatcher()->handleTouchMoved(kTouchId, design);
}

void SdlInput::release(const Vec2& design) {
    _touching = false;
    _last = design;
    dispatcher()->handleTouchEnded(kTouchId, design);
}

}  // namespace tide
