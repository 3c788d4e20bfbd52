/*
 * Renders voices into a mono float buffer one sample at a time: addVoice runs an oscillator
 * through the filter, scales it by gain and envelope, and adds it to what the buffer already
 * holds, so voices can overlap. The echo, normalizing, clipping and fading functions work in place
 * on the whole buffer. None of them resizes it, so the caller fixes the length beforehand, for
 * instance with silence().
 */
#include "audio/Synth.h"

#include <algorithm>
#include <cmath>

namespace assetgen {
namespace audio {

namespace {

constexpr double kPi = 3.14159265358979323846;

// The band-limiting step correction of a saw or square edge (polyBLEP); t and dt in cycles.
double polyBlep(double t, double dt) {
    // Just after the edge the correction runs from -1 at t = 0 up to 0 at t = dt; just before it,
    // from 0 up to 1. Subtracted from a saw, this bends both sides of the jump to meet at 0.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double bandLimited(Wave wave, double phase, double dt) {
    double t = phase - std::floor(phase);
    switch (wave) {
        case Wave::Saw:
            return (2.0 * t - 1.0) - polyBlep(t, dt);
        case Wave::Square: {
            double v = t < 0.5 ? 1.0 : -1.0;
            v += polyBlep(t, dt);
            // The falling edge sits half a cycle in. Shifting by 0.5 brings it to 0, and the sign
            // flips because the jump goes down.
            double t2 = t + 0.5;
            v -= polyBlep(t2 - std::floor(t2), dt);
            return v;
        }
        default:
            return waveAt(wave, phase);
    }
}

}  // namespace

double waveAt(Wave wave, double phase) {
    double t = phase - std::floor(phase);
    switch (wave) {
        case Wave::Sine:
            return std::sin(2.0 * kPi * t);
        case Wave::Triangle:
            return t < 0.5 ? 4.0 * t - 1.0 : 3.0 - 4.0 * t;
        case Wave::Square:
            return t < 0.5 ? 1.0 : -1.0;
        case Wave::Saw:
            return 2.0 * t - 1.0;
        case Wave::Noise:
            return 0.0;
    }
    return 0.0;
}

double Envelope::at(double t, double hold) const {
    if (t < 0) return 0;
    // An attack of 0 never gets past this test, so the division is safe from zero.
    if (t < attack) return t / attack;
    auto heldLevel = [&](double h) {
        if (decay <= 0) return 1.0;
        if (h < decay) return 1.0 - (1.0 - sustain) * (h / decay);
        return sustain;
    };
    double u = t - attack;
    if (u < hold) return heldLevel(u);
    double r = u - hold;
    if (r >= release) return 0;
    // A curved release that still reaches zero.
    double k = 1.0 - r / release;
    // The release starts from the level reached at the end of the hold, even in mid-decay, so
    // there is no jump. Halfway through, k is 0.5 and a quarter of that level is left.
    return heldLevel(hold) * k * k;
}

double StateFilter::process(double in, double cutoff) {
    if (_mode == FilterMode::None) return in;
    // The cap is 22050 / 6.5, about 3392 Hz, so a voice left at the default cutoff of 4000 is
    // filtered at the cap.
    double f = 2.0 * std::sin(kPi * std::min(cutoff, kSampleRate / 6.5) / kSampleRate);
    // Each line uses the state the previous one has just updated; reordering them changes the
    // filter.
    _low += f * _band;
    double high = in - _low - _damp * _band;
    _band += f * high;
    switch (_mode) {
        case FilterMode::LowPass:
            return _low;
        case FilterMode::HighPass:
            return high;
        case FilterMode::BandPass:
            return _band;
        default:
            return in;
    }
}

void addVoice(Samples& out, double start, double hold, const Voice& voice, bool wrap) {
    // An empty buffer would make the wrapping modulo below divide by zero.
    if (out.empty()) return;
    const double length = voice.env.length(hold);
    const long first = std::lround(start * kSampleRate);
    const long count = std::lround(length * kSampleRate);
    const long size = static_cast<long>(out.size());
    Noise noise(voice.seed);
    StateFilter filter(voice.filter, voice.q);
    const double f0 = voice.freq;
    const double f1 = voice.freqEnd > 0 ? voice.freqEnd : voice.freq;
    const double c0 = voice.cutoff;
    const double c1 = voice.cutoffEnd > 0 ? voice.cutoffEnd : voice.cutoff;
    const double detuneRatio = std::pow(2.0, voice.detune / 1200.0);
    // Exponential glides as a per-sample ratio: no pow() in the loop.
    const double steps = count > 1 ? static_cast<double>(count - 1) : 1.0;
    // count samples have count - 1 steps between them, so the last one lands on f1. From 440 to
    // 880 Hz over 101 samples, each step multiplies by 2^(1/100).
    const double freqStep = std::pow(f1 / f0, 1.0 / steps);
    const double cutoffStep = std::pow(c1 / c0, 1.0 / steps);
    double glideFreq = f0, cutoff = c0;
    double phase = 0, phase2 = 0.25;
    for (long i = 0; i < count; ++i, glideFreq *= freqStep, cutoff *= cutoffStep) {
        long at = first + i;
        if (wrap) {
            at %= size;
            // The remainder of a negative position is negative in C++, so it is moved back into
            // range.
            if (at < 0) at += size;
        } else if (at < 0 || at >= size) {
            // Past the end, no later sample can fit. Before the start, later ones still may, so
            // only this one is skipped.
            if (at >= size) break;
            continue;
        }
        const double t = static_cast<double>(i) / kSampleRate;
        double freq = glideFreq;
        if (voice.vibratoDepth > 0)
            freq *= 1.0 + voice.vibratoDepth * std::sin(2.0 * kPi * voice.vibratoHz * t);
        double value;
        if (voice.wave == Wave::Noise) {
            value = noise.white();
        } else {
            const double dt = freq / kSampleRate;
            value = bandLimited(voice.wave, phase, dt);
            phase += dt;
            if (voice.detune != 0) {
                value = 0.5 * (value + bandLimited(voice.wave, phase2, dt * detuneRatio));
                phase2 += dt * detuneRatio;
            }
        }
        value = filter.process(value, cutoff);
        out[at] += static_cast<float>(value * voice.gain * voice.env.at(t, hold));
    }
}

void addEcho(Samples& out, double delaySeconds, double feedback, double mix, bool wrap) {
    // At least one sample of delay, so that wet[from] is never the sample being written.
    const size_t delay = static_cast<size_t>(std::max(1.0, delaySeconds * kSampleRate));
    if (out.size() <= delay) return;
    const Samples dry = out;
    Samples wet(out.size(), 0.0f);
    // The second pass carries the echo of the loop's end into its start.
    const int passes = wrap ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        for (size_t i = 0; i < out.size(); ++i) {
            size_t from;
            if (i >= delay) {
                from = i - delay;
            } else if (wrap) {
                from = out.size() - delay + i;
            } else {
                continue;
            }
            // Assigns rather than adds, so the second pass replaces the first instead of doubling
            // it. An impulse of 1 with a feedback of 0.5 echoes as 0.5, 0.25, 0.125, each then
            // scaled by mix.
            wet[i] = static_cast<float>(feedback * (dry[from] + wet[from]));
        }
    }
    for (size_t i = 0; i < out.size(); ++i) out[i] = static_cast<float>(dry[i] + mix * wet[i]);
}

void normalize(Samples& out, double peak) {
    float loudest = 0;
    for (float s : out) loudest = std::max(loudest, std::fabs(s));
    if (loudest <= 0) return;
    const float scale = static_cast<float>(peak / loudest);
    for (float& s : out) s *= scale;
}

void softClip(Samples& out) {
    for (float& s : out) s = static_cast<float>(std::tanh(s));
}

void fadeEdges(Samples& out, double fadeInSeconds, double fadeOutSeconds) {
    const size_t in = std::min(out.size(), static_cast<size_t>(fadeInSeconds * kSampleRate));
    const size_t fade = std::min(out.size(), static_cast<size_t>(fadeOutSeconds * kSampleRate));
    // A fade of 4 samples multiplies by 0, 0.25, 0.5 and 0.75. A length of 0 skips the loop and
    // with it the division.
    for (size_t i = 0; i < in; ++i) out[i] *= static_cast<float>(i) / in;
    for (size_t i = 0; i < fade; ++i) out[out.size() - 1 - i] *= static_cast<float>(i) / fade;
}

Samples silence(double seconds) {
    return Samples(static_cast<size_t>(std::max(0.0, seconds) * kSampleRate), 0.0f);
}

double noteHz(double midiNote) {
    return 440.0 * std::pow(2.0, (midiNote - 69.0) / 12.0);
}

}  // namespace audio
}  // namespace assetgen
