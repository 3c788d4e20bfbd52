#pragma once

#include "tide/core/Application.h"

// The host around the game on the desktop. There is no store here: requests are logged, and a
// purchase is reported failed, unless the setting "store" is "sandbox", in which case it is
// reported complete as a test purchase (clearly marked in the log). Reports arrive on the main
// thread in a later frame, as a real host's callbacks would.
class DesktopHost : public tide::HostBridge {
  public:
    void startLoginWithType(int request) override;

    // The fixed request the shop sends each time it opens.
    static constexpr int kShopOpened = 98;
};
