#pragma once

#include <string>
#include <vector>

#include "tide/scene/Layer.h"

namespace tide {
class ProgressTimer;
class Scene;
}  // namespace tide

// The loading screen before a single-play room: about a hundred small loads, one per 0.03 s
// tick behind a progress bar, then the play scene.
class LoadRes1 : public tide::Layer {
  public:
    static tide::Scene* createScene();
    static LoadRes1* create();
    bool init() override;

    void delRes(float dt);
    void loadRes(float dt);
    static void loadAnimate1();
    // The two halves of loadAnimate1: from the waves sheet, and from the scene1 sheet.
    static void loadWaveAnimations();
    static void loadCoinAnimations();
    static void loadAnimate2();
    static void loadAnimate3();

    // What one tick loads once the counter has reached `counter` (1..100).
    struct Load {
        enum class Kind { Effect, Sheet, Animations1, Animations2, Animations3, Music };
        Kind kind;
        std::string name;     // effect or music file, sheet plist
        std::string texture;  // a sheet's texture
    };
    static std::vector<Load> loadsAt(int counter);

    int getCounter() const { return _counter; }

  private:
    tide::ProgressTimer* _bar = nullptr;
    int _counter = 0;
};
