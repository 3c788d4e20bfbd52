#include "hall/HallBisai.h"

#include "data/StaticFunc.h"
#include "hall/HallPage.h"
#include "hall/HallPanels.h"

using namespace tide;

HallBisai* HallBisai::create() {
    return createAutoreleased<HallBisai>();
}

bool HallBisai::init() {
    if (!Layer::init()) return false;
    HallPage::addBackButton(this);
    return true;
}

void HallBisai::speedEnterRoom() {
    StaticFunc::buttonSound();
    HallPanels::open(getParent() ? getParent() : this, {"HallBisai", 0, 0});
}
