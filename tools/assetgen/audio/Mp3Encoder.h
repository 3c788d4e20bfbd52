#pragma once

// Mono PCM to MP3 through LAME, constant bit rate, with the "Info" tag that tells decoders the
// encoder delay and padding so that loops play without a gap.

#include <cstdint>
#include <string>
#include <vector>

#include "audio/Synth.h"

namespace assetgen {
namespace audio {

struct Mp3Settings {
    int kbps = 56;    // the lowest rate whose frames hold the Info tag at 22.05 kHz mono
    int quality = 5;  // LAME's 0 (best, slowest) .. 9
};

// The MP3 bytes of `samples` (kSampleRate, mono, -1..1); empty on an encoder failure, with `error`.
std::vector<uint8_t> encodeMp3(const Samples& samples, const Mp3Settings& settings,
                               std::string& error);

}  // namespace audio
}  // namespace assetgen
