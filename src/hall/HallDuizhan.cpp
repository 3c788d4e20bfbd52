#include "hall/HallDuizhan.h"

#include "data/StaticFunc.h"
#include "hall/HallPage.h"
#include "hall/HallPanels.h"

using namespace tide;

HallDuizhan* HallDuizhan::create() {
    return createAutoreleased<HallDuizhan>();
}

bool HallDuizhan::init() {
    if (!Layer::init()) return false;
    HallPage::addBackButton(this);
    return true;
}

void HallDuizhan::speedEnterRoom() {
    StaticFunc::buttonSound();
    HallPanels::open(getParent() ? getParent() : this, {"HallDuizhan", 0, 0});
}
