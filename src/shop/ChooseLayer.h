#pragma once

#include "tide/scene/Layer.h"

// The payment choice for one item, shown by the shop when a web provider is on: Google Pay asks
// the host; BluePay and MOLPay open the provider's web page (WebViewLayer) on the running scene.
// The shop that opened it (its parent) is the one the purchase is credited to.
class ChooseLayer : public tide::Layer {
  public:
    static ChooseLayer* create(int item);
    bool init(int item);

    void googlePay();
    // `bluepay` picks the provider: BluePay, else MOLPay.
    void webPay(bool bluepay);
    void exit();

    int getItem() const { return _item; }

  private:
    int _item = 0;
};
