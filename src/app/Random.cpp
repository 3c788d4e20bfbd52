#include "app/Random.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <random>
#include <utility>

namespace {

struct Generators {
    std::mt19937 engine;
    bool seeded = false;
};

Generators& generators() {
    static Generators g;
    return g;
}

void seedBoth(long value) {
    Generators& g = generators();
    srand48(value);
    g.engine.seed(static_cast<std::uint32_t>(value));
    g.seeded = true;
}

Generators& ready() {
    Generators& g = generators();
    if (!g.seeded) seedBoth(static_cast<long>(std::time(nullptr)));
    return g;
}

std::function<long()>& rawSource() {
    static std::function<long()> source;
    return source;
}

long nextRaw() {
    ready();
    return rawSource() ? rawSource()() : lrand48();
}

}  // namespace

float Random::fraction() {
    const float scale = 1.0f / 2147483648.0f;  // 2^-31, exact in float
    return static_cast<float>(nextRaw()) * scale;
}

int Random::pickIndex(int n) {
    if (n <= 0) return -1;
    const double r = fraction();
    int index = static_cast<int>(r * static_cast<double>(n) - 0.001);
    // The truncation keeps the index in 0 .. n-1 for every r in [0, 1]; the guards only make
    // that independent of the rounding of future callers' n.
    if (index < 0) index = 0;
    if (index >= n) index = n - 1;
    return index;
}

float Random::uniform01() {
    Generators& g = ready();
    // 24 random bits scaled by 2^-24: exactly representable, so the result is never 1. A test's
    // raw source (31 bits) gives its top 24, held below 1 if it reaches 2^31.
    const std::uint32_t bits =
        rawSource() ? static_cast<std::uint32_t>(std::min(rawSource()() >> 7, 0xFFFFFFL))
                    : g.engine() >> 8;
    return static_cast<float>(bits) * (1.0f / 16777216.0f);
}

float Random::uniform(float a, float b) {
    return a + (b - a) * uniform01();
}

long Random::raw() {
    return nextRaw();
}

void Random::setRawSource(std::function<long()> source) {
    rawSource() = std::move(source);
}

void Random::seed(long value) {
    seedBoth(value);
}

void Random::seedWithTime() {
    seedBoth(static_cast<long>(std::time(nullptr)));
}
