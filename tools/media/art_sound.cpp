// The game's seven samples, synthesised: click, tile turn, buzzer, chime, fanfare, bankrupt, turn lost.
#include "art.h"

#include <cmath>
#include <vector>

namespace {

constexpr int rate = 44100;
constexpr double two_pi = 6.283185307179586;

using wave = std::vector<float>;

// Silence of a given length.
wave silence(double seconds) { return wave((size_t)(seconds * rate), 0.0f); }

// A tone built from harmonics (amplitude 1/n^tilt up to n_max), with vibrato, added at t0.
void add_tone(wave& w, double t0, double len, double freq, double amp, int n_max, double tilt,
              double attack, double release, double vib_depth = 0, double vib_rate = 5.5)
{
    size_t start = (size_t)(t0 * rate), n = (size_t)(len * rate);
    double phase = 0;
    for (size_t i = 0; i < n && start + i < w.size(); i++) {
        double t = i / (double)rate;
        double env = std::fmin(1.0, t / attack) * std::fmin(1.0, (len - t) / release);
        double f = freq * (1 + vib_depth * std::sin(two_pi * vib_rate * t) * std::fmin(1.0, t / 0.25));
        phase += two_pi * f / rate;
        double s = 0;
        for (int h = 1; h <= n_max && h * f < 9000; h++)
            s += std::sin(phase * h) / std::pow(h, tilt);
        w[start + i] += (float)(amp * env * s);
    }
}

// A decaying sine partial, for bells and knocks.
void add_partial(wave& w, double t0, double freq, double amp, double decay)
{
    size_t start = (size_t)(t0 * rate);
    for (size_t i = 0; start + i < w.size(); i++) {
        double t = i / (double)rate;
        double attack = std::fmin(1.0, t / 0.0015);
        w[start + i] += (float)(amp * attack * std::exp(-t / decay) * std::sin(two_pi * freq * t));
    }
}

// Scales the wave to the given peak and rounds its ends off so it starts and stops clean.
ALLEGRO_SAMPLE* finish(wave& w, float peak)
{
    size_t fade = rate / 400;
    for (size_t i = 0; i < fade && i < w.size(); i++) {
        w[i] *= i / (float)fade;
        w[w.size() - 1 - i] *= i / (float)fade;
    }
    float top = 1e-6f;
    for (float v : w)
        top = std::fmax(top, std::fabs(v));
    int16_t* data = (int16_t*)al_malloc(w.size() * sizeof(int16_t));
    for (size_t i = 0; i < w.size(); i++)
        data[i] = (int16_t)std::lround(w[i] / top * peak * 32767);
    return al_create_sample(data, (unsigned)w.size(), rate, ALLEGRO_AUDIO_DEPTH_INT16,
                            ALLEGRO_CHANNEL_CONF_1, true);
}

// Noise from a fixed seed, so every build writes the same bytes.
float white(unsigned& s) { return noise01(s) * 2 - 1; }

// The flapper's click: a sharp tick of noise over a short wooden knock.
ALLEGRO_SAMPLE* make_click()
{
    wave w = silence(0.045);
    unsigned seed = 0x51c0u;
    float hp = 0, last = 0;
    for (size_t i = 0; i < w.size(); i++) {
        double t = i / (double)rate;
        float n = white(seed);
        hp = 0.6f * (hp + n - last); // high-pass: a dry tick, no rumble
        last = n;
        w[i] += (float)(0.9 * hp * std::exp(-t / 0.0025));
    }
    add_partial(w, 0, 2350, 0.45, 0.005);
    add_partial(w, 0, 820, 0.6, 0.009);
    return finish(w, 0.7f);
}

// A tile turning over: an airy swish rising in pitch, ending on a soft tock.
ALLEGRO_SAMPLE* make_tile_turn()
{
    wave w = silence(0.24);
    unsigned seed = 0x7a4eu;
    double low = 0, band = 0;
    for (size_t i = 0; i < (size_t)(0.16 * rate); i++) {
        double t = i / (double)rate;
        double f = 500 + 3200 * (t / 0.16);
        double k = 2 * std::sin(3.14159 * f / rate);
        double high = white(seed) - low - 0.35 * band; // state-variable resonant filter
        band += k * high;
        low += k * band;
        double env = std::sin(3.14159 * t / 0.16);
        w[i] += (float)(0.5 * band * env * env);
    }
    add_partial(w, 0.145, 360, 0.5, 0.022);
    add_partial(w, 0.145, 1100, 0.15, 0.01);
    return finish(w, 0.7f);
}

// The buzzer: two detuned reedy tones beating against each other.
ALLEGRO_SAMPLE* make_buzzer()
{
    wave w = silence(0.62);
    add_tone(w, 0, 0.62, 110, 0.5, 40, 1.0, 0.01, 0.06);
    add_tone(w, 0, 0.62, 116.5, 0.5, 40, 1.0, 0.01, 0.06);
    add_tone(w, 0, 0.62, 55, 0.3, 20, 1.3, 0.01, 0.06);
    return finish(w, 0.72f);
}

// The chime of a letter appearing: a bright bell with inharmonic partials.
ALLEGRO_SAMPLE* make_chime()
{
    wave w = silence(0.8);
    const double f = 1318.5;
    add_partial(w, 0, f, 0.6, 0.28);
    add_partial(w, 0, f * 2.0, 0.25, 0.16);
    add_partial(w, 0, f * 2.76, 0.18, 0.1);
    add_partial(w, 0, f * 5.4, 0.08, 0.04);
    add_partial(w, 0, f * 0.5, 0.12, 0.3);
    return finish(w, 0.72f);
}

// The stage-won fanfare: a brass call of three pick-up notes, an arpeggio and a held chord.
ALLEGRO_SAMPLE* make_fanfare()
{
    wave w = silence(2.0);
    const double g4 = 392.0, c5 = 523.25, e5 = 659.25, g5 = 783.99, c6 = 1046.5;
    add_tone(w, 0.00, 0.11, g4, 0.3, 12, 1.1, 0.01, 0.03);
    add_tone(w, 0.13, 0.11, g4, 0.3, 12, 1.1, 0.01, 0.03);
    add_tone(w, 0.26, 0.11, g4, 0.3, 12, 1.1, 0.01, 0.03);
    add_tone(w, 0.40, 0.22, c5, 0.3, 12, 1.1, 0.01, 0.04);
    add_tone(w, 0.62, 0.14, e5, 0.28, 12, 1.1, 0.01, 0.03);
    add_tone(w, 0.76, 0.14, g5, 0.26, 12, 1.1, 0.01, 0.03);
    for (double f : {c5, e5, g5, c6})
        add_tone(w, 0.90, 1.10, f, 0.16, 12, 1.1, 0.03, 0.35, 0.006);
    add_tone(w, 0.90, 1.10, c5 / 2, 0.2, 12, 1.2, 0.03, 0.35);
    // A shimmer of cymbal over the held chord.
    unsigned seed = 0xfa2fu;
    float prev = 0;
    for (size_t i = (size_t)(0.9 * rate); i < w.size(); i++) {
        double t = i / (double)rate - 0.9;
        float n = white(seed);
        float hp = n - prev;
        prev = n;
        w[i] += (float)(0.06 * hp * std::exp(-t / 0.5));
    }
    return finish(w, 0.72f);
}

// Bankrupt: a trombone sliding down four sad notes, the last one wobbling.
ALLEGRO_SAMPLE* make_bankrupt()
{
    wave w = silence(1.3);
    const double notes[4] = {293.7, 277.2, 261.6, 246.9};
    for (int k = 0; k < 3; k++)
        add_tone(w, 0.27 * k, 0.25, notes[k], 0.4, 14, 1.0, 0.03, 0.05);
    add_tone(w, 0.81, 0.49, notes[3], 0.4, 14, 1.0, 0.03, 0.15, 0.02, 6.0);
    return finish(w, 0.72f);
}

// Turn lost: a soft falling "uh-oh".
ALLEGRO_SAMPLE* make_turn_lost()
{
    wave w = silence(0.5);
    add_tone(w, 0.0, 0.17, 523.25, 0.4, 6, 1.6, 0.01, 0.04);
    add_tone(w, 0.19, 0.31, 392.0, 0.4, 6, 1.6, 0.01, 0.12, 0.004);
    return finish(w, 0.72f);
}

} // namespace

const sample_recipe sample_recipes[7] = {
    {"s0.wav", "click of the flapper at every field, and the knock at the stop", 0.02f, 0.08f, 1.0f, make_click},
    {"take.wav", "a tile turning over", 0.1f, 0.45f, 1.0f, make_tile_turn},
    {"s2.wav", "buzzer for STOP and for a letter not in the phrase", 0.3f, 1.0f, 1.3f, make_buzzer},
    {"s7.wav", "chime of a letter appearing", 0.2f, 1.2f, 1.0f, make_chime},
    {"s5.wav", "stage-won fanfare", 1.7f, 2.6f, 1.3f, make_fanfare},
    {"s1.wav", "bankrupt", 0.8f, 1.7f, 1.3f, make_bankrupt},
    {"take1.wav", "turn lost", 0.25f, 0.8f, 1.0f, make_turn_lost},
};
