#include "tide/backend/SpanFill.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tide {
namespace span {

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
              "pixels are handled as 32-bit words holding R, G, B, A in memory order");

namespace {

// a * b / 255, correctly rounded, for a, b in 0..255.
inline uint32_t mul255(uint32_t a, uint32_t b) {
    uint32_t t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}
// t / 255 rounded, for t up to 255 * 255.
inline uint32_t div255(uint32_t t) {
    t += 128;
    return (t + (t >> 8)) >> 8;
}

inline uint32_t pack(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    return r | (g << 8) | (b << 16) | (a << 24);
}

// Mixes two packed texels channel by channel, f/256 of q; two channels per multiply.
inline uint32_t lerpTexel(uint32_t p, uint32_t q, uint32_t f) {
    uint32_t w = 256 - f;
    uint32_t rb = (((p & 0xff00ffu) * w + (q & 0xff00ffu) * f) >> 8) & 0xff00ffu;
    uint32_t ga = ((((p >> 8) & 0xff00ffu) * w + ((q >> 8) & 0xff00ffu) * f) >> 8) & 0xff00ffu;
    return rb | (ga << 8);
}

inline uint32_t clampChannel(int32_t fixed16) {
    int32_t v = fixed16 >> 16;
    return static_cast<uint32_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
}

inline uint32_t texelAt(const TextureView& t, int x, int y) {
    uint32_t texel;
    std::memcpy(&texel, t.texels + (static_cast<size_t>(y) * t.width + x) * 4, 4);
    return texel;
}

inline uint32_t nearest(const TextureView& t, int64_t u, int64_t v) {
    int x = static_cast<int>(std::clamp<int64_t>(u >> 16, 0, t.width - 1));
    int y = static_cast<int>(std::clamp<int64_t>(v >> 16, 0, t.height - 1));
    return texelAt(t, x, y);
}

// Texel centres sit at half-texel positions, so filtering starts half a texel up and left.
constexpr int64_t kOneTexel = 0x10000, kHalfTexel = kOneTexel / 2;

// The four texels around (u, v) and how far between them it lies, in 256ths. u and v are
// already half a texel back; edges clamp.
struct Corners {
    uint32_t topLeft, topRight, bottomLeft, bottomRight, fx, fy;

    Corners(const TextureView& t, int64_t u, int64_t v) {
        int64_t ix = u >> 16, iy = v >> 16;
        int x0 = static_cast<int>(std::clamp<int64_t>(ix, 0, t.width - 1));
        int x1 = static_cast<int>(std::clamp<int64_t>(ix + 1, 0, t.width - 1));
        int y0 = static_cast<int>(std::clamp<int64_t>(iy, 0, t.height - 1));
        int y1 = static_cast<int>(std::clamp<int64_t>(iy + 1, 0, t.height - 1));
        topLeft = texelAt(t, x0, y0);
        topRight = texelAt(t, x1, y0);
        bottomLeft = texelAt(t, x0, y1);
        bottomRight = texelAt(t, x1, y1);
        fx = static_cast<uint32_t>((u >> 8) & 0xff);
        fy = static_cast<uint32_t>((v >> 8) & 0xff);
    }
    bool clear() const { return ((topLeft | topRight | bottomLeft | bottomRight) >> 24) == 0; }
    // Mixed across and then down.
    uint32_t mix() const {
        return lerpTexel(lerpTexel(topLeft, topRight, fx), lerpTexel(bottomLeft, bottomRight, fx),
                         fy);
    }
};

// The reference fill, one pixel at a time.
struct Portable {
    template <bool Textured, bool Bilinear, bool Additive, Tint Colour>
    static void fill(uint32_t* dst, int count, const State& state, const TextureView& tex) {
        State s = state;
        if (Bilinear) {
            s.u -= kHalfTexel;
            s.v -= kHalfTexel;
        }
        uint32_t cr = clampChannel(s.r), cg = clampChannel(s.g), cb = clampChannel(s.b),
                 ca = clampChannel(s.a);
        for (int i = 0; i < count; ++i, ++dst) {
            if (Colour == Tint::Varying) {
                cr = clampChannel(s.r);
                cg = clampChannel(s.g);
                cb = clampChannel(s.b);
                ca = clampChannel(s.a);
                s.r += s.dr;
                s.g += s.dg;
                s.b += s.db;
                s.a += s.da;
            }
            uint32_t sr = cr, sg = cg, sb = cb, sa = ca;
            if (Textured) {
                uint32_t t = Bilinear ? Corners(tex, s.u, s.v).mix() : nearest(tex, s.u, s.v);
                s.u += s.du;
                s.v += s.dv;
                if (Colour == Tint::White) {
                    sa = t >> 24;
                    if (sa == 0) continue;
                    sr = t & 0xff;
                    sg = (t >> 8) & 0xff;
                    sb = (t >> 16) & 0xff;
                } else {
                    sa = mul255(t >> 24, ca);
                    if (sa == 0) continue;
                    sr = mul255(t & 0xff, cr);
                    sg = mul255((t >> 8) & 0xff, cg);
                    sb = mul255((t >> 16) & 0xff, cb);
                }
            } else if (sa == 0) {
                continue;
            }
            if (!Additive && sa == 255) {
                *dst = pack(sr, sg, sb, 255);
                continue;
            }
            uint32_t d = *dst;
            uint32_t dr = d & 0xff, dg = (d >> 8) & 0xff, db = (d >> 16) & 0xff, dA = d >> 24;
            if (Additive) {
                // destination += source * source alpha; the destination keeps its alpha.
                *dst = pack(std::min<uint32_t>(255, dr + mul255(sr, sa)),
                            std::min<uint32_t>(255, dg + mul255(sg, sa)),
                            std::min<uint32_t>(255, db + mul255(sb, sa)), dA);
            } else {
                uint32_t ia = 255 - sa;
                *dst = pack(div255(sr * sa + dr * ia), div255(sg * sa + dg * ia),
                            div255(sb * sa + db * ia), sa + mul255(dA, ia));
            }
        }
    }
};

#if defined(__SSE2__)

// Two pixels at a time in 16-bit lanes, the first pixel in the low half. Blending needs no
// branches: a transparent source blends to the destination itself and an opaque one to the
// source, exactly, so the only tests left are shortcuts.
struct Sse2 {
    static __m128i zero() { return _mm_setzero_si128(); }
    static __m128i lanes(uint32_t pixel) {
        return _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(pixel)), zero());
    }
    static __m128i lanes(uint32_t first, uint32_t second) {
        return _mm_unpacklo_epi8(_mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(first)),
                                                    _mm_cvtsi32_si128(static_cast<int>(second))),
                                 zero());
    }
    // x / 255 rounded, lane by lane, for x up to 255 * 255.
    static __m128i div255(__m128i x) {
        return _mm_mulhi_epu16(_mm_add_epi16(x, _mm_set1_epi16(128)), _mm_set1_epi16(257));
    }
    static __m128i tintLanes(const State& s) {
        return _mm_set_epi16(0, 0, 0, 0, static_cast<short>(clampChannel(s.a)),
                             static_cast<short>(clampChannel(s.b)),
                             static_cast<short>(clampChannel(s.g)),
                             static_cast<short>(clampChannel(s.r)));
    }

    template <bool Additive>
    static __m128i blend(__m128i source, __m128i destination) {
        const __m128i colour = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
        __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(source, 0xff), 0xff);
        if (Additive) {
            // destination += source * source alpha, saturating; the destination keeps its alpha.
            __m128i added = div255(_mm_mullo_epi16(source, _mm_and_si128(alpha, colour)));
            return _mm_add_epi16(destination, added);  // the pack to bytes saturates
        }
        // Colour: source * a + destination * (1 - a); alpha: a + destination alpha * (1 - a).
        const __m128i alphaLane = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
        __m128i weight = _mm_or_si128(_mm_and_si128(alpha, colour), alphaLane);
        __m128i inverse = _mm_sub_epi16(_mm_set1_epi16(255), alpha);
        return div255(
            _mm_add_epi16(_mm_mullo_epi16(source, weight), _mm_mullo_epi16(destination, inverse)));
    }

    // Blends two source pixels into dst[0..1].
    template <bool Additive>
    static void blendTwo(uint32_t* dst, __m128i source) {
        if (!Additive) {
            // Both opaque: the destination does not matter.
            __m128i opaque = _mm_cmpeq_epi16(source, _mm_set1_epi16(255));
            if ((_mm_movemask_epi8(opaque) & 0xc0c0) == 0xc0c0) {
                _mm_storel_epi64(reinterpret_cast<__m128i*>(dst), _mm_packus_epi16(source, source));
                return;
            }
        }
        __m128i d =
            _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(dst)), zero());
        __m128i mixed = blend<Additive>(source, d);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(dst), _mm_packus_epi16(mixed, mixed));
    }
    template <bool Additive>
    static void blendOne(uint32_t* dst, __m128i source) {
        __m128i mixed = blend<Additive>(source, lanes(*dst));
        *dst = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(mixed, mixed)));
    }

    // One pixel's bilinear mix across: the top row's texels in the low half, the bottom row's in
    // the high half. row0 and row1 point at the left texel of each row; f holds fx in every lane.
    static __m128i across(const uint8_t* row0, const uint8_t* row1, __m128i f) {
        __m128i top = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row0));
        __m128i bottom = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row1));
        __m128i columns = _mm_unpacklo_epi32(top, bottom);  // top left, bottom left, top right, ...
        __m128i left = _mm_mullo_epi16(_mm_unpacklo_epi8(columns, zero()),
                                       _mm_sub_epi16(_mm_set1_epi16(256), f));
        __m128i right = _mm_mullo_epi16(_mm_unpackhi_epi8(columns, zero()), f);
        return _mm_srli_epi16(_mm_add_epi16(left, right), 8);
    }
    // Whether all four texels of both pixels are transparent.
    static bool clear(const uint8_t* a0, const uint8_t* a1, const uint8_t* b0, const uint8_t* b1) {
        auto load = [](const uint8_t* p) {
            return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
        };
        __m128i any =
            _mm_or_si128(_mm_or_si128(load(a0), load(a1)), _mm_or_si128(load(b0), load(b1)));
        return (_mm_movemask_epi8(_mm_cmpeq_epi8(any, zero())) & 0x88) == 0x88;
    }

    template <bool Textured, bool Bilinear, bool Additive, Tint Colour>
    static void fill(uint32_t* dst, int count, const State& state, const TextureView& tex) {
        State s = state;
        if (Bilinear) {
            s.u -= kHalfTexel;
            s.v -= kHalfTexel;
        }
        const __m128i flat = tintLanes(s);
        const __m128i flatTwo = _mm_unpacklo_epi64(flat, flat);
        auto nextTint = [&s] {
            __m128i t = tintLanes(s);
            s.r += s.dr;
            s.g += s.dg;
            s.b += s.db;
            s.a += s.da;
            return t;
        };
        auto nextTwoTints = [&] {
            if (Colour != Tint::Varying) return flatTwo;
            __m128i first = nextTint();
            return _mm_unpacklo_epi64(first, nextTint());
        };
        auto tinted = [](__m128i texel, __m128i tint) {
            return Colour == Tint::White ? texel : div255(_mm_mullo_epi16(texel, tint));
        };

        int i = 0;
        if (!Textured) {
            for (; i + 1 < count; i += 2) blendTwo<Additive>(dst + i, nextTwoTints());
            if (i < count) blendOne<Additive>(dst + i, Colour == Tint::Varying ? nextTint() : flat);
            return;
        }

        // One pixel through the clamping path.
        auto clamped = [&] {
            __m128i tint = Colour == Tint::Varying ? nextTint() : flat;
            uint32_t t;
            if (Bilinear) {
                Corners corners(tex, s.u, s.v);
                t = corners.clear() ? 0 : corners.mix();
            } else {
                t = nearest(tex, s.u, s.v);
            }
            s.u += s.du;
            s.v += s.dv;
            // Clear texels around a picture's edge leave the pixel as it is.
            if ((t >> 24) != 0) blendOne<Additive>(dst + i, tinted(lanes(t), tint));
            ++i;
        };

        // Pixels whose texels need no clamping (both columns and rows of a bilinear sample
        // inside the picture). The texel position moves in a straight line, so they are one run:
        // the pixels before it and after it go through the clamping path, the run needs no tests.
        const int64_t lastX = tex.width - (Bilinear ? 2 : 1);
        const int64_t lastY = tex.height - (Bilinear ? 2 : 1);
        const int64_t u0 = s.u, v0 = s.v;
        auto inside = [&](int64_t k) {
            return static_cast<uint64_t>((u0 + k * s.du) >> 16) <= static_cast<uint64_t>(lastX) &&
                   static_cast<uint64_t>((v0 + k * s.dv) >> 16) <= static_cast<uint64_t>(lastY);
        };
        // Far beyond any picture the run is empty anyway; this keeps k * step from overflowing.
        constexpr int64_t kFarStep = int64_t(1) << 40;
        const bool anyInside = lastX >= 0 && lastY >= 0 && count < (1 << 20) && s.du < kFarStep &&
                               -s.du < kFarStep && s.dv < kFarStep && -s.dv < kFarStep;
        int runEnd = 0;
        if (anyInside) {
            while (i < count && !inside(i)) clamped();
            runEnd = count;
            while (runEnd > i && !inside(runEnd - 1)) --runEnd;
        }

        const size_t stride = static_cast<size_t>(tex.width) * 4;
        auto at = [&](int64_t u, int64_t v) {
            return tex.texels + static_cast<size_t>(v >> 16) * stride +
                   static_cast<size_t>(u >> 16) * 4;
        };
        // The fractions of both pixels' positions, [ua, va, ub, vb]: only their low 16 bits
        // matter, which 32-bit lanes keep exactly however far the position goes.
        __m128i fractions = _mm_setzero_si128(), fractionStep = _mm_setzero_si128();
        auto low = [](int64_t value) { return static_cast<int>(static_cast<uint32_t>(value)); };
        auto pair = [&] {
            const int64_t ua = s.u, va = s.v, ub = ua + s.du, vb = va + s.dv;
            s.u = ub + s.du;
            s.v = vb + s.dv;
            const __m128i tint = nextTwoTints();
            const uint8_t *a = at(ua, va), *b = at(ub, vb);
            uint32_t* out = dst + i;
            i += 2;
            __m128i texel;
            if (Bilinear) {
                const __m128i here = fractions;
                fractions = _mm_add_epi32(fractions, fractionStep);
                if (clear(a, a + stride, b, b + stride)) return;
                // 256ths between texels, each in both halves of its 32-bit lane.
                __m128i f = _mm_and_si128(_mm_srli_epi32(here, 8), _mm_set1_epi32(0xff));
                f = _mm_or_si128(f, _mm_slli_epi32(f, 16));
                __m128i first = across(a, a + stride, _mm_shuffle_epi32(f, 0x00));
                __m128i second = across(b, b + stride, _mm_shuffle_epi32(f, 0xaa));
                __m128i fy =
                    _mm_shuffle_epi32(f, 0xf5);  // the first pixel's four times, then the second's
                __m128i tops = _mm_unpacklo_epi64(first, second);
                __m128i bottoms = _mm_unpackhi_epi64(first, second);
                __m128i up = _mm_mullo_epi16(tops, _mm_sub_epi16(_mm_set1_epi16(256), fy));
                texel = _mm_srli_epi16(_mm_add_epi16(up, _mm_mullo_epi16(bottoms, fy)), 8);
            } else {
                uint32_t ta, tb;
                std::memcpy(&ta, a, 4);
                std::memcpy(&tb, b, 4);
                if (((ta | tb) >> 24) == 0) return;
                texel = lanes(ta, tb);
            }
            blendTwo<Additive>(out, tinted(texel, tint));
        };
        // A picture drawn one texel to a pixel, untinted: where four texels in a row are opaque
        // the source-over blend gives them back as they are, so they are copied.
        constexpr bool kCopies = !Bilinear && !Additive && Colour == Tint::White;
        if (kCopies && s.du == kOneTexel && s.dv == 0) {
            while (i + 4 <= runEnd) {
                __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at(s.u, s.v)));
                __m128i opaque = _mm_cmpeq_epi8(four, _mm_set1_epi8(-1));
                if ((_mm_movemask_epi8(opaque) & 0x8888) == 0x8888) {
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), four);
                    s.u += 4 * kOneTexel;
                    i += 4;
                } else {
                    pair();
                    pair();
                }
            }
        }
        if (Bilinear) {
            fractions = _mm_set_epi32(low(s.v + s.dv), low(s.u + s.du), low(s.v), low(s.u));
            fractionStep =
                _mm_set_epi32(low(2 * s.dv), low(2 * s.du), low(2 * s.dv), low(2 * s.du));
        }
        while (i + 1 < runEnd) pair();
        while (i < count) clamped();
    }
};

#endif

template <class Family, bool Textured, bool Bilinear, bool Additive>
Fill pickTint(Tint tint) {
    switch (tint) {
        case Tint::Varying:
            return &Family::template fill<Textured, Bilinear, Additive, Tint::Varying>;
        case Tint::Flat:
            return &Family::template fill<Textured, Bilinear, Additive, Tint::Flat>;
        case Tint::White:
            break;
    }
    return &Family::template fill<Textured, Bilinear, Additive, Tint::White>;
}

template <class Family>
Fill pickFrom(const Kind& k) {
    if (!k.textured)
        return k.additive ? pickTint<Family, false, false, true>(k.tint)
                          : pickTint<Family, false, false, false>(k.tint);
    if (k.bilinear)
        return k.additive ? pickTint<Family, true, true, true>(k.tint)
                          : pickTint<Family, true, true, false>(k.tint);
    return k.additive ? pickTint<Family, true, false, true>(k.tint)
                      : pickTint<Family, true, false, false>(k.tint);
}

}  // namespace

Fill pickPortable(const Kind& kind) {
    return pickFrom<Portable>(kind);
}

#if defined(__SSE2__)
Fill pick(const Kind& kind) {
    return pickFrom<Sse2>(kind);
}
bool hasSimd() {
    return true;
}
#else
Fill pick(const Kind& kind) {
    return pickFrom<Portable>(kind);
}
bool hasSimd() {
    return false;
}
#endif

}  // namespace span
}  // namespace tide
