#include <gtest/gtest.h>

#include <SDL.h>

#include <array>
#include <cstring>
#include <vector>

#include "support/TempDataDir.h"
#include "tide/backend/SoftwareRenderer.h"
#include "tide/backend/sdl/SdlRenderer.h"
#include "tide/backend/sdl/SdlSoftwareScreen.h"
#include "tide/base/AutoreleasePool.h"
#include "tide/resources/Image.h"
#include "tide/resources/Texture2D.h"

using namespace tide;

namespace {

// SDL's own software renderer on a memory surface: the SDL path without any display.
struct SurfaceRenderer {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;

    SurfaceRenderer(int w, int h) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        if (surface) renderer = SDL_CreateSoftwareRenderer(surface);
    }
    ~SurfaceRenderer() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
    Color4B pixel(int x, int y) const {
        const uint8_t* p =
            static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch + x * 4;
        return Color4B(p[0], p[1], p[2], p[3]);
    }
};

// Four 8x8 quadrants: red, green / blue, half-transparent yellow. (SDL's own software renderer
// mis-samples textures of a texel or two, so the quadrants are not single texels.)
RefPtr<Texture2D> checkerTexture() {
    const uint8_t colours[4][4] = {
        {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 0, 128}};
    std::vector<uint8_t> rgba;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const uint8_t* c = colours[(y / 8) * 2 + x / 8];
            rgba.insert(rgba.end(), c, c + 4);
        }
    RefPtr<Texture2D> t(new Texture2D());
    t->release();
    t->initWithRawData(rgba.data(), 16, 16);
    return t;
}

// The whole texture over the whole of a side x side target.
std::array<Vertex, 4> wholeTarget(float side) {
    return {{{0, 0, 0, 1, Color4B::WHITE},
             {side, 0, 1, 1, Color4B::WHITE},
             {side, side, 1, 0, Color4B::WHITE},
             {0, side, 0, 0, Color4B::WHITE}}};
}

// A small frame through both renderers: a textured quad at half scale in design space, an
// additive untextured triangle and a clipped quad.
template <typename R>
void drawFrame(R& r, const Texture2D* texture) {
    Vertex quad[4] = {{2, 2, 0, 1, Color4B::WHITE},
                      {18, 2, 1, 1, Color4B::WHITE},
                      {18, 18, 1, 0, Color4B::WHITE},
                      {2, 18, 0, 0, Color4B::WHITE}};
    r.drawQuad(texture, quad, BlendMode::Normal);
    Vertex tri[3] = {{20, 2, 0, 0, Color4B(0, 0, 200, 255)},
                     {30, 2, 0, 0, Color4B(0, 0, 200, 255)},
                     {30, 12, 0, 0, Color4B(0, 0, 200, 255)}};
    const uint16_t indices[3] = {0, 1, 2};
    r.drawTriangles(nullptr, tri, 3, indices, 3, BlendMode::Additive);
    r.pushClip(Rect(22, 14, 4, 4));
    Vertex big[4] = {{0, 0, 0, 0, Color4B(0, 255, 0, 255)},
                     {32, 0, 0, 0, Color4B(0, 255, 0, 255)},
                     {32, 20, 0, 0, Color4B(0, 255, 0, 255)},
                     {0, 20, 0, 0, Color4B(0, 255, 0, 255)}};
    r.drawQuad(nullptr, big, BlendMode::Normal);
    r.pushClip(Rect(0, 0, 0, 0));  // empty: nothing may appear
    r.drawQuad(nullptr, big, BlendMode::Additive);
    r.popClip();
    r.popClip();
}

}  // namespace

TEST(SdlRendererTest, DrawsWhatTheSoftwareRendererDraws) {
    SurfaceRenderer target(64, 40);
    ASSERT_NE(target.renderer, nullptr) << SDL_GetError();
    auto texture = checkerTexture();
    {
        SdlRenderer sdl(target.renderer);
        sdl.setDesignViewport(Rect(0, 0, 32, 20));
        sdl.beginFrame(Color4B(10, 10, 10, 255));
        drawFrame(sdl, texture.get());
        EXPECT_NE(texture->getBackendHandle(), nullptr);
        // Drawn again, the uploaded texture is reused.
        auto handle = texture->getBackendHandle();
        drawFrame(sdl, texture.get());
        EXPECT_EQ(texture->getBackendHandle(), handle);
    }
    // The renderer is gone; the texture's handle must not free SDL's texture again.
    texture->setBackendHandle(nullptr);

    // SDL's software renderer samples the nearest texel; a GPU one filters like ours.
    SoftwareRenderer soft(64, 40, 1);
    soft.setFilter(SoftwareRenderer::Filter::Nearest);
    soft.setDesignViewport(Rect(0, 0, 32, 20));
    soft.clear(Color4B(10, 10, 10, 255));
    drawFrame(soft, texture.get());
    drawFrame(soft, texture.get());

    // Sample away from edges, where the two rasterisers may round differently.
    const int points[][2] = {{8, 8},   {28, 8},  {8, 28},  {28, 28}, {12, 12},
                             {56, 30}, {46, 10}, {47, 11}, {40, 4},  {60, 2}};
    for (const auto& p : points) {
        Color4B a = target.pixel(p[0], p[1]), b = soft.getPixel(p[0], p[1]);
        SCOPED_TRACE(::testing::Message() << "pixel " << p[0] << "," << p[1]);
        EXPECT_NEAR(a.r, b.r, 12);
        EXPECT_NEAR(a.g, b.g, 12);
        EXPECT_NEAR(a.b, b.b, 12);
    }
}

// A window drawn by our software renderer shows, byte for byte, what a screenshot holds: the
// frame replaces what the window held, even where the frame is not opaque.
TEST(SdlSoftwareScreenTest, ShowsExactlyTheSoftwareRenderersFrame) {
    SurfaceRenderer target(64, 40);
    ASSERT_NE(target.renderer, nullptr) << SDL_GetError();
    auto texture = checkerTexture();
    SdlSoftwareScreen screen(target.renderer);
    ASSERT_EQ(screen.getWidth(), 64);
    ASSERT_EQ(screen.getHeight(), 40);
    SoftwareRenderer capture(64, 40, 1);
    for (int frame = 0; frame < 2; ++frame) {  // the second frame reuses the window's texture
        std::memset(target.surface->pixels, 0x7f, target.surface->pitch * target.surface->h);
        screen.setDesignViewport(Rect(0, 0, 32, 20));
        screen.beginFrame(Color4B(10, 10, 10, 128));
        drawFrame(screen, texture.get());
        screen.present();

        capture.setDesignViewport(Rect(0, 0, 32, 20));
        capture.clear(Color4B(10, 10, 10, 128));
        drawFrame(capture, texture.get());
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 64; ++x) {
                const Color4B shown = target.pixel(x, y), drawn = capture.getPixel(x, y);
                ASSERT_TRUE(shown.r == drawn.r && shown.g == drawn.g && shown.b == drawn.b &&
                            shown.a == drawn.a)
                    << "pixel " << x << "," << y << " frame " << frame;
            }
    }
    EXPECT_EQ(texture->getBackendHandle(), nullptr) << "no upload: the texels are drawn by us";
}

TEST(SdlRendererTest, TexturesOutlivingTheirRendererAreDroppedSafely) {
    auto texture = checkerTexture();
    for (int round = 0; round < 2; ++round) {
        SurfaceRenderer target(8, 8);
        ASSERT_NE(target.renderer, nullptr) << SDL_GetError();
        SdlRenderer sdl(target.renderer);
        sdl.beginFrame(Color4B::BLACK);
        const auto q = wholeTarget(8);
        // The second round meets a handle from a renderer already destroyed: it uploads anew.
        sdl.drawQuad(texture.get(), q.data(), BlendMode::Normal);
        EXPECT_EQ(target.pixel(1, 1).r, 255);
    }
}

TEST(SdlRendererTest, OnlyTexelForPixelDrawsCountAsUnfilteredSafe) {
    // A 16x8 texture drawn at (x, y) through a quad given by where its four texture corners land
    // (output pixels: top left, top right, bottom right, bottom left).
    struct Case {
        const char* name;
        float corners[4][2];
        bool expected;
    };
    const Case cases[] = {
        {"unscaled at whole pixels", {{3, 5}, {19, 5}, {19, 13}, {3, 13}}, true},
        {"mirrored", {{19, 5}, {3, 5}, {3, 13}, {19, 13}}, true},
        {"a quarter turn (a rotated sheet frame)", {{3, 5}, {3, 21}, {-5, 21}, {-5, 5}}, true},
        {"half a pixel off", {{3.5f, 5}, {19.5f, 5}, {19.5f, 13}, {3.5f, 13}}, false},
        {"scaled up", {{3, 5}, {35, 5}, {35, 21}, {3, 21}}, false},
        {"a pixel short", {{3, 5}, {18, 5}, {18, 13}, {3, 13}}, false},
        {"turned a little", {{3, 5}, {18.9f, 6.8f}, {18, 14.8f}, {2.1f, 13}}, false},
    };
    const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    for (const Case& c : cases) {
        SDL_Vertex v[4] = {};
        for (int i = 0; i < 4; ++i) {
            v[i].position = SDL_FPoint{c.corners[i][0], c.corners[i][1]};
            v[i].tex_coord = SDL_FPoint{uv[i][0], uv[i][1]};
        }
        EXPECT_EQ(SdlRenderer::mapsTexelsToPixels(v, indices, 6, 16, 8), c.expected) << c.name;
    }
    // A quad showing one texel stretched, as a solid fill from a sheet does, is filtered.
    SDL_Vertex one[3] = {};
    one[1].position = SDL_FPoint{10, 0};
    one[2].position = SDL_FPoint{0, 10};
    EXPECT_FALSE(SdlRenderer::mapsTexelsToPixels(one, indices, 3, 16, 8));
}

TEST(SdlRendererTest, AWindowHoldsAPictureFilesPixelsOnlyOnItsDrawingSide) {
    deepshot::test::TempDataDir tmp;
    tide::AutoreleasePool pool;
    const std::string file = tmp.file("blue.png");
    std::vector<uint8_t> blue;
    for (int i = 0; i < 8 * 8; ++i) blue.insert(blue.end(), {0, 0, 255, 255});
    Image* image = Image::create();
    ASSERT_TRUE(image->initWithRawData(blue.data(), 8, 8));
    ASSERT_TRUE(image->saveToPNG(file));
    ASSERT_TRUE(image->initWithImageFile(file));

    Texture2D::setPixelPolicy(Texture2D::PixelPolicy::ReleaseAtOnce);
    RefPtr<Texture2D> texture(new Texture2D());
    texture->release();
    ASSERT_TRUE(texture->initWithImageTakingPixels(image));
    texture->setSourceFile(file);
    texture->releasePixels();
    {
        SurfaceRenderer target(8, 8);
        ASSERT_NE(target.renderer, nullptr) << SDL_GetError();
        SdlRenderer sdl(target.renderer);
        sdl.beginFrame(Color4B::BLACK);
        const auto q = wholeTarget(8);
        sdl.drawQuad(texture.get(), q.data(), BlendMode::Normal);
        // Read from the file for the upload, and let go again once uploaded.
        EXPECT_EQ(target.pixel(4, 4), Color4B(0, 0, 255, 255));
        EXPECT_FALSE(texture->hasPixels());
        texture->setBackendHandle(nullptr);
    }
    Texture2D::setPixelPolicy(Texture2D::PixelPolicy::Keep);
    EXPECT_EQ(texture->getPixels()[2], 255);  // a screenshot still finds them
}

TEST(SdlRendererTest, ANewSceneLetsGoOfTheUploadsItDoesNotDraw) {
    SurfaceRenderer target(8, 8);
    ASSERT_NE(target.renderer, nullptr) << SDL_GetError();
    auto kept = checkerTexture(), left = checkerTexture();
    const auto q = wholeTarget(8);
    SdlRenderer sdl(target.renderer);
    sdl.beginFrame(Color4B::BLACK);
    sdl.drawQuad(kept.get(), q.data(), BlendMode::Normal);
    sdl.drawQuad(left.get(), q.data(), BlendMode::Normal);
    EXPECT_EQ(sdl.getUploadedCount(), 2u);

    sdl.startScene();
    for (uint64_t frame = 0; frame < SdlRenderer::kSceneSettleFrames; ++frame) {
        sdl.beginFrame(Color4B::BLACK);
        sdl.drawQuad(kept.get(), q.data(), BlendMode::Normal);
    }
    EXPECT_EQ(sdl.getUploadedCount(), 2u) << "the new scene has not settled yet";
    sdl.beginFrame(Color4B::BLACK);
    EXPECT_EQ(sdl.getUploadedCount(), 1u);

    // Drawn again, the texture is uploaded again and looks as it did.
    sdl.beginFrame(Color4B::BLACK);
    sdl.drawQuad(left.get(), q.data(), BlendMode::Normal);
    EXPECT_EQ(sdl.getUploadedCount(), 2u);
    EXPECT_EQ(target.pixel(1, 1), Color4B(255, 0, 0, 255));
}
