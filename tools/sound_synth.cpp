// sound_synth: writes the game's sounds, one WAV a clip of assets/data/audio/clips.json, into
// assets/audio/. Every sound is made here from oscillators, noise and envelopes, so the files
// are ours and the same bytes come out on every run (a fixed generator seeded by the clip's name).
//
//   sound_synth [ASSETS_DIR]         writes ASSETS_DIR/audio/<clip>.wav (default: the source tree's)
//   sound_synth --out DIR [ASSETS]   writes into DIR instead (to compare with the kept files)

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

// Each clip is built as a mono buffer of doubles at one fixed sample rate. Family functions such
// as Thud, Voice or Engine step small stateful parts (oscillators, filters, a noise source) once a
// sample, and Recipes maps clip names to functions that call and mix those families. main looks
// each listed name up, runs its recipe with a generator seeded by that name, sets the exact
// length, then passes the buffer through Finish and WriteWav. The generator is shared by all the
// steps of one recipe, so the number and order of draws decide the bytes that come out.
constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;
constexpr double kTau = 2.0 * kPi;

using Buffer = std::vector<double>;

// A small generator of our own: the same numbers on every platform.
struct Noise {
    // The whole state of the generator. It must not be zero, because the shifts and xors in Next
    // would then give zero for ever.
    std::uint64_t s;
    // Folds the seed into the state byte by byte (xor, then multiply), so clips with different
    // names get different noise. Reading the bytes as unsigned char keeps the result the same
    // where plain char is signed.
    explicit Noise(const std::string& seed) : s(1469598103934665603ull) {
        for (unsigned char c : seed) s = (s ^ c) * 1099511628211ull;
        if (s == 0) s = 1;
    }
    // One xorshift step. Each call changes the state, so an added or removed draw shifts all the
    // later noise in the same clip.
    std::uint64_t Next() {
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        return s;
    }
    /// Uniform in [-1, 1).
    double White() { return static_cast<double>(Next() >> 11) / 4503599627370496.0 - 1.0; }
    // Moves White's range onto [lo, hi): for Range(0.7, 1.3), a draw of -1 gives 0.7 and a draw of
    // 0 gives 1.0.
    double Range(double lo, double hi) { return lo + (hi - lo) * (White() * 0.5 + 0.5); }
};

// Converts a sample index, or a sample count, to seconds; index 11025 is 0.5 s.
double Seconds(std::size_t i) { return static_cast<double>(i) / kRate; }

// Envelopes.
double Decay(double t, double tau) { return std::exp(-t / tau); }
// Climbs in a straight line to 1 at `attack`, then decays from there, so the two parts meet
// without a step. An attack of zero is allowed: for t from 0 on, the dividing branch is then not
// taken.
double AttackDecay(double t, double attack, double tau) {
    return t < attack ? t / attack : std::exp(-(t - attack) / tau);
}
// Rises over `a`, holds, falls over `r` to the end `len`.
double Gate(double t, double len, double a, double r) {
    // Both ramps are worked out and the lower one wins, so a clip shorter than a + r peaks below 1
    // instead of jumping. With len 1, a 0.1 and r 0.2, t = 0.05 gives 0.5 and t = 0.9 gives 0.5
    // again. Past `len` the result stays at 0.
    double g = 1.0;
    if (t < a) g = t / a;
    if (t > len - r) g = std::min(g, std::max(0.0, (len - t) / r));
    return g;
}

// A two-pole band-pass (constant peak gain), for formants and coloured noise.
struct BandPass {
    double a1 = 0, a2 = 0, b0 = 0, z1 = 0, z2 = 0;
    // Changes the coefficients only and leaves z1 and z2 alone, so Whoosh and Voice can retune the
    // filter on every sample while it runs. A higher q makes the band narrower. q must not be
    // zero.
    void Set(double freq, double q) {
        double w = kTau * freq / kRate, alpha = std::sin(w) / (2 * q), a0 = 1 + alpha;
        b0 = alpha / a0;
        a1 = -2 * std::cos(w) / a0;
        a2 = (1 - alpha) / a0;
    }
    double Run(double x) {
        double y = b0 * x + z1;
        // z1 takes the z2 left by the previous sample, so it has to be updated before z2 is
        // overwritten.
        z1 = -a1 * y + z2 - b0 * x;
        z2 = -a2 * y;
        return y;
    }
};

// A one-pole smoother: y moves the share k of the way to each input. Until Set is called k is 1
// and the input passes unchanged.
struct LowPass {
    double k = 1, y = 0;
    // Turns a cut-off in Hz into the share moved per sample: 1800 Hz gives 1 - exp(-0.513), about
    // 0.40. The share stays below 1 for any positive frequency, so the filter can't run away.
    void Set(double freq) { k = 1 - std::exp(-kTau * freq / kRate); }
    double Run(double x) { return y += k * (x - y); }
};

// What the low-pass takes out of the input is what remains here. Set must come first, since with
// the default k of 1 the difference is always zero.
struct HighPass {
    LowPass lp;
    void Set(double freq) { lp.Set(freq); }
    double Run(double x) { return x - lp.Run(x); }
};

// A held tone with a few harmonics, its pitch following `freq(t)`.
struct Osc {
    // Position within the cycle, from 0 up to 1. It carries over between calls, so the pitch can
    // change on any sample without a jump in the wave. Each call of Sine, Buzz or Saw advances it,
    // so one Osc serves one wave and is called once a sample.
    double phase = 0;
    double Sine(double f) {
        phase += f / kRate;
        // Wrapping keeps the phase small, so long clips such as the music don't lose precision as
        // it grows.
        phase -= std::floor(phase);
        return std::sin(kTau * phase);
    }
    // A soft-edged pulse rich in harmonics (a voice's glottis, a reed, a buzzer).
    double Buzz(double f, double sharp = 6.0) {
        // The tanh flattens the sine towards a square wave, more so as `sharp` grows. Dividing by
        // tanh(sharp) brings the peaks back to 1 and -1, so `sharp` must not be zero.
        double s = Sine(f);
        return std::tanh(sharp * s) / std::tanh(sharp);
    }
    double Saw(double f) {
        phase += f / kRate;
        phase -= std::floor(phase);
        return 2 * phase - 1;
    }
};

// ---- families ----

// A short tick: a click of a button, a knock, a scroll wheel's notch.
Buffer Tick(std::size_t n, Noise& rnd, double freq, double tau) {
    // The noise part dies 2.5 times as fast as the tone (0.4 of tau): with tau 0.02 s the click
    // fades over 8 ms, leaving the sine to give the tick its pitch.
    Buffer b(n);
    HighPass hp;
    hp.Set(1500);
    Osc o;
    for (std::size_t i = 0; i < n; ++i) {
        double t = Seconds(i);
        b[i] = (0.6 * hp.Run(rnd.White()) * Decay(t, tau * 0.4) + 0.5 * o.Sine(freq) * Decay(t, tau)) * 0.8;
    }
    return b;
}

// Metal: inharmonic partials that ring (a coin, a clink, a bell).
Buffer Metal(std::size_t n, double base, double tau, std::vector<double> ratios = {1.0, 2.76, 5.4, 8.93}) {
    Buffer b(n);
    // One oscillator for each ratio, because every partial has to keep its own phase.
    std::vector<Osc> o(ratios.size());
    for (std::size_t i = 0; i < n; ++i) {
        double t = Seconds(i), s = 0;
        // Higher partials start quieter and die sooner. Partial k has level 1 / (1 + k) and decay
        // tau / (1 + 0.6 k), so the fourth starts at a quarter of the first and fades 2.8 times as
        // fast.
        for (std::size_t k = 0; k < ratios.size(); ++k)
            s += o[k].Sine(base * ratios[k]) * Decay(t, tau / (1 + 0.6 * k)) / (1 + k);
        // The 2 ms ramp starts the ring from zero, since the partials are at full level from the
        // first sample.
        b[i] = 0.5 * s * std::min(1.0, t / 0.002);
    }
    return b;
}

// Notes one after the other on a bell-like voice: jingles, chimes, rewards. Each note is
// {start seconds, frequency, length}.
struct Note {
    double at, freq, len;
};
// Every note gets fresh oscillators and is added on top of what is there, so notes may overlap and
// may be listed in any order. `bright` scales the second and third partials only; a note that
// starts past the end of the clip adds nothing.
Buffer Chime(std::size_t n, const std::vector<Note>& notes, double bright = 1.0) {
    Buffer b(n, 0.0);
    for (const Note& note : notes) {
        Osc a, h, m;
        std::size_t from = static_cast<std::size_t>(note.at * kRate);
        for (std::size_t i = from; i < n; ++i) {
            double t = Seconds(i - from);
            // A note rings on for up to 0.6 s beyond its length, so notes close together blend. By
            // then a note of 0.5 s has decayed to about 1 percent, and stopping there saves the
            // rest of the loop.
            if (t > note.len + 0.6) break;
            // Two clocks meet here: the decay runs on the note's own time, the gate on the time of
            // the whole clip. The gate therefore fades the last 50 ms of the clip for notes still
            // ringing there.
            double env = AttackDecay(t, 0.004, note.len * 0.5) * Gate(Seconds(i), Seconds(n), 0.001, 0.05);
            b[i] += 0.35 * env * (a.Sine(note.freq) + 0.3 * bright * h.Sine(note.freq * 2) +
                                  0.12 * bright * m.Sine(note.freq * 3.01));
        }
    }
    return b;
}

// Equal temperament with note 69 at 440 Hz; 12 notes up doubles the frequency. Note 57 gives 220
// Hz and note 72 about 523 Hz. Fractions are allowed.
double Midi(double note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// Rustling paper, a swipe, a scrub: band-passed noise in bursts.
Buffer Rustle(std::size_t n, Noise& rnd, double centre, double q, int bursts, double grain) {
    Buffer b(n);
    BandPass bp;
    bp.Set(centre, q);
    const double len = Seconds(n);
    std::vector<double> starts;
    // The clip is cut into equal slots and each burst starts a tenth into its slot, give or take
    // 0.15 of a slot. With 3 bursts in 0.6 s the second starts at 0.22 s, within 0.03 s either
    // way. The first may fall just before zero and is then already under way when the clip begins.
    for (int k = 0; k < bursts; ++k) starts.push_back(len * (k + 0.15 * rnd.White() + 0.1) / bursts);
    for (std::size_t i = 0; i < n; ++i) {
        double t = Seconds(i), env = 0;
        // The loudest burst wins instead of the sum, so overlapping bursts don't pile up in level.
        for (double s : starts)
            if (t >= s) env = std::max(env, AttackDecay(t - s, 0.01, grain));
        b[i] = 1.2 * bp.Run(rnd.White()) * env * Gate(t, len, 0.005, 0.03);
    }
    return b;
}

// A swoosh: noise whose band moves from `f0` to `f1`, swelling in the middle.
Buffer Whoosh(std::size_t n, Noise& rnd, double f0, double f1, double q = 1.5) {
    Buffer b(n);
    BandPass bp;
    const double len = Seconds(n);
    for (std::size_t i = 0; i < n; ++i) {
        double t = Seconds(i), x = t / len;
        // The band moves by equal ratios, which the ear hears as an even glide: from 400 to 4000
        // Hz it passes 1265 Hz half way, not 2200. Both frequencies must be above zero. f1 below
        // f0 gives a falling swoosh.
        bp.Set(f0 * std::pow(f1 / f0, x), q);
        b[i] = 1.4 * bp.Run(rnd.White()) * std::sin(kPi * x);
    }
    return b;
}

// A thud of a body, a step, a punch: a falling low sine with a noisy attack.
Buffer Thud(std::size_t n, Noise& rnd, double f0, double f1, double tau, double grit) {
    Buffer b(n);
    Osc o;
    LowPass lp;
    lp.Set(1800);
    for (std::size_t i = 0; i < n; ++i) {
        double t = Seconds(i);
        // The pitch drops from f0 towards f1 with a time constant of 30 ms, whatever the clip's
        // length: from 180 to 80 Hz it is at about 117 Hz after 30 ms. `tau` sets only the
        // loudness.
        double f = f1 + (f0 - f1) * Decay(t, 0.03);
        b[i] = 0.8 * o.Sine(f) * AttackDecay(t, 0.002, tau) + grit * lp.Run(rnd.White()) * Decay(t, tau * 0.35);
    }
    return b;
}

// A voice: a buzz through three formants, its pitch and vowel moving by syllable. Babble,
// cries, hums and screams are voices with other pitches, syllables and contours.
struct Vowel {
    double f1, f2, f3;
};
// Formant frequencies in Hz. The recipes choose a vowel by its place in this table and Voice draws
// with % 6, so a new or moved row means changing those too.
constexpr Vowel kVowels[] = {{800, 1200, 2500}, {400, 2000, 2550}, {300, 2300, 3000},
                             {500, 900, 2400},  {350, 800, 2300},  {650, 1700, 2500}};

// The recipes fill this by position, so the order of the fields matters. {130, 150, 0, 0, 0, 0.02,
// 4} is a held vowel 4 rising from 130 to 150 Hz with a little breath and no wobble or vibrato.
struct VoiceShape {
    double pitch;          // Hz at the start
    double pitchEnd;       // Hz at the end (a fall or a rise)
    double syllable;       // seconds a syllable (0: one held vowel)
    double wobble = 0.08;  // share the pitch wanders by syllable
    double vibrato = 0.0;  // Hz of vibrato (a cry, a wail)
    double breath = 0.08;  // breath noise mixed in
    int vowel = -1;        // the one vowel when held (-1: chosen by syllable)
};

// A buzz and some breath feed three band-passes side by side, and their sum is shaped by an
// envelope. With syllables, new vowels and pitches are drawn as the clip goes on; without them the
// vowel holds and the pitch just glides from start to end.
Buffer Voice(std::size_t n, Noise& rnd, const VoiceShape& v) {
    Buffer b(n);
    Osc glottis, vib;
    BandPass f[3];
    const double len = Seconds(n);
    // With syllables, a given vowel only sets the opening: from the third syllable on, the vowels
    // are random draws.
    int vowel = v.vowel >= 0 ? v.vowel : static_cast<int>(rnd.Next() % 6);
    int nextVowel = vowel;
    double syllableStart = 0, syllablePitch = 1, nextPitch = 1, syllableLen = v.syllable;
    const double q[3] = {6, 9, 12};
    for (std::size_t i = 0; i < n; ++i) {
        double t = Seconds(i), x = t / len;
        // The fade-out is 0.12 s, but at most 0.3 of the clip, so a gulp of 0.18 s fades over
        // 0.054 s and keeps its body.
        double env = Gate(t, len, 0.02, std::min(0.12, len * 0.3));
        if (v.syllable > 0) {
            // At each boundary the target vowel and pitch become the current ones and new targets
            // are drawn. The length is drawn again too, between 0.7 and 1.3 of the nominal value,
            // so the babble has no steady beat. The order matters: the old targets must be taken
            // over before they are replaced.
            if (t - syllableStart >= syllableLen) {
                syllableStart = t;
                syllableLen = v.syllable * rnd.Range(0.7, 1.3);
                vowel = nextVowel;
                nextVowel = static_cast<int>(rnd.Next() % 6);
                syllablePitch = nextPitch;
                nextPitch = 1 + v.wobble * rnd.White();
            }
            double s = (t - syllableStart) / syllableLen;
            // Each syllable swells and falls but keeps a quarter of its level between syllables,
            // which also covers the change of vowel there. The cap at 1 keeps the sine from going
            // negative, where a fractional power would give NaN.
            env *= 0.25 + 0.75 * std::pow(std::sin(kPi * std::min(1.0, s)), 0.7);
            // Drifts towards the next pitch with a time constant of 1250 samples, about 57 ms. A
            // syllable of 0.13 s covers some 90 percent of the way, so the step at the boundary is
            // small.
            syllablePitch += (nextPitch - syllablePitch) * 0.0008;
        }
        // The formants lean towards the next vowel during the first 60 ms and stop at 30 percent
        // of the way: a first formant going from 800 to 400 Hz reaches 680 Hz. The rest of the
        // change comes at the next boundary.
        double blend = v.syllable > 0 ? std::min(1.0, (t - syllableStart) / 0.06) : 0.0;
        const Vowel& a = kVowels[vowel];
        const Vowel& c = kVowels[nextVowel];
        double ff[3] = {a.f1 + (c.f1 - a.f1) * blend * 0.3, a.f2 + (c.f2 - a.f2) * blend * 0.3,
                        a.f3 + (c.f3 - a.f3) * blend * 0.3};
        for (int k = 0; k < 3; ++k) f[k].Set(ff[k], q[k]);
        double pitch = (v.pitch + (v.pitchEnd - v.pitch) * x) * syllablePitch;
        // The vibrato swings the pitch by 3 percent either way, so it is wider in Hz for a high
        // voice: 13.5 Hz at 450 Hz.
        if (v.vibrato > 0) pitch *= 1 + 0.03 * vib.Sine(v.vibrato);
        // The breath joins before the formant filters, so it takes on the vowel's colour like the
        // buzz does.
        double src = glottis.Buzz(pitch, 4.0) + v.breath * rnd.White();
        double y = 1.0 * f[0].Run(src) + 0.7 * f[1].Run(src) + 0.35 * f[2].Run(src);
        b[i] = 1.6 * y * env;
    }
    return b;
}

// Plucked strings (Karplus-Strong): the guitar noises.
Buffer Pluck(std::size_t n, Noise& rnd, const std::vector<Note>& notes) {
    Buffer b(n, 0.0);
    for (const Note& note : notes) {
        // Cut to whole samples, so the pitch is approximate: Midi(52) is 164.8 Hz, and 22050 /
        // 164.8 = 133.8 becomes 133. The lower limit of 2 on the next line leaves a neighbour to
        // average with.
        std::size_t period = static_cast<std::size_t>(kRate / note.freq);
        std::vector<double> line(std::max<std::size_t>(2, period));
        for (double& s : line) s = rnd.White();
        std::size_t from = static_cast<std::size_t>(note.at * kRate), k = 0;
        for (std::size_t i = from; i < n; ++i, ++k) {
            std::size_t j = k % line.size(), j1 = (k + 1) % line.size();
            double out = line[j];
            // Averaging with the next sample wears down the high harmonics first, as on a real
            // string, and 0.996 takes a little off the rest on every pass. The old value has to be
            // read into `out` before this overwrites it.
            line[j] = 0.5 * (line[j] + line[j1]) * 0.996;
            b[i] += 0.45 * out * Gate(Seconds(i), Seconds(n), 0.001, 0.08);
        }
    }
    return b;
}

// A hiss of air: doors, tanks, a broken window, a leaf blower.
Buffer Hiss(std::size_t n, Noise& rnd, double centre, double attack, double release, double level = 0.7) {
    Buffer b(n);
    BandPass bp;
    bp.Set(centre, 0.8);
    HighPass hp;
    // Removes what the wide band still lets through well below the centre: for 2500 Hz the cut-off
    // is 1000 Hz.
    hp.Set(centre * 0.4);
    const double len = Seconds(n);
    for (std::size_t i = 0; i < n; ++i)
        b[i] = level * hp.Run(bp.Run(rnd.White()) * 2) * Gate(Seconds(i), len, attack, release);
    return b;
}

// A diesel engine: a low firing pulse with harmonics and rumble. `rpm(x)` gives the firing
// frequency over the clip (x from 0 to 1); `load` brightens it.
Buffer Engine(std::size_t n, Noise& rnd, const std::function<double(double)>& firing, double load) {
    Buffer b(n);
    Osc fire, h2, h3, sub;
    LowPass rumble, tone;
    rumble.Set(180);
    // The load opens the filter (600 Hz at 0, 1230 Hz at 0.7) and also raises the third harmonic
    // and the rumble below.
    tone.Set(600 + 900 * load);
    const double len = Seconds(n);
    for (std::size_t i = 0; i < n; ++i) {
        double x = Seconds(i) / len, f = firing(x);
        double s = fire.Buzz(f, 3.0) * 0.6 + h2.Sine(f * 2) * 0.25 + h3.Sine(f * 3.0) * 0.15 * load +
                   sub.Sine(f * 0.5) * 0.4;
        b[i] = 0.55 * tone.Run(s) + 0.5 * rumble.Run(rnd.White()) * (0.5 + load);
    }
    return b;
}

// Mixes `from` into `to`, starting `at` seconds in. The target never grows: whatever runs past its
// end is dropped, and an offset past the end adds nothing. `at` must not be negative, since it
// becomes an unsigned index.
void Add(Buffer& to, const Buffer& from, double gain = 1.0, double at = 0.0) {
    std::size_t off = static_cast<std::size_t>(at * kRate);
    for (std::size_t i = 0; i + off < to.size() && i < from.size(); ++i) to[i + off] += gain * from[i];
}

// Makes a sustained sound loop without a seam: made longer by `fade`, its end is faded into
// its start.
Buffer Looped(std::size_t n, const std::function<Buffer(std::size_t)>& make, double fade = 0.25) {
    // `make` must return at least n + f samples, as the extra f are read below. Half the clip is
    // the most the fade may take, so a very short loop still has an untouched part.
    std::size_t f = std::min(n / 2, static_cast<std::size_t>(fade * kRate));
    Buffer x = make(n + f), y(n);
    for (std::size_t i = 0; i < n; ++i) y[i] = x[i];
    for (std::size_t i = 0; i < f; ++i) {
        // At i = 0 the result is x[n], the sample that follows the last one of the loop, so the
        // jump back is continuous. By i = f it is x[f] alone, which joins the untouched part. For
        // 1 s and a fade of 0.25 s, `make` yields 27562 samples and the first 5512 are blended.
        double w = static_cast<double>(i) / static_cast<double>(f);
        y[i] = x[i] * w + x[n + i] * (1 - w);
    }
    return y;
}

// ---- the background music: 40 bars at 100 beats a minute, 96 s, that loop ----

Buffer Music(std::size_t n, Noise& rnd) {
    const double beat = 60.0 / 100.0, bar = 4 * beat;
    const std::size_t tail = static_cast<std::size_t>(2.0 * kRate);
    Buffer b(n + tail, 0.0);
    // C, A minor, F, G; the middle section goes E minor, F, D minor, G.
    const int chordsA[4][3] = {{48, 52, 55}, {45, 48, 52}, {41, 45, 48}, {43, 47, 50}};
    const int chordsB[4][3] = {{40, 43, 47}, {41, 45, 48}, {38, 41, 45}, {43, 47, 50}};
    // C major without F and B, so the melody's steps sit easily over all the chords. The eight
    // entries match the 0 to 7 range to which the phrases are clamped.
    const int scale[] = {60, 62, 64, 67, 69, 72, 74, 76};
    // Adds one note to the mix. It sounds for `len` and then 0.4 s more, so a pad starts to fade
    // just as the next bar's chord fades in. Detuning the second saw by 0.4 percent makes the pad
    // beat slowly, about once a second at middle C.
    auto tone = [&](double at, double freq, double len, double gain, int kind) {
        Osc a, c;
        LowPass lp;
        lp.Set(kind == 0 ? 1200 : 2600);
        std::size_t from = static_cast<std::size_t>(at * kRate);
        std::size_t count = static_cast<std::size_t>((len + 0.4) * kRate);
        for (std::size_t i = 0; i < count && from + i < b.size(); ++i) {
            double t = Seconds(i), s;
            if (kind == 0) s = 0.5 * a.Saw(freq) + 0.5 * c.Saw(freq * 1.004);  // pad
            else if (kind == 1) s = a.Sine(freq) + 0.3 * c.Sine(freq * 2);      // bass
            else s = a.Buzz(freq, 2.0) * 0.7 + 0.3 * c.Sine(freq * 2);           // lead
            double env = kind == 0 ? Gate(t, len + 0.4, 0.25, 0.4)
                                   : AttackDecay(t, 0.01, kind == 1 ? 0.5 : 0.35) * Gate(t, len + 0.4, 0.001, 0.4);
            b[from + i] += gain * lp.Run(s) * env;
        }
    };
    // Kind 0 is a sine falling from 125 to 45 Hz, a kick; kind 1 is noise over a 190 Hz tone, a
    // snare; kind 2 is a very short burst of high noise, a hat. Kinds 1 and 2 draw from the shared
    // generator.
    auto drum = [&](double at, int kind) {
        Osc o;
        HighPass hp;
        hp.Set(kind == 2 ? 6000 : 1500);
        std::size_t from = static_cast<std::size_t>(at * kRate);
        for (std::size_t i = 0; i < static_cast<std::size_t>(0.3 * kRate) && from + i < b.size(); ++i) {
            double t = Seconds(i), s;
            if (kind == 0) s = 0.45 * o.Sine(45 + 80 * Decay(t, 0.03)) * Decay(t, 0.12);
            else if (kind == 1) s = 0.3 * hp.Run(rnd.White()) * Decay(t, 0.07) + 0.3 * o.Sine(190) * Decay(t, 0.05);
            else s = 0.18 * hp.Run(rnd.White()) * Decay(t, 0.025);
            b[from + i] += s;
        }
    };
    // A melody of two-bar phrases, drawn once and repeated with small changes.
    std::vector<std::vector<int>> phrases(4);
    // Each phrase is a random walk of eight steps, moving at most two scale degrees at a time.
    // About one step in five is a rest, kept as -1, and the walk goes on underneath it. These are
    // the first draws of the clip, so any draw placed before them changes the whole tune.
    for (auto& p : phrases) {
        int at = static_cast<int>(rnd.Next() % 5);
        for (int k = 0; k < 8; ++k) {
            at = std::clamp(at + static_cast<int>(rnd.Next() % 5) - 2, 0, 7);
            p.push_back(rnd.Next() % 5 == 0 ? -1 : at);
        }
    }
    for (int m = 0; m < 40; ++m) {
        // Sections are eight bars long, and the third and fourth of the five (m from 16 to 31) use
        // the other chords.
        const bool middle = (m / 8) % 5 == 2 || (m / 8) % 5 == 3;
        const int(*chords)[3] = middle ? chordsB : chordsA;
        const int* chord = chords[m % 4];
        const double at = m * bar;
        for (int k = 0; k < 3; ++k) tone(at, Midi(chord[k] + 12), bar, 0.06, 0);
        // The bass plays the root on the first and third beats, then the chord's fifth as a
        // half-beat pick-up into the next bar.
        tone(at, Midi(chord[0] - 12), beat * 1.5, 0.22, 1);
        tone(at + 2 * beat, Midi(chord[0] - 12), beat * 1.5, 0.18, 1);
        tone(at + 3.5 * beat, Midi(chord[2] - 12), beat * 0.5, 0.12, 1);
        // The arrangement builds up: the snare enters at m = 2 and the melody at m = 4.
        if (m >= 4) {
            // A phrase spans two bars, the even bar taking its steps 0 to 3 and the odd bar 4 to
            // 7. At m = 6 the index is 3; at m = 16, in the middle section, it is (8 + 2) % 4 = 2.
            const std::vector<int>& p = phrases[(m / 2 + (middle ? 2 : 0)) % 4];
            for (int k = 0; k < 4; ++k) {
                int deg = p[static_cast<std::size_t>((m % 2) * 4 + k)];
                if (deg >= 0) tone(at + k * beat, Midi(scale[deg]), beat * 0.9, 0.1, 2);
            }
        }
        for (int k = 0; k < 4; ++k) {
            if (k == 0 || k == 2) drum(at + k * beat, 0);
            if (m >= 2 && (k == 1 || k == 3)) drum(at + k * beat, 1);
            drum(at + k * beat + beat / 2, 2);
        }
    }
    // The tails of the last bar sound again over the first, so the end runs into the start.
    for (std::size_t i = 0; i < tail; ++i) b[i] += b[n + i];
    b.resize(n);
    return b;
}

// ---- the clips ----

using Maker = std::function<Buffer(std::size_t n, Noise& rnd)>;

// A talking voice that sinks by 8 percent over the clip, from 150 to 138 Hz for instance, with
// random vowels and a pitch wandering up to 12 percent by syllable.
VoiceShape Babble(double pitch, double syllable) { return {pitch, pitch * 0.92, syllable, 0.12, 0.0, 0.06, -1}; }

// Builds the table main searches by clip name. The helpers capture their settings by value,
// because the makers they return run after this function has ended.
std::map<std::string, Maker> Recipes() {
    std::map<std::string, Maker> r;
    auto voice = [](VoiceShape v) { return [v](std::size_t n, Noise& rnd) { return Voice(n, rnd, v); }; };
    auto chime = [](std::vector<Note> notes, double bright = 1.0) {
        return [notes, bright](std::size_t n, Noise&) { return Chime(n, notes, bright); };
    };
    // Wraps a recipe so that Looped asks it for the longer buffer. The inner lambda may hold `rnd`
    // and `m` by reference, as it is used only during that call. Names made this way also belong
    // in IsLoop.
    auto loop = [](Maker m, double fade = 0.25) {
        return [m, fade](std::size_t n, Noise& rnd) { return Looped(n, [&](std::size_t k) { return m(k, rnd); }, fade); };
    };

    r["bgMusic"] = [](std::size_t n, Noise& rnd) { return Music(n, rnd); };

    // Money, tickets and cards.
    r["takeCash"] = [](std::size_t n, Noise& rnd) { return Rustle(n, rnd, 3200, 1.2, 3, 0.04); };
    r["cashWipe"] = [](std::size_t n, Noise& rnd) { return Whoosh(n, rnd, 1500, 5000, 1.2); };
    r["cardWipe"] = [](std::size_t n, Noise& rnd) { return Whoosh(n, rnd, 2500, 6000, 2.5); };
    r["giveTicket"] = [](std::size_t n, Noise& rnd) {
        Buffer b = Rustle(n, rnd, 2500, 1.5, 2, 0.05);
        Osc o;
        // The buzz is gated over half the clip, so it fades out before the paper noise does.
        for (std::size_t i = 0; i < n / 2; ++i) b[i] += 0.18 * o.Buzz(180, 3) * Gate(Seconds(i), Seconds(n / 2), 0.01, 0.02);
        return b;
    };
    r["checkTravelPass"] = [](std::size_t n, Noise& rnd) { return Rustle(n, rnd, 1800, 1.0, 2, 0.06); };
    r["takeCoin"] = [](std::size_t n, Noise&) { return Metal(n, 2100, 0.08); };
    r["itemClink"] = [](std::size_t n, Noise&) { return Metal(n, 3100, 0.05); };
    r["pos"] = chime({{0.0, 1568, 0.12}, {0.2, 1568, 0.12}, {0.45, 2093, 0.3}}, 0.2);
    r["spendMoney"] = chime({{0.0, Midi(79), 0.15}, {0.12, Midi(76), 0.15}, {0.24, Midi(72), 0.3}});
    r["addMoney"] = [](std::size_t n, Noise&) {
        Buffer b = Chime(n, {{0.0, Midi(72), 0.12}, {0.1, Midi(76), 0.12}, {0.2, Midi(79), 0.12}, {0.3, Midi(84), 0.4}});
        // The metal ring is placed at 0.3 s to land together with the last and highest note.
        Add(b, Metal(n, 2600, 0.1), 0.5, 0.3);
        return b;
    };
    r["ting"] = chime({{0.0, Midi(88), 0.5}});
    r["clickButton"] = [](std::size_t n, Noise& rnd) { return Tick(n, rnd, 1800, 0.02); };
    r["consumablesScroll"] = [](std::size_t n, Noise& rnd) { return Tick(n, rnd, 1200, 0.015); };
    r["pickupKnock"] = [](std::size_t n, Noise& rnd) { return Thud(n, rnd, 500, 220, 0.03, 0.3); };

    // The shift's jingles and the game's notices.
    r["doneCa"] = chime({{0.0, Midi(72), 0.2}, {0.2, Midi(76), 0.2}, {0.4, Midi(79), 0.2}, {0.6, Midi(84), 0.35},
                         {1.0, Midi(79), 0.2}, {1.2, Midi(84), 0.9}});
    r["shopkeeperJingle"] = chime({{0.0, Midi(67), 0.2}, {0.25, Midi(72), 0.2}, {0.5, Midi(76), 0.2}, {0.75, Midi(74), 0.2},
                                   {1.0, Midi(72), 0.3}, {1.5, Midi(76), 0.2}, {1.75, Midi(79), 0.2}, {2.0, Midi(84), 0.6}});
    r["busNextStop"] = chime({{0.0, Midi(76), 0.5}, {0.5, Midi(72), 0.8}});
    r["noScammer"] = chime({{0.0, Midi(72), 0.25}, {0.3, Midi(76), 0.4}}, 0.5);
    r["foundScammer"] = [](std::size_t n, Noise&) {
        Buffer b(n);
        Osc o;
        for (std::size_t i = 0; i < n; ++i) {
            // The pitch switches every quarter of a second, starting on 880 Hz. One oscillator
            // plays both pitches, so the switch makes no click.
            double t = Seconds(i), f = (static_cast<int>(t / 0.25) % 2) ? 660 : 880;
            b[i] = 0.3 * o.Buzz(f, 2) * Gate(t, Seconds(n), 0.01, 0.1);
        }
        return b;
    };
    r["disappointed"] = chime({{0.0, Midi(67), 0.25}, {0.3, Midi(66), 0.25}, {0.6, Midi(65), 0.5}}, 1.6);
    r["discontentIncrease"] = chime({{0.0, Midi(64), 0.2}, {0.2, Midi(60), 0.35}}, 1.4);
    r["discontentDecrease"] = chime({{0.0, Midi(72), 0.2}, {0.2, Midi(76), 0.35}});
    r["passengerWasServed"] = chime({{0.0, Midi(79), 0.15}, {0.15, Midi(84), 0.5}});
    r["passengerScammerWasServed"] = chime({{0.0, Midi(60), 0.2}, {0.25, Midi(63), 0.2}, {0.5, Midi(55), 0.45}}, 1.4);
    r["inspectorFoundScammer"] = chime({{0.0, Midi(70), 0.2}, {0.2, Midi(70), 0.2}, {0.4, Midi(65), 0.35}}, 1.5);
    r["becomeSlippery"] = [](std::size_t n, Noise&) {
        Buffer b(n);
        Osc o;
        for (std::size_t i = 0; i < n; ++i) {
            double x = Seconds(i) / Seconds(n);
            b[i] = 0.35 * o.Sine(300 + 900 * x) * std::sin(kPi * x);
        }
        return b;
    };
    r["teleport"] = [](std::size_t n, Noise& rnd) {
        Buffer b = Whoosh(n, rnd, 400, 4000, 4);
        Osc o;
        for (std::size_t i = 0; i < n; ++i) {
            double x = Seconds(i) / Seconds(n);
            // Rises three octaves, from 300 to 2400 Hz, while a 30 Hz wobble of 5 percent shakes
            // the pitch and the level falls to zero.
            b[i] += 0.25 * o.Sine(300 * std::pow(8.0, x) * (1 + 0.05 * std::sin(kTau * 30 * Seconds(i)))) * (1 - x);
        }
        return b;
    };

    // The bus.
    r["openDoors"] = [](std::size_t n, Noise& rnd) {
        Buffer b = Hiss(n, rnd, 2500, 0.02, 0.9);
        // The thud comes 1.1 s in, as the hiss is fading; in a clip shorter than that it would be
        // left out without a message.
        Add(b, Thud(static_cast<std::size_t>(0.4 * kRate), rnd, 160, 70, 0.1, 0.4), 0.9, 1.1);
        return b;
    };
    r["closeDoors"] = [](std::size_t n, Noise& rnd) {
        Buffer b = Hiss(n, rnd, 2000, 0.05, 0.5, 0.55);
        Add(b, Thud(static_cast<std::size_t>(0.4 * kRate), rnd, 140, 60, 0.12, 0.5), 1.0, 1.2);
        return b;
    };
    // The firing rates tie the four engine clips together: the ride hovers around 38 Hz and the
    // wait around 22 Hz, and the start and end clips glide between those two. Change one and the
    // others have to follow.
    r["busRide"] = loop([](std::size_t n, Noise& rnd) {
        return Engine(n, rnd, [](double x) { return 38 + 1.5 * std::sin(kTau * 3 * x); }, 0.7);
    }, 0.5);
    r["busWait"] = loop([](std::size_t n, Noise& rnd) {
        return Engine(n, rnd, [](double x) { return 22 + 0.6 * std::sin(kTau * 2 * x); }, 0.2);
    }, 0.5);
    r["busStartRide"] = [](std::size_t n, Noise& rnd) {
        // Gets to 38 Hz about 77 percent of the way through and holds it there, so the clip ends
        // at the speed of the ride loop.
        Buffer b = Engine(n, rnd, [](double x) { return 22 + 16 * std::min(1.0, x * 1.3); }, 0.8);
        for (std::size_t i = 0; i < n; ++i) b[i] *= Gate(Seconds(i), Seconds(n), 0.3, 0.6);
        return b;
    };
    r["busEndRide"] = [](std::size_t n, Noise& rnd) {
        Buffer b = Engine(n, rnd, [](double x) { return 38 - 16 * x; }, 0.5);
        for (std::size_t i = 0; i < n; ++i) b[i] *= Gate(Seconds(i), Seconds(n), 0.3, 0.5);
        Add(b, Hiss(static_cast<std::size_t>(1.0 * kRate), rnd, 3000, 0.02, 0.6, 0.5), 1.0, 1.6);
        return b;
    };
    r["busStopAnnouncement"] = [](std::size_t n, Noise& rnd) {
        Buffer b = Chime(n, {{0.0, Midi(72), 0.3}, {0.3, Midi(79), 0.4}}, 0.5);
        BandPass radio;
        radio.Set(1400, 0.7);
        // The voice takes what is left after the first 0.8 s and is mixed in from there, so it
        // ends with the clip: a 4 s clip has 3.2 s of speech. The band-pass then gives it the
        // sound of a small loudspeaker.
        Buffer v = Voice(n - static_cast<std::size_t>(0.8 * kRate), rnd, Babble(150, 0.16));
        for (double& s : v) s = radio.Run(s) * 1.5;
        Add(b, v, 0.8, 0.8);
        return b;
    };
    r["busShake"] = [](std::size_t n, Noise& rnd) {
        Buffer b(n);
        // Six knocks spaced a seventh of the clip apart, the last starting at 6/7 less one step
        // (5/7), each with a higher starting pitch than the one before, from 300 to 500 Hz.
        for (int k = 0; k < 6; ++k)
            Add(b, Thud(static_cast<std::size_t>(0.15 * kRate), rnd, 300 + 40 * k, 120, 0.04, 0.6), 0.6,
                k * Seconds(n) / 7);
        return b;
    };
    // The 10 ms fades of the hiss fall at the outer ends of the longer buffer, where Looped gives
    // them next to no weight, so the loop doesn't dip.
    r["windowAirHiss"] = loop([](std::size_t n, Noise& rnd) { return Hiss(n, rnd, 3500, 0.01, 0.01, 0.5); });

    // Voices: babble, reactions, cries and falls.
    for (int k = 1; k <= 4; ++k) {
        r["manBabble" + std::to_string(k)] = voice(Babble(100 + 12 * k, 0.13 + 0.02 * k));
        r["womanBabble" + std::to_string(k)] = voice(Babble(200 + 15 * k, 0.12 + 0.015 * k));
    }
    r["controllerBabble"] = voice(Babble(95, 0.17));
    r["passengerInteract"] = voice(Babble(140, 0.14));
    r["passengerInteractFight"] = voice({170, 120, 0.12, 0.2, 0, 0.2, -1});
    r["shopkeeperInteract"] = voice(Babble(125, 0.15));
    r["passengerHmm"] = voice({130, 150, 0, 0, 0, 0.02, 4});
    r["shopkeeperHmm"] = voice({115, 135, 0, 0, 0, 0.02, 4});
    r["inspectorCheck"] = voice({105, 125, 0, 0, 0, 0.03, 4});
    r["inspectorNoScammerReaction"] = voice({110, 100, 0.2, 0.05, 0, 0.05, -1});
    r["inspectorScammerReaction"] = voice({130, 170, 0.22, 0.1, 0, 0.05, -1});
    r["inspectorCatchPlayer"] = voice({150, 110, 0.25, 0.1, 0, 0.1, -1});
    // The cries that follow are mostly held vowels (third value 0) with a falling pitch; the fifth
    // value adds a tremble for screams and falls.
    r["inspectorScreamMenu"] = voice({420, 300, 0, 0, 7, 0.2, 0});
    r["hitFemale"] = voice({380, 260, 0, 0, 6, 0.15, 0});
    r["hitFemale2"] = voice({420, 300, 0, 0, 5, 0.15, 5});
    r["hitFemale3"] = voice({350, 240, 0, 0, 7, 0.2, 3});
    r["peopleHit"] = voice({180, 120, 0, 0, 0, 0.25, 3});
    r["peopleHit1"] = voice({160, 110, 0, 0, 0, 0.25, 0});
    r["peopleHit2"] = voice({200, 130, 0, 0, 0, 0.3, 5});
    r["passengerGetHit"] = voice({190, 120, 0, 0, 0, 0.25, 0});
    r["passengerGetHitFight"] = voice({170, 115, 0, 0, 0, 0.3, 3});
    r["inspectorGetHit"] = voice({140, 95, 0, 0, 0, 0.25, 3});
    r["manFalling"] = voice({220, 120, 0, 0, 5, 0.1, 0});
    r["manFallingNPC"] = voice({200, 110, 0, 0, 5, 0.1, 0});
    r["womanFalling"] = voice({440, 260, 0, 0, 6, 0.1, 0});
    r["passengerPassOut"] = voice({150, 80, 0, 0, 0, 0.2, 3});
    r["itemPassOut"] = voice({160, 85, 0, 0, 0, 0.2, 4});
    r["babyCry"] = voice({450, 420, 0.45, 0.15, 8, 0.1, 0});
    r["chickenCluck"] = loop([](std::size_t n, Noise& rnd) { return Voice(n, rnd, {600, 600, 0.1, 0.3, 0, 0.3, -1}); });

    // Bodies and things: steps, hits, throws.
    for (const char* step : {"passengerStep", "shopkeeperStep", "inspectorStep"})
        r[step] = [](std::size_t n, Noise& rnd) { return Thud(n, rnd, 180, 80, 0.04, 0.5); };
    r["ragdollHitWeak"] = [](std::size_t n, Noise& rnd) { return Thud(n, rnd, 200, 90, 0.05, 0.4); };
    r["ragdollHitMedium"] = [](std::size_t n, Noise& rnd) { return Thud(n, rnd, 160, 70, 0.08, 0.6); };
    r["ragdollHitStrong"] = [](std::size_t n, Noise& rnd) { return Thud(n, rnd, 130, 50, 0.12, 0.9); };
    r["passengerPunch"] = [](std::size_t n, Noise& rnd) { return Thud(n, rnd, 250, 100, 0.06, 0.8); };
    r["passengerBlock"] = [](std::size_t n, Noise& rnd) { return Thud(n, rnd, 400, 200, 0.04, 0.6); };
    r["grenadeHit"] = [](std::size_t n, Noise& rnd) { return Thud(n, rnd, 300, 120, 0.05, 0.7); };
    r["itemBurst"] = [](std::size_t n, Noise& rnd) {
        Buffer b = Thud(n, rnd, 120, 40, 0.15, 1.0);
        Add(b, Hiss(n, rnd, 2000, 0.005, 0.5, 0.4));
        return b;
    };
    r["dropAppear"] = [](std::size_t n, Noise& rnd) { return Thud(n, rnd, 350, 180, 0.05, 0.3); };
    r["passengerStandUp"] = [](std::size_t n, Noise& rnd) { return Rustle(n, rnd, 900, 0.8, 2, 0.12); };
    r["passengerPickedUp"] = [](std::size_t n, Noise& rnd) { return Whoosh(n, rnd, 600, 1800, 1.2); };
    r["passengerLetGo"] = [](std::size_t n, Noise& rnd) { return Whoosh(n, rnd, 1800, 600, 1.2); };
    r["putSellableItemIntoBag"] = [](std::size_t n, Noise& rnd) { return Rustle(n, rnd, 1400, 1.0, 3, 0.06); };
    r["passengerSteal"] = [](std::size_t n, Noise& rnd) { return Rustle(n, rnd, 2200, 1.5, 2, 0.05); };
    r["inspectorThrow"] = [](std::size_t n, Noise& rnd) { return Whoosh(n, rnd, 500, 2500, 1.5); };
    r["inspectorLeaveBus"] = [](std::size_t n, Noise& rnd) {
        Buffer b(n);
        // Three steps 0.28 s apart with the settings of the step clips. Each draws fresh noise, so
        // they aren't exact copies.
        for (int k = 0; k < 3; ++k)
            Add(b, Thud(static_cast<std::size_t>(0.2 * kRate), rnd, 180, 80, 0.04, 0.5), 0.8, k * 0.28);
        return b;
    };
    r["itemWhoosh"] = [](std::size_t n, Noise& rnd) { return Whoosh(n, rnd, 800, 3000, 2); };
    for (const char* shrink : {"passengerShrink", "shopkeeperShrink", "inspectorShrink"})
        r[shrink] = [](std::size_t n, Noise&) {
            Buffer b(n);
            Osc o;
            for (std::size_t i = 0; i < n; ++i) {
                double x = Seconds(i) / Seconds(n);
                // Falls from 900 to 135 Hz while fading to zero. The last factor ramps the level
                // up over the first fortieth of the clip.
                b[i] = 0.3 * o.Buzz(900 * std::pow(0.15, x), 2) * (1 - x) * std::min(1.0, x * 40);
            }
            return b;
        };

    // Wet and airy things.
    r["wipeLoop"] = loop([](std::size_t n, Noise& rnd) { return Rustle(n, rnd, 1500, 0.9, 6, 0.12); }, 0.1);
    r["wiped"] = chime({{0.0, Midi(84), 0.15}, {0.12, Midi(91), 0.3}}, 0.3);
    r["mopScrub"] = [](std::size_t n, Noise& rnd) { return Rustle(n, rnd, 1200, 0.8, 2, 0.1); };
    r["spillSquelch"] = [](std::size_t n, Noise& rnd) {
        Buffer b = Whoosh(n, rnd, 300, 900, 3);
        Osc o;
        for (std::size_t i = 0; i < n; ++i) b[i] += 0.2 * o.Sine(200 + 300 * Seconds(i) / Seconds(n)) * Decay(Seconds(i), 0.1);
        return b;
    };
    r["spillAppear"] = [](std::size_t n, Noise& rnd) { return Whoosh(n, rnd, 250, 700, 3); };
    r["spillCleaned"] = chime({{0.0, Midi(79), 0.15}, {0.15, Midi(86), 0.3}}, 0.3);
    r["spillSlip"] = [](std::size_t n, Noise& rnd) {
        Buffer b = Whoosh(n, rnd, 2000, 400, 2);
        // The fall lands 55 percent of the way in, so it follows the clip's length instead of a
        // fixed time.
        Add(b, Thud(static_cast<std::size_t>(0.25 * kRate), rnd, 150, 60, 0.08, 0.6), 0.9, Seconds(n) * 0.55);
        return b;
    };
    r["itemSplash"] = [](std::size_t n, Noise& rnd) { return Rustle(n, rnd, 1600, 0.6, 4, 0.08); };
    r["itemSpit"] = [](std::size_t n, Noise& rnd) { return Whoosh(n, rnd, 3000, 1200, 1.5); };
    r["itemDrink"] = [](std::size_t n, Noise& rnd) {
        Buffer b(n);
        for (int k = 0; k < 4; ++k)
            Add(b, Voice(static_cast<std::size_t>(0.18 * kRate), rnd, {90, 70, 0, 0, 0, 0.4, 4}), 0.7, 0.05 + k * 0.28);
        return b;
    };
    r["umbrellaOpen"] = [](std::size_t n, Noise& rnd) { return Whoosh(n, rnd, 700, 2500, 1.2); };
    r["umbrellaClose"] = [](std::size_t n, Noise& rnd) { return Whoosh(n, rnd, 2500, 700, 1.2); };
    r["chickenJump"] = [](std::size_t n, Noise& rnd) { return Whoosh(n, rnd, 1000, 2500, 2); };
    r["leafBlower"] = [](std::size_t n, Noise& rnd) {
        Buffer b = Hiss(n, rnd, 1500, 0.1, 0.2, 0.6);
        Add(b, Engine(n, rnd, [](double) { return 90.0; }, 0.9), 0.4);
        return b;
    };
    r["tankHiss"] = loop([](std::size_t n, Noise& rnd) { return Hiss(n, rnd, 4000, 0.01, 0.01, 0.5); });
    r["blackHoleOpen"] = [](std::size_t n, Noise&) {
        Buffer b(n);
        Osc o, p;
        for (std::size_t i = 0; i < n; ++i) {
            double x = Seconds(i) / Seconds(n);
            // The swell peaks at about 31 percent of the clip and is back to silence at 62.5
            // percent, where the cap at 1 holds it, while the tone slides down from 260 Hz.
            b[i] = (0.4 * o.Sine(60 + 200 * (1 - x)) + 0.15 * p.Buzz(30, 2)) * std::sin(kPi * std::min(1.0, x * 1.6));
        }
        return b;
    };
    r["blackHoleHum"] = loop([](std::size_t n, Noise& rnd) {
        Buffer b(n);
        Osc o, p;
        LowPass lp;
        lp.Set(300);
        for (std::size_t i = 0; i < n; ++i) {
            double t = Seconds(i);
            b[i] = 0.35 * o.Sine(55 * (1 + 0.01 * std::sin(kTau * 0.5 * t))) + 0.15 * p.Buzz(27.5, 2) +
                   0.3 * lp.Run(rnd.White());
        }
        return b;
    });

    // The seller's speaker and guitar.
    for (int k = 1; k <= 3; ++k)
        r["speakerNoise" + std::to_string(k)] = [k](std::size_t n, Noise& rnd) {
            Buffer b(n);
            Osc o;
            BandPass bp;
            bp.Set(1000 + 400 * k, 0.8);
            for (std::size_t i = 0; i < n; ++i) {
                double t = Seconds(i);
                // Mixing the hum and the noise before the tanh distorts them together, like an
                // overdriven speaker.
                double s = std::tanh(3 * (o.Buzz(50.0 * k, 2) * 0.3 + 0.6 * rnd.White()));
                b[i] = 0.5 * bp.Run(s) * Gate(t, Seconds(n), 0.05, 0.3) * (0.6 + 0.4 * std::sin(kTau * 3 * t));
            }
            return b;
        };
    r["guitarNoise1"] = [](std::size_t n, Noise& rnd) {
        return Pluck(n, rnd, {{0.0, Midi(52), 1}, {0.4, Midi(59), 1}, {0.8, Midi(64), 1}, {1.2, Midi(67), 1},
                              {1.8, Midi(57), 1}, {2.2, Midi(64), 1}, {2.6, Midi(69), 1}});
    };
    r["guitarNoise2"] = [](std::size_t n, Noise& rnd) {
        // Notes 50 ms apart sound as one strummed chord, where the clip above picks its strings
        // one at a time.
        return Pluck(n, rnd, {{0.0, Midi(55), 1}, {0.05, Midi(59), 1}, {0.1, Midi(62), 1}, {1.0, Midi(52), 1},
                              {1.05, Midi(55), 1}, {1.1, Midi(59), 1}, {2.0, Midi(50), 1}, {2.05, Midi(57), 1},
                              {2.1, Midi(62), 1}, {3.0, Midi(55), 1}});
    };
    // The hub and its arcade cabinet: square-wave blips, as an old cabinet's sound chip.
    auto blips = [](std::vector<Note> notes, double level = 0.22) {
        return [notes, level](std::size_t n, Noise&) {
            Buffer b(n, 0.0);
            for (const Note& note : notes) {
                Osc o;
                const std::size_t from = static_cast<std::size_t>(note.at * kRate);
                const std::size_t to = std::min(n, from + static_cast<std::size_t>(note.len * kRate));
                for (std::size_t i = from; i < to; ++i)
                    b[i] += level * o.Buzz(note.freq, 12) * Gate(Seconds(i - from), note.len, 0.003, 0.02);
            }
            return b;
        };
    };
    r["hubInteract"] = [](std::size_t n, Noise& rnd) {
        Buffer b = Tick(n, rnd, 1600, 0.02);
        Add(b, Chime(n, {{0.02, Midi(81), 0.15}}, 0.4), 0.6);
        return b;
    };
    r["hubStopInteract"] = chime({{0.0, Midi(76), 0.1}, {0.1, Midi(69), 0.2}}, 0.4);
    r["arcadeStart"] = blips({{0.0, Midi(72), 0.1}, {0.12, Midi(76), 0.1}, {0.24, Midi(79), 0.1}, {0.36, Midi(84), 0.35}});
    r["arcadeGameOver"] = blips({{0.0, Midi(79), 0.25}, {0.3, Midi(75), 0.25}, {0.6, Midi(72), 0.25}, {0.9, Midi(67), 0.6}});
    r["arcadeCollect"] = blips({{0.0, Midi(88), 0.06}, {0.07, Midi(95), 0.12}});
    r["arcadeCrash"] = [](std::size_t n, Noise& rnd) {
        Buffer b = Thud(n, rnd, 220, 50, 0.12, 0.9);
        Add(b, Whoosh(n, rnd, 3000, 600, 1.0), 0.6);
        return b;
    };
    r["arcadeKnock"] = [](std::size_t n, Noise& rnd) { return Thud(n, rnd, 420, 180, 0.04, 0.5); };
    // `blips` is copied into the recipe because the local one is gone by the time it runs.
    r["arcadeMusic"] = [blips](std::size_t n, Noise& rnd) {
        // Eight bars of four beats at 120 a minute: a bass line under an arpeggio, ending where it starts.
        const int roots[8] = {57, 53, 48, 55, 57, 53, 50, 52};
        std::vector<Note> bass, arp;
        // The eight roots are played twice, and a bar takes 2 s, so the tune fills 32 s; notes
        // past the end of the clip are dropped.
        for (int bar = 0; bar < 16; ++bar) {
            const int root = roots[bar % 8];
            for (int beat = 0; beat < 4; ++beat) {
                const double at = bar * 2.0 + beat * 0.5;
                // The arpeggio steps through offsets 0, 4 and 8 above the root's octave, and the
                // last beat is a semitone lower. For root 57 the bar runs 69, 73, 77, 69, 73, 77,
                // 68, 72.
                bass.push_back({at, Midi(root - 12), 0.4});
                for (int k = 0; k < 2; ++k)
                    arp.push_back({at + k * 0.25, Midi(root + 12 + (beat * 2 + k) % 3 * 4 - (beat == 3 ? 1 : 0)), 0.2});
            }
        }
        Buffer b = blips(bass, 0.2)(n, rnd);
        Add(b, blips(arp, 0.1)(n, rnd));
        return b;
    };
    return r;
}

// Peak to 0.7 of full scale at most, with a 4 ms fade in and out so no clip starts or ends on a jump
// (loops keep their ends, which meet).
void Finish(Buffer& b, bool keepEnds) {
    double peak = 0;
    for (double s : b) peak = std::max(peak, std::abs(s));
    const double gain = peak > 0.7 ? 0.7 / peak : 1.0;
    // 88 samples at this rate, or half the clip if that is less. With fewer than two samples it is
    // 0 and the ramps below are skipped, so nothing is divided by zero.
    const std::size_t edge = std::min(b.size() / 2, static_cast<std::size_t>(0.004 * kRate));
    for (std::size_t i = 0; i < b.size(); ++i) {
        double g = gain;
        if (!keepEnds && i < edge) g *= static_cast<double>(i) / static_cast<double>(edge);
        if (!keepEnds && b.size() - 1 - i < edge) g *= static_cast<double>(b.size() - 1 - i) / static_cast<double>(edge);
        b[i] *= g;
    }
}

// Low byte first, as WAV wants it, whatever the byte order of the machine.
void Put16(std::ofstream& out, std::uint16_t v) { out.put(static_cast<char>(v & 0xff)).put(static_cast<char>(v >> 8)); }
void Put32(std::ofstream& out, std::uint32_t v) {
    Put16(out, static_cast<std::uint16_t>(v & 0xffff));
    Put16(out, static_cast<std::uint16_t>(v >> 16));
}

// Writes a 44-byte header and then the samples as 16-bit integers. Returns false if the file can't
// be opened or the stream reports a failed write.
bool WriteWav(const std::filesystem::path& file, const Buffer& b) {
    std::ofstream out(file, std::ios::binary);
    if (!out) return false;
    const std::uint32_t bytes = static_cast<std::uint32_t>(b.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size counts everything after this field: 36 more bytes of header plus the samples.
    Put32(out, 36 + bytes);
    out.write("WAVEfmt ", 8);
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, 1);  // mono
    Put32(out, kRate);
    // Bytes per second, then bytes per sample frame, then bits per sample; all three follow from
    // mono 16-bit and must change together.
    Put32(out, kRate * 2);
    Put16(out, 2);
    Put16(out, 16);
    out.write("data", 4);
    Put32(out, bytes);
    for (double s : b) {
        // The clamp keeps the value within 16 bits, since the cast would otherwise wrap a loud
        // peak round to the opposite sign.
        long v = std::lround(std::clamp(s, -1.0, 1.0) * 32767.0);
        Put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
    }
    return static_cast<bool>(out);
}

// Lists the clips whose end already runs into their start: those made with `loop` and the two
// pieces of music. A loop missing here would get the fades of Finish and drop to silence for a
// moment on every round.
bool IsLoop(const std::string& name) {
    for (const char* l : {"bgMusic", "busRide", "busWait", "windowAirHiss", "blackHoleHum", "chickenCluck", "tankHiss",
                          "wipeLoop", "arcadeMusic"})
        if (name == l) return true;
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path assets = BUSFARE_ASSET_DIR, out;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--out" && i + 1 < argc) out = argv[++i];
        else assets = a;
    }
    // Done after all the arguments are read, so the default follows an assets directory given
    // anywhere on the command line.
    if (out.empty()) out = assets / "audio";
    std::ifstream listFile(assets / "data/audio/clips.json");
    // With exceptions turned off, bad JSON comes back as a discarded value, so a missing file,
    // broken text and a list without clips all end in the same message.
    nlohmann::json list = nlohmann::json::parse(listFile, nullptr, false);
    if (!listFile || list.is_discarded() || !list.contains("clips")) {
        std::fprintf(stderr, "sound_synth: cannot read %s\n", (assets / "data/audio/clips.json").c_str());
        return 1;
    }
    std::filesystem::create_directories(out);
    const auto recipes = Recipes();
    int written = 0, missing = 0;
    for (const auto& clip : list["clips"]) {
        const std::string name = clip.value("name", "");
        const double length = clip.value("length", 0.0);
        auto it = recipes.find(name);
        // A clip without a recipe doesn't stop the run: the others are still written, but the exit
        // code becomes 1 so that a build can notice. A failed write below ends the run at once.
        if (it == recipes.end()) {
            std::fprintf(stderr, "sound_synth: no recipe for clip '%s'\n", name.c_str());
            ++missing;
            continue;
        }
        const std::size_t n = static_cast<std::size_t>(std::llround(length * kRate));
        // A fresh generator for every clip, so adding, removing or reordering clips leaves the
        // noise of the others unchanged.
        Noise rnd(name);
        Buffer b = it->second(n, rnd);
        // Cuts or pads with silence to the listed length. It comes before Finish so that the
        // fade-out falls on the real end of the clip.
        b.resize(n, 0.0);
        Finish(b, IsLoop(name));
        if (!WriteWav(out / (name + ".wav"), b)) {
            std::fprintf(stderr, "sound_synth: cannot write %s\n", (out / (name + ".wav")).c_str());
            return 1;
        }
        ++written;
    }
    std::printf("sound_synth: %d clips written to %s\n", written, out.c_str());
    return missing ? 1 : 0;
}
