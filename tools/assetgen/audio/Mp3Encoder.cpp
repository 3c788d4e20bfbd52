#include "audio/Mp3Encoder.h"

#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace assetgen {
namespace audio {

namespace {

struct LameDeleter {
    void operator()(lame_global_flags* flags) const { lame_close(flags); }
};

}  // namespace

std::vector<uint8_t> encodeMp3(const Samples& samples, const Mp3Settings& settings,
                               std::string& error) {
    std::unique_ptr<lame_global_flags, LameDeleter> lame(lame_init());
    if (!lame) {
        error = "lame_init failed";
        return {};
    }
    lame_global_flags* gfp = lame.get();
    lame_set_num_channels(gfp, 1);
    lame_set_mode(gfp, MONO);
    lame_set_in_samplerate(gfp, kSampleRate);
    lame_set_out_samplerate(gfp, kSampleRate);
    lame_set_brate(gfp, settings.kbps);
    lame_set_VBR(gfp, vbr_off);
    lame_set_quality(gfp, settings.quality);
    // The Info frame carries the delay and padding; no ID3 tags, so the bytes hold audio only.
    lame_set_bWriteVbrTag(gfp, 1);
    lame_set_write_id3tag_automatic(gfp, 0);
    if (lame_init_params(gfp) < 0) {
        error = "lame_init_params refused the settings";
        return {};
    }

    std::vector<short> pcm(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
        double s = std::max(-1.0, std::min(1.0, static_cast<double>(samples[i])));
        pcm[i] = static_cast<short>(std::lround(s * 32767.0));
    }
    std::vector<uint8_t> out;
    const int chunk = 8192;
    std::vector<unsigned char> buffer(static_cast<size_t>(1.25 * chunk + 7200));
    for (size_t at = 0; at < pcm.size(); at += chunk) {
        int n = static_cast<int>(std::min<size_t>(chunk, pcm.size() - at));
        int written = lame_encode_buffer(gfp, pcm.data() + at, nullptr, n, buffer.data(),
                                         static_cast<int>(buffer.size()));
        if (written < 0) {
            error = "lame_encode_buffer failed (" + std::to_string(written) + ")";
            return {};
        }
        out.insert(out.end(), buffer.begin(), buffer.begin() + written);
    }
    int written = lame_encode_flush(gfp, buffer.data(), static_cast<int>(buffer.size()));
    if (written < 0) {
        error = "lame_encode_flush failed";
        return {};
    }
    out.insert(out.end(), buffer.begin(), buffer.begin() + written);

    // LAME left room for the Info frame at the start; fill it in now that the totals are known.
    // Without it decoders would play the encoder's delay as a gap, so a missing tag is an error.
    std::vector<unsigned char> tag(2880);
    size_t tagSize = lame_get_lametag_frame(gfp, tag.data(), tag.size());
    if (tagSize == 0 || tagSize > tag.size() || tagSize > out.size()) {
        error = "no room for the Info tag at " + std::to_string(settings.kbps) + " kbit/s";
        return {};
    }
    std::copy(tag.begin(), tag.begin() + tagSize, out.begin());
    return out;
}

}  // namespace audio
}  // namespace assetgen
