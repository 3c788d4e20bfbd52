#pragma once

#include <cstdint>

namespace tide {

// The inner loop of the software renderer: one row of a triangle, sampled, tinted and blended
// into the buffer. There is a portable version and, on CPUs that have SSE2 (every x86-64), a
// SIMD one; both give exactly the same bytes, so a picture does not depend on the CPU it was
// drawn on.
//
// Every kind of span rounds the same way: bilinear filtering mixes across and then down in
// 256ths, dropping the remainder; tints and blends divide by 255 rounding to nearest; additive
// blending saturates. A transparent source leaves the destination untouched.
namespace span {

// A texture's RGBA pixels, rows from the top.
struct TextureView {
    const uint8_t* texels = nullptr;
    int width = 0, height = 0;
};

// Attribute values at the first pixel of a span and their steps per pixel, in 16.16 fixed point
// (texels for u and v, 0..255 for the colour).
struct State {
    int64_t u = 0, v = 0, du = 0, dv = 0;
    int32_t r = 0, g = 0, b = 0, a = 0, dr = 0, dg = 0, db = 0, da = 0;
};

// Colour is either interpolated or, for the common case of one colour on every corner, flat;
// a flat white needs no modulation at all.
enum class Tint : uint8_t { Varying, Flat, White };

struct Kind {
    bool textured = false;
    bool bilinear = false;  // else nearest
    bool additive = false;  // else source-over with straight alpha
    Tint tint = Tint::Varying;
};

// Fills count pixels from dst on.
using Fill = void (*)(uint32_t* dst, int count, const State& state, const TextureView& texture);

// The fastest fill this CPU has for the kind.
Fill pick(const Kind& kind);
// The portable fill, the reference every other one matches.
Fill pickPortable(const Kind& kind);
// Whether pick gives something other than the portable fill here.
bool hasSimd();

}  // namespace span
}  // namespace tide
