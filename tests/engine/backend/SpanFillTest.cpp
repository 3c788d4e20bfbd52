#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "tide/backend/SpanFill.h"

using namespace tide;
using namespace tide::span;

namespace {

// Texels and destinations drawn from the values where rounding and shortcuts change: clear,
// opaque, the ends and middle of each channel.
const uint8_t kEdgeValues[] = {0, 1, 2, 127, 128, 129, 253, 254, 255};

uint32_t edgyPixel(std::mt19937& random) {
    std::uniform_int_distribution<int> pickEdge(0, sizeof kEdgeValues - 1), any(0, 255), coin(0, 2);
    uint32_t p = 0;
    for (int channel = 0; channel < 4; ++channel) {
        uint32_t value = coin(random) ? kEdgeValues[pickEdge(random)] : any(random);
        p |= value << (8 * channel);
    }
    return p;
}

struct Texture {
    int width, height;
    std::vector<uint32_t> texels;
    TextureView view() const {
        return {reinterpret_cast<const uint8_t*>(texels.data()), width, height};
    }
};

enum class Border { Kept, Clear };

Texture makeTexture(int width, int height, std::mt19937& random, Border border) {
    Texture t{width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            bool edge = x < 2 || y < 2 || x >= width - 2 || y >= height - 2;
            uint32_t p = edgyPixel(random);
            t.texels[static_cast<size_t>(y) * width + x] =
                border == Border::Clear && edge ? p & 0xffffff : p;
        }
    return t;
}

std::string describe(const Kind& k) {
    const char* tints[] = {"varying", "flat", "white"};
    return std::string(k.textured ? (k.bilinear ? "bilinear" : "nearest") : "untextured") + " " +
           (k.additive ? "additive" : "normal") + " " + tints[static_cast<int>(k.tint)];
}

}  // namespace

// The SIMD fill handles two pixels at a time, skips clamping inside the texture, blends without
// branches and copies opaque texels drawn one to a pixel; none of that may change a byte. Every
// kind of span is drawn both ways over the same destination, from texture positions inside,
// across and outside the edges, with steps up, down, minifying and magnifying, and the pixels
// after the span must stay untouched.
TEST(SpanFillTest, SimdFillMatchesThePortableOneByteForByte) {
    if (!hasSimd()) GTEST_SKIP() << "this CPU has only the portable fill";
    std::mt19937 random(2024);
    Texture mostlyOpaque = makeTexture(40, 4, random, Border::Kept);
    for (size_t i = 0; i < mostlyOpaque.texels.size(); ++i)
        if (i % 11) mostlyOpaque.texels[i] |= 0xff000000u;
    const Texture textures[] = {
        makeTexture(1, 1, random, Border::Kept),  makeTexture(2, 2, random, Border::Kept),
        makeTexture(5, 3, random, Border::Kept),  makeTexture(16, 16, random, Border::Clear),
        makeTexture(64, 9, random, Border::Kept), mostlyOpaque};
    std::uniform_int_distribution<int> anyTexture(0, 5), count(1, 70);
    constexpr int64_t kOne = 1 << 16;  // one texel, or one step of a channel
    std::uniform_int_distribution<int64_t> position(-3 * kOne, 70 * kOne),
        step(-2 * kOne, 2 * kOne);
    std::uniform_int_distribution<int32_t> colour(-10 * kOne, 265 * kOne),
        colourStep(-8 * kOne, 8 * kOne);
    constexpr int kGuard = 4;
    const uint32_t kGuardPixel = 0xdeadbeef;
    for (int sampler = 0; sampler < 3; ++sampler)
        for (int additive = 0; additive < 2; ++additive)
            for (Tint tint : {Tint::Varying, Tint::Flat, Tint::White}) {
                Kind kind;
                kind.textured = sampler > 0;
                kind.bilinear = sampler == 2;
                kind.additive = additive == 1;
                kind.tint = tint;
                for (int trial = 0; trial < 300; ++trial) {
                    const Texture& texture = textures[anyTexture(random)];
                    State s;
                    s.u = position(random);
                    s.v = position(random) / 4;
                    // Level rows, steep ones, and rows one texel to a pixel.
                    s.du = trial % 4 == 0 ? kOne : step(random);
                    s.dv = trial % 2 == 0 ? 0 : step(random) / 8;
                    if (tint == Tint::White) {
                        s.r = s.g = s.b = s.a = 255 << 16;
                    } else {
                        uint32_t flat = edgyPixel(random);
                        s.r = static_cast<int32_t>(flat & 0xff) << 16;
                        s.g = static_cast<int32_t>((flat >> 8) & 0xff) << 16;
                        s.b = static_cast<int32_t>((flat >> 16) & 0xff) << 16;
                        s.a = static_cast<int32_t>(flat >> 24) << 16;
                        if (tint == Tint::Varying) {
                            s.r = colour(random);
                            s.dr = colourStep(random);
                            s.dg = colourStep(random);
                            s.db = colourStep(random);
                            s.da = colourStep(random);
                        }
                    }
                    const int n = count(random);
                    std::vector<uint32_t> destination(n + kGuard, kGuardPixel);
                    for (int i = 0; i < n; ++i) destination[i] = edgyPixel(random);
                    std::vector<uint32_t> simd = destination, portable = destination;
                    pick(kind)(simd.data(), n, s, texture.view());
                    pickPortable(kind)(portable.data(), n, s, texture.view());
                    ASSERT_EQ(simd, portable)
                        << describe(kind) << ", " << n << " pixels over a " << texture.width << "x"
                        << texture.height << " texture from u " << s.u << " v " << s.v << " step "
                        << s.du << ", " << s.dv;
                    for (int i = n; i < n + kGuard; ++i) ASSERT_EQ(simd[i], kGuardPixel);
                }
            }
}

// The portable fill's own rounding, at the values where a wrong division or a missed shortcut
// shows: (colour, alpha) over a destination, each result worked out by hand.
TEST(SpanFillTest, PortableFillRoundsBlendsAsDocumented) {
    struct Case {
        const char* what;
        uint32_t source, destination, expected;
        bool additive;
    };
    const Case cases[] = {
        {"clear source leaves the destination", 0x00ffffffu, 0x80402010u, 0x80402010u, false},
        {"opaque source replaces it", 0xff0a0b0cu, 0x80402010u, 0xff0a0b0cu, false},
        // 200 * 128 + 100 * 127 = 38300, / 255 = 150.2 -> 150; alpha 128 + 255 * 127 / 255 = 255
        {"half over opaque", 0x800000c8u, 0xff000064u, 0xff000096u, false},
        // alpha 128 + 0 = 128: over a clear destination the colour darkens with it
        {"half over clear", 0x800000c8u, 0x00000000u, 0x80000064u, false},
        // 250 + 100 * 128 / 255 (50.2 -> 50) saturates at 255; the destination keeps its alpha
        {"additive saturates", 0x80000064u, 0x400000fau, 0x400000ffu, true},
        {"additive clear adds nothing", 0x00ffffffu, 0x40102030u, 0x40102030u, true},
    };
    for (const Case& c : cases) {
        Kind kind;
        kind.textured = true;
        kind.additive = c.additive;
        kind.tint = Tint::White;
        Texture one{1, 1, {c.source}};
        State s;
        s.r = s.g = s.b = s.a = 255 << 16;
        uint32_t pixel = c.destination;
        pickPortable(kind)(&pixel, 1, s, one.view());
        EXPECT_EQ(pixel, c.expected) << c.what << std::hex << ": got " << pixel;
        if (hasSimd()) {
            uint32_t simd = c.destination;
            pick(kind)(&simd, 1, s, one.view());
            EXPECT_EQ(simd, c.expected) << c.what << " (SIMD)" << std::hex << ": got " << simd;
        }
    }
}
