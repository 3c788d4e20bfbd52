#pragma once

#include "tide/scene/Layer.h"

// The desktop's test store (setting "store": "sandbox"). Each purchase request shows a
// "TEST PURCHASE" box above every pop-up that names the item and its goods; its Complete and
// Fail buttons answer for the store. The answer is logged and reported on the next frame, as a
// real store's callback would arrive: "BUYRESULT" with the item captured at the request, or the
// failure callback. Nothing is ever charged, and nothing else on the desktop credits a purchase.
class SandboxStore : public tide::Layer {
  public:
    static constexpr int kZOrder = 30000;
    static constexpr const char* kName = "sandbox_store";
    static constexpr const char* kCompleteName = "Complete";
    static constexpr const char* kFailName = "Fail";

    // Shows the box for `item` on the running scene (a box still open goes first); false when
    // there is no scene to show it on.
    static bool ask(int item);
    static SandboxStore* create(int item);
    bool init(int item);

    void answer(bool complete);
    int getItem() const { return _item; }

  private:
    int _item = 0;
    bool _answered = false;
};
