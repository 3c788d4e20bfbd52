#include "app/Random.h"

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <random>
#include <utility>

namespace {

// The engine's uniform generator; the 48-bit one lives in the header.
std::mt19937& engine() {
    static std::mt19937 generator;
    return generator;
}

}  // namespace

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
    if (!_shared.seeded) seedWithTime();
    // 24 random bits scaled by 2^-24: exactly representable, so the result is never 1. A test's
    // raw source (31 bits) gives its top 24, held below 1 if it reaches 2^31.
    const std::uint32_t bits =
        _shared.rawSource
            ? static_cast<std::uint32_t>(std::min(_shared.rawSource() >> 7, 0xFFFFFFL))
            : engine()() >> 8;
    return static_cast<float>(bits) * (1.0f / 16777216.0f);
}

float Random::uniform(float a, float b) {
    return a + (b - a) * uniform01();
}

void Random::setRawSource(std::function<long()> source) {
    _shared.rawSource = std::move(source);
}

void Random::seed(long value) {
    _shared.generator.seed(value);
    engine().seed(static_cast<std::uint32_t>(value));
    _shared.seeded = true;
}

void Random::seedWithTime() {
    seed(static_cast<long>(std::time(nullptr)));
}
