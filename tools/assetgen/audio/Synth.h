#pragma once

// A small offline synthesizer for the sound effects and music of the asset pack: oscillators,
// envelopes, noise, one-pole and state-variable filters, and voices rendered into a mono float
// buffer. Everything is deterministic: noise comes from a seeded generator, never from the clock.

#include <cstdint>
#include <vector>

namespace assetgen {
namespace audio {

constexpr int kSampleRate = 22050;

using Samples = std::vector<float>;

// xorshift32: small, fast and the same on every machine.
class Noise {
  public:
    explicit Noise(uint32_t seed) : _state(seed ? seed : 0x9e3779b9u) {}
    uint32_t next() {
        _state ^= _state << 13;
        _state ^= _state >> 17;
        _state ^= _state << 5;
        return _state;
    }
    // Uniform in [-1, 1).
    double white() { return (next() >> 8) * (2.0 / 16777216.0) - 1.0; }
    // Uniform in [0, 1).
    double unit() { return (next() >> 8) * (1.0 / 16777216.0); }

  private:
    uint32_t _state;
};

enum class Wave { Sine, Triangle, Square, Saw, Noise };

// One cycle of a wave at `phase` (in cycles, any value). Noise waves need a generator.
double waveAt(Wave wave, double phase);

// Attack-decay-sustain-release. The attack always runs to full level; the note is then held for
// `hold` seconds (decaying towards the sustain level) and released. A hold of 0 gives a struck
// sound that dies away over the release. Without a decay the held level stays at the peak.
struct Envelope {
    double attack = 0.005;
    double decay = 0.0;
    double sustain = 0.0;  // level after the decay, 0..1
    double release = 0.05;

    double at(double t, double hold) const;
    double length(double hold) const { return attack + hold + release; }
};

enum class FilterMode { None, LowPass, HighPass, BandPass };

// A Chamberlin state-variable filter; stable for cutoffs below about a sixth of the sample rate,
// which the voices clamp to.
class StateFilter {
  public:
    StateFilter(FilterMode mode, double q) : _mode(mode), _damp(1.0 / q) {}
    double process(double in, double cutoff);

  private:
    FilterMode _mode;
    double _damp;
    double _low = 0, _band = 0;
};

// A voice: a wave whose pitch glides exponentially from `freq` to `freqEnd` (0 keeps it), shaped by
// an envelope and an optional filter whose cutoff glides too. Noise voices ignore the pitch.
struct Voice {
    Wave wave = Wave::Sine;
    double freq = 440;
    double freqEnd = 0;
    double vibratoHz = 0;
    double vibratoDepth = 0;  // fraction of the frequency
    double gain = 0.5;
    Envelope env;
    FilterMode filter = FilterMode::None;
    double cutoff = 4000;
    double cutoffEnd = 0;  // 0 keeps the cutoff
    double q = 0.8;
    double detune = 0;  // a second oscillator this many cents above, for width
    uint32_t seed = 1;
};

// Adds `voice` held for `hold` seconds starting at `start` seconds. With `wrap` the parts that
// run past the end continue at the start, which keeps a music loop seamless.
void addVoice(Samples& out, double start, double hold, const Voice& voice, bool wrap = false);

// A feedback echo over the whole buffer; with `wrap` it runs twice so that the echo of the end
// lands on the start of the loop.
void addEcho(Samples& out, double delaySeconds, double feedback, double mix, bool wrap);

// Scales the buffer so that its loudest sample is `peak` (nothing when silent).
void normalize(Samples& out, double peak);

// Softly limits every sample into (-1, 1).
void softClip(Samples& out);

// Short fades at both ends so that an effect starts and stops without a click.
void fadeEdges(Samples& out, double fadeInSeconds, double fadeOutSeconds);

Samples silence(double seconds);

// Equal-tempered frequency of a MIDI note number (69 = A4 = 440 Hz).
double noteHz(double midiNote);

}  // namespace audio
}  // namespace assetgen
