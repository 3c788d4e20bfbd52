#pragma once

#include "tide/core/Application.h"

// The host around the game on the desktop. There is no store here. With the setting "store"
// set to "sandbox", each purchase request shows the test store's box (SandboxStore), whose
// answer is reported as a real store's would be; without it a notice says that there is no
// store and the purchase is reported failed. Reports arrive on the main thread in a later frame,
// as a real host's callbacks would.
class DesktopHost : public tide::HostBridge {
  public:
    void startLoginWithType(int request) override;

    // The fixed request the shop sends each time it opens.
    static constexpr int kShopOpened = 98;
};
