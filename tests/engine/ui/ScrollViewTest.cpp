/*
 * Drives a ScrollView and a PageView with simulated touches and frame steps, then checks offsets,
 * callbacks and clip rectangles. Both fixtures put their widget into the scene in SetUp and step
 * once, so a test starts with the widget on stage. An offset is the position of the content inside
 * the window, so scrolling towards later content makes x more negative. A change without animation
 * can be read back at once, while a glide advances as frames are stepped.
 */
#include <vector>

#include "engine/nodes/NodeTestSupport.h"

#include "tide/scene/Sprite.h"
#include "tide/ui/PageView.h"
#include "tide/ui/ScrollView.h"

using namespace tide;
using namespace tide::ui;
using namespace nodetest;

namespace {

struct ScrollCounter : ScrollViewDelegate {
    int calls = 0;
    void scrollViewDidScroll(ScrollView*) override { ++calls; }
};

// A 200 x 100 window at (100, 100) over a 600 x 300 container.
class ScrollViewTest : public NodeTest {
  protected:
    void SetUp() override {
        NodeTest::SetUp();
        // The autorelease pool holds what create() returns until a step drains it, so the
        // container and the view need their parents before the step below.
        Node* container = Node::create();
        container->setContentSize(Size(600, 300));
        view = ScrollView::create(Size(200, 100), container);
        view->setPosition(100, 100);
        view->setDelegate(&counter);
        scene->addChild(view);
        driver.step(1);
    }
    ScrollView* view = nullptr;
    ScrollCounter counter;
};

TEST_F(ScrollViewTest, OffsetIsClampedToTheContainer) {
    // The lower limit is window minus container: 200 - 600 = -400 and 100 - 300 = -200.
    EXPECT_EQ(view->minContainerOffset(), Vec2(-400, -200));
    EXPECT_EQ(view->maxContainerOffset(), Vec2(0, 0));
    struct Case {
        Vec2 asked, got;
    };
    // Each axis is clamped by itself: {-400, 10} keeps its x and loses only the 10. The -0.5 row
    // shows that offsets are not rounded to whole units.
    const Case cases[] = {
        {{-150, -50}, {-150, -50}},     {{50, 20}, {0, 0}},
        {{-900, -900}, {-400, -200}},   {{-400, 10}, {-400, 0}},
        {{-0.5f, -200}, {-0.5f, -200}},
    };
    for (const Case& c : cases) {
        view->setContentOffset(c.asked);
        EXPECT_EQ(view->getContentOffset(), c.got) << c.asked.x << "," << c.asked.y;
    }

    // A container smaller than the window stays at its left and top edges.
    view->getContainer()->setContentSize(Size(150, 60));
    view->setContentOffset(Vec2(-30, -30));
    // The top edges meet at y = 100 - 60 = 40, and x stays at 0 although -30 was asked for.
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 40));

    // A scaled container scrolls over its scaled size.
    view->getContainer()->setContentSize(Size(600, 300));
    view->getContainer()->setScale(0.5f);
    // At half scale the container covers 300 x 150, so the limits are 200 - 300 = -100 and 100 -
    // 150 = -50.
    EXPECT_EQ(view->minContainerOffset(), Vec2(-100, -50));
}

TEST_F(ScrollViewTest, DraggingMovesTheContainerAlongItsDirection) {
    // Away from every edge, so that a move along the other axis would show.
    view->setContentOffset(Vec2(0, -100));
    // From here on the count covers the drag alone, not the positioning above.
    counter.calls = 0;
    view->setDirection(ScrollView::Direction::HORIZONTAL);
    driver.touchBegan(Vec2(150, 150));
    EXPECT_TRUE(view->isDragging());
    driver.touchMoved(Vec2(120, 170));
    // The finger went 30 left and 20 up; only the x part is applied.
    EXPECT_EQ(view->getContentOffset(), Vec2(-30, -100));
    EXPECT_TRUE(view->isTouchMoved());
    driver.touchMoved(Vec2(-500, 130));  // past the end: clamped
    // A further 620 to the left would give -650, which stops at the limit of -400.
    EXPECT_EQ(view->getContentOffset(), Vec2(-400, -100));
    driver.touchEnded(Vec2(-500, 130));
    EXPECT_FALSE(view->isDragging());
    // One callback for each of the two moves; beginning and ending the touch add none.
    EXPECT_EQ(counter.calls, 2);

    view->setDirection(ScrollView::Direction::VERTICAL);
    driver.touchBegan(Vec2(150, 150));
    driver.touchMoved(Vec2(200, 120));
    // Now the 50 to the right is ignored, and the 30 down gives -100 - 30 = -130.
    EXPECT_EQ(view->getContentOffset(), Vec2(-400, -130));
    driver.touchEnded(Vec2(200, 120));

    // Touches outside the window, or with touch turned off, do nothing.
    view->setDirection(ScrollView::Direction::BOTH);
    // The window spans 100 to 300 in x and 100 to 200 in y, so (50, 50) misses it. The second
    // gesture starts inside, which leaves the touch switch as the one thing stopping it.
    driver.touchBegan(Vec2(50, 50));
    driver.touchMoved(Vec2(80, 80));
    driver.touchEnded(Vec2(80, 80));
    view->setTouchEnabled(false);
    driver.touchBegan(Vec2(150, 150));
    driver.touchMoved(Vec2(180, 180));
    driver.touchEnded(Vec2(180, 180));
    EXPECT_EQ(view->getContentOffset(), Vec2(-400, -130));
}

TEST_F(ScrollViewTest, AnimatedOffsetGlidesThereAndTellsTheDelegate) {
    view->setContentOffset(Vec2(-300, 0), true);
    // Starting a glide moves nothing yet; the first change comes with a frame.
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
    driver.step(3);
    const float midway = view->getContentOffset().x;
    EXPECT_LT(midway, 0);
    EXPECT_GT(midway, -300);
    driver.step(10);
    EXPECT_EQ(view->getContentOffset(), Vec2(-300, 0));
    EXPECT_FALSE(view->isScrolling());
    EXPECT_GE(counter.calls, 4);

    // A glide ends early when the finger takes over.
    view->setContentOffset(Vec2(0, 0), true);
    driver.step(1);
    driver.touchBegan(Vec2(150, 150));
    const Vec2 held = view->getContentOffset();
    // The glide of the same length above was over within 13 frames, so an unchanged offset after
    // 20 shows that the touch stopped it.
    driver.step(20);
    EXPECT_EQ(view->getContentOffset(), held);
    driver.touchEnded(Vec2(150, 150));
}

// A glide eases out (each frame covers less than the one before) and moves only along the axis
// of the change.
TEST_F(ScrollViewTest, AGlideEasesOutAlongOneAxis) {
    view->setDirection(ScrollView::Direction::BOTH);
    view->setContentOffset(Vec2(0, -150), false);
    view->setContentOffset(Vec2(-300, -150), true);
    std::vector<float> xs;
    // The cap of 60 frames keeps a glide that never ends from hanging the test; the check of the
    // last x then fails instead.
    while (view->isScrolling() && xs.size() < 60) {
        driver.step(1);
        xs.push_back(view->getContentOffset().x);
        EXPECT_EQ(view->getContentOffset().y, -150) << "frame " << xs.size();
    }
    ASSERT_GE(xs.size(), 4u);
    EXPECT_EQ(xs.back(), -300);
    // x falls, so xs[i - 1] - xs[i] is the distance covered in one frame. The final step is not
    // compared. Four samples give exactly one comparison, hence the minimum asserted above.
    for (size_t i = 2; i + 1 < xs.size(); ++i)
        EXPECT_LT(xs[i - 1] - xs[i], xs[i - 2] - xs[i - 1]) << "slower every frame, at " << i;
}

TEST_F(ScrollViewTest, ChildrenGoIntoTheContainer) {
    Node* card = Node::create();
    view->addChild(card, 3, 77);
    EXPECT_EQ(card->getParent(), view->getContainer());
    view->setContentOffset(Vec2(-50, 0));
    // The view stands at x = 100 and the container at -50 inside it, so the card's origin is at
    // 50.
    EXPECT_EQ(card->convertToWorldSpace(Vec2()), Vec2(50, 100)) << "it scrolls with the container";
    view->removeChild(card);
    // No frame has run since create(), so the autorelease pool still holds the card and it can be
    // asked for its parent.
    EXPECT_EQ(card->getParent(), nullptr);
    view->addChild(Node::create());
    view->removeAllChildren();
    EXPECT_EQ(view->getContainer()->getChildrenCount(), 0u);
    EXPECT_EQ(view->getContainer()->getParent(), view) << "the container stays";
    view->setContentOffset(Vec2(-10, 0));
    EXPECT_EQ(view->getContentOffset(), Vec2(-10, 0));
}

TEST_F(ScrollViewTest, ChildrenAreClippedToTheWindow) {
    view->getContainer()->addChild(Sprite::createWithTexture(makeTexture(600, 300).get()));
    frame();
    using Op = RecordingRenderer::Op;
    // The extra parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_EQ(renderer.ops, (std::vector<Op>{Op::PushClip, Op::Draw, Op::PopClip}));
    EXPECT_EQ(renderer.pushedClips[0], Rect(100, 100, 200, 100));

    // Anchored at its centre, the window moves by half its size.
    view->setAnchorPoint(Vec2(0.5f, 0.5f));
    frame();
    // The corner moves to 100 - 200 / 2 = 0 and 100 - 100 / 2 = 50. Reading index 0 again relies
    // on frame() starting a new record.
    EXPECT_EQ(renderer.pushedClips[0], Rect(0, 50, 200, 100));
}

// Three 300 x 200 pages in a 300 x 200 view at the origin.
class PageViewTest : public NodeTest {
  protected:
    void SetUp() override {
        NodeTest::SetUp();
        pages = PageView::create();
        pages->setContentSize(Size(300, 200));
        for (int i = 0; i < 3; ++i) {
            Node* page = Node::create();
            page->setContentSize(Size(300, 200));
            pages->addPage(page);
        }
        // Records the index that is current when the event arrives, so turns holds the order of
        // the reported pages.
        pages->addEventListener([this](Ref* sender, PageView::EventType type) {
            EXPECT_EQ(sender, pages);
            EXPECT_EQ(type, PageView::EventType::TURNING);
            turns.push_back(pages->getCurrentPageIndex());
        });
        scene->addChild(pages);
        driver.step(1);
    }
    // Moves in two halves, then steps 30 frames so that the glide that follows the release is over
    // before the caller checks anything.
    void drag(float fromX, float toX) {
        driver.touchBegan(Vec2(fromX, 100));
        driver.step(1);
        driver.touchMoved(Vec2((fromX + toX) / 2, 100));
        driver.touchMoved(Vec2(toX, 100));
        driver.touchEnded(Vec2(toX, 100));
        driver.step(30);
    }
    PageView* pages = nullptr;
    std::vector<long> turns;
};

TEST_F(PageViewTest, DragPastTheThresholdTurnsThePage) {
    EXPECT_EQ(pages->getPage(1)->getPosition(), Vec2(300, 0));
    // A quarter of the page width: 300 / 4.
    EXPECT_FLOAT_EQ(pages->getCustomScrollThreshold(), 75);

    drag(250, 50);  // 200 to the left
    EXPECT_EQ(pages->getCurrentPageIndex(), 1);
    EXPECT_FLOAT_EQ(pages->getPagesOffset(), -300);
    EXPECT_EQ(turns, std::vector<long>{1});

    drag(200, 150);  // 50: too short, glides back
    EXPECT_EQ(pages->getCurrentPageIndex(), 1);
    EXPECT_FLOAT_EQ(pages->getPagesOffset(), -300);
    EXPECT_EQ(turns.size(), 1u);

    drag(50, 250);  // back to the first page
    EXPECT_EQ(pages->getCurrentPageIndex(), 0);
    drag(50, 250);  // no page before the first
    EXPECT_EQ(pages->getCurrentPageIndex(), 0);
    EXPECT_FLOAT_EQ(pages->getPagesOffset(), 0);
    // Two entries for four drags: neither the short drag nor the one before the first page is
    // reported.
    EXPECT_EQ(turns, (std::vector<long>{1, 0}));
}

TEST_F(PageViewTest, ScrollToPageGlidesAndReportsTheTurnWhenItEnds) {
    pages->scrollToPage(2);
    // The index changes at once, while the offset and the event wait for the glide.
    EXPECT_EQ(pages->getCurrentPageIndex(), 2);
    EXPECT_TRUE(turns.empty()) << "reported when the glide ends";
    driver.step(30);
    EXPECT_FLOAT_EQ(pages->getPagesOffset(), -600);
    EXPECT_EQ(turns, std::vector<long>{2});

    // Indices outside 0 to 2 are ignored: the current page stays 2.
    pages->scrollToPage(-1);
    pages->scrollToPage(3);
    driver.step(30);
    EXPECT_EQ(pages->getCurrentPageIndex(), 2);

    pages->setCurrentPageIndex(0);
    // No step in between: setting the index jumps, where scrollToPage glides.
    EXPECT_FLOAT_EQ(pages->getPagesOffset(), 0);

    pages->removePageAtIndex(0);
    EXPECT_EQ(pages->getPages().size(), 2u);
    // The remaining pages close up, so the one that stood at 600 is now page 1 at 300.
    EXPECT_EQ(pages->getPage(1)->getPosition(), Vec2(300, 0));

    pages->removeAllChildren();
    EXPECT_TRUE(pages->getPages().empty());
    pages->addPage(Node::create());
    EXPECT_EQ(pages->getCurrentPageIndex(), 0);
    drag(250, 50);  // a single page has nowhere to turn
    EXPECT_EQ(pages->getCurrentPageIndex(), 0);
}

TEST_F(PageViewTest, NoIndexOrDragGoesPastTheFirstOrTheLastPage) {
    struct Case {
        long asked, current;
        float offset;
    };
    // The rows run in order on one view, and a bad index keeps the page before it. That is why 3
    // gives 2 in the first half but 0 in the second: it is refused, not clamped to the last page.
    const Case cases[] = {{2, 2, -600}, {3, 2, -600}, {-1, 2, -600},
                          {0, 0, 0},    {-1, 0, 0},   {3, 0, 0}};
    for (const Case& c : cases) {
        pages->setCurrentPageIndex(c.asked);
        EXPECT_EQ(pages->getCurrentPageIndex(), c.current) << "asked for " << c.asked;
        EXPECT_FLOAT_EQ(pages->getPagesOffset(), c.offset) << "asked for " << c.asked;
    }
    pages->setCurrentPageIndex(2);
    drag(250, 50);  // on the last page: nothing to turn to
    EXPECT_EQ(pages->getCurrentPageIndex(), 2);
    EXPECT_FLOAT_EQ(pages->getPagesOffset(), -600);
    // Setting the index directly reports no turn, and neither does the drag that had nowhere to
    // go.
    EXPECT_TRUE(turns.empty());
}

TEST_F(PageViewTest, AGlideToAPageEasesOutAlongTheRow) {
    pages->scrollToPage(2);
    std::vector<float> offsets;
    for (int frame = 0; frame < 30; ++frame) {
        driver.step(1);
        offsets.push_back(pages->getPagesOffset());
        EXPECT_EQ(pages->getPage(0)->convertToWorldSpace(Vec2()).y,
                  pages->convertToWorldSpace(Vec2()).y)
            << "the pages stay on their row";
    }
    EXPECT_FLOAT_EQ(offsets.back(), -600);
    // Counts the frame-to-frame changes until the offset stands still, so the frames after the
    // glide do not enter the comparison below, which also leaves out the final step.
    size_t moving = 0;
    while (moving + 1 < offsets.size() && offsets[moving + 1] != offsets[moving]) ++moving;
    ASSERT_GE(moving, 4u);
    for (size_t i = 2; i < moving; ++i)
        EXPECT_LT(offsets[i - 1] - offsets[i], offsets[i - 2] - offsets[i - 1]) << i;
}

TEST_F(PageViewTest, PagesAreClippedToTheView) {
    frame();
    ASSERT_EQ(renderer.pushedClips.size(), 1u);
    EXPECT_EQ(renderer.pushedClips[0], Rect(0, 0, 300, 200));
    EXPECT_EQ(renderer.unbalancedPops, 0);
    EXPECT_TRUE(renderer.clipStack.empty());
}

}  // namespace
