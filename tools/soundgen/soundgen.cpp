// soundgen: synthesises every sound of Vorpane into WAV files at build time.
//
//   soundgen OUTDIR   ->   OUTDIR/Vorpane/Sounds/<key>.wav
//
// Effects are mono, peaking at -6 dBFS; the music loop ("bg") is stereo and
// quieter. Every random choice comes from a fixed-seed generator and nothing
// depends on the clock, so a rebuild writes the same bytes.

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// Builds each effect as a mono float buffer from envelopes, filters, noise and sine partials;
// writeEffect then trims it unless it loops, normalises it and writes 16-bit PCM. Music takes
// another path: Song parses text melodies and chord names, renders notes into a dry stereo loop
// plus mono reverb and echo sends, then runs the two effects over the finished sends, and
// writeMusic saturates and scales the result. Filters, phases and random generators carry state
// from sample to sample, so the order and number of calls are part of the sound. Parse and write
// errors are thrown and end in main.
constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;
// Upper limit, 19845 Hz, for Svf cutoffs and for the partials added by struck and brass. It sits
// below half the sample rate, 22050 Hz, so partials that would fold back as wrong pitches are left
// out and the tan in Svf::set stays finite.
constexpr double kNyquistGuard = kRate * 0.45;

using Buffer = std::vector<float>;

// Both channels are created with the same length, and size() reports the left one on behalf of
// both. Code that resizes one side must resize the other too, since writeWav takes its frame count
// from the first channel.
struct Stereo {
    Buffer l, r;
    explicit Stereo(size_t n = 0) : l(n, 0.0f), r(n, 0.0f) {}
    size_t size() const { return l.size(); }
};

// Amplitude ratio rather than power: -6 dB gives about 0.501, 0 dB gives 1.
double dbToGain(double db) { return std::pow(10.0, db / 20.0); }
// Equal temperament with note 69 at 440 Hz, so note 81 gives 880 Hz. The argument may be
// fractional, which the scoops and bends in brass and the random sparkle in soundGetItems depend
// on.
double midiHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }
// Converts to the nearest whole sample, so 0.02 s becomes 882. Negative times count as zero, which
// means an offset before the start of a buffer cannot be expressed here; the looped music passes
// signed sample positions instead.
size_t secs(double s) { return static_cast<size_t>(std::lround(std::max(0.0, s) * kRate)); }

// splitmix64: identical on every platform, unlike the std distributions.
class Rng {
public:
    // Each effect that needs noise makes its own generator from its own seed, so an extra draw in
    // one effect leaves the others unchanged. Song shares one generator across the whole piece,
    // where an extra draw alters every random value after it.
    explicit Rng(uint64_t seed) : state_(seed) {}
    uint64_t next() {
        // The state only moves by a fixed odd step, and the lines below scramble a copy of it.
        // Unsigned overflow wraps, which the algorithm counts on.
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Keeps the top 53 bits, as many as a double holds exactly, and divides by 2^53. The result
    // lies in [0, 1): zero can occur, one cannot.
    double uniform() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
    double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }
    double bipolar() { return uniform() * 2.0 - 1.0; }

private:
    uint64_t state_;
};

// ---------------------------------------------------------------- envelopes

// Exponential decay with a short linear attack; avoids clicks at note start.
double strike(double t, double attack, double tau) {
    // Returning silence for negative time lets a caller delay a hit by passing a shifted time, as
    // soundSlice does with t - 0.05 for its knock.
    if (t < 0.0) return 0.0;
    // The ramp multiplies the decay instead of preceding it: with an attack of 0.002, time 0.001
    // gives 0.5 times exp(-0.001 / tau). A zero attack skips the division.
    double a = attack > 0.0 ? std::min(1.0, t / attack) : 1.0;
    return a * std::exp(-t / tau);
}

// Attack, decay to sustain, hold until `gate`, then release.
double adsr(double t, double a, double d, double s, double r, double gate) {
    if (t < 0.0) return 0.0;
    // d is a time constant, not a duration: one d after the attack the level has covered about 63
    // percent of the way from 1 down to s. With an attack of zero the first branch is not taken,
    // so nothing is divided by zero.
    auto level = [&](double u) {
        if (u < a) return u / a;
        return s + (1.0 - s) * std::exp(-(u - a) / d);
    };
    if (t < gate) return level(t);
    double rel = t - gate;
    if (rel >= r) return 0.0;
    // The release starts from whatever level the note had reached at the gate, so a note shorter
    // than its attack does not jump. With a = 0.06 and gate = 0.03 the level is 0.5 there, and
    // halfway through the release it is 0.25. Callers size their buffers as gate plus release so
    // the envelope reaches zero at the end.
    return level(gate) * (1.0 - rel / r);
}

// Smooth hump 0 -> 1 -> 0 over [0, len].
double hump(double t, double len) {
    if (t <= 0.0 || t >= len) return 0.0;
    double x = t / len;
    // Squaring the sine gives zero slope as well as zero value at both ends, so noise shaped by it
    // swells in and out without an audible corner.
    return std::sin(kPi * x) * std::sin(kPi * x);
}

// ---------------------------------------------------------------- filters

// Zero-delay-feedback state-variable filter; stays well behaved while the
// cutoff is swept every sample.
class Svf {
public:
    Svf() { set(1000.0, 0.707); }
    Svf(double cutoff, double q) { set(cutoff, q); }
    // Recomputes the coefficients and leaves the two integrator states alone, which is what allows
    // a new cutoff on every sample of a running sound. q must not be zero; a higher q means less
    // damping and a longer ring.
    void set(double cutoff, double q) {
        // Without the upper limit, a cutoff at half the sample rate would put tan at its pole.
        // brass and the sweeps pass computed cutoffs, so the limit is applied here rather than by
        // each caller.
        cutoff = std::clamp(cutoff, 10.0, kNyquistGuard);
        double g = std::tan(kPi * cutoff / kRate);
        k_ = 1.0 / q;
        a1_ = 1.0 / (1.0 + g * (g + k_));
        a2_ = g * a1_;
        a3_ = g * a2_;
    }
    struct Out {
        double low, band, high;
    };
    // Advances the filter by one sample and returns all three responses, which satisfy low + k *
    // band + high = x. The band output is not levelled: its gain at the centre equals q, so the
    // hinge resonance with q = 9 comes out nine times stronger there.
    Out tick(double x) {
        double v3 = x - ic2_;
        double v1 = a1_ * ic1_ + a2_ * v3;
        double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
        // The states are updated after v1 and v2 have both been worked out from the old values;
        // updating ic1_ any earlier would feed the new value into v2.
        ic1_ = 2.0 * v1 - ic1_;
        ic2_ = 2.0 * v2 - ic2_;
        return {v2, v1, x - k_ * v1 - v2};
    }
    // Each of these three calls tick, so calling two of them for one input would step the filter
    // twice. Use tick itself when more than one response is wanted.
    double low(double x) { return tick(x).low; }
    double band(double x) { return tick(x).band; }
    double high(double x) { return tick(x).high; }

private:
    double k_ = 1.0, a1_ = 0.0, a2_ = 0.0, a3_ = 0.0;
    double ic1_ = 0.0, ic2_ = 0.0;
};

class OnePole {
public:
    explicit OnePole(double cutoff = 1000.0) { set(cutoff); }
    // Exact coefficient for a first-order decay: at 1000 Hz it is about 0.133, so each sample
    // closes 13 percent of the gap to the input. The stored value is kept, so changing the cutoff
    // does not restart the filter.
    void set(double cutoff) { a_ = 1.0 - std::exp(-kTwoPi * cutoff / kRate); }
    double tick(double x) { return z_ += a_ * (x - z_); }

private:
    double a_ = 0.0, z_ = 0.0;
};

void lowpass(Buffer& b, double cutoff, double q = 0.707) {
    Svf f(cutoff, q);
    for (auto& s : b) s = static_cast<float>(f.low(s));
}

// ---------------------------------------------------------------- reverb and echo

// A small Schroeder/Moorer room: eight damped combs and four allpasses per side.
class Reverb {
public:
    // room sets how long the tail lasts and damp how fast its treble fades. The feedback must stay
    // below 1 or the combs would grow without end: room = 0.78 gives 0.918, and room = 1 still
    // gives 0.98.
    Reverb(double room, double damp) {
        static constexpr std::array<int, 8> kCombs{1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
        static constexpr std::array<int, 4> kAllpasses{556, 441, 341, 225};
        constexpr int kSpread = 23;
        double feedback = 0.7 + 0.28 * room;
        for (int side = 0; side < 2; ++side) {
            // The right side uses delays 23 samples longer, so the same mono input yields two
            // different tails and the room sounds wide. The braces fill Comb in its declared field
            // order, so reordering its fields would break this line.
            for (int len : kCombs) combs_[side].push_back({Buffer(len + side * kSpread, 0.0f), 0, 0.0f,
                                                           static_cast<float>(feedback), static_cast<float>(damp)});
            for (int len : kAllpasses) allpasses_[side].push_back({Buffer(len + side * kSpread, 0.0f), 0});
        }
    }
    std::pair<float, float> tick(float in) {
        // Eight resonant combs are summed per side, each building up energy through feedback, so
        // the input is scaled far down first. The wet levels chosen by callers assume this factor.
        float x = in * 0.015f;
        float out[2] = {0.0f, 0.0f};
        for (int side = 0; side < 2; ++side) {
            // Combs run in parallel and are added up; the allpasses then run in series on that
            // sum, each taking the previous one's output, to thicken the echoes.
            for (auto& c : combs_[side]) out[side] += c.tick(x);
            for (auto& a : allpasses_[side]) out[side] = a.tick(out[side]);
        }
        return {out[0], out[1]};
    }

private:
    struct Comb {
        Buffer buf;
        size_t i;
        float store, feedback, damp;
        float tick(float x) {
            float y = buf[i];
            // A one-pole lowpass inside the feedback path: every trip round the delay loses more
            // treble than bass. Its gain at low frequencies is 1, so feedback alone decides how
            // long the bass rings.
            store = y * (1.0f - damp) + store * damp;
            buf[i] = x + store * feedback;
            // The slot is read and overwritten before the index moves on, so the delay equals the
            // buffer length exactly. The allpass below works the same way.
            if (++i == buf.size()) i = 0;
            return y;
        }
    };
    struct Allpass {
        Buffer buf;
        size_t i;
        float tick(float x) {
            float b = buf[i];
            buf[i] = x + b * 0.5f;
            if (++i == buf.size()) i = 0;
            return b - x;
        }
    };
    std::vector<Comb> combs_[2];
    std::vector<Allpass> allpasses_[2];
};

// Stereo ping-pong echo with a darkening feedback path.
class PingPong {
public:
    // delay is in samples and must be at least 1, since tick indexes the lines directly. feedback
    // applies on each crossing between sides, so it must stay below 1 in size for the echoes to
    // die away.
    PingPong(size_t delay, double feedback, double tone) : l_(delay, 0.0f), r_(delay, 0.0f), fb_(feedback), lp_(tone) {}
    std::pair<float, float> tick(float in) {
        float dl = l_[i_], dr = r_[i_];
        // Input enters the left line alone and each line feeds the other, which makes the echo
        // alternate. With feedback 0.32 an impulse returns at 1.0 on the left after one delay,
        // 0.32 on the right after two and, before filtering, about 0.10 on the left after three.
        // Both old values are read first because the lines are overwritten here.
        l_[i_] = static_cast<float>(in + lp_.tick(dr) * fb_);
        r_[i_] = static_cast<float>(dl * fb_);
        if (++i_ == l_.size()) i_ = 0;
        return {dl, dr};
    }

private:
    Buffer l_, r_;
    size_t i_ = 0;
    double fb_;
    OnePole lp_;
};

// Mono effect tail: the dry sound plus a room, with `tail` seconds of decay room.
Buffer withRoom(const Buffer& dry, double room, double damp, double wet, double tail) {
    // The output is longer than the input by the tail, and zeros are fed in once the dry sound is
    // over so the room can ring out. A loop that needs an exact length must not go through here.
    Buffer out(dry.size() + secs(tail), 0.0f);
    Reverb rv(room, damp);
    for (size_t i = 0; i < out.size(); ++i) {
        float x = i < dry.size() ? dry[i] : 0.0f;
        auto [l, r] = rv.tick(x);
        // The two reverb sides are averaged, as effects are mono. The level is left as it falls,
        // since writeEffect sets the peak afterwards.
        out[i] = static_cast<float>(x + wet * 0.5 * (l + r));
    }
    return out;
}

// ---------------------------------------------------------------- buffer helpers

void mixAt(Buffer& dst, const Buffer& src, double at, double gain) {
    size_t start = secs(at);
    if (dst.size() < start + src.size()) dst.resize(start + src.size(), 0.0f);
    for (size_t i = 0; i < src.size(); ++i) dst[start + i] += static_cast<float>(src[i] * gain);
}

// Adds `src` into a loop buffer, wrapping the part that runs past the end.
void mixLooped(Buffer& dst, const Buffer& src, int64_t at, double gain) {
    const auto n = static_cast<int64_t>(dst.size());
    // The double modulo brings negative positions into range: with n = 1000, at = -100 becomes
    // 900. This matters because timing jitter can put a first note before sample 0. The
    // destination must not be empty, or the modulo divides by zero.
    int64_t idx = ((at % n) + n) % n;
    for (float s : src) {
        dst[static_cast<size_t>(idx)] += static_cast<float>(s * gain);
        // Checking on every sample, rather than once per source, lets a sound longer than the loop
        // wrap as often as it needs.
        if (++idx == n) idx = 0;
    }
}

double peakOf(const Buffer& b) {
    double p = 0.0;
    for (float s : b) p = std::max(p, static_cast<double>(std::fabs(s)));
    return p;
}

void scale(Buffer& b, double g) {
    for (auto& s : b) s = static_cast<float>(s * g);
}

void normalise(Buffer& b, double peakDb) {
    double p = peakOf(b);
    // A silent buffer has no peak to scale from and is left as it is.
    if (p > 0.0) scale(b, dbToGain(peakDb) / p);
}

// Short fades at both ends so no effect starts or stops with a click.
void fadeEdges(Buffer& b, double in, double out) {
    // Both fades are limited to the buffer length. A zero length gives a loop that does not run,
    // so there is no division by zero, and callers can pass 0.0 to leave one end alone.
    size_t ni = std::min(b.size(), secs(in)), no = std::min(b.size(), secs(out));
    for (size_t i = 0; i < ni; ++i) b[i] *= static_cast<float>(static_cast<double>(i) / ni);
    for (size_t i = 0; i < no; ++i) {
        double x = static_cast<double>(i) / no;
        // Counts backwards from the last sample, which becomes exactly 0. The squared curve
        // flattens out as it nears the end, so a ringing sound settles into silence more gently
        // than with a straight line.
        b[b.size() - 1 - i] *= static_cast<float>(x * x);
    }
}

// Drops trailing near-silence so files stay small.
void trimTail(Buffer& b, double thresholdDb) {
    // The threshold is relative to the peak, so trimming gives the same cut before or after
    // normalising. At -70 dB it is about 0.0003 of the peak. For a silent buffer it is 0, no
    // sample lies below that, and the whole length is kept.
    float thr = static_cast<float>(dbToGain(thresholdDb) * peakOf(b));
    size_t end = b.size();
    while (end > 0 && std::fabs(b[end - 1]) < thr) --end;
    // Leaves 882 samples after the last audible one; taking the minimum stops this margin from
    // lengthening a buffer that has no quiet tail.
    b.resize(std::min(b.size(), end + secs(0.02)));
}

// ---------------------------------------------------------------- WAV output

void put16(std::string& out, int v) {
    // Writes the low byte first, as WAV requires, whatever the byte order of the machine. Negative
    // samples work because masking keeps their two's complement bits.
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>((v >> 8) & 0xff));
}
void put32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

// 16-bit PCM with a little triangular dither; channels are interleaved here.
void writeWav(const std::filesystem::path& path, const std::vector<const Buffer*>& channels, uint64_t ditherSeed) {
    // Takes at least one channel, all of the same length: the first sets the frame count and the
    // others are indexed with it unchecked.
    const size_t frames = channels.front()->size();
    const int nch = static_cast<int>(channels.size());
    const uint32_t dataBytes = static_cast<uint32_t>(frames * nch * 2);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    // The RIFF size counts everything after its own first 8 bytes: the 44-byte header less 8, plus
    // the samples. A change to the header fields must be carried into both 36 and 44.
    put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    // The format block: 16 bytes long, format 1 for plain PCM, then channels, sample rate, bytes
    // per second, bytes per frame and bits per sample. For stereo that is 176400 bytes per second
    // and 4 bytes per frame.
    put32(out, 16);
    put16(out, 1);
    put16(out, nch);
    put32(out, kRate);
    put32(out, static_cast<uint32_t>(kRate * nch * 2));
    put16(out, nch * 2);
    put16(out, 16);
    out += "data";
    put32(out, dataBytes);
    Rng rng(ditherSeed);
    for (size_t i = 0; i < frames; ++i) {
        for (const Buffer* ch : channels) {
            // Separate statements: the compiler may evaluate two calls in one expression in either order.
            double d1 = rng.uniform();
            // The difference of two uniform draws has a triangular spread, here within 0.75 of one
            // 16-bit step either way. It replaces rounding error that follows the signal, audible
            // in quiet tails, with faint steady noise.
            double dither = (d1 - rng.uniform()) * 0.75;
            double v = std::round(static_cast<double>((*ch)[i]) * 32767.0 + dither);
            // Clamping comes after the dither and before the conversion: a full-scale 1.0 plus
            // dither can round to 32768, which would wrap to the most negative sample.
            put16(out, static_cast<int>(std::clamp(v, -32768.0, 32767.0)));
        }
    }
    std::ofstream f(path, std::ios::binary);
    if (!f) throw std::runtime_error("cannot write " + path.string());
    f.write(out.data(), static_cast<std::streamsize>(out.size()));
    if (!f) throw std::runtime_error("short write to " + path.string());
}

// ---------------------------------------------------------------- instruments

struct Partial {
    // ratio multiplies the base frequency, amp is the starting level and tau is the time in
    // seconds for the partial to fall to 1/e of it.
    double ratio, amp, tau;
};

// Struck metal or wood: a sum of decaying sine partials. Each partial is a
// rotating phasor with a per-sample decay factor, far cheaper than sin/exp.
Buffer struck(double f, const std::vector<Partial>& partials, double len, double attack = 0.001) {
    Buffer b(secs(len), 0.0f);
    const size_t attackSamples = std::max<size_t>(1, secs(attack));
    for (const auto& p : partials) {
        double pf = f * p.ratio;
        // Upper modes of high notes drop out instead of aliasing. A glock at note 108, about 4186
        // Hz, would have its 5.404 mode near 22621 Hz, so that partial is skipped and the others
        // still sound.
        if (pf >= kNyquistGuard) continue;
        const double w = kTwoPi * pf / kRate;
        const double cw = std::cos(w), sw = std::sin(w);
        // tau is turned into a per-sample factor once, so the inner loop needs no exp. With tau =
        // 0.9 the level reaches 1/e after 39690 samples.
        const double decay = std::exp(-1.0 / (p.tau * kRate));
        double re = 1.0, im = 0.0, env = p.amp;
        for (size_t i = 0; i < b.size(); ++i) {
            double ramp = i < attackSamples ? static_cast<double>(i) / attackSamples : 1.0;
            b[i] += static_cast<float>(env * ramp * im);
            // Rotates the phasor by one sample's angle. Both new values need the old re and im, so
            // re is assigned last through nre. Starting from re = 1, im = 0 makes each partial a
            // sine that begins at zero.
            double nre = re * cw - im * sw;
            im = re * sw + im * cw;
            re = nre;
            env *= decay;
        }
    }
    return b;
}

// Glockenspiel bar: the inharmonic modes of a free bar, soft mallet.
Buffer glock(double f, double vel, double tau = 0.9) {
    // The upper modes get small fractions of the main decay time, so the bright strike fades
    // quickly and leaves a nearly pure tone. The buffer length follows tau too: 0.9 gives 2.7 s.
    Buffer b = struck(f, {{1.0, 1.0, tau}, {2.756, 0.22, tau * 0.3}, {5.404, 0.09, tau * 0.12}, {2.0, 0.05, tau * 0.5}},
                      tau * 3.0, 0.0015);
    scale(b, vel);
    return b;
}

// Marimba: tuned bar with partials near 1, 4 and 10, warm and short.
Buffer marimba(double f, double vel) {
    Buffer b = struck(f, {{1.0, 1.0, 0.42}, {3.93, 0.30, 0.06}, {9.96, 0.08, 0.014}, {2.0, 0.06, 0.12}}, 1.4, 0.002);
    scale(b, vel);
    return b;
}

// Karplus-Strong string with an allpass for exact tuning, so chords stay in tune.
Buffer pluck(double f, double hold, double vel, double brightness, Rng& rng) {
    const double period = static_cast<double>(kRate) / f;
    // The loop delay must equal one period, made of n stored samples, half a sample from the
    // averaging and frac from the allpass. For 440 Hz the period is 100.227, so n = 99, frac =
    // 0.727 and c = 0.158. Subtracting 0.6 here and 0.5 below keeps frac between 0.1 and 1.1, away
    // from 0, where c would reach 1.
    const int n = std::max(2, static_cast<int>(period - 0.6));
    const double frac = period - 0.5 - n;
    const double c = (1.0 - frac) / (1.0 + frac);
    Buffer line(static_cast<size_t>(n));
    // Filtering the starting noise sets how hard the pluck sounds: low brightness removes treble
    // before the string begins. Filling the line takes n draws, so the pitch of a note decides how
    // far the shared generator moves.
    OnePole exciteLp(800.0 + brightness * 7000.0);
    double mean = 0.0;
    for (auto& s : line) {
        s = static_cast<float>(exciteLp.tick(rng.bipolar()));
        mean += s;
    }
    mean /= n;
    // Subtracting the mean keeps DC out of the loop, where it would never decay.
    for (auto& s : line) s = static_cast<float>(s - mean);
    // Applied once per trip round the loop, so high notes, which make more trips per second, die
    // sooner. It must stay below 1; the extra term takes off up to 0.002 for dull strings.
    const double loss = 0.9965 - 0.002 * (1.0 - brightness);
    const double fade = 0.07;
    Buffer b(secs(hold + fade), 0.0f);
    size_t idx = 0;
    double prev = 0.0, apX = 0.0, apY = 0.0;
    OnePole tone(2500.0 + brightness * 6000.0);
    for (size_t i = 0; i < b.size(); ++i) {
        double out = line[idx];
        // Averaging neighbouring samples is the string's own damping: it hardly touches the
        // fundamental and eats the upper harmonics, so the tone mellows as it rings.
        double avg = 0.5 * (out + prev);
        prev = out;
        double ap = c * avg + apX - c * apY;
        apX = avg;
        apY = ap;
        // The slot is overwritten only after it was read into out, giving a delay of the full line
        // length. The tone filter and envelope below shape just the output and do not feed back
        // into the string.
        line[idx] = static_cast<float>(ap * loss);
        if (++idx == line.size()) idx = 0;
        double t = static_cast<double>(i) / kRate;
        double env = t < hold ? 1.0 : std::max(0.0, 1.0 - (t - hold) / fade);
        b[i] = static_cast<float>(tone.tick(out) * env * vel);
    }
    return b;
}

// Soft flute: few harmonics, breath noise, delayed vibrato.
Buffer flute(double f, double dur, double vel, Rng& rng) {
    const double release = 0.14;
    Buffer b(secs(dur + release), 0.0f);
    Svf breath(f * 2.0, 2.5);
    double phase = 0.0;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        // Vibrato is absent for the first 0.18 s and reaches full depth at 0.48 s, so short notes
        // stay plain. The depth of 0.006 is about 10 cents either way.
        double vibDepth = 0.006 * std::clamp((t - 0.18) / 0.3, 0.0, 1.0);
        double freq = f * (1.0 + vibDepth * std::sin(kTwoPi * 5.2 * t));
        // The phase is accumulated because the frequency changes; multiplying a varying frequency
        // by t would make the pitch swing wider the longer the note lasts.
        phase += kTwoPi * freq / kRate;
        double tone = std::sin(phase) + 0.20 * std::sin(2.0 * phase) + 0.07 * std::sin(3.0 * phase) +
                      0.025 * std::sin(4.0 * phase);
        double chiff = 0.5 * std::exp(-t / 0.035);
        double noise = breath.band(rng.bipolar()) * (0.10 + chiff);
        double env = adsr(t, 0.06, 0.2, 0.85, release, dur);
        b[i] = static_cast<float>((tone + noise) * env * vel * 0.8);
    }
    return b;
}

// Round bass: fundamental plus two harmonics, gently saturated so small
// speakers still hear the line.
Buffer bass(double f, double dur, double vel) {
    const double release = 0.09;
    Buffer b(secs(dur + release), 0.0f);
    for (size_t i = 0; i < b.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double ph = kTwoPi * f * t;
        // The upper harmonics start at 0.6 and settle to 0.25 within a few tenths of a second,
        // which gives each note a defined front. Phase can be computed straight from t here, as
        // the pitch is constant.
        double bright = 0.25 + 0.35 * std::exp(-t / 0.08);
        double s = std::sin(ph) + bright * std::sin(2.0 * ph) + 0.5 * bright * std::sin(3.0 * ph);
        double env = adsr(t, 0.006, 0.25, 0.65, release, dur);
        b[i] = static_cast<float>(std::tanh(1.3 * s) * env * vel);
    }
    return b;
}

// One cycle of a soft, bright-ish wave; pads read it with linear interpolation.
class Wavetable {
public:
    static constexpr int kSize = 2048;
    // One more entry than kSize, holding the start of the cycle again, so at() can read i + 1 from
    // the last step without wrapping.
    Wavetable() : t_(kSize + 1) {
        for (int i = 0; i <= kSize; ++i) {
            double x = kTwoPi * i / kSize, s = 0.0;
            for (int h = 1; h <= 8; ++h) s += std::sin(h * x) / std::pow(h, 1.7);
            t_[static_cast<size_t>(i)] = static_cast<float>(s * 0.7);
        }
    }
    // Expects a phase in [0, 1). 0.9999 lands at 2047.8 and blends entries 2047 and 2048; a phase
    // of 1 or more would index past the table, so padVoice wraps its phase before every read.
    double at(double phase01) const {
        double p = phase01 * kSize;
        auto i = static_cast<size_t>(p);
        double fr = p - static_cast<double>(i);
        return t_[i] + (t_[i + 1] - t_[i]) * fr;
    }

private:
    std::vector<float> t_;
};

const Wavetable& padWave() {
    // Built on the first call and shared by all pad voices afterwards, as the sines and powers are
    // costly to compute and never change.
    static const Wavetable w;
    return w;
}

// Warm pad voice: slightly detuned wavetable, slow swell, darkened.
Buffer padVoice(double f, double dur, double vel, double detuneCents, double lfoPhase) {
    const double attack = 0.35, release = 0.6;
    Buffer b(secs(dur + release), 0.0f);
    // 100 cents make a semitone, so 6 cents raise the frequency by a factor of about 1.0035.
    // renderPad plays each note at +6 and -6, and the slow drift between the two gives the width.
    const double freq = f * std::pow(2.0, detuneCents / 1200.0);
    Svf lp(1600.0, 0.6);
    // lfoPhase is used as the oscillator's starting point in cycles, from 0 up to 1. Different
    // values keep two voices on one note from starting in step.
    double phase = lfoPhase;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        phase += freq / kRate;
        phase -= std::floor(phase);
        double env = adsr(t, attack, 0.8, 0.8, release, dur);
        b[i] = static_cast<float>(lp.low(padWave().at(phase)) * env * vel);
    }
    return b;
}

// Brass-like voice for the fanfare and the trombone: a bandlimited saw through
// a lowpass whose cutoff follows the opening of a mute on every note.
struct BrassNote {
    // Times are in seconds, and release comes on top of dur. The initialiser lists below name
    // fields in this order, as C++ requires, so new fields with defaults are easiest to add at the
    // end.
    double start, dur, midi;
    double scoop = 0.0;    // semitones below the target at the onset
    double vibrato = 0.0;  // depth as a fraction of the pitch, reached late in the note
    double bendEnd = 0.0;  // semitones of fall over the last part of the note
    double release = 0.08;
    double wobble = 0.0;   // a hand working the mute: "wah-wah" on a held note
};

Buffer brass(const std::vector<BrassNote>& notes, double brightness, double q, double len) {
    Buffer b(secs(len), 0.0f);
    for (const auto& n : notes) {
        // Filter and phase start afresh for each note, so overlapping notes simply add up and
        // chords can share one call.
        Svf filter;
        double phase = 0.0;
        const double total = n.dur + n.release;
        size_t start = secs(n.start), count = secs(total);
        // Notes are cut at the end of the buffer rather than extending it, so len must cover the
        // last start, duration and release. In soundLevelFailed that is 1.26 + 1.0 + 0.55 = 2.81 s
        // inside 2.9.
        for (size_t i = 0; i < count && start + i < b.size(); ++i) {
            double t = static_cast<double>(i) / kRate;
            double semis = -n.scoop * std::exp(-t / 0.035);
            if (n.bendEnd != 0.0) {
                double bendStart = n.dur * 0.5;
                // The fall begins halfway through dur and runs on through the release. With dur =
                // 1.0 and release = 0.55 it starts at 0.5 s and is complete at 1.55 s, just as the
                // note falls silent.
                if (t > bendStart) semis -= n.bendEnd * std::min(1.0, (t - bendStart) / (total - bendStart));
            }
            double vib = n.vibrato * std::clamp((t - 0.15) / 0.35, 0.0, 1.0) * std::sin(kTwoPi * 5.4 * t);
            double f = midiHz(n.midi + semis) * (1.0 + vib);
            phase += f / kRate;
            phase -= std::floor(phase);
            double saw = 0.0;
            // The harmonic count is checked against the current pitch on each sample, so vibrato
            // and bends cannot push a harmonic past the limit. The cap of 16 bounds the cost on
            // low notes.
            for (int h = 1; h * f < kNyquistGuard && h <= 16; ++h) saw += std::sin(kTwoPi * h * phase) / h;
            double open = 0.3 + 0.7 * (1.0 - std::exp(-t / 0.07));
            // Until 0.2 s the cosine stays at 1, holding the mute at its most closed; after that
            // it opens and closes 3.2 times a second. A wobble of 0.45 moves the opening between
            // 0.55 and 1.0 of its normal value.
            if (n.wobble > 0.0) open *= 1.0 - n.wobble * (0.5 + 0.5 * std::cos(kTwoPi * 3.2 * std::max(0.0, t - 0.2)));
            // The cutoff scales with the pitch, so every note has the same colour. With brightness
            // 0.5 it opens from 2.1 times the fundamental to 4.2 times.
            filter.set(f * (1.2 + brightness * 6.0 * open), q);
            double env = adsr(t, 0.025, 0.3, 0.8, n.release, n.dur);
            b[start + i] += static_cast<float>(filter.low(saw) * env);
        }
    }
    return b;
}

// ---------------------------------------------------------------- drums

Buffer kick(double vel) {
    Buffer b(secs(0.4), 0.0f);
    double phase = 0.0;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        // The pitch drops from 143 Hz towards 48 Hz with a 28 ms time constant; that fast fall is
        // heard as the thump. The tanh below rounds the peak so the hit sounds dense rather than
        // merely loud.
        double f = 48.0 + 95.0 * std::exp(-t / 0.028);
        phase += kTwoPi * f / kRate;
        double s = std::sin(phase) * strike(t, 0.002, 0.2) + 0.2 * std::sin(3.1 * phase) * std::exp(-t / 0.01);
        b[i] = static_cast<float>(std::tanh(1.5 * s) * vel);
    }
    return b;
}

Buffer snare(double vel, Rng& rng) {
    Buffer b(secs(0.3), 0.0f);
    Svf bp(1900.0, 0.8);
    for (size_t i = 0; i < b.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double noise = bp.band(rng.bipolar()) * strike(t, 0.001, 0.07);
        double body = 0.6 * std::sin(kTwoPi * 185.0 * t) * strike(t, 0.001, 0.04);
        b[i] = static_cast<float>((noise * 1.3 + body) * vel);
    }
    return b;
}

Buffer shaker(double vel, Rng& rng) {
    Buffer b(secs(0.12), 0.0f);
    Svf hp(6500.0, 0.9);
    for (size_t i = 0; i < b.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double env = std::min(1.0, t / 0.012) * std::exp(-t / 0.03);
        b[i] = static_cast<float>(hp.high(rng.bipolar()) * env * vel);
    }
    return b;
}

Buffer rim(double vel) {
    Buffer b = struck(1650.0, {{1.0, 1.0, 0.012}, {0.5, 0.6, 0.02}, {2.4, 0.3, 0.006}}, 0.1, 0.0005);
    scale(b, vel);
    return b;
}

Buffer tom(double f, double vel) {
    Buffer b(secs(0.45), 0.0f);
    double phase = 0.0;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        phase += kTwoPi * f * (1.0 + 0.5 * std::exp(-t / 0.03)) / kRate;
        b[i] = static_cast<float>(std::sin(phase) * strike(t, 0.002, 0.16) * vel);
    }
    return b;
}

// ================================================================ effects

Buffer soundButton() {
    Rng rng(0xB0770Aull);
    Buffer b(secs(0.07), 0.0f);
    double phase = 0.0;
    OnePole noiseLp(3500.0);
    for (size_t i = 0; i < b.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double f = 820.0 + 620.0 * std::exp(-t / 0.004);
        phase += kTwoPi * f / kRate;
        double tone = std::sin(phase) * strike(t, 0.0008, 0.013);
        double body = 0.45 * std::sin(kTwoPi * 360.0 * t) * strike(t, 0.0015, 0.015);
        double tick = 0.5 * noiseLp.tick(rng.bipolar()) * std::exp(-t / 0.0018);
        b[i] = static_cast<float>(tone + body + tick);
    }
    lowpass(b, 6000.0);
    fadeEdges(b, 0.0004, 0.02);
    return b;
}

Buffer soundScatter() {
    Rng rng(0x5CA77E41ull);
    Buffer b(secs(0.11), 0.0f);
    Svf hp(2500.0, 0.7);
    for (size_t i = 0; i < b.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double click = hp.high(rng.bipolar()) * std::exp(-t / 0.0008);
        double wood = std::sin(kTwoPi * 2380.0 * t) * strike(t, 0.0003, 0.009) +
                      0.45 * std::sin(kTwoPi * 3760.0 * t) * strike(t, 0.0003, 0.005) +
                      0.35 * std::sin(kTwoPi * 1190.0 * t) * strike(t, 0.0005, 0.016);
        b[i] = static_cast<float>(0.7 * click + wood);
    }
    fadeEdges(b, 0.0002, 0.02);
    return withRoom(b, 0.2, 0.5, 0.12, 0.12);
}

// A blade through turf: a band of noise swept from low to high, with a soft
// tearing grain and a short wooden knock where the ground parts.
Buffer soundSlice() {
    Rng rng(0x511CEull);
    const double len = 0.26;
    Buffer b(secs(len), 0.0f);
    Svf sweep(600.0, 1.6);
    OnePole grainLp(900.0);
    for (size_t i = 0; i < b.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double x = t / len;
        sweep.set(500.0 + 5200.0 * x * x, 1.6);
        double swish = sweep.band(rng.bipolar()) * hump(t, len * 0.85);
        // The uniform draw acts as a gate: about 8 percent of samples pass at full level and the
        // rest at 0.15, which breaks the filtered noise into a rough texture.
        double grain = grainLp.tick(rng.bipolar()) * (rng.uniform() < 0.08 ? 1.0 : 0.15) * hump(t - 0.03, 0.16);
        double knock = 0.5 * std::sin(kTwoPi * 180.0 * t) * strike(t - 0.05, 0.002, 0.03);
        b[i] = static_cast<float>(swish + 0.6 * grain + knock);
    }
    fadeEdges(b, 0.002, 0.04);
    return withRoom(b, 0.2, 0.5, 0.1, 0.1);
}

// A line that may not be drawn: a short, low, buzzing "nuh-uh" of two
// square-ish pulses, the second lower.
Buffer soundRefuse() {
    Buffer b(secs(0.3), 0.0f);
    auto pulse = [&](double start, double f, double dur) {
        double phase = 0.0;
        for (size_t i = secs(start); i < b.size() && i < secs(start + dur); ++i) {
            double t = static_cast<double>(i) / kRate - start;
            phase += kTwoPi * f / kRate;
            double sq = std::tanh(3.0 * std::sin(phase)) + 0.3 * std::sin(3.0 * phase);
            // The gate is dur less the 0.03 release, so the pulse reaches zero exactly when its
            // loop ends. The first pulse covers 0 to 0.11 s and the second 0.14 to 0.28 s, leaving
            // a gap between them.
            b[i] += static_cast<float>(sq * adsr(t, 0.005, 0.05, 0.7, 0.03, dur - 0.03));
        }
    };
    pulse(0.0, 196.0, 0.11);
    pulse(0.14, 147.0, 0.14);
    lowpass(b, 2200.0);
    fadeEdges(b, 0.001, 0.02);
    return b;
}

Buffer soundDing() {
    Rng rng(0xD1A6ull);
    const double f = midiHz(88);  // E6
    Buffer b = struck(f, {{1.0, 1.0, 1.5},
                          {1.0017, 0.35, 1.3},  // a slow beat makes the bell shimmer
                          {2.0, 0.34, 0.7},
                          {3.0, 0.16, 0.4},
                          {4.18, 0.13, 0.22},
                          {5.43, 0.08, 0.12},
                          {6.79, 0.05, 0.07},
                          {0.5, 0.25, 1.0}},
                      1.9, 0.0008);
    Svf bp(5200.0, 1.2);
    for (size_t i = 0; i < secs(0.02); ++i) {
        double t = static_cast<double>(i) / kRate;
        b[i] += static_cast<float>(0.5 * bp.band(rng.bipolar()) * std::exp(-t / 0.002));
    }
    fadeEdges(b, 0.0003, 0.3);
    return withRoom(b, 0.55, 0.4, 0.22, 0.6);
}

Buffer soundGetItems() {
    Rng rng(0x6E71ull);
    Buffer b;
    const int notes[] = {79, 84, 88, 91, 96};  // G5 C6 E6 G6 C7
    for (int k = 0; k < 5; ++k) {
        // The top note starts at 0.3 s, louder and with a much longer decay, so the run arrives on
        // it instead of passing by.
        bool last = k == 4;
        mixAt(b, glock(midiHz(notes[k]), last ? 0.9 : 0.6, last ? 1.1 : 0.55), 0.075 * k, 1.0);
    }
    // Fairy dust over the held top note.
    for (int k = 0; k < 10; ++k) {
        double at = 0.35 + 0.07 * k + rng.range(0.0, 0.04);
        // The pitch is continuous between notes 96 and 108 and not tied to a scale. The level
        // falls with k as well, from 0.12 down to 0.03, so the sparkle thins out.
        double f = midiHz(96 + 2.0 * rng.range(0.0, 6.0));
        mixAt(b, glock(f, 0.12 * (1.0 - k / 12.0), 0.18), at, 1.0);
    }
    // The held note would ring well past this point, so the length is cut here and the fade that
    // follows brings the cut end to zero. Fading before the resize would leave a step.
    b.resize(secs(1.6), 0.0f);
    fadeEdges(b, 0.0005, 0.35);
    return withRoom(b, 0.6, 0.35, 0.3, 0.6);
}

Buffer coinClink(double f, double vel, Rng& rng) {
    Buffer b = struck(f, {{1.0, 1.0, 0.2}, {1.34, 0.6, 0.13}, {1.79, 0.42, 0.09}, {2.35, 0.25, 0.05}, {0.51, 0.3, 0.08}},
                      0.5, 0.0004);
    Svf hp(5000.0, 0.7);
    for (size_t i = 0; i < secs(0.01); ++i) {
        double t = static_cast<double>(i) / kRate;
        b[i] += static_cast<float>(0.6 * hp.high(rng.bipolar()) * std::exp(-t / 0.0012));
    }
    scale(b, vel);
    return b;
}

Buffer soundAddDiamonds() {
    Rng rng(0xC01A5ull);
    Buffer b;
    // The familiar two-note pickup chime: a short B5 then a ringing E6.
    auto blip = [](double f, double tau) {
        return struck(f, {{1.0, 1.0, tau}, {3.0, 0.18, tau * 0.5}, {5.0, 0.06, tau * 0.3}}, tau * 4.0, 0.001);
    };
    Buffer first = blip(midiHz(83), 0.05);
    // The blip is 0.2 s long by itself; it is cut to the 0.075 s before the second note and given
    // its own short fade, so the two notes do not overlap and the cut makes no click.
    first.resize(secs(0.075));
    fadeEdges(first, 0.0005, 0.012);
    mixAt(b, first, 0.0, 0.55);
    mixAt(b, blip(midiHz(88), 0.28), 0.075, 0.55);
    // A little cascade of coins landing on each other.
    const double times[] = {0.10, 0.17, 0.23, 0.30, 0.35, 0.43, 0.52, 0.64};
    for (int k = 0; k < 8; ++k) {
        double f = rng.range(2500.0, 3400.0);
        // The first coin has a fixed level and takes no draw for it. Later coins are scaled down
        // as well, to 0.58 of their drawn level by the eighth, so the cascade dies away.
        double vel = (k == 0 ? 0.6 : rng.range(0.3, 0.55)) * (1.0 - 0.06 * k);
        double at = times[k] + rng.range(-0.008, 0.008);
        mixAt(b, coinClink(f, vel, rng), at, 1.0);
    }
    b.resize(secs(1.1), 0.0f);
    fadeEdges(b, 0.0004, 0.25);
    return withRoom(b, 0.35, 0.45, 0.15, 0.35);
}

Buffer soundChestOpened() {
    Rng rng(0xC4E57ull);
    const double len = 1.7;
    Buffer b(secs(len), 0.0f);
    // Creaking hinge: stick-slip pulses ringing through a few wooden resonances.
    {
        Svf r1(520.0, 9.0), r2(1240.0, 11.0), r3(2300.0, 7.0);
        double next = 0.0;
        const double creakLen = 0.5;
        for (size_t i = 0; i < secs(creakLen); ++i) {
            double t = static_cast<double>(i) / kRate;
            double x = 0.0;
            // x is non-zero for a single sample per slip, and the three resonators turn these
            // impulses into wood tones. The slip rate rises from about 48 a second to 88 mid-creak
            // and falls again, with up to 8 either way at random.
            if (t >= next) {
                double rate = 48.0 + 40.0 * std::sin(kPi * t / creakLen) + rng.range(-8.0, 8.0);
                next = t + 1.0 / rate;
                x = rng.range(0.6, 1.0);
            }
            double s = r1.band(x) * 1.0 + r2.band(x) * 0.8 + r3.band(x) * 0.35;
            // The shifted hump makes the creak start already partly open, so the first slip at t =
            // 0 is heard, while still closing to zero exactly at 0.5 s, when the lid lands.
            b[i] += static_cast<float>(s * 2.0 * hump(t + 0.05, creakLen + 0.05));
        }
    }
    // The lid landing open.
    {
        size_t at = secs(0.5);
        double phase = 0.0;
        OnePole lp(700.0);
        for (size_t i = 0; i < secs(0.35); ++i) {
            double t = static_cast<double>(i) / kRate;
            phase += kTwoPi * (55.0 + 45.0 * std::exp(-t / 0.03)) / kRate;
            double s = std::sin(phase) * strike(t, 0.002, 0.1) + 0.5 * lp.tick(rng.bipolar()) * strike(t, 0.001, 0.03) +
                       0.3 * std::sin(kTwoPi * 215.0 * t) * strike(t, 0.001, 0.05);
            b[at + i] += static_cast<float>(s * 0.9);
        }
    }
    // Treasure glow: a soft major chord swelling under a rising sparkle.
    for (int m : {72, 76, 79}) {
        Buffer v = padVoice(midiHz(m), 0.6, 0.08, 0.0, 0.0);
        // The voice lasts 1.2 s from 0.55 s and would end at 1.75 s, past the 1.7 s buffer, so the
        // overhang is dropped. Using mixAt would lengthen the buffer instead and move the final
        // fade.
        for (size_t i = 0; i < v.size() && secs(0.55) + i < b.size(); ++i) b[secs(0.55) + i] += v[i];
    }
    const int run[] = {84, 86, 88, 91, 93, 96, 98, 100};
    for (int k = 0; k < 8; ++k) {
        Buffer g = glock(midiHz(run[k]), 0.22 + 0.02 * k, 0.35);
        for (size_t i = 0; i < g.size(); ++i) {
            size_t j = secs(0.56 + 0.045 * k) + i;
            if (j < b.size()) b[j] += g[i];
        }
    }
    {
        Svf hp(7000.0, 0.8);
        for (size_t i = secs(0.55); i < b.size(); ++i) {
            double t = static_cast<double>(i) / kRate - 0.55;
            double flutter = 0.6 + 0.4 * std::sin(kTwoPi * 13.0 * t);
            b[i] += static_cast<float>(0.07 * hp.high(rng.bipolar()) * hump(t, 1.0) * flutter);
        }
    }
    fadeEdges(b, 0.001, 0.3);
    return withRoom(b, 0.5, 0.4, 0.25, 0.5);
}

Buffer soundLevelFailed() {
    // Four falling notes, the last one wobbling and sinking: gentle "wah wah wah waah".
    std::vector<BrassNote> notes = {
        {.start = 0.00, .dur = 0.36, .midi = 62, .scoop = 0.5},
        {.start = 0.42, .dur = 0.36, .midi = 61, .scoop = 0.5},
        {.start = 0.84, .dur = 0.36, .midi = 60, .scoop = 0.5},
        {.start = 1.26, .dur = 1.0, .midi = 59, .scoop = 0.5, .vibrato = 0.012, .bendEnd = 1.0, .release = 0.55,
         .wobble = 0.45},
    };
    Buffer b = brass(notes, 0.5, 1.8, 2.9);
    lowpass(b, 3200.0);
    fadeEdges(b, 0.001, 0.2);
    return withRoom(b, 0.45, 0.5, 0.18, 0.5);
}

Buffer soundLevelWin() {
    Rng rng(0x717ull);
    const double len = 2.3;
    // "ta-ta-ta-TAA, ta-ta TAAA" on the C major triad.
    std::vector<BrassNote> lead;
    const double leadNotes[][3] = {{0.00, 0.09, 67}, {0.10, 0.09, 72}, {0.20, 0.09, 76}, {0.30, 0.30, 79},
                                   {0.66, 0.10, 76}, {0.78, 0.10, 79}, {0.90, 1.00, 84}};
    for (const auto& [at, dur, midi] : leadNotes) lead.push_back({.start = at, .dur = dur, .midi = midi, .scoop = 0.2});
    lead.back().vibrato = 0.006;
    lead.back().release = 0.3;
    std::vector<BrassNote> chord;
    for (double m : {72.0, 76.0, 79.0}) chord.push_back({.start = 0.90, .dur = 1.0, .midi = m, .scoop = 0.3, .release = 0.3});
    for (double m : {72.0, 76.0}) chord.push_back({.start = 0.30, .dur = 0.30, .midi = m, .scoop = 0.3});
    Buffer b = brass(lead, 0.8, 0.9, len);
    Buffer harmony = brass(chord, 0.5, 0.8, len);
    // Both buffers were made with the same len, so one index serves both.
    for (size_t i = 0; i < b.size(); ++i) b[i] = static_cast<float>(b[i] * 0.8 + harmony[i] * 0.35);
    lowpass(b, 5000.0);
    Buffer k1 = kick(0.5), k2 = kick(0.9);
    mixAt(b, k1, 0.30, 1.0);
    mixAt(b, k2, 0.90, 1.0);
    const int bells[] = {84, 88, 91, 96};
    for (int k = 0; k < 4; ++k) mixAt(b, glock(midiHz(bells[k]), 0.25, 0.6), 0.90 + 0.06 * k, 1.0);
    // A soft cymbal swell to crown the last chord.
    {
        Svf hp(6000.0, 0.7), lp(11000.0, 0.7);
        size_t at = secs(0.9);
        for (size_t i = 0; at + i < b.size(); ++i) {
            double t = static_cast<double>(i) / kRate;
            b[at + i] += static_cast<float>(0.12 * lp.low(hp.high(rng.bipolar())) * strike(t, 0.004, 0.45));
        }
    }
    // The bells ring past 2.3 s and mixAt has grown the buffer, so it is brought back to its
    // planned length. This has to come after the last mixAt and before the fade.
    b.resize(secs(len));
    fadeEdges(b, 0.001, 0.35);
    return withRoom(b, 0.55, 0.4, 0.22, 0.6);
}

// Cartoon scuffle built to loop: every event wraps around the end of the buffer.
Buffer soundFight() {
    Rng rng(0xF16E7ull);
    const double len = 1.0;
    Buffer b(secs(len), 0.0f);
    auto punch = [&](double vel) {
        Buffer p(secs(0.22), 0.0f);
        double phase = 0.0;
        OnePole lp(1500.0);
        for (size_t i = 0; i < p.size(); ++i) {
            double t = static_cast<double>(i) / kRate;
            phase += kTwoPi * (55.0 + 95.0 * std::exp(-t / 0.02)) / kRate;
            double s = std::sin(phase) * strike(t, 0.001, 0.06) + 0.8 * lp.tick(rng.bipolar()) * strike(t, 0.0005, 0.014);
            p[i] = static_cast<float>(std::tanh(1.6 * s) * vel);
        }
        return p;
    };
    auto whoosh = [&](double vel, double up) {
        const double wl = 0.14;
        Buffer w(secs(wl), 0.0f);
        Svf bp1, bp2, lp(4500.0, 0.7);
        for (size_t i = 0; i < w.size(); ++i) {
            double t = static_cast<double>(i) / kRate;
            double x = t / wl;
            double centre = 450.0 + up * std::sin(kPi * x);
            bp1.set(centre, 3.0);
            bp2.set(centre, 3.0);
            // The two bandpasses in series give a steeper, more pitched band than one could, and
            // both follow the same moving centre. Their state carries over while set changes the
            // cutoff.
            w[i] = static_cast<float>(lp.low(bp2.band(bp1.band(rng.bipolar()))) * hump(t, wl) * vel * 3.0);
        }
        return w;
    };
    auto squeak = [&](double vel, double base, double sl) {
        Buffer s(secs(sl), 0.0f);
        double phase = 0.0;
        for (size_t i = 0; i < s.size(); ++i) {
            double t = static_cast<double>(i) / kRate;
            double x = t / sl;
            // The pitch arches up by 35 percent and back, with a 32 Hz wobble of 55 Hz on top that
            // makes the voice sound agitated.
            double f = base * (1.0 + 0.35 * std::sin(kPi * x)) + 55.0 * std::sin(kTwoPi * 32.0 * t);
            phase += kTwoPi * f / kRate;
            s[i] = static_cast<float>((std::sin(phase) + 0.25 * std::sin(2.0 * phase)) * hump(t, sl) * vel);
        }
        return s;
    };
    auto growl = [&](double vel, double gl) {
        Buffer g(secs(gl), 0.0f);
        double phase = 0.0, rough = 1.0;
        Svf lp(900.0, 1.2);
        for (size_t i = 0; i < g.size(); ++i) {
            double t = static_cast<double>(i) / kRate;
            phase += kTwoPi * (92.0 + 18.0 * std::sin(kPi * t / gl)) / kRate;
            if (i % 1600 == 0) rough = rng.range(0.4, 1.0);  // ~27 Hz flutter gives the snarl
            double saw = 0.0;
            for (int h = 1; h <= 12; ++h) saw += std::sin(h * phase) / h;
            double am = 0.5 + 0.5 * std::sin(kTwoPi * 27.0 * t);
            g[i] = static_cast<float>(lp.low(saw) * (0.4 + 0.6 * am * rough) * hump(t, gl) * vel);
        }
        return g;
    };
    auto bonk = [&](double vel) {
        Buffer k = struck(rng.range(640.0, 760.0), {{1.0, 1.0, 0.03}, {2.2, 0.4, 0.01}}, 0.12, 0.0005);
        scale(k, vel);
        return k;
    };
    // Positions are in seconds within the one-second loop. The punch placed at 0.88 lasts 0.22 s,
    // so its last 0.10 s is added to the start. The bursts draw from one shared generator, so
    // reordering these calls changes their noise.
    auto put = [&](const Buffer& src, double at) { mixLooped(b, src, static_cast<int64_t>(secs(at)), 1.0); };
    put(punch(1.0), 0.00);
    put(whoosh(0.7, 2200.0), 0.04);
    put(squeak(0.35, 1150.0, 0.11), 0.12);
    put(punch(0.8), 0.20);
    put(bonk(0.5), 0.25);
    put(growl(0.85, 0.2), 0.30);
    put(whoosh(0.6, 1700.0), 0.43);
    put(punch(0.9), 0.49);
    put(squeak(0.3, 1350.0, 0.09), 0.56);
    put(punch(0.75), 0.64);
    put(bonk(0.45), 0.70);
    put(whoosh(0.55, 2500.0), 0.74);
    put(growl(0.65, 0.14), 0.80);
    put(punch(0.85), 0.88);
    put(squeak(0.25, 1250.0, 0.07), 0.93);
    // A dusty rumble underneath, flickering like a cartoon dust cloud.
    OnePole lp(500.0);
    for (int pass = 0; pass < 2; ++pass) {  // the first pass only settles the filter
        for (size_t i = 0; i < b.size(); ++i) {
            double t = static_cast<double>(i) / kRate;
            // 9 Hz completes nine whole cycles in the one-second buffer, so the flicker meets
            // itself at the loop point. Changing len or the rate should keep the product a whole
            // number.
            double flicker = 0.6 + 0.4 * std::sin(kTwoPi * 9.0 * t);
            double d = lp.tick(rng.bipolar()) * flicker * 0.25;
            if (pass == 1) b[i] += static_cast<float>(d);
        }
    }
    return b;
}

// ================================================================ music

// The loop is 40 bars at 105 BPM: one beat is exactly 25200 samples, so every
// step lands on a whole sample and the loop length is exact.
constexpr int64_t kBeat = 25200;
// One step is 6300 samples, a quarter of the beat, and one bar is 100800.
constexpr int64_t kStep = kBeat / 4;  // sixteenth note
constexpr int64_t kBar = kBeat * 4;
constexpr int kBarsPerSection = 8;

struct Note {
    int midi;  // -1 for a rest
    int start; // sixteenths from the section start
    int len;   // sixteenths
};

int parsePitch(std::string_view s) {
    static constexpr int kPc[] = {9, 11, 0, 2, 4, 5, 7};  // A..G
    if (s.empty() || s[0] < 'A' || s[0] > 'G') throw std::runtime_error("bad pitch " + std::string(s));
    int pc = kPc[s[0] - 'A'];
    // An accidental may leave pc at -1 or 12, and no wrapping is needed: Cb4 gives 60 - 1 = 59,
    // the same note as B3. C4 gives 60. A missing octave makes std::stoi throw, which main
    // reports.
    size_t i = 1;
    if (i < s.size() && s[i] == '#') ++pc, ++i;
    else if (i < s.size() && s[i] == 'b') --pc, ++i;
    int octave = std::stoi(std::string(s.substr(i)));
    return 12 * (octave + 1) + pc;
}

// "G4/1 C5/1 E5/2 | ..." with lengths in eighths; every bar must hold eight.
std::vector<Note> parseMelody(std::string_view text) {
    std::vector<Note> notes;
    int pos = 0, barStart = 0;
    size_t i = 0;
    auto closeBar = [&]() {
        // Lengths were doubled into sixteenths, so a full bar is 16 steps. Bars are checked one at
        // a time so that a long bar cannot hide a short one and shift the tune against its chords.
        if (pos - barStart != 16) throw std::runtime_error("melody bar of wrong length near " + std::to_string(pos));
        barStart = pos;
    };
    while (i < text.size()) {
        if (text[i] == ' ') {
            ++i;
            continue;
        }
        if (text[i] == '|') {
            closeBar();
            ++i;
            continue;
        }
        size_t end = text.find_first_of(" |", i);
        if (end == std::string_view::npos) end = text.size();
        std::string_view tok = text.substr(i, end - i);
        size_t slash = tok.find('/');
        int len = std::stoi(std::string(tok.substr(slash + 1))) * 2;
        int midi = tok.substr(0, slash) == "r" ? -1 : parsePitch(tok.substr(0, slash));
        notes.push_back({midi, pos, len});
        pos += len;
        i = end;
    }
    // The last bar has no closing bar line in the text, so it is checked here.
    closeBar();
    if (pos != kBarsPerSection * 16) throw std::runtime_error("melody is not eight bars");
    return notes;
}

struct Chord {
    int root = 0;  // pitch class
    std::vector<int> intervals;
};

Chord parseChord(std::string_view name) {
    Chord c;
    // The octave is there just to satisfy parsePitch and drops out in the modulo. The accidental
    // is handled separately, with flat as +11 to stay positive: Bb gives (11 + 11) % 12 = 10.
    c.root = ((parsePitch(std::string(name.substr(0, 1)) + "4") % 12) + 12) % 12;
    std::string_view rest = name.substr(1);
    if (!rest.empty() && (rest[0] == '#' || rest[0] == 'b')) {
        c.root = (c.root + (rest[0] == '#' ? 1 : 11)) % 12;
        rest = rest.substr(1);
    }
    if (rest == "") c.intervals = {0, 4, 7};
    else if (rest == "m") c.intervals = {0, 3, 7};
    else if (rest == "7") c.intervals = {0, 4, 7, 10};
    else if (rest == "m7") c.intervals = {0, 3, 7, 10};
    else if (rest == "maj7") c.intervals = {0, 4, 7, 11};
    else throw std::runtime_error("bad chord " + std::string(name));
    return c;
}

// Every chord tone placed once inside [lo, lo + 12), sorted upwards.
std::vector<int> voicing(const Chord& c, int lo) {
    std::vector<int> v;
    for (int iv : c.intervals) {
        int pc = (c.root + iv) % 12;
        // Moves each pitch class up to the first match at or above lo. For C major with lo = 53, C
        // becomes 60, E becomes 64 and G becomes 55, sorted to 55, 60, 64. Successive chords
        // therefore stay in one register instead of jumping with their roots.
        int m = lo + ((pc - lo % 12) + 12) % 12;
        v.push_back(m);
    }
    std::sort(v.begin(), v.end());
    return v;
}

// Places the root in the octave from 40 to 51: E stays at 40, while C becomes 48.
int bassRoot(const Chord& c) { return 40 + ((c.root - 40 % 12) + 12) % 12; }  // E2..D#3

bool inCMajor(int m) {
    static constexpr bool kScale[] = {1, 0, 1, 0, 1, 1, 0, 1, 0, 1, 0, 1};
    return kScale[((m % 12) + 12) % 12];
}
int stepUp(int m) {
    // Moves at least one semitone, then on to the next natural note: 60 gives 62, and 64 gives 65.
    do ++m;
    while (!inCMajor(m));
    return m;
}
int stepDown(int m) {
    do --m;
    while (!inCMajor(m));
    return m;
}

// A freer retelling of a tune: turns on long notes, approaches from below,
// passing notes between leaps, and a lead-in run through a closing rest.
std::vector<Note> ornament(const std::vector<Note>& in, Rng& rng) {
    // Each replacement fills exactly the steps of the note it replaces, so bar lengths and later
    // start times stay valid without another check.
    std::vector<Note> out;
    for (size_t k = 0; k < in.size(); ++k) {
        const Note& n = in[k];
        const Note* next = k + 1 < in.size() ? &in[k + 1] : nullptr;
        // Drawn for every note, even where the branch ignores it, so the amount of randomness used
        // does not depend on which ornament is picked.
        double r = rng.uniform();
        if (n.midi < 0) {
            // The run takes the last two steps of the rest and climbs into the next note: before
            // G4 it plays E4 and F4. It needs a following pitch, so a rest that ends the melody is
            // copied unchanged.
            if (n.len >= 4 && next && next->midi >= 0) {
                out.push_back({-1, n.start, n.len - 2});
                out.push_back({stepDown(stepDown(next->midi)), n.start + n.len - 2, 1});
                out.push_back({stepDown(next->midi), n.start + n.len - 1, 1});
            } else {
                out.push_back(n);
            }
        } else if (n.len >= 4 && r < 0.35) {
            out.push_back({n.midi, n.start, n.len - 2});
            out.push_back({stepUp(n.midi), n.start + n.len - 2, 1});
            out.push_back({n.midi, n.start + n.len - 1, 1});
        } else if (n.len >= 4 && r < 0.6) {
            out.push_back({stepDown(n.midi), n.start, 1});
            // Intervals under three semitones have no room for a natural note in between worth
            // playing, so those pairs are left plain.
            out.push_back({n.midi, n.start + 1, n.len - 1});
        } else if (n.len == 2 && next && next->midi >= 0 && std::abs(next->midi - n.midi) >= 3 && r < 0.5) {
            out.push_back({n.midi, n.start, 1});
            out.push_back({next->midi > n.midi ? stepUp(n.midi) : stepDown(n.midi), n.start + 1, 1});
        } else {
            out.push_back(n);
        }
    }
    return out;
}

enum class Lead { Marimba, Flute, Pluck, Bells };

struct Section {
    // One entry per bar, to be kept in step with the bars of melody; nothing checks that the two
    // agree musically. style is read by renderChords, renderBass and renderDrums, so a new value
    // needs a case in each or that part stays silent.
    std::array<const char*, kBarsPerSection> chords;  // "F|G" splits a bar in halves
    const char* melody;
    Lead lead;
    int transpose;
    bool ornamented;
    int style;  // which accompaniment, bass line and drum kit play
};

const Section kTheme{{"C", "Em", "F", "G", "C", "Em", "F|G", "C"},
                     "G4/1 C5/1 E5/2 D5/1 C5/1 E5/2 | G5/3 E5/1 D5/2 B4/2 | C5/1 F5/1 A5/2 G5/1 F5/1 A5/2 | "
                     "B5/3 A5/1 G5/4 | G4/1 C5/1 E5/2 D5/1 C5/1 G5/2 | B5/2 G5/1 E5/1 G5/2 B5/2 | "
                     "A5/2 F5/2 G5/1 A5/1 B5/1 D6/1 | C6/6 r/2",
                     Lead::Marimba, 0, false, 0};

// Played in this order, eight bars each. The fourth entry reuses the chords and tune of kTheme, so
// an edit there changes both appearances.
const std::array<Section, 5> kSong{
    kTheme,
    Section{{"F", "G", "Em", "Am", "Dm", "G", "C", "G"},
            "A5/4 C6/2 A5/2 | B5/4 D6/2 B5/2 | G5/3 A5/1 B5/2 G5/2 | A5/6 E5/2 | F5/3 E5/1 D5/2 F5/2 | "
            "G5/2 B5/2 D6/2 C6/1 B5/1 | C6/4 G5/2 E5/2 | G5/6 r/2",
            Lead::Flute, -12, false, 1},
    Section{{"Am", "F", "C", "G", "Am", "F", "Dm", "G"},
            "E5/2 A5/2 r/2 C6/1 B5/1 | A5/4 r/4 | G5/2 E5/2 r/2 G5/1 A5/1 | G5/4 r/4 | "
            "E5/2 A5/2 r/2 C6/1 D6/1 | E6/4 C6/2 A5/2 | D6/2 A5/2 F5/2 A5/2 | G5/2 B5/2 D6/4",
            Lead::Pluck, -12, false, 2},
    Section{kTheme.chords, kTheme.melody, Lead::Marimba, 0, true, 3},
    Section{{"F", "G", "Em", "Am", "F", "G", "Dm7", "G7"},
            "C6/2 A5/2 F5/2 A5/2 | D6/2 B5/2 G5/2 B5/2 | E6/3 D6/1 B5/2 G5/2 | A5/4 r/2 E5/1 G5/1 | "
            "A5/3 G5/1 F5/2 C6/2 | B5/3 A5/1 G5/2 D5/2 | D6/1 C6/1 A5/1 F5/1 A5/2 C6/2 | B5/2 G5/2 F5/2 D5/2",
            Lead::Bells, 0, false, 4},
};

class Song {
public:
    // Five sections of eight bars give 4032000 samples, about 91.4 s. The dry mix and both sends
    // share this length, which lets one index address all of them.
    Song() : length_(kBar * kBarsPerSection * static_cast<int64_t>(kSong.size())), rng_(0xB6B6B6ull) {
        dry_ = Stereo(static_cast<size_t>(length_));
        reverbSend_.assign(static_cast<size_t>(length_), 0.0f);
        echoSend_.assign(static_cast<size_t>(length_), 0.0f);
    }

    Stereo render() {
        // All sections must be in place before the effects run, because the end of the last
        // section feeds the start of the first. The finished buffer is moved out, so a Song can be
        // rendered once.
        for (size_t s = 0; s < kSong.size(); ++s) renderSection(kSong[s], static_cast<int64_t>(s) * kBarsPerSection * kBar);
        addLoopedEffects();
        return std::move(dry_);
    }

    double seconds() const { return static_cast<double>(length_) / kRate; }

private:
    int64_t length_;
    Rng rng_;
    Stereo dry_;
    Buffer reverbSend_, echoSend_;

    // Places a note into the loop; anything running past the end wraps to the start.
    void place(const Buffer& note, int64_t at, double gain, double pan, double reverb, double echo = 0.0) {
        // Equal-power panning: pan -1 gives angle 0 and the left side alone, and pan 0 gives 0.707
        // on both, so a note keeps its loudness as it moves. The sends below are mono and ignore
        // pan.
        double a = (pan + 1.0) * kPi / 4.0;
        mixLooped(dry_.l, note, at, gain * std::cos(a));
        mixLooped(dry_.r, note, at, gain * std::sin(a));
        if (reverb > 0.0) mixLooped(reverbSend_, note, at, gain * reverb);
        if (echo > 0.0) mixLooped(echoSend_, note, at, gain * echo);
    }

    // A human player is never exactly on the grid.
    int64_t jitter() { return static_cast<int64_t>(rng_.range(-0.003, 0.003) * kRate); }
    double vary(double v) { return v * rng_.range(0.9, 1.05); }
    // Four steps give 25200 / 44100, about 0.571 s.
    static double stepSec(int steps) { return static_cast<double>(steps * kStep) / kRate; }

    static Chord chordAt(const Section& s, int bar, int half) {
        std::string_view name = s.chords[static_cast<size_t>(bar)];
        size_t split = name.find('|');
        if (split == std::string_view::npos) return parseChord(name);
        return parseChord(half == 0 ? name.substr(0, split) : name.substr(split + 1));
    }

    void renderSection(const Section& s, int64_t origin) {
        std::vector<Note> melody = parseMelody(s.melody);
        // Ornaments use the same generator as the playing, before any note of the section is
        // rendered.
        if (s.ornamented) melody = ornament(melody, rng_);
        renderLead(s, melody, origin);
        for (int bar = 0; bar < kBarsPerSection; ++bar) {
            int64_t barAt = origin + bar * kBar;
            bool split = std::string_view(s.chords[static_cast<size_t>(bar)]).find('|') != std::string_view::npos;
            for (int half = 0; half < (split ? 2 : 1); ++half) {
                Chord c = chordAt(s, bar, half);
                // A split bar is rendered in two passes covering steps 0 to 8 and 8 to 16, each
                // with its own chord. Step numbers still count from the bar start, so patterns can
                // be written for a whole bar and filtered.
                int from = split ? half * 8 : 0, to = split ? from + 8 : 16;
                renderChords(s.style, c, barAt, from, to, bar);
                renderBass(s.style, c, barAt, from, to);
            }
            renderDrums(s.style, barAt, bar);
        }
    }

    void renderLead(const Section& s, const std::vector<Note>& melody, int64_t origin) {
        for (const Note& n : melody) {
            if (n.midi < 0) continue;
            int64_t at = origin + n.start * kStep + jitter();
            double f = midiHz(n.midi + s.transpose);
            // Only the flute and the plucked string are shaped by the written length; mallets ring
            // for their natural decay however short the note is.
            double dur = stepSec(n.len);
            switch (s.lead) {
            case Lead::Marimba:
                place(marimba(f, vary(0.55)), at, 1.0, 0.0, 0.25, 0.15);
                // Second time round, a glockenspiel shadows the strong beats.
                if (s.ornamented && n.start % 4 == 0 && n.len >= 2)
                    place(glock(midiHz(n.midi + 12), vary(0.14), 0.6), at, 1.0, 0.3, 0.4, 0.3);
                break;
            case Lead::Flute:
                place(flute(f, dur * 0.95, vary(0.42), rng_), at, 1.0, 0.0, 0.35, 0.1);
                break;
            case Lead::Pluck:
                place(pluck(f, dur + 0.25, vary(0.9), 0.7, rng_), at, 1.8, -0.1, 0.3, 0.35);
                break;
            case Lead::Bells:
                place(glock(f, vary(0.32), 0.7), at, 1.0, 0.1, 0.35, 0.3);
                place(marimba(midiHz(n.midi - 12), vary(0.18)), at, 1.0, -0.1, 0.2, 0.0);
                break;
            }
        }
    }

    // Ukulele-like strum: strings a few milliseconds apart, downstrokes low to high.
    void strum(const std::vector<int>& strings, int64_t at, bool down, double vel, double hold, double pan) {
        for (size_t k = 0; k < strings.size(); ++k) {
            size_t idx = down ? k : strings.size() - 1 - k;
            if (!down && k >= 3) break;  // upstrokes catch only the top strings
            // The strings follow each other 500 samples apart going down, about 11 ms, and 350
            // going up, about 8 ms. The wider gap makes the downstroke sound heavier.
            int64_t t = at + static_cast<int64_t>(k) * (down ? 500 : 350);
            place(pluck(midiHz(strings[idx]), hold, vary(vel), 0.45, rng_), t, 1.0, pan, 0.15);
        }
    }

    static std::vector<int> ukeStrings(const Chord& c) {
        std::vector<int> v = voicing(c, 60);
        // Triads are filled up to four strings by doubling the lowest note an octave higher: C
        // major gives 60, 64, 67, 72. Seventh chords already have four notes.
        if (v.size() == 3) v.push_back(v[0] + 12);
        return v;
    }

    void renderPad(const Chord& c, int64_t at, double dur, double vel) {
        for (int m : voicing(c, 53)) {
            // Each chord tone is played twice, detuned in opposite directions and panned apart,
            // and the random start phases keep the two sides from sounding like a single centred
            // voice.
            place(padVoice(midiHz(m), dur, vel, -6.0, rng_.uniform()), at, 1.0, -0.6, 0.5);
            place(padVoice(midiHz(m), dur, vel, 6.0, rng_.uniform()), at, 1.0, 0.6, 0.5);
        }
    }

    void renderChords(int style, const Chord& c, int64_t barAt, int from, int to, int bar) {
        const std::vector<int> uke = ukeStrings(c);
        // Strum patterns as (step, down?) pairs: "D . D U . U D U".
        static constexpr std::array<std::pair<int, bool>, 6> kStrum{
            {{0, true}, {4, true}, {6, false}, {10, false}, {12, true}, {14, false}}};
        auto strumPattern = [&](double vel) {
            for (size_t k = 0; k < kStrum.size(); ++k) {
                auto [step, down] = kStrum[k];
                if (step < from || step >= to) continue;
                // A stroke rings until just before the next one in the pattern, or the bar line
                // after the last. The stroke on step 0 holds for four steps less 10 ms, about 0.56
                // s.
                int nextStep = k + 1 < kStrum.size() ? kStrum[k + 1].first : 16;
                strum(uke, barAt + step * kStep + jitter(), down, down ? vel : vel * 0.7,
                      stepSec(nextStep - step) - 0.01, -0.35);
            }
        };
        const double span = stepSec(to - from);
        switch (style) {
        case 0:
            strumPattern(0.4);
            break;
        case 1:
            renderPad(c, barAt + from * kStep, span, 0.05);
            // Starts two steps in and moves by a beat, so the strums land between the beats on 2,
            // 6, 10 and 14, and are kept to one step to sound clipped.
            for (int step = from + 2; step < to; step += 4)
                strum(uke, barAt + step * kStep + jitter(), true, 0.3, stepSec(1), -0.35);
            break;
        case 2: {
            renderPad(c, barAt + from * kStep, span, 0.065);
            // Gentle marimba arpeggio, up and back down.
            std::vector<int> v = voicing(c, 60);
            // For C major this is 60, 64, 67, 72, 79, 72, 67, 64, one note every two steps, so it
            // fills one bar exactly. The index comes from the bar position, so a split bar would
            // carry on midway through the figure.
            std::vector<int> seq = {v[0], v[1], v[2], v[0] + 12, v[2] + 12, v[0] + 12, v[2], v[1]};
            for (int step = from; step < to; step += 2) {
                int64_t at = barAt + step * kStep + jitter();
                place(marimba(midiHz(seq[static_cast<size_t>(step / 2) % seq.size()]), vary(0.17)), at, 1.0,
                      (step / 2) % 2 ? 0.4 : -0.4, 0.35, 0.2);
            }
            break;
        }
        case 3:
            strumPattern(0.42);
            renderPad(c, barAt + from * kStep, span, 0.03);
            break;
        case 4: {
            // Finger-picked: bass string on the beat, chord tones around it.
            std::vector<int> v = ukeStrings(c);
            static constexpr std::array<std::pair<int, int>, 8> kPick{
                {{0, 0}, {2, 2}, {4, 1}, {6, 3}, {8, 0}, {10, 2}, {12, 1}, {14, 3}}};
            for (auto [step, string] : kPick) {
                if (step < from || step >= to) continue;
                int64_t at = barAt + step * kStep + jitter();
                place(pluck(midiHz(v[static_cast<size_t>(string) % v.size()]), stepSec(4), vary(0.45), 0.5, rng_), at,
                      1.0, string % 2 ? 0.35 : -0.35, 0.2);
            }
            if (bar >= 6) renderPad(c, barAt + from * kStep, span, 0.035);
            break;
        }
        }
    }

    void renderBass(int style, const Chord& c, int64_t barAt, int from, int to) {
        // The fifth is taken below the root when the one above would climb past 52, which keeps
        // the line low. C at 48 uses 43 instead of 55, while E at 40 uses 47.
        const int root = bassRoot(c), fifth = root + 7 > 52 ? root - 5 : root + 7;
        auto note = [&](int step, int midi, int len, double vel) {
            // Lets the full-bar lines below be written once: in a split bar each pass plays just
            // the notes in its own half. Unlike the other parts, bass notes get no timing jitter
            // and sit exactly on the grid.
            if (step < from || step >= to) return;
            place(bass(midiHz(midi), stepSec(len) * 0.9, vary(vel)), barAt + step * kStep, 0.55, 0.0, 0.05);
        };
        switch (style) {
        case 0:
        case 4:
            if (to - from == 16) {
                note(0, root, 6, 0.5);
                note(8, fifth, 6, 0.42);
            } else {
                // With two chords in the bar, each needs its own root and fifth, so both are
                // squeezed into its eight steps.
                note(from, root, 4, 0.5);
                note(from + 4, fifth, 4, 0.42);
            }
            break;
        case 1:
            note(0, root, 3, 0.5);
            note(3, root, 2, 0.35);
            note(6, fifth, 2, 0.4);
            note(8, root + 12, 3, 0.42);
            note(11, root, 2, 0.35);
            note(14, fifth, 2, 0.38);
            break;
        case 2:
            note(from, root, to - from, 0.45);
            break;
        case 3:
            note(0, root, 6, 0.5);
            note(6, root, 2, 0.3);
            note(8, fifth, 4, 0.42);
            note(12, root + 12, 2, 0.35);
            note(14, fifth, 2, 0.3);
            break;
        }
    }

    // Kits as 16-step patterns; 'X' strong, 'x' normal, 'o' soft.
    void pattern(const char* steps, int64_t barAt, const std::function<void(int64_t, double)>& hit) {
        // The string must hold at least 16 characters, as no end is checked. Rests take no random
        // draws, so adding a hit shifts the randomness of all that follows.
        for (int k = 0; k < 16; ++k) {
            char ch = steps[k];
            if (ch == '.') continue;
            double vel = ch == 'X' ? 1.0 : ch == 'x' ? 0.75 : 0.45;
            int64_t at = barAt + k * kStep + jitter();
            hit(at, vary(vel));
        }
    }

    void renderDrums(int style, int64_t barAt, int bar) {
        auto kk = [&](int64_t at, double v) { place(kick(v), at, 0.42, 0.0, 0.03); };
        auto sn = [&](int64_t at, double v) { place(snare(v, rng_), at, 0.16, 0.15, 0.3); };
        auto sh = [&](int64_t at, double v) { place(shaker(v, rng_), at, 0.09, 0.45, 0.2); };
        auto rm = [&](int64_t at, double v) { place(rim(v), at, 0.12, -0.25, 0.25); };
        const bool lastBar = bar == kBarsPerSection - 1;
        switch (style) {
        case 0:
            pattern("X.......x.......", barAt, kk);
            pattern("....x.......x...", barAt, rm);
            pattern("o.x.o.x.o.x.o.x.", barAt, sh);
            break;
        case 1:
            pattern("X.....x.x.......", barAt, kk);
            pattern("....x.......x...", barAt, sn);
            pattern("xoooxoooxoooxooo", barAt, sh);
            break;
        case 2:
            if (bar % 2 == 0) pattern("o...............", barAt, kk);
            pattern("..o...o...o...o.", barAt, sh);
            // Covers the second half of the bar and ends on the bar line, where the next section
            // starts.
            if (lastBar) swell(barAt + 8 * kStep, 8 * kStep);
            break;
        case 3:
            pattern("X.......x.x.....", barAt, kk);
            pattern("....x.......x..o", barAt, sn);
            pattern("xoxoxoxoxoxoxoxo", barAt, sh);
            if (bar % 4 == 3) pattern("..........o.....", barAt, rm);
            break;
        case 4:
            pattern(lastBar ? "X..............." : "X.......x.......", barAt, kk);
            pattern(lastBar ? "....o..........." : "....o.......o...", barAt, sn);
            pattern("o.x.o.x.o.x.o.x.", barAt, sh);
            if (lastBar) {
                // Little tom run back into the top of the loop.
                const int toms[] = {55, 52, 48, 45};
                // Four toms fall on steps 8, 10, 12 and 14, getting lower while moving from right
                // to left. Kick and snare are thinned out in this bar to leave room for them.
                for (int k = 0; k < 4; ++k)
                    place(tom(midiHz(toms[k]), vary(0.8)), barAt + (8 + 2 * k) * kStep, 0.3, 0.3 - 0.2 * k, 0.3);
            }
            break;
        }
    }

    // Rising breath of noise that leads into the next section.
    void swell(int64_t at, int64_t len) {
        Buffer b(static_cast<size_t>(len), 0.0f);
        Svf bp;
        for (size_t i = 0; i < b.size(); ++i) {
            double x = static_cast<double>(i) / static_cast<double>(len);
            bp.set(800.0 + 5000.0 * x * x, 1.0);
            // The cubed ramp keeps the noise faint for most of its length and lets it surge near
            // the end. The 10 ms fade below stops it without a click, and the fade-in length of
            // zero leaves the silent start alone.
            b[i] = static_cast<float>(bp.band(rng_.bipolar()) * x * x * x);
        }
        fadeEdges(b, 0.0, 0.01);
        place(b, at, 0.09, 0.0, 0.4);
    }

    // Echo and reverb see the end of the loop before its start, so their tails
    // carry across the loop point without a seam.
    void addLoopedEffects() {
        const size_t n = static_cast<size_t>(length_);
        // Both effects first hear the last 8 s of the loop with their output thrown away, so their
        // delay lines are full when sample 0 is reached. The loop must be at least this long, or
        // the unsigned index below would wrap to a wrong value.
        const size_t preroll = secs(8.0);
        PingPong echo(static_cast<size_t>(kStep * 3), 0.32, 2500.0);
        for (size_t k = 0; k < preroll + n; ++k) {
            // k = 0 maps to 8 s before the end, and k = preroll maps to 0.
            size_t i = (k + n - preroll) % n;
            auto [l, r] = echo.tick(echoSend_[i]);
            if (k < preroll) continue;
            dry_.l[i] += 0.22f * l;
            dry_.r[i] += 0.22f * r;
            // The echo also feeds the reverb, so it must finish its whole pass first; the reverb's
            // run-up then reads a loop end that already contains echoes. Skipping the run-up above
            // keeps anything from being added twice.
            reverbSend_[i] += 0.3f * (l + r);
        }
        Reverb reverb(0.78, 0.45);
        for (size_t k = 0; k < preroll + n; ++k) {
            size_t i = (k + n - preroll) % n;
            auto [l, r] = reverb.tick(reverbSend_[i]);
            if (k < preroll) continue;
            dry_.l[i] += 0.5f * l;
            dry_.r[i] += 0.5f * r;
        }
    }
};

// ================================================================ driver

struct Job {
    const char* key;
    std::function<Buffer()> make;
    bool loops = false;  // a loop keeps its exact length: no trimming
    double peakDb = -6.0;
};

double since(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void writeEffect(const std::filesystem::path& dir, const Job& job, uint64_t seed) {
    auto t0 = std::chrono::steady_clock::now();
    Buffer b = job.make();
    // Trimming goes before writing and is skipped for loops, where removing even quiet samples
    // would shift the repeat. Any peak level is then reached by normalise, whatever level the
    // generator produced.
    if (!job.loops) trimTail(b, -70.0);
    normalise(b, job.peakDb);
    writeWav(dir / (std::string(job.key) + ".wav"), {&b}, seed);
    std::printf("  %-13s %6.2f s  (%.2f s to make)\n", job.key, static_cast<double>(b.size()) / kRate, since(t0));
}

void writeMusic(const std::filesystem::path& dir) {
    auto t0 = std::chrono::steady_clock::now();
    Song song;
    Stereo s = song.render();
    // Soft saturation rounds off the mallet and kick transients, so the loop
    // can sit a little louder for the same peak.
    const double drive = 1.3;
    // One peak serves both channels; scaling them separately would shift the stereo balance.
    double peak = std::max(peakOf(s.l), peakOf(s.r));
    for (Buffer* ch : {&s.l, &s.r})
        for (auto& v : *ch) v = static_cast<float>(std::tanh(drive * v / peak) / std::tanh(drive));
    // The curve above maps the peak to exactly 1 and lifts what lies below: half the peak becomes
    // about 0.66. These two lines then bring the peak down to about 0.355.
    scale(s.l, dbToGain(-9.0));
    scale(s.r, dbToGain(-9.0));
    writeWav(dir / "bg.wav", {&s.l, &s.r}, 0xB6ull);
    std::printf("  %-13s %6.2f s  (%.2f s to make, stereo loop)\n", "bg", song.seconds(), since(t0));
}

}  // namespace

int main(int argc, char** argv) {
    // Exit codes tell a build script what happened: 2 for wrong usage, 1 for a failure while
    // generating, 0 when all files were written.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTDIR\n  writes OUTDIR/Vorpane/Sounds/<key>.wav\n", argv[0]);
        return 2;
    }
    try {
        auto t0 = std::chrono::steady_clock::now();
        const std::filesystem::path dir = std::filesystem::path(argv[1]) / "Vorpane" / "Sounds";
        // Existing directories are not an error, so rebuilding into the same place overwrites the
        // files.
        std::filesystem::create_directories(dir);
        const std::vector<Job> effects = {
            {"button", soundButton},
            {"ding", soundDing},
            {"level_failed", soundLevelFailed, false, -7.5},  // sustained, so it reads louder per peak
            {"level_win", soundLevelWin},
            {"fight", soundFight, true, -6.0},
            {"add_diamonds", soundAddDiamonds},
            {"chest_opened", soundChestOpened},
            {"scatter_1", soundScatter},
            {"get_items", soundGetItems},
            {"slice", soundSlice},
            {"refuse", soundRefuse},
        };
        // The dither seed follows the position in the list. Inserting or moving an effect changes
        // the bytes of those after it, so append new ones at the end to leave the other files as
        // they were.
        uint64_t seed = 1;
        for (const auto& job : effects) writeEffect(dir, job, seed++);
        writeMusic(dir);
        std::printf("soundgen: wrote %zu sounds to %s in %.2f s\n", effects.size() + 1, dir.string().c_str(), since(t0));
    } catch (const std::exception& e) {
        // The first failure stops the run, and files written before it stay on disk.
        std::fprintf(stderr, "soundgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
