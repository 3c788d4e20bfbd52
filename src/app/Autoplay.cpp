#include "app/Autoplay.h"

#include "account/GameBegin.h"
#include "hall/HallBase.h"
#include "tide/core/Director.h"
#include "tide/core/Scheduler.h"
#include "tide/scene/Scene.h"

using namespace tide;

namespace {

struct AutoplayState {
    int room = 0;
    int framesOnScreen = 0;
    Node* screen = nullptr;  // compared only, never dereferenced after it changes
    bool enteredRoom = false;
};

AutoplayState& state() {
    static AutoplayState s;
    return s;
}

// The scene's root layer.
Node* rootLayer() {
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene || scene->getChildren().empty()) return nullptr;
    return scene->getChildren().front();
}

void tick(float) {
    AutoplayState& s = state();
    Node* layer = rootLayer();
    if (layer != s.screen) {
        s.screen = layer;
        s.framesOnScreen = 0;
    }
    if (++s.framesOnScreen < Autoplay::kFramesPerScreen || !layer) return;
    if (auto* start = dynamic_cast<GameBegin*>(layer)) {
        s.framesOnScreen = 0;
        start->goXiuxian();
    } else if (auto* hall = dynamic_cast<HallBase*>(layer)) {
        if (s.enteredRoom) return;
        s.enteredRoom = true;
        hall->enterSingleRoom(s.room);
    }
}

}  // namespace

void Autoplay::start(int room) {
    state() = AutoplayState{};
    state().room = room;
    Director::getInstance()->getScheduler()->schedule(tick, &state(), 0.0f, "autoplay");
}

void Autoplay::stop() {
    Director::getInstance()->getScheduler()->unschedule("autoplay", &state());
}
