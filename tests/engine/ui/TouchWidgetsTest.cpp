#include <functional>

#include "engine/nodes/NodeTestSupport.h"
#include "tide/core/EventDispatcher.h"
#include "tide/scene/Menu.h"
#include "tide/ui/EditBox.h"
#include "tide/ui/PageView.h"
#include "tide/ui/ScrollView.h"

using namespace tide;
using namespace tide::ui;
using namespace nodetest;

namespace {

// A widget taken off the stage without a clean-up and then freed must take its touch listener
// with it: a later touch would otherwise call into the freed widget.
TEST_F(NodeTest, TouchWidgetsFreedWithoutCleanupLeaveNoListener) {
    const std::pair<const char*, std::function<Node*()>> widgets[] = {
        {"menu", [] { return Menu::create(); }},
        {"page view", [] { return PageView::create(); }},
        {"scroll view", [] { return ScrollView::create(); }},
        {"edit box", [] { return EditBox::create(Size(200, 40), nullptr); }},
    };
    EventDispatcher* dispatcher = director()->getEventDispatcher();
    const size_t before = dispatcher->getListenerCount();
    for (const auto& [name, make] : widgets) {
        {
            RefPtr<Node> widget(make());
            ASSERT_TRUE(widget) << name;
            widget->setContentSize(Size(1024, 576));
            scene->addChild(widget.get());
            driver.step(1);
            EXPECT_GT(dispatcher->getListenerCount(), before) << name;
            widget->removeFromParentAndCleanup(false);
        }
        driver.step(1);  // the autorelease pool lets go of it
        EXPECT_EQ(dispatcher->getListenerCount(), before) << name;
        driver.tap(Vec2(100, 100));
    }
}

}  // namespace
