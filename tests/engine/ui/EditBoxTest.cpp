/*
 * Tests EditBox and WebView without a window: a driver supplies taps and frames, and a recording
 * renderer shows what was clipped. At most one box has the focus, held as shared state of the
 * EditBox class; keyboard input goes through the focused box and is reported to its delegate and
 * to a focus observer. The box filters and trims the input, then shows it in a label as text,
 * bullets or placeholder. The WebView test follows addresses from the permission callback to the
 * opener or to the failure callback.
 */
#include "engine/nodes/NodeTestSupport.h"

#include <string>
#include <vector>

#include "tide/resources/SpriteFrame.h"
#include "tide/scene/Label.h"
#include "tide/scene/Scale9Sprite.h"
#include "tide/ui/EditBox.h"
#include "tide/ui/WebView.h"

using namespace tide;
using namespace tide::ui;
using namespace nodetest;

namespace {

// Writes each callback as a string into one list, so a test can compare the order of events as
// well as their content. The end event asks the box for its text, while a change uses the text
// passed in.
struct Recorder : EditBoxDelegate {
    std::vector<std::string> events;
    void editBoxEditingDidBegin(EditBox*) override { events.push_back("begin"); }
    void editBoxEditingDidEnd(EditBox* box) override { events.push_back("end:" + box->getText()); }
    void editBoxTextChanged(EditBox*, const std::string& text) override {
        events.push_back("changed:" + text);
    }
    void editBoxReturn(EditBox*) override { events.push_back("return"); }
};

// A 300 x 45 box centred at (512, 300).
class EditBoxTest : public NodeTest {
  protected:
    void SetUp() override {
        // The base class goes first, since the scene and driver used below belong to it.
        NodeTest::SetUp();
        tex = makeTexture(30, 30);
        box =
            EditBox::create(Size(300, 45), Scale9Sprite::createWithSpriteFrame(
                                               SpriteFrame::create(tex.get(), Rect(0, 0, 30, 30))));
        box->setPosition(512, 300);
        box->setDelegate(&recorder);
        scene->addChild(box);
        driver.step(1);
    }
    void TearDown() override {
        box->setDelegate(nullptr);  // the recorder goes before the scene is taken down
        // The observer is static and captures a local of the test, so it has to go before the
        // scene is torn down.
        EditBox::setFocusObserver(nullptr);
        NodeTest::TearDown();
    }
    RefPtr<Texture2D> tex;
    EditBox* box = nullptr;
    Recorder recorder;
};

TEST_F(EditBoxTest, TapFocusesAndTypedTextArrives) {
    std::vector<EditBox*> focusChanges;
    EditBox::setFocusObserver([&](EditBox* b) { focusChanges.push_back(b); });
    EXPECT_EQ(EditBox::getFocused(), nullptr);
    box->insertText("ignored");  // not focused yet
    EXPECT_EQ(box->getText(), "");

    // The box spans x from 362 to 662 and y from 277.5 to 322.5, so this tap lands near its left
    // end.
    driver.tap(Vec2(400, 300));
    ASSERT_EQ(EditBox::getFocused(), box);
    EditBox::getFocused()->insertText("Ab");
    EditBox::getFocused()->insertText("c");
    EditBox::getFocused()->deleteBackward();
    EXPECT_EQ(box->getText(), "Ab");
    EXPECT_EQ(box->getLabel()->getString(), "Ab");
    EditBox::getFocused()->finishEditing();
    EXPECT_EQ(EditBox::getFocused(), nullptr);
    // One insertText() call is one change, however many characters it carries. The ignored insert
    // left no event, and finishing reports the end before the return.
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"begin", "changed:Ab", "changed:Abc",
                                                         "changed:Ab", "end:Ab", "return"}));
    EXPECT_EQ(focusChanges, (std::vector<EditBox*>{box, nullptr}));
}

TEST_F(EditBoxTest, MaximumLengthCountsCharactersNotBytes) {
    box->setMaxLength(3);
    box->beginEditing();
    // Too long an insert is cut, not refused: the first three characters stay, which take 3 + 1 +
    // 2 = 6 bytes. The literal is split because a hex escape runs on through hex digits and would
    // swallow the "a".
    box->insertText(
        "\xe9\xb1\xbc"
        "a\xc3\xa9"
        "zz");  // fish, a, e-acute, z, z
    EXPECT_EQ(box->getText(),
              "\xe9\xb1\xbc"
              "a\xc3\xa9");
    box->insertText("b");
    EXPECT_EQ(box->getText(),
              "\xe9\xb1\xbc"
              "a\xc3\xa9");
    box->deleteBackward();  // removes the whole two-byte character
    EXPECT_EQ(box->getText(),
              "\xe9\xb1\xbc"
              "a");
    box->deleteBackward();
    box->deleteBackward();
    box->deleteBackward();  // nothing left to delete
    EXPECT_EQ(box->getText(), "");

    // What is already in the box counts by its characters too.
    box->setMaxLength(5);
    box->insertText("\xe9\xb1\xbc");
    // The fish is one character of the five, although it takes three bytes, so four letters still
    // fit.
    box->insertText("abcdef");
    EXPECT_EQ(box->getText(),
              "\xe9\xb1\xbc"
              "abcd");
}

TEST_F(EditBoxTest, SingleLineDropsLineBreaksAndControlCharacters) {
    box->beginEditing();
    // The line break, the tab and the delete character 0x7f vanish without a space in their place.
    box->insertText("red\ncoral\t\x7f!");
    EXPECT_EQ(box->getText(), "redcoral!");
    // The new mode applies to later input; the text already entered stays as it is.
    box->setInputMode(EditBox::InputMode::ANY);
    box->insertText("\nreef");
    EXPECT_EQ(box->getText(), "redcoral!\nreef");
}

TEST_F(EditBoxTest, ShowsPlaceholderWhenEmptyAndBulletsForPasswords) {
    box->setPlaceHolder("Enter code");
    box->setPlaceholderFontColor(Color3B(100, 100, 100));
    EXPECT_EQ(box->getLabel()->getString(), "Enter code");
    EXPECT_EQ(box->getLabel()->getTextColor(), Color4B(100, 100, 100, 255));
    box->setFontColor(Color3B(255, 255, 255));
    // Unlike insertText(), setText() works without the focus.
    box->setText("ab\xc3\xa9");
    EXPECT_EQ(box->getLabel()->getString(), "ab\xc3\xa9");
    EXPECT_EQ(box->getLabel()->getTextColor(), Color4B::WHITE);
    box->setInputFlag(EditBox::InputFlag::PASSWORD);
    // Three bullets for four bytes: one for each character, each bullet being a three-byte
    // sequence.
    EXPECT_EQ(box->getDisplayedText(), "\xe2\x97\x8f\xe2\x97\x8f\xe2\x97\x8f");
    box->setText("");
    // The placeholder stays readable in password mode, as it is not part of the text.
    EXPECT_EQ(box->getLabel()->getString(), "Enter code");

    // A long text shows its end; the text is drawn inside the box only.
    box->setText(std::string(80, 'W'));
    // The label is placed in the box's own coordinates, where the right edge is 300. Text that is
    // too wide is aligned there, and short text at the left padding.
    EXPECT_NEAR(box->getLabel()->getBoundingBox().getMaxX(), 300 - EditBox::kTextPadding, 0.01f);
    box->setText("W");
    EXPECT_NEAR(box->getLabel()->getBoundingBox().getMinX(), EditBox::kTextPadding, 0.01f);
    frame();
    ASSERT_FALSE(renderer.pushedClips.empty());
    // Half the size off the centre: 512 - 150 = 362 and 300 - 22.5 = 277.5.
    EXPECT_EQ(renderer.pushedClips[0], Rect(362, 277.5f, 300, 45));
}

TEST_F(EditBoxTest, FocusEndsOnATapOutsideOnAnotherBoxAndWhenTheBoxLeaves) {
    driver.tap(Vec2(512, 300));
    ASSERT_EQ(EditBox::getFocused(), box);
    driver.tap(Vec2(50, 50));
    EXPECT_EQ(EditBox::getFocused(), nullptr);

    EditBox* other = EditBox::create(Size(100, 40), static_cast<Scale9Sprite*>(nullptr));
    other->setPosition(100, 500);
    scene->addChild(other);
    driver.step(1);
    box->beginEditing();
    driver.tap(Vec2(100, 500));
    EXPECT_EQ(EditBox::getFocused(), other);
    // The recorder is attached to the first box alone, so this event cannot come from the second.
    EXPECT_EQ(recorder.events.back(), "return")
        << "the first box finished when the second took over";

    other->removeFromParent();
    // Checked before the next frame: the focus must go at the moment of removal, or it would still
    // point to a box outside the scene.
    EXPECT_EQ(EditBox::getFocused(), nullptr) << "keys never reach a box that left the screen";
    driver.step(1);

    box->setEnabled(false);
    driver.tap(Vec2(512, 300));
    EXPECT_EQ(EditBox::getFocused(), nullptr);
}

TEST(WebViewTest, RefusedAddressesAreNeverOpened) {
    HeadlessDriver driver;
    std::vector<std::string> opened;
    // The opener is static and captures a local vector, so it is removed again at the end of the
    // test.
    WebView::setUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    WebView* web = WebView::create();
    std::vector<std::string> asked, finished, failed;
    web->setOnShouldStartLoading([&](WebView*, const std::string& url) {
        asked.push_back(url);
        // Returning false vetoes the load; here that hits the second address.
        return url.find("refuse") == std::string::npos;
    });
    web->setOnDidFinishLoading([&](WebView*, const std::string& url) { finished.push_back(url); });
    web->setOnDidFailLoading([&](WebView*, const std::string& url) { failed.push_back(url); });

    web->loadURL("https://shop.example/pay?giftid=3");
    web->loadURL("https://shop.example/refuse?x=1");
    web->loadURL("file:///etc/passwd");
    web->loadURL("javascript:alert(1)");
    web->loadURL("http://shop.example/a b");
    web->loadURL("https://");

    // The callback is asked about each address, even those that then fail for their scheme, a
    // space or a missing host.
    EXPECT_EQ(asked.size(), 6u);
    EXPECT_EQ(opened, std::vector<std::string>{"https://shop.example/pay?giftid=3"});
    EXPECT_EQ(finished, opened);
    // The six loads split into one opened, one vetoed and four failed. The veto counts as neither
    // finished nor failed.
    EXPECT_EQ(failed.size(), 4u);
    // The last address requested is kept even though it was never opened.
    EXPECT_EQ(web->getURL(), "https://");
    WebView::setUrlOpener(nullptr);
}

}  // namespace
