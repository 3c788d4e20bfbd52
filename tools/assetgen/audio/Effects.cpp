// The short effects: shots, clicks, coins, pops and splashes, booms, the ice crackle, chimes and
// fanfares. Each lasts well under a second. Manifest parameters: pitch= shifts in semitones,
// seed= varies the random parts, and each recipe reads its own few keys.
#include <algorithm>
#include <cmath>

#include "audio/SoundDesigns.h"

namespace assetgen {
namespace audio {

namespace {

using content::ManifestEntry;

Voice tone(Wave wave, double freq, double freqEnd, double gain, double attack, double decay,
           double release = 0.02) {
    Voice v;
    v.wave = wave;
    v.freq = freq;
    v.freqEnd = freqEnd;
    v.gain = gain;
    v.env.attack = attack;
    v.env.decay = decay;
    v.env.sustain = 0;
    v.env.release = release;
    return v;
}

Voice noiseBurst(FilterMode mode, double cutoff, double cutoffEnd, double gain, double attack,
                 double decay, uint32_t seed, double q = 0.8) {
    // A burst dies away over its decay: the envelope's release.
    Voice v = tone(Wave::Noise, 1, 0, gain, attack, 0, decay > 0 ? decay : 0.02);
    v.filter = mode;
    v.cutoff = cutoff;
    v.cutoffEnd = cutoffEnd;
    v.q = q;
    v.seed = seed;
    return v;
}

double shift(const ManifestEntry& e) {
    return std::pow(2.0, e.realParam("pitch", 0) / 12.0);
}
uint32_t seedOf(const ManifestEntry& e) {
    return static_cast<uint32_t>(e.intParam("seed", 1)) * 2654435761u + 17;
}

// Ends every effect the same way: no click at either end, the same loudness.
Samples finish(Samples s, double peak = 0.85) {
    fadeEdges(s, 0.002, 0.02);
    normalize(s, peak);
    return s;
}

// A struck bell: a fundamental and two inharmonic partials that die away at their own rates.
void bell(Samples& s, double at, double freq, double gain, double decay) {
    addVoice(s, at, 0, tone(Wave::Sine, freq, 0, gain, 0.002, 0, decay));
    addVoice(s, at, 0, tone(Wave::Sine, freq * 2.76, 0, gain * 0.45, 0.001, 0, decay * 0.5));
    addVoice(s, at, 0, tone(Wave::Sine, freq * 5.40, 0, gain * 0.2, 0.001, 0, decay * 0.25));
}

void pop(Samples& s, double at, double freq, double gain) {
    addVoice(s, at, 0, tone(Wave::Sine, freq, freq * 3.0, gain, 0.001, 0, 0.045));
    addVoice(s, at, 0, noiseBurst(FilterMode::BandPass, freq * 4, 0, gain * 0.3, 0.0005, 0.01, 7));
}

// Shots: a click on the attack, then a soft falling "pew"; heavy=1 adds a low thump.
Samples pew(const ManifestEntry& e) {
    const double k = shift(e);
    const bool heavy = e.intParam("heavy", 0) != 0;
    const double len = e.realParam("length", heavy ? 0.32 : 0.2);
    Samples s = silence(len + 0.05);
    addVoice(s, 0, 0, noiseBurst(FilterMode::HighPass, 3000, 0, 0.5, 0.0005, 0.006, seedOf(e)));
    Voice body = tone(Wave::Triangle, 1700 * k, 380 * k, 0.7, 0.002, 0, len);
    body.filter = FilterMode::LowPass;
    body.cutoff = 5000;
    body.cutoffEnd = 1200;
    addVoice(s, 0.002, 0.0, body);
    Voice edge = tone(Wave::Square, 1700 * k, 380 * k, 0.12, 0.002, 0, len * 0.6);
    edge.filter = FilterMode::LowPass;
    edge.cutoff = 3000;
    addVoice(s, 0.002, 0, edge);
    if (heavy) {
        addVoice(s, 0, 0, tone(Wave::Sine, 220, 55, 0.8, 0.002, 0, len));
        addVoice(s, 0, 0,
                 noiseBurst(FilterMode::LowPass, 1800, 300, 0.35, 0.002, 0.12, seedOf(e) + 1));
        addVoice(s, 0.0, 0.02, noiseBurst(FilterMode::LowPass, 1500, 200, 0.3, 0.001, 0.15, 3));
    }
    return finish(s);
}

// The laser cannon: a bright buzzing sweep down with a shimmer on top.
Samples laser(const ManifestEntry& e) {
    const double k = shift(e);
    Samples s = silence(0.45);
    Voice zap = tone(Wave::Saw, 2400 * k, 260 * k, 0.5, 0.003, 0, 0.38);
    zap.vibratoHz = 38;
    zap.vibratoDepth = 0.06;
    zap.filter = FilterMode::LowPass;
    zap.cutoff = 4000;
    zap.cutoffEnd = 900;
    zap.detune = 14;
    addVoice(s, 0, 0, zap);
    addVoice(s, 0, 0, tone(Wave::Sine, 3200 * k, 1600 * k, 0.2, 0.002, 0, 0.25));
    addVoice(s, 0, 0, noiseBurst(FilterMode::HighPass, 2500, 0, 0.35, 0.0005, 0.008, seedOf(e)));
    return finish(s);
}

// Buttons and the refused shot: a short tick; low=1 makes it a dull double click.
Samples click(const ManifestEntry& e) {
    const double k = shift(e);
    const bool low = e.intParam("low", 0) != 0;
    Samples s = silence(low ? 0.16 : 0.09);
    const int clicks = low ? 2 : 1;
    for (int i = 0; i < clicks; ++i) {
        double at = i * 0.07;
        double f = (low ? 420 : 1300) * k;
        Voice tick = tone(Wave::Square, f, f * 0.8, 0.35, 0.0005, 0, low ? 0.05 : 0.035);
        tick.filter = FilterMode::LowPass;
        tick.cutoff = low ? 1500 : 5000;
        addVoice(s, at, 0, tick);
        addVoice(s, at, 0,
                 noiseBurst(FilterMode::HighPass, low ? 1200 : 3500, 0, 0.4, 0.0003, 0.004,
                            seedOf(e) + i));
    }
    return finish(s, low ? 0.6 : 0.75);
}

// Coins: a little run of bells up a pentatonic scale; notes= and spacing= set the run.
Samples coins(const ManifestEntry& e) {
    static const int kPenta[] = {0, 2, 4, 7, 9, 12, 14, 16, 19, 21, 24};
    const double k = shift(e);
    const int notes = std::max(1, std::min(10, e.intParam("notes", 3)));
    const double spacing = e.realParam("spacing", 0.06);
    const double decay = e.realParam("decay", 0.35);
    Noise rng(seedOf(e));
    Samples s = silence(std::min(0.85, spacing * (notes - 1) + decay + 0.05));
    int step = e.intParam("start", 3);
    for (int i = 0; i < notes; ++i) {
        double f = noteHz(79 + kPenta[step % 11]) * k;
        bell(s, i * spacing + rng.unit() * 0.008, f, 0.5, decay);
        step += 1 + static_cast<int>(rng.next() % 2);
        if (step > 10) step = 2 + static_cast<int>(rng.next() % 3);
    }
    return finish(s);
}

// Small catches: one or two quick pops with a drip of water.
Samples popSound(const ManifestEntry& e) {
    Noise rng(seedOf(e));
    const double k = shift(e) * (0.85 + 0.3 * rng.unit());
    Samples s = silence(0.3);
    pop(s, 0, 320 * k, 0.8);
    pop(s, 0.05 + 0.03 * rng.unit(), 520 * k, 0.45);
    addVoice(s, 0.02, 0,
             noiseBurst(FilterMode::BandPass, 2400, 900, 0.25, 0.003, 0.12, seedOf(e) + 5, 2.0));
    return finish(s, 0.8);
}

// Bigger catches: a splash of band-passed noise with a bloop under it.
Samples splash(const ManifestEntry& e) {
    Noise rng(seedOf(e));
    const double k = shift(e) * (0.8 + 0.4 * rng.unit());
    const double len = e.realParam("length", 0.5 + 0.2 * rng.unit());
    Samples s = silence(len + 0.1);
    addVoice(s, 0, 0,
             noiseBurst(FilterMode::BandPass, 3500 * k, 500 * k, 0.9, 0.006, 0, seedOf(e), 1.2));
    Voice wash = noiseBurst(FilterMode::LowPass, 2200, 400, 0.5, 0.01, 0, seedOf(e) + 1);
    wash.env.release = len;
    addVoice(s, 0, 0, wash);
    addVoice(s, 0, 0, tone(Wave::Sine, 190 * k, 80 * k, 0.7, 0.004, 0, 0.25));
    int drops = 2 + static_cast<int>(rng.next() % 3);
    for (int i = 0; i < drops; ++i)
        pop(s, 0.08 + rng.unit() * (len - 0.2), (500 + 500 * rng.unit()) * k, 0.3);
    return finish(s);
}

// Booms for big fish: a falling sine thump, a rumble of low noise; heavy=1 is longer and deeper.
Samples boom(const ManifestEntry& e) {
    const bool heavy = e.intParam("heavy", 0) != 0;
    const double k = shift(e);
    const double len = heavy ? 0.78 : 0.6;
    Samples s = silence(len + 0.05);
    addVoice(s, 0, 0, tone(Wave::Sine, 140 * k, 32 * k, 1.0, 0.002, 0, len));
    addVoice(s, 0, 0, tone(Wave::Triangle, 90 * k, 30 * k, 0.4, 0.004, 0, len * 0.8));
    Voice rumble = noiseBurst(FilterMode::LowPass, 2500, 150, 0.8, 0.002, 0, seedOf(e));
    rumble.env.release = len;
    addVoice(s, 0, 0, rumble);
    addVoice(s, 0, 0, noiseBurst(FilterMode::HighPass, 2000, 0, 0.5, 0.0005, 0.02, seedOf(e) + 2));
    softClip(s);
    return finish(s, 0.9);
}

// The boss catch: a deep boom under a big splash.
Samples bigSplash(const ManifestEntry& e) {
    Samples a = boom(e);
    Samples b = splash(e);
    a.resize(std::max(a.size(), b.size()), 0.0f);
    for (size_t i = 0; i < b.size(); ++i) a[i] += 0.7f * b[i];
    return finish(a, 0.9);
}

// Freeze: glassy crackles thinning out over a shimmer of high partials.
Samples ice(const ManifestEntry& e) {
    Noise rng(seedOf(e));
    const double len = 0.8;
    Samples s = silence(len + 0.05);
    for (int i = 0; i < 70; ++i) {
        double u = rng.unit();
        double at = u * u * (len - 0.05);  // dense at first, sparse at the end
        addVoice(
            s, at, 0,
            noiseBurst(FilterMode::HighPass, 3000 + 3000 * rng.unit(), 0, 0.3 + 0.5 * rng.unit(),
                       0.0003, 0.002 + 0.004 * rng.unit(), rng.next()));
    }
    for (int i = 0; i < 9; ++i) {
        double f = 1800 + 3200 * rng.unit();
        addVoice(s, rng.unit() * 0.35, 0,
                 tone(Wave::Sine, f, f * 1.02, 0.18, 0.001, 0, 0.2 + 0.25 * rng.unit()));
    }
    Voice frost = noiseBurst(FilterMode::BandPass, 6000, 3000, 0.15, 0.05, 0, seedOf(e) + 9, 3.0);
    frost.env.release = 0.6;
    addVoice(s, 0, 0.05, frost);
    return finish(s);
}

// Level up and a purchase: a rising chime; notes= and the major or minor scale set it.
Samples chime(const ManifestEntry& e) {
    static const int kMajor[] = {0, 4, 7, 12, 16, 19, 24};
    const double k = shift(e);
    const int notes = std::max(2, std::min(7, e.intParam("notes", 5)));
    const double spacing = e.realParam("spacing", 0.085);
    Samples s = silence(std::min(0.85, spacing * notes + 0.45));
    for (int i = 0; i < notes; ++i) {
        double f = noteHz(72 + kMajor[i]) * k;
        bell(s, i * spacing, f, 0.5, i == notes - 1 ? 0.45 : 0.25);
        addVoice(s, i * spacing, 0, tone(Wave::Triangle, f, 0, 0.15, 0.004, 0, 0.15));
    }
    addEcho(s, 0.11, 0.3, 0.4, false);
    return finish(s);
}

// Short brass-like phrases: mode=win (up to a held octave), plain, sad (falling, wobbling),
// double (a quick bright run), whistle (the referee's end-of-match whistle).
Samples fanfare(const ManifestEntry& e) {
    const std::string mode = e.param("mode", "win");
    const double k = shift(e);
    Samples s = silence(0.85);
    if (mode == "whistle") {
        Voice w = tone(Wave::Sine, 2300 * k, 2250 * k, 0.6, 0.01, 0, 0.08);
        w.vibratoHz = 30;
        w.vibratoDepth = 0.03;
        w.env.sustain = 1;
        addVoice(s, 0, 0.55, w);
        Voice breath = noiseBurst(FilterMode::BandPass, 2300, 0, 0.15, 0.02, 0, 4, 2.0);
        breath.env.sustain = 1;
        addVoice(s, 0, 0.55, breath);
        return finish(s);
    }
    struct Note {
        double at, hold, midi;
    };
    const std::vector<Note> notes = [&]() -> std::vector<Note> {
        if (mode == "win")
            return {{0, 0.08, 67}, {0.1, 0.08, 72}, {0.2, 0.08, 76}, {0.3, 0.42, 79}};
        if (mode == "plain") return {{0, 0.12, 67}, {0.16, 0.45, 72}};
        if (mode == "sad")
            return {{0, 0.12, 67}, {0.16, 0.12, 66}, {0.32, 0.12, 65}, {0.48, 0.2, 64}};
        return {{0, 0.05, 72},
                {0.06, 0.05, 76},
                {0.12, 0.05, 79},
                {0.18, 0.05, 84},
                {0.26, 0.35, 88}};  // double
    }();
    for (const Note& n : notes) {
        const double f = noteHz(n.midi) * k;
        Voice brass = tone(Wave::Saw, f, 0, 0.35, 0.02, 0.1, 0.1);
        brass.env.sustain = 0.7;
        brass.detune = 8;
        brass.filter = FilterMode::LowPass;
        brass.cutoff = f * 6;
        brass.cutoffEnd = f * 3;
        if (mode == "sad") {
            brass.vibratoHz = 6;
            brass.vibratoDepth = 0.012;
        }
        addVoice(s, n.at, n.hold, brass);
        addVoice(s, n.at, n.hold, tone(Wave::Square, f / 2, 0, 0.08, 0.02, 0.2, 0.08));
        if (mode == "double") bell(s, n.at, f * 2, 0.2, 0.2);
    }
    return finish(s);
}

// The hall's seagull: two falling cries with a fast flutter.
Samples gull(const ManifestEntry& e) {
    Samples s = silence(0.85);
    const double k = shift(e);
    const double starts[] = {0.0, 0.38};
    for (int i = 0; i < 2; ++i) {
        Voice cry = tone(Wave::Triangle, (1500 - 120 * i) * k, 850 * k, 0.5, 0.02, 0.0, 0.1);
        cry.env.sustain = 1;
        cry.vibratoHz = 24;
        cry.vibratoDepth = 0.05;
        cry.filter = FilterMode::BandPass;
        cry.cutoff = 1400 * k;
        cry.q = 1.5;
        addVoice(s, starts[i], 0.22, cry);
    }
    return finish(s, 0.7);
}

// Rising bubbles: a handful of quick upward blips.
Samples bubbles(const ManifestEntry& e) {
    Noise rng(seedOf(e));
    const double k = shift(e);
    Samples s = silence(0.8);
    const int count = e.intParam("count", 7);
    for (int i = 0; i < count; ++i) {
        double f = (350 + 450 * rng.unit()) * k;
        double at = rng.unit() * 0.62;
        addVoice(s, at, 0,
                 tone(Wave::Sine, f, f * 2.6, 0.4 + 0.3 * rng.unit(), 0.002, 0,
                      0.05 + 0.05 * rng.unit()));
    }
    return finish(s, 0.7);
}

// A page or card coming to rest: a soft swish that lands on a muted knock.
Samples swish(const ManifestEntry& e) {
    Samples s = silence(0.4);
    Voice air = noiseBurst(FilterMode::BandPass, 500, 3200, 0.6, 0.12, 0, seedOf(e), 1.5);
    air.env.release = 0.14;
    addVoice(s, 0, 0.12, air);
    addVoice(s, 0.24, 0, tone(Wave::Sine, 260 * shift(e), 120, 0.6, 0.002, 0, 0.1));
    return finish(s, 0.7);
}

// A boss's room: a low brass stab over a timpani hit; room= (1..12) sets the key.
Samples sting(const ManifestEntry& e) {
    const int room = std::max(1, e.intParam("room", 1));
    static const int kRoots[] = {45, 43, 41, 40, 38, 47, 46, 44, 42, 39, 37, 36};
    const double root = kRoots[(room - 1) % 12];
    Samples s = silence(0.85);
    const double chord[] = {0, 3, 7, 12};  // minor, for menace
    for (double interval : chord) {
        const double f = noteHz(root + 12 + interval);
        Voice stab = tone(Wave::Saw, f, 0, 0.25, 0.01, 0.3, 0.35);
        stab.env.sustain = 0.4;
        stab.detune = 10;
        stab.filter = FilterMode::LowPass;
        stab.cutoff = 3000;
        stab.cutoffEnd = 500;
        addVoice(s, 0.02, 0.2, stab);
    }
    addVoice(s, 0, 0, tone(Wave::Sine, noteHz(root) * 1.5, noteHz(root), 0.9, 0.002, 0, 0.7));
    addVoice(s, 0, 0,
             noiseBurst(FilterMode::LowPass, 1200, 200, 0.5, 0.001, 0.25, seedOf(e) + room));
    softClip(s);
    return finish(s);
}

// Notices: two quick rising tones.
Samples blip(const ManifestEntry& e) {
    const double k = shift(e);
    Samples s = silence(0.35);
    bell(s, 0, 880 * k, 0.5, 0.15);
    bell(s, 0.09, 1320 * k, 0.5, 0.22);
    return finish(s, 0.75);
}

// The boss warning: a two-tone horn, three times.
Samples alarm(const ManifestEntry& e) {
    const double k = shift(e);
    Samples s = silence(0.85);
    for (int i = 0; i < 4; ++i) {
        const double f = (i % 2 ? 587 : 784) * k;
        Voice horn = tone(Wave::Square, f, 0, 0.35, 0.01, 0.05, 0.03);
        horn.env.sustain = 0.8;
        horn.filter = FilterMode::LowPass;
        horn.cutoff = 2400;
        addVoice(s, i * 0.21, 0.16, horn);
        addVoice(s, i * 0.21, 0.16, tone(Wave::Saw, f / 2, 0, 0.15, 0.01, 0.1, 0.03));
    }
    return finish(s);
}

// Changing cannons: a metallic clank and the click of the lock.
Samples clank(const ManifestEntry& e) {
    Samples s = silence(0.4);
    const double partials[] = {1180, 1730, 2650, 3420};
    for (int i = 0; i < 4; ++i)
        addVoice(s, 0, 0,
                 tone(Wave::Sine, partials[i], 0, 0.3 / (1 + i * 0.4), 0.0005, 0, 0.18 - i * 0.03));
    addVoice(s, 0, 0, noiseBurst(FilterMode::BandPass, 2500, 0, 0.6, 0.0005, 0.03, seedOf(e), 1.5));
    addVoice(s, 0.13, 0,
             noiseBurst(FilterMode::HighPass, 3000, 0, 0.5, 0.0005, 0.01, seedOf(e) + 1));
    addVoice(s, 0.13, 0, tone(Wave::Square, 900, 700, 0.2, 0.0005, 0, 0.04));
    return finish(s, 0.75);
}

// A formation caught: three pops rising, with a sparkle.
Samples triple(const ManifestEntry& e) {
    const double k = shift(e);
    Samples s = silence(0.7);
    for (int i = 0; i < 3; ++i) {
        pop(s, i * 0.1, (330 + 110 * i) * k, 0.8);
        bell(s, i * 0.1 + 0.02, noteHz(84 + 4 * i) * k, 0.25, 0.25);
    }
    return finish(s);
}

// The fish tide: a wave that swells and breaks.
Samples wave(const ManifestEntry& e) {
    Samples s = silence(0.85);
    Voice surge = noiseBurst(FilterMode::LowPass, 300, 3500, 0.8, 0.3, 0, seedOf(e));
    surge.env.sustain = 1;
    surge.env.release = 0.3;
    addVoice(s, 0, 0.2, surge);
    Voice hiss = noiseBurst(FilterMode::HighPass, 2500, 0, 0.25, 0.25, 0.0, seedOf(e) + 1);
    hiss.env.release = 0.3;
    addVoice(s, 0.05, 0.2, hiss);
    addVoice(s, 0.4, 0, tone(Wave::Sine, 110, 50, 0.5, 0.01, 0, 0.35));
    return finish(s);
}

const SoundRegistration kRecipes[] = {
    {"pew", pew},         {"laser", laser},   {"click", click},     {"coins", coins},
    {"pop", popSound},    {"splash", splash}, {"boom", boom},       {"bigsplash", bigSplash},
    {"ice", ice},         {"chime", chime},   {"fanfare", fanfare}, {"gull", gull},
    {"bubbles", bubbles}, {"swish", swish},   {"sting", sting},     {"blip", blip},
    {"alarm", alarm},     {"clank", clank},   {"triple", triple},   {"wave", wave},
};

}  // namespace

}  // namespace audio
}  // namespace assetgen
