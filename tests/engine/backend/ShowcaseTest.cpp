// An engine showcase: one scene holding every node type tide draws, rendered headless and
// compared with a stored picture.
//
// After a deliberate change to how something draws, look at the new picture and, if it is right,
// store it as the reference:
//   DEEPSHOT_UPDATE_REFERENCE=1 build/tests/engine_backend_tests --gtest_filter='Showcase*'
// which writes tests/engine/backend/reference/showcase.png in the source tree.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "support/HeadlessTest.h"
#include "tide/backend/ScreenshotCapture.h"
#include "tide/base/AutoreleasePool.h"
#include "tide/resources/Image.h"
#include "tide/resources/SpriteFrame.h"
#include "tide/resources/Texture2D.h"
#include "tide/scene/ClippingNode.h"
#include "tide/scene/Label.h"
#include "tide/scene/LabelAtlas.h"
#include "tide/scene/LayerColor.h"
#include "tide/scene/Menu.h"
#include "tide/scene/MenuItem.h"
#include "tide/scene/ParticleSystem.h"
#include "tide/scene/ProgressTimer.h"
#include "tide/scene/RichText.h"
#include "tide/scene/Scale9Sprite.h"
#include "tide/scene/Scene.h"
#include "tide/scene/Sprite.h"

using namespace tide;

namespace {

const std::string kReference =
    std::string(DEEPSHOT_SOURCE_DIR) + "/tests/engine/backend/reference/showcase.png";
// Where a picture that does not match goes, for a look.
const std::string kActual = std::string(DEEPSHOT_BINARY_DIR) + "/showcase.actual.png";

// A picture drawn pixel by pixel: shade(x, y) gives the colour of each, y down.
Texture2D* paint(int w, int h, const std::function<Color4B(int, int)>& shade) {
    std::vector<uint8_t> rgba;
    rgba.reserve(w * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Color4B c = shade(x, y);
            rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
        }
    auto* texture = new Texture2D();
    texture->initWithRawData(rgba.data(), w, h);
    texture->autorelease();
    return texture;
}

// A fish facing right: orange body, yellow nose, white fin on top, tail on the left. Nothing about
// it is symmetric, so flips and turns show.
Color4B fishPixel(int x, int y, int w, int h) {
    float u = (x + 0.5f) / w, v = (y + 0.5f) / h;
    float bodyX = (u - 0.6f) / 0.4f, bodyY = (v - 0.5f) / 0.4f;
    bool body = bodyX * bodyX + bodyY * bodyY <= 1;
    bool tail = u < 0.25f && std::fabs(v - 0.5f) < (0.25f - u) * 1.6f + 0.05f;
    bool fin = v < 0.2f && u > 0.45f && u < 0.7f;
    if (fin) return Color4B(255, 255, 255, 255);
    if (body) return u > 0.85f ? Color4B(255, 230, 40, 255) : Color4B(255, 120, 20, 255);
    if (tail) return Color4B(200, 60, 20, 255);
    return Color4B(0, 0, 0, 0);
}

Texture2D* fishTexture() {
    return paint(48, 24, [](int x, int y) { return fishPixel(x, y, 48, 24); });
}

// A sheet holding the fish stored turned 90 degrees clockwise at (4, 4), as packers store frames.
Texture2D* rotatedSheet() {
    const int w = 48, h = 24;
    return paint(64, 64, [=](int tx, int ty) {
        int rx = tx - 4, ry = ty - 4;  // inside the h x w rotated cell
        if (rx < 0 || ry < 0 || rx >= h || ry >= w) return Color4B(40, 40, 40, 255);
        // Clockwise storage: original (x, y) sits at (h - 1 - y, x).
        return fishPixel(ry, h - 1 - rx, w, h);
    });
}

// Ten digit cells of 16 x 24, drawn as seven segments.
Texture2D* digitMap() {
    static const uint8_t segments[10] = {0x3f, 0x06, 0x5b, 0x4f, 0x66,
                                         0x6d, 0x7d, 0x07, 0x7f, 0x6f};
    return paint(160, 24, [](int x, int y) {
        int digit = x / 16, cx = x % 16;
        uint8_t s = segments[digit];
        bool top = y < 3, mid = y >= 10 && y < 13, bottom = y >= 21;
        bool left = cx >= 2 && cx < 5, right = cx >= 11 && cx < 14, across = cx >= 2 && cx < 14;
        bool upper = y < 12, lower = y >= 11;
        bool on = (s & 1 && top && across) || (s & 2 && right && upper) ||
                  (s & 4 && right && lower) || (s & 8 && bottom && across) ||
                  (s & 16 && left && lower) || (s & 32 && left && upper) ||
                  (s & 64 && mid && across);
        return on ? Color4B(255, 255, 255, 255) : Color4B(0, 0, 0, 0);
    });
}

// A panel with a light 6-pixel frame around a darker middle.
Texture2D* panelTexture() {
    return paint(32, 32, [](int x, int y) {
        bool frame = x < 6 || y < 6 || x >= 26 || y >= 26;
        bool corner = (x < 2 || x >= 30) && (y < 2 || y >= 30);
        if (corner) return Color4B(0, 0, 0, 0);
        return frame ? Color4B(230, 200, 120, 255) : Color4B(90, 60, 30, 230);
    });
}

Texture2D* solid(int w, int h, Color4B c) {
    return paint(w, h, [c](int, int) { return c; });
}

Sprite* fishAt(Scene* scene, float x, float y) {
    Sprite* s = Sprite::createWithTexture(fishTexture());
    s->setPosition(x, y);
    s->setScale(1.5f);
    scene->addChild(s);
    return s;
}

Scene* buildShowcase() {
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(20, 50, 100, 255)));
    // A translucent band behind the middle row.
    LayerColor* band = LayerColor::create(Color4B(255, 255, 255, 40), 1024, 150);
    band->setPosition(0, 230);
    scene->addChild(band);

    // Top row: sprites.
    fishAt(scene, 60, 500);
    fishAt(scene, 160, 500)->setRotation(30);
    fishAt(scene, 260, 500)->setFlippedX(true);
    fishAt(scene, 360, 500)->setFlippedY(true);
    fishAt(scene, 460, 500)->setColor(Color3B(80, 160, 255));
    fishAt(scene, 560, 500)->setOpacity(110);
    Sprite* glow = fishAt(scene, 660, 500);
    glow->setBlendMode(BlendMode::Additive);
    Sprite* overlap = fishAt(scene, 675, 510);
    overlap->setBlendMode(BlendMode::Additive);
    overlap->setColor(Color3B(60, 255, 60));
    Sprite* fromSheet = Sprite::createWithTexture(rotatedSheet(), Rect(4, 4, 48, 24), true);
    fromSheet->setPosition(770, 500);
    fromSheet->setScale(1.5f);
    scene->addChild(fromSheet);
    Sprite* shadow = fishAt(scene, 878, 492);
    shadow->setShaderName("shadow");
    fishAt(scene, 870, 500);
    Sprite* turnedAndScaled = fishAt(scene, 970, 500);
    turnedAndScaled->setRotation(-60);
    turnedAndScaled->setScale(2.0f, 1.0f);

    // Middle row: panels and text.
    Scale9Sprite* panel = Scale9Sprite::createWithSpriteFrame(
        SpriteFrame::create(panelTexture(), Rect(0, 0, 32, 32)), Rect(8, 8, 16, 16));
    panel->setPreferredSize(Size(200, 110));
    panel->setPosition(120, 305);
    scene->addChild(panel);
    LabelAtlas* digits = LabelAtlas::createWithTexture("0123456789", digitMap(), 16, 24, '0');
    digits->setPosition(120, 305);
    digits->setColor(Color3B(255, 220, 80));
    scene->addChild(digits);
    Label* title = Label::createWithSystemFont("Deepshot", "", 40);
    title->setPosition(360, 330);
    title->setColor(Color3B(255, 240, 200));
    scene->addChild(title);
    Label* small = Label::createWithSystemFont("every node type", "", 18);
    small->setPosition(360, 285);
    scene->addChild(small);
    RichText* rich = RichText::create();
    rich->pushBackElement(RichElementText::create(1, Color3B(255, 90, 90), 255, "Catch ", "", 24));
    rich->pushBackElement(RichElementText::create(2, Color3B(90, 255, 120), 255, "fish ", "", 24));
    rich->pushBackElement(
        RichElementText::create(3, Color3B(120, 180, 255), 200, "for coins", "", 24));
    rich->setPosition(640, 305);
    scene->addChild(rich);
    Sprite* tinted = Sprite::createWithTexture(panelTexture());
    tinted->setPosition(880, 305);
    tinted->setScale(3);
    tinted->setRotation(15);
    tinted->setColor(Color3B(120, 255, 200));
    scene->addChild(tinted);

    // Bottom row: progress, clipping, particles, menu.
    ProgressTimer* bar =
        ProgressTimer::create(Sprite::createWithTexture(solid(160, 24, Color4B(80, 220, 90, 255))));
    bar->setType(ProgressTimer::Type::BAR);
    bar->setMidpoint(Vec2(0, 0.5f));
    bar->setBarChangeRate(Vec2(1, 0));
    bar->setPercentage(60);
    bar->setPosition(100, 150);
    scene->addChild(bar);
    ProgressTimer* barDown = ProgressTimer::create(
        Sprite::createWithTexture(solid(24, 100, Color4B(220, 200, 60, 255))));
    barDown->setType(ProgressTimer::Type::BAR);
    barDown->setMidpoint(Vec2(0.5f, 1));
    barDown->setBarChangeRate(Vec2(0, 1));
    barDown->setPercentage(35);
    barDown->setPosition(100, 60);
    scene->addChild(barDown);
    ProgressTimer* radial =
        ProgressTimer::create(Sprite::createWithTexture(solid(90, 90, Color4B(240, 90, 60, 255))));
    radial->setType(ProgressTimer::Type::RADIAL);
    radial->setPercentage(70);
    radial->setPosition(250, 110);
    scene->addChild(radial);
    ProgressTimer* reversed =
        ProgressTimer::create(Sprite::createWithTexture(solid(90, 90, Color4B(90, 140, 250, 255))));
    reversed->setType(ProgressTimer::Type::RADIAL);
    reversed->setReverseDirection(true);
    reversed->setPercentage(30);
    reversed->setPosition(370, 110);
    scene->addChild(reversed);

    LayerColor* stencil = LayerColor::create(Color4B::WHITE, 120, 70);
    stencil->setPosition(-60, -35);
    ClippingNode* clip = ClippingNode::create(stencil);
    clip->setPosition(530, 110);
    Sprite* big = Sprite::createWithTexture(fishTexture());
    big->setScale(6);
    big->setRotation(10);
    clip->addChild(big);
    scene->addChild(clip);

    ParticleSystem::setRandomSeed(1234);
    ParticleSystem* bubbles = ParticleSystem::createWithTotalParticles(80);
    bubbles->setLife(1.5f, 0.3f);
    bubbles->setSpeed(90, 30);
    bubbles->setAngle(90, 25);
    bubbles->setGravity(Vec2(0, -30));
    bubbles->setPosVar(Vec2(20, 0));
    bubbles->setStartSize(18, 6);
    bubbles->setEndSize(4);
    bubbles->setBlendAdditive(true);
    bubbles->setPosition(700, 60);
    scene->addChild(bubbles);

    Label* play = Label::createWithSystemFont("Play", "", 30);
    MenuItemLabel* playItem = MenuItemLabel::create(play);
    playItem->setPosition(850, 150);
    Sprite* normal = Sprite::createWithTexture(solid(120, 40, Color4B(60, 120, 200, 255)));
    Sprite* pressed = Sprite::createWithTexture(solid(120, 40, Color4B(30, 60, 100, 255)));
    MenuItemSprite* button = MenuItemSprite::create(normal, pressed);
    button->setPosition(850, 80);
    Menu* menu = Menu::create(playItem, button);
    menu->setPosition(0, 0);
    scene->addChild(menu);
    return scene;
}

struct Difference {
    int pixels = 0;  // pixels with a channel off by more than the tolerance
    int worst = 0;
};

Difference compare(const Image& a, const Image& b, int tolerance) {
    Difference d;
    const uint8_t* p = a.getData();
    const uint8_t* q = b.getData();
    for (int i = 0; i < a.getWidth() * a.getHeight(); ++i) {
        int off = 0;
        for (int c = 0; c < 4; ++c) off = std::max(off, std::abs(p[i * 4 + c] - q[i * 4 + c]));
        d.worst = std::max(d.worst, off);
        d.pixels += off > tolerance;
    }
    return d;
}

}  // namespace

class ShowcaseTest : public HeadlessTest {
  protected:
    AutoreleasePool pool;
};

TEST_F(ShowcaseTest, MatchesTheReferencePicture) {
    director()->runWithScene(buildShowcase());
    driver.step(40);  // the particles rise for two thirds of a second
    Image* picture = ScreenshotCapture::renderRunningScene();
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(picture->getWidth(), 1024);
    ASSERT_EQ(picture->getHeight(), 576);

    if (std::getenv("DEEPSHOT_UPDATE_REFERENCE")) {
        ASSERT_TRUE(picture->saveToPNG(kReference));
        GTEST_SKIP() << "wrote " << kReference;
    }
    Image* reference = Image::create();
    ASSERT_TRUE(reference->initWithImageFile(kReference))
        << kReference << " is missing; see the top of this file to make it";
    ASSERT_EQ(reference->getWidth(), picture->getWidth());
    ASSERT_EQ(reference->getHeight(), picture->getHeight());
    // Font rasterisers differ a little between versions, so a few hundred pixels may; one sprite
    // drawn wrongly changes more than that.
    Difference d = compare(*picture, *reference, 24);
    const int total = picture->getWidth() * picture->getHeight();
    EXPECT_LT(d.pixels, total / 2000) << d.pixels << " pixels differ, worst channel by " << d.worst
                                      << "; the picture drawn is in " << kActual;
    if (d.pixels >= total / 2000) picture->saveToPNG(kActual);
}

TEST_F(ShowcaseTest, EmptyRegionsStayBackgroundAndTheClipHolds) {
    // Independent of the stored picture: facts about the showcase any correct renderer gives.
    director()->runWithScene(buildShowcase());
    driver.step(2);
    Image* picture = ScreenshotCapture::renderRunningScene();
    ASSERT_NE(picture, nullptr);
    auto at = [&](int x, int designY) {
        const uint8_t* p = picture->getData() + ((575 - designY) * 1024 + x) * 4;
        return Color4B(p[0], p[1], p[2], p[3]);
    };
    EXPECT_EQ(at(5, 570), Color4B(20, 50, 100, 255));  // bare background
    // The big fish inside the clipping node reaches far beyond its 120 x 70 window.
    EXPECT_EQ(at(530 - 62, 110), Color4B(20, 50, 100, 255));
    EXPECT_EQ(at(530, 110 + 37), Color4B(20, 50, 100, 255));
    EXPECT_NE(at(530 + 20, 110), Color4B(20, 50, 100, 255));
}
