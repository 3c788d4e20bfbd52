#pragma once

#include <cstdint>

// Seeds of the lab's independent streams of draws. Every stream (a row of the per-hit table, a
// player of the in-play measurement) takes its seed from the lab's seed and the stream's own
// number through splitmix64, so neighbouring seeds and streams start far apart on the game's
// generator's cycle; srand48 keeps 32 bits of a seed, so that is what a stream seed holds.
namespace SeedMixer {

constexpr std::uint64_t splitmix64(std::uint64_t z) {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// The seed of stream `stream` under the lab's `seed`.
constexpr long streamSeed(std::uint64_t seed, std::uint64_t stream) {
    return static_cast<long>(splitmix64(seed * 0x9E3779B97F4A7C15ULL + stream + 1) & 0xFFFFFFFFULL);
}

// The streams of the per-hit table's rows are 0, 1, 2...; a player's stream carries its room and
// its number above them, so no player shares a stream with a row or with another player.
constexpr std::uint64_t playerStream(int mode, int room, int player) {
    return (std::uint64_t(1) << 40) | (static_cast<std::uint64_t>(mode) << 32) |
           (static_cast<std::uint64_t>(room) << 24) |
           (static_cast<std::uint64_t>(player) & 0xFFFFFF);
}

}  // namespace SeedMixer
