/*
 * Walks an MP3 buffer from header to header and collects its format, frame count and info tag.
 * readMp3Frames lets parseHeader work out each frame's length and jumps by exactly that much. It
 * doesn't search for the next header, so stray bytes before, between or after frames end the walk
 * with an error. The valid flag is set only when the whole buffer has been used up.
 */
#include "Mp3Frames.h"

#include <cstring>

namespace audiotest {

namespace {

// Layer III bit rates (kbit/s) by index: MPEG-1, then MPEG-2 and 2.5.
const int kRates1[16] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, -1};
const int kRates2[16] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, -1};
const int kSampleRates[3][3] = {{44100, 48000, 32000}, {22050, 24000, 16000}, {11025, 12000, 8000}};

struct Header {
    int version = 0;  // 1, 2 or 25
    int kbps = 0;
    int sampleRate = 0;
    int channels = 0;
    int length = 0;
    int samples = 0;
    size_t sideInfo = 0;
};

bool parseHeader(const uint8_t* p, Header& h) {
    if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0) return false;
    const int versionBits = (p[1] >> 3) & 3;
    const int layerBits = (p[1] >> 1) & 3;
    const int rateIndex = p[2] >> 4;
    const int srIndex = (p[2] >> 2) & 3;
    const int padding = (p[2] >> 1) & 1;
    // Turns away the reserved version and sample rate, layers other than III, and the rate indexes
    // 0 and 15, which give no usable length.
    if (versionBits == 1 || layerBits != 1 || srIndex == 3 || rateIndex == 0 || rateIndex == 15)
        return false;
    h.version = versionBits == 3 ? 1 : versionBits == 2 ? 2 : 25;
    const int row = h.version == 1 ? 0 : h.version == 2 ? 1 : 2;
    h.kbps = h.version == 1 ? kRates1[rateIndex] : kRates2[rateIndex];
    h.sampleRate = kSampleRates[row][srIndex];
    h.channels = ((p[3] >> 6) & 3) == 3 ? 1 : 2;
    h.samples = h.version == 1 ? 1152 : 576;
    // MPEG-1 at 128 kbit/s and 44100 Hz gives 144 * 128000 / 44100, cut down to 417 bytes, or 418
    // with padding.
    h.length = (h.samples / 8) * h.kbps * 1000 / h.sampleRate + padding;
    if (h.version == 1)
        h.sideInfo = h.channels == 1 ? 17 : 32;
    else
        h.sideInfo = h.channels == 1 ? 9 : 17;
    return h.length > 4;
}

}  // namespace

double Mp3Info::seconds() const {
    return sampleRate > 0 ? static_cast<double>(frames) * 576 / sampleRate : 0.0;
}

Mp3Info readMp3Frames(const std::vector<uint8_t>& bytes) {
    Mp3Info info;
    size_t at = 0;
    bool first = true;
    while (at < bytes.size()) {
        Header h;
        // The size is tested first because parseHeader reads four bytes.
        if (bytes.size() - at < 4 || !parseHeader(bytes.data() + at, h)) {
            info.error = "no frame header at byte " + std::to_string(at);
            return info;
        }
        if (at + h.length > bytes.size()) {
            info.error = "the last frame is cut short";
            return info;
        }
        if (!first && (h.sampleRate != info.sampleRate || h.channels != info.channels)) {
            info.error = "the format changes at byte " + std::to_string(at);
            return info;
        }
        info.sampleRate = h.sampleRate;
        info.channels = h.channels;
        // The bit rate may vary between frames; the last frame's value stays.
        info.kbps = h.kbps;
        // The tag follows the header and side information, at byte 36 for MPEG-1 stereo. Its frame
        // holds no sound, so it isn't counted.
        const size_t tagAt = at + 4 + h.sideInfo;
        if (first && tagAt + 4 <= bytes.size() &&
            (std::memcmp(&bytes[tagAt], "Info", 4) == 0 ||
             std::memcmp(&bytes[tagAt], "Xing", 4) == 0)) {
            info.infoTag = true;
        } else {
            ++info.frames;
        }
        first = false;
        at += h.length;
    }
    info.valid = info.frames > 0;
    if (!info.valid) info.error = "no audio frames";
    return info;
}

}  // namespace audiotest
