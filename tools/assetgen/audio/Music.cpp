// The music loops: a small sequencer of pad, bass, lead and drums over a chord progression.
// Every note and echo that runs past the end of the loop continues at its start, so the last
// sample leads straight into the first and the track loops without a seam.
//
// Manifest parameters: style= (hall, room, boss, lastminute, double), bpm=, bars=, key= (MIDI
// note of the tonic), seed= (the melody), prog= (scale degrees per bar, 1-based, dot-separated).
#include <algorithm>
#include <cmath>
#include <sstream>

#include "audio/SoundDesigns.h"

namespace assetgen {
namespace audio {

namespace {

using content::ManifestEntry;

struct Style {
    double bpm;
    int bars;
    int key;
    bool minor;
    std::vector<int> progression;  // 0-based scale degrees, one per bar
    int drums;                     // 0 none, 1 light, 2 steady, 3 driving
    int bassSteps;                 // bass notes per bar
    int leadSteps;                 // melody slots per bar
    double leadDensity;            // chance that a slot plays
    Wave leadWave;
    double padGain;
    double echo;  // echo mix of the lead
};

Style baseStyle(const std::string& name) {
    if (name == "hall")
        return {78, 10, 60, false, {0, 5, 3, 4}, 0, 2, 8, 0.55, Wave::Sine, 0.22, 0.35};
    if (name == "boss")
        return {138, 16, 50, true, {0, 0, 5, 4}, 3, 8, 8, 0.7, Wave::Saw, 0.12, 0.2};
    if (name == "lastminute")
        return {152, 16, 57, true, {0, 5, 6, 4}, 3, 16, 16, 0.55, Wave::Square, 0.1, 0.15};
    if (name == "double")
        return {132, 14, 65, false, {0, 3, 4, 0}, 2, 8, 16, 0.6, Wave::Square, 0.12, 0.2};
    // "room": the lively single-play loops
    return {116, 15, 62, false, {0, 3, 4, 5}, 2, 8, 8, 0.65, Wave::Triangle, 0.15, 0.25};
}

std::vector<int> parseProgression(const std::string& text) {
    std::vector<int> degrees;
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, '.')) {
        int d = std::atoi(item.c_str());
        if (d >= 1 && d <= 7) degrees.push_back(d - 1);
    }
    return degrees;
}

class Song {
  public:
    Song(const Style& style, uint32_t seed) : _style(style), _rng(seed) {
        _beat = 60.0 / style.bpm;
        _bar = 4 * _beat;
        _out = silence(style.bars * _bar);
    }

    Samples render() {
        for (int bar = 0; bar < _style.bars; ++bar) {
            pad(bar);
            bass(bar);
            drums(bar);
        }
        lead();
        Samples leadTrack = std::move(_lead);
        addEcho(leadTrack, _beat * 0.75, 0.35, _style.echo, true);
        for (size_t i = 0; i < _out.size(); ++i) _out[i] += leadTrack[i];
        normalize(_out, 1.1);
        softClip(_out);
        normalize(_out, 0.82);
        return std::move(_out);
    }

  private:
    // The note of a scale degree (any integer; 7 is the octave) above the key.
    int degreeNote(int degree) const {
        static const int kMajor[] = {0, 2, 4, 5, 7, 9, 11};
        static const int kMinor[] = {0, 2, 3, 5, 7, 8, 10};
        const int* scale = _style.minor ? kMinor : kMajor;
        int octave = degree >= 0 ? degree / 7 : -((6 - degree) / 7);
        int index = degree - octave * 7;
        return _style.key + 12 * octave + scale[index];
    }
    int chordDegree(int bar) const {
        return _style.progression[static_cast<size_t>(bar) % _style.progression.size()];
    }

    void pad(int bar) {
        const int root = chordDegree(bar);
        for (int i = 0; i < 3; ++i) {
            Voice v;
            v.wave = _style.minor ? Wave::Saw : Wave::Triangle;
            v.freq = noteHz(degreeNote(root + 2 * i));
            v.gain = _style.padGain;
            v.detune = 9;
            v.env = {0.25 * _bar, 0.0, 1.0, 0.3 * _bar};
            v.filter = FilterMode::LowPass;
            v.cutoff = _style.minor ? 1400 : 1800;
            v.cutoffEnd = _style.minor ? 900 : 1200;
            addVoice(_out, bar * _bar, 0.45 * _bar, v, true);
        }
    }

    void bass(int bar) {
        const int root = chordDegree(bar);
        const double step = _bar / _style.bassSteps;
        for (int i = 0; i < _style.bassSteps; ++i) {
            Voice v;
            v.wave = _style.drums >= 2 ? Wave::Saw : Wave::Triangle;
            int note = degreeNote(root) - 24;
            // Driving styles jump to the octave on the off-beats.
            if (_style.bassSteps >= 8 && i % 2 == 1 && _style.drums >= 3) note += 12;
            if (_style.bassSteps >= 8 && i == _style.bassSteps - 2 && _style.drums < 3)
                note = degreeNote(root + 4) - 24;
            v.freq = noteHz(note);
            v.gain = 0.45;
            v.env = {0.005, step * 0.6, 0.5, step * 0.3};
            v.filter = FilterMode::LowPass;
            v.cutoff = 900;
            v.cutoffEnd = 350;
            v.q = 1.2;
            addVoice(_out, bar * _bar + i * step, step * 0.6, v, true);
        }
    }

    void kick(double at) {
        Voice v;
        v.wave = Wave::Sine;
        v.freq = 150;
        v.freqEnd = 42;
        v.gain = 0.9;
        v.env = {0.002, 0.0, 0.0, 0.16};
        addVoice(_out, at, 0, v, true);
    }
    void snare(double at, double gain) {
        Voice n;
        n.wave = Wave::Noise;
        n.gain = gain;
        n.env = {0.001, 0.0, 0.0, 0.14};
        n.filter = FilterMode::BandPass;
        n.cutoff = 2600;
        n.cutoffEnd = 1500;
        n.seed = _rng.next();
        addVoice(_out, at, 0, n, true);
        Voice body;
        body.wave = Wave::Triangle;
        body.freq = 210;
        body.freqEnd = 160;
        body.gain = gain * 0.6;
        body.env = {0.001, 0.0, 0.0, 0.07};
        addVoice(_out, at, 0, body, true);
    }
    void hat(double at, double gain) {
        Voice n;
        n.wave = Wave::Noise;
        n.gain = gain;
        n.env = {0.0005, 0.0, 0.0, 0.035};
        n.filter = FilterMode::HighPass;
        n.cutoff = 3000;
        n.seed = _rng.next();
        addVoice(_out, at, 0, n, true);
    }

    void drums(int bar) {
        const double t0 = bar * _bar;
        switch (_style.drums) {
            case 0: {
                // The calm hall keeps only a soft shaker on the off-beats.
                for (int b = 0; b < 4; ++b) hat(t0 + (b + 0.5) * _beat, 0.06);
                break;
            }
            case 1:
                kick(t0);
                for (int b = 0; b < 4; ++b) hat(t0 + b * _beat + _beat / 2, 0.1);
                break;
            case 2:
                kick(t0);
                kick(t0 + 2 * _beat);
                if (bar % 2 == 1) kick(t0 + 2.5 * _beat);
                snare(t0 + _beat, 0.35);
                snare(t0 + 3 * _beat, 0.35);
                for (int e = 0; e < 8; ++e) hat(t0 + e * _beat / 2, e % 2 ? 0.09 : 0.14);
                break;
            default:
                for (int b = 0; b < 4; ++b) kick(t0 + b * _beat);
                snare(t0 + _beat, 0.4);
                snare(t0 + 3 * _beat, 0.4);
                if (bar % 4 == 3) {
                    snare(t0 + 3.5 * _beat, 0.25);
                    snare(t0 + 3.75 * _beat, 0.3);
                }
                for (int s = 0; s < 16; ++s) hat(t0 + s * _beat / 4, s % 4 == 2 ? 0.16 : 0.08);
                break;
        }
    }

    // A two-bar rhythm and contour drawn once, then played over every pair of bars and fitted to
    // their chords, with a new ending every fourth bar.
    void lead() {
        _lead = silence(_style.bars * _bar);
        const int steps = _style.leadSteps;
        const double step = _bar / steps;
        std::vector<int> rhythm(2 * steps), contour(2 * steps);
        for (int i = 0; i < 2 * steps; ++i) {
            rhythm[i] = (i % (steps / 2) == 0 || _rng.unit() < _style.leadDensity) ? 1 : 0;
            contour[i] = static_cast<int>(_rng.next() % 5) - 2;
        }
        for (int bar = 0; bar < _style.bars; ++bar) {
            const int root = chordDegree(bar);
            int degree = root + 7;
            for (int i = 0; i < steps; ++i) {
                const int slot = (bar % 2) * steps + i;
                degree += contour[slot];
                // Stay within about an octave above the chord root.
                if (degree > root + 11) degree -= 5;
                if (degree < root + 4) degree += 4;
                if (!rhythm[slot]) continue;
                int played = degree;
                const bool strong = i % (steps / 4) == 0;
                // Strong beats land on a chord tone.
                if (strong) played = root + 7 + ((degree - root) % 7 + 7) % 7 / 2 * 2;
                if (bar % 4 == 3 && i >= steps - steps / 4) played = root + 7;
                int length = 1;
                while (i + length < steps && !rhythm[(bar % 2) * steps + i + length] && length < 4)
                    ++length;
                Voice v;
                v.wave = _style.leadWave;
                v.freq = noteHz(degreeNote(played));
                v.gain = _style.leadWave == Wave::Sine ? 0.3 : 0.18;
                v.env = {0.008, step * 0.8, 0.55, step * 0.6};
                v.filter = FilterMode::LowPass;
                v.cutoff = v.freq * 5;
                v.cutoffEnd = v.freq * 2.5;
                if (_style.leadWave == Wave::Sine) {
                    v.vibratoHz = 5;
                    v.vibratoDepth = 0.004;
                }
                addVoice(_lead, bar * _bar + i * step, step * length * 0.7, v, true);
                if (_style.drums == 0) {
                    // The hall's bell doubling, an octave up and quiet.
                    Voice b;
                    b.freq = v.freq * 2;
                    b.gain = 0.06;
                    b.env = {0.002, 0.0, 0.0, 0.5};
                    addVoice(_lead, bar * _bar + i * step, 0, b, true);
                }
            }
        }
    }

    Style _style;
    Noise _rng;
    double _beat = 0.5, _bar = 2.0;
    Samples _out, _lead;
};

Samples music(const ManifestEntry& e) {
    Style style = baseStyle(e.param("style", "room"));
    style.bpm = std::max(40.0, std::min(220.0, e.realParam("bpm", style.bpm)));
    style.bars = std::max(1, std::min(64, e.intParam("bars", style.bars)));
    style.key = std::max(36, std::min(84, e.intParam("key", style.key)));
    std::vector<int> progression = parseProgression(e.param("prog"));
    if (!progression.empty()) style.progression = progression;
    Song song(style, static_cast<uint32_t>(e.intParam("seed", 1)) * 747796405u + 1);
    return song.render();
}

const SoundRegistration kMusic("music", music);

}  // namespace

}  // namespace audio
}  // namespace assetgen
