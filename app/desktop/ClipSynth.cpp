/*
 * Synthesises sound clips from nothing but a name, a length and a sample rate. The name picks a
 * voice by the words in it, and its hash seeds the random numbers, so the same request gives the
 * same samples. The music and effect functions write notes and effects to a Canvas, which either
 * mixes them into a buffer at once or records them as a score. Make returns a whole clip; Render
 * hands looping music to its sink in blocks through a Stream and falls back on Make for the rest.
 * Both draw on the same NoteVoice, EchoLine and Room code, whose state moves forward one sample at
 * a time, so the order of notes, steps and random draws matters.
 */
#include "app/desktop/ClipSynth.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <utility>

namespace {

constexpr float kTwoPi = 6.28318531f;

// Finds the word anywhere in the text, ignoring case. The casts to unsigned char are needed
// because std::tolower is undefined for negative values, which a plain char can hold.
bool Has(std::string_view text, std::string_view word) {
    auto it = std::search(text.begin(), text.end(), word.begin(), word.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) ==
               std::tolower(static_cast<unsigned char>(b));
    });
    return it != text.end();
}

// A small repeatable hash of the name, so that footstep_1 and footstep_2 differ a little.
uint32_t Hash(std::string_view text) {
    // Unsigned overflow wraps, so the result is the same on each run. Make uses it twice: to seed
    // the dice and to pick the detune.
    uint32_t h = 2166136261u;
    for (char c : text)
        h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h;
}

// Equal temperament: note 69 is 440 Hz and 12 notes double the frequency, so 81 gives 880 Hz and
// 57 gives 220 Hz.
float Hz(float midiNote) {
    return 440.f * std::pow(2.f, (midiNote - 69.f) / 12.f);
}

// One period of a sine, looked up with linear interpolation: far cheaper than std::sin for the
// millions of samples of the music.
class SineTable {
public:
    static constexpr int kSize = 4096;
    SineTable() {
        // The loop runs to kSize inclusive. The extra last entry closes the period, so that
        // interpolating from entry 4095 has a right-hand neighbour to read.
        for (int i = 0; i <= kSize; ++i)
            table[static_cast<size_t>(i)] = std::sin(kTwoPi * static_cast<float>(i) / kSize);
    }
    // The sine of `cycles` whole turns.
    float operator()(double cycles) const {
        // Only the fraction of a turn matters: 1.25 cycles wrap to 0.25, which is position 1024 of
        // 4096, the top of the sine. The phase stays a double up to here because it keeps growing
        // over a note.
        const double wrapped = cycles - std::floor(cycles);
        const double at = wrapped * kSize;
        const auto i = static_cast<size_t>(at);
        const float f = static_cast<float>(at - static_cast<double>(i));
        return table[i] + (table[i + 1] - table[i]) * f;
    }

private:
    std::array<float, kSize + 1> table{};
};

const SineTable& Sine() {
    // Built on the first call and shared by all notes from then on; the language makes the
    // initialisation of a local static thread-safe.
    static const SineTable table;
    return table;
}

// Attack to full, decay to the sustain level while held, release to silence after the hold.
struct Env {
    // Times are in seconds, and sustain is a fraction of the full level. With sustain at 0 the
    // note dies away by itself, as a struck or plucked sound does.
    float attack = 0.005f;
    float decay = 0.1f;
    float sustain = 0.f;
    float release = 0.05f;
};

// A note shorter than its attack is held for the attack; after the hold the level keeps its
// decay and fades to silence over the release.
float HeldFor(const Env& e, float hold) {
    // EnvelopeAt and the NoteVoice constructor both use this, so the moment the release begins and
    // the sample count of the note agree.
    return std::max(hold, e.attack);
}

// The level of a note at t seconds, as the attack or decay curve times a release factor. With
// Env{0.001, 0.2, 0, 0.2} and hold 0, at t = 0.101 the decay is halfway, exp(-2) = 0.135, and the
// release is halfway too, 0.25, which gives about 0.034.
float EnvelopeAt(const Env& e, float t, float hold) {
    float level = 0.f;
    // An attack of 0 never divides by zero, since t starts at 0 and this test is then false.
    if (t < e.attack) {
        level = t / e.attack;
    } else {
        const float d = (t - e.attack) / std::max(e.decay, 1e-4f);
        // After one decay time exp(-4) leaves about 2% of the way down to the sustain level; the
        // curve has no end point and so no corner.
        level = e.sustain + (1.f - e.sustain) * std::exp(-4.f * d);
    }
    const float held = HeldFor(e, hold);
    if (t < held)
        return level;
    // The release scales the level the decay has reached, starting from a factor of 1, so there is
    // no jump when the hold ends. Squaring the factor flattens the last part of the fade.
    const float r = (t - held) / std::max(e.release, 1e-4f);
    return r >= 1.f ? 0.f : level * (1.f - r) * (1.f - r);
}

// A partial of a tone: frequency ratio, level, and how much faster than the tone it fades
// (bells and plucks lose their upper partials first).
struct Partial {
    float ratio = 1.f;
    float level = 1.f;
    float fade = 0.f;  // extra decay, per second
};

// Simple random numbers of a clip.
struct Dice {
    uint32_t state;
    float Next() {  // -1 .. 1
        // A linear congruential step that relies on 32-bit wrap-around. Each call changes the
        // state, so how many numbers are drawn, and in what order, is part of the sound.
        state = state * 1664525u + 1013904223u;
        // The top 24 bits fit a float exactly, so the result runs from -1 up to just below 1. Unit
        // therefore stays below 1, which HubMusic needs when it turns it into a whole step.
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 23) - 1.f;
    }
    float Unit() { return 0.5f * (Next() + 1.f); }
};

// One note, sample by sample from its start: a tone (shaped partials) or a band of noise.
class NoteVoice {
public:
    // The room for partials in a voice. Tone copies them into a fixed array and drops any past the
    // fourth, so a longer list would lose its tail without notice.
    static constexpr size_t kMaxPartials = 4;

    // A note from `start` held `hold` seconds (then released), gliding to `glide` times its
    // frequency over its whole length, with an optional vibrato (depth as a frequency ratio).
    static NoteVoice Tone(float rate, float start, float hold, float hz, float amp, const Env& env,
                          std::initializer_list<Partial> partials, float glide, float vibrato) {
        NoteVoice v(rate, start, hold, amp, env);
        v.hz = hz;
        v.glide = glide;
        v.vibrato = vibrato;
        for (const Partial& p : partials) {
            if (v.partialCount < kMaxPartials)
                v.partials[v.partialCount++] = p;
        }
        // The fields above must be set first, since Restart derives the running state from them.
        v.Restart();
        return v;
    }
    // Filtered noise: a band between lowHz and highHz, both moved by `sweep` over the length;
    // it draws one number of `dice` a sample.
    static NoteVoice Noise(float rate, float start, float hold, float amp, const Env& env,
                           float lowHz, float highHz, const Dice& dice, float sweep) {
        NoteVoice v(rate, start, hold, amp, env);
        v.noise = true;
        v.lowHz = lowHz;
        v.highHz = highHz;
        // The voice keeps its own copy of the dice as they stood at its start, so that Restart can
        // replay exactly the same noise.
        v.startDice = dice;
        v.sweep = sweep;
        v.Restart();
        return v;
    }

    int First() const { return first; }
    int Count() const { return count; }
    int At() const { return n; }

    // Puts back everything Next changes, so a replay gives identical samples. Any new running
    // state added to Next has to be reset here too.
    void Restart() {
        n = 0;
        // An empty note has no samples to spread a sweep or glide over, and the powers below would
        // divide by zero.
        if (count <= 0)
            return;
        if (noise) {
            dice = startDice;
            // The count-th root of the sweep, multiplied in once a sample, reaches the full sweep
            // at the end of the note: with sweep 3, a band of 200 to 900 Hz ends at 600 to 2700
            // Hz.
            sweepStep = std::pow(sweep, 1.f / static_cast<float>(count));
            low = lowHz;
            high = highHz;
            lowState = highState = 0.f;
        } else {
            // The same root for a tone's glide: 140 Hz with glide 0.35 ends near 49 Hz. Doubles
            // keep the tiny per-sample factor accurate over long notes.
            glideStep = std::pow(static_cast<double>(glide), 1.0 / count);
            freq = hz;
            phase = 0.0;
        }
    }

    // The next sample of the note.
    float Next() {
        const float t = static_cast<float>(n++) / rate;
        if (noise) {
            const float x = dice.Next();
            // The coefficient of a one-pole low-pass at the given cut-off. The cap at 0.45 of the
            // sample rate matters for low rates and upward sweeps: at 22050 Hz a cut-off of 14000
            // is held at about 9922.
            const float aHigh = 1.f - std::exp(-kTwoPi * std::min(high, 0.45f * rate) / rate);
            const float aLow = 1.f - std::exp(-kTwoPi * std::min(low, 0.45f * rate) / rate);
            // The second filter reads the first one's new value, so the order of these two lines
            // counts. Their difference below keeps what lies between the two cut-offs.
            highState += aHigh * (x - highState);       // below highHz
            lowState += aLow * (highState - lowState);  // below lowHz
            const float value = (highState - lowState) * EnvelopeAt(env, t, hold) * amp;
            low *= sweepStep;
            high *= sweepStep;
            return value;
        }
        const SineTable& sine = Sine();
        const float e = EnvelopeAt(env, t, hold);
        float v = 0.f;
        for (size_t i = 0; i < partialCount; ++i) {
            const Partial& p = partials[i];
            // A partial's fade comes on top of the note's envelope. The bell's second partial,
            // level 0.35 and fade 6, is down to about 0.19 after 0.1 s. The test saves an exp call
            // for partials that don't fade.
            const float level = p.fade > 0.f ? p.level * std::exp(-p.fade * t) : p.level;
            v += sine(phase * p.ratio) * level;
        }
        // Five swings a second. A depth of 0.004 moves an 880 Hz tone by about 3.5 Hz either way.
        const double wobble = vibrato > 0.f ? 1.0 + vibrato * sine(5.0 * t) : 1.0;
        // The phase counts whole turns and is added to rather than computed from the time, so
        // glide and vibrato bend the pitch without a jump in the wave. It isn't wrapped here
        // because a partial with a ratio such as 2.76 would jump at the wrap.
        phase += freq * wobble / rate;
        freq *= glideStep;
        return v * e * amp;
    }

private:
    // Fixes the note's place in samples, both values cut down to whole numbers. A hold of 0 with
    // attack 0.001 and release 0.03 lasts 0.031 s, about 1488 samples at 48 kHz.
    NoteVoice(float rate, float start, float hold, float amp, const Env& env)
        : rate(rate),
          hold(hold),
          amp(amp),
          env(env),
          first(static_cast<int>(start * rate)),
          count(static_cast<int>((HeldFor(env, hold) + env.release) * rate)) {}

    float rate;
    float hold;
    float amp;
    Env env;
    int first;
    int count;
    bool noise = false;
    // A tone.
    float hz = 0.f, glide = 1.f, vibrato = 0.f;
    std::array<Partial, kMaxPartials> partials{};
    size_t partialCount = 0;
    double glideStep = 1.0, freq = 0.0, phase = 0.0;
    // Noise.
    float lowHz = 0.f, highHz = 0.f, sweep = 1.f, sweepStep = 1.f;
    float low = 0.f, high = 0.f, lowState = 0.f, highState = 0.f;
    Dice startDice{1u}, dice{1u};
    int n = 0;
};

// Repeats of the sound `delay` samples later, each `feedback` times the last.
class EchoLine {
public:
    // The delay must be at least 1, as Run takes the position modulo the line's length;
    // Canvas::Echo sees to that.
    EchoLine(size_t delay, float feedback, float mix)
        : line(delay, 0.f), feedback(feedback), mix(mix) {}
    // Runs `count` samples through the line; `write` adds the repeats to them.
    void Run(float* s, size_t count, bool write) {
        // The line and its position outlive the call, so running a clip in blocks gives the same
        // result as running it in one go.
        const size_t d = line.size();
        for (size_t i = 0; i < count; ++i) {
            // The slot about to be overwritten is the oldest, written `delay` samples ago. With
            // feedback 0.3 and mix 0.22, a single sample of 1 comes back as 0.22, then 0.066, then
            // about 0.02.
            const float wet = line[at];
            // Stored before the repeats are mixed into the sample, so the line feeds on the dry
            // input plus its own feedback and not on the mixed output.
            line[at] = s[i] + wet * feedback;
            if (write)
                s[i] += wet * mix;
            at = (at + 1) % d;
        }
    }

private:
    std::vector<float> line;
    size_t at = 0;
    float feedback, mix;
};

// A small room: four damped combs in parallel and two all-passes in series.
class Room {
public:
    // The size sets how long the tail rings: feedback is 0.80 at size 1 and stops at 0.86 from
    // size 2 up. Staying below 1 is what makes the tail die out.
    Room(float rate, float mix, float size)
        : feedback(0.74f + 0.06f * std::min(size, 2.f)), mix(mix) {
        static constexpr std::array<float, 4> kCombMs = {29.7f, 37.1f, 41.1f, 43.7f};
        static constexpr std::array<float, 2> kPassMs = {5.0f, 1.7f};
        // The size also stretches the combs: 29.7 ms at size 1 and 48 kHz is 1426 samples. The
        // extra sample keeps a line from being empty, which would make the modulo in Run divide by
        // zero.
        for (size_t i = 0; i < combs.size(); ++i)
            combs[i].line.assign(static_cast<size_t>(kCombMs[i] * size * rate / 1000.f) + 1, 0.f);
        for (size_t i = 0; i < passes.size(); ++i)
            passes[i].line.assign(static_cast<size_t>(kPassMs[i] * rate / 1000.f) + 1, 0.f);
    }
    // Runs `count` samples through the room; `write` adds its sound to them.
    void Run(float* s, size_t count, bool write) {
        for (size_t i = 0; i < count; ++i) {
            float wet = 0.f;
            for (Comb& c : combs) {
                const float y = c.line[c.at];
                // A one-pole low-pass inside the feedback loop, so high frequencies fade sooner
                // than low ones with each trip round the comb.
                c.damp += 0.35f * (y - c.damp);
                c.line[c.at] = s[i] + c.damp * feedback;
                c.at = (c.at + 1) % c.line.size();
                wet += y;
            }
            // The average of the four combs, which keeps the level independent of how many are
            // summed.
            wet *= 0.25f;
            for (Comb& a : passes) {
                const float y = a.line[a.at];
                // An all-pass with gain 0.6: it smears the comb output in time while leaving the
                // balance of frequencies as it is. The sign and order of these two mixes are what
                // make it so.
                const float in = wet + y * 0.6f;
                a.line[a.at] = in;
                a.at = (a.at + 1) % a.line.size();
                wet = y - in * 0.6f;
            }
            if (write)
                s[i] += wet * mix;
        }
    }

private:
    struct Comb {
        std::vector<float> line;
        size_t at = 0;
        float damp = 0.f;
    };
    std::array<Comb, 4> combs;
    std::array<Comb, 2> passes;
    float feedback, mix;
};

// One step after the notes: an echo or a room.
struct After {
    // One of the two must be set before Run, which takes the room whenever there is no echo.
    // Copying an After copies its delay lines with their contents, and Stream depends on that.
    std::optional<EchoLine> echo;
    std::optional<Room> room;
    void Run(float* s, size_t count, bool write) {
        if (echo)
            echo->Run(s, count, write);
        else
            room->Run(s, count, write);
    }
};

// Where a clip's notes are drawn. A looping canvas wraps what runs past the end to the start.
// A canvas either draws into a whole clip at once or keeps the score (the notes, the steps after
// them and the level asked for) for a Stream to play.
class Canvas {
public:
    // Draws straight into the caller's samples. The vector must outlive the canvas and keep its
    // size, which is read once here.
    Canvas(std::vector<float>& samples, float rate, bool wrap)
        : out(&samples), size(samples.size()), rate(rate), wrap(wrap) {}
    // A score of `count` samples.
    Canvas(size_t count, float rate, bool wrap) : size(count), rate(rate), wrap(wrap) {}

    float Rate() const { return rate; }
    float Seconds() const { return static_cast<float>(size) / rate; }

    void Tone(float start, float hold, float hz, float amp, const Env& env,
              std::initializer_list<Partial> partials, float glide = 1.f, float vibrato = 0.f) {
        Draw(NoteVoice::Tone(rate, start, hold, hz, amp, env, partials, glide, vibrato));
    }

    void Noise(float start, float hold, float amp, const Env& env, float lowHz, float highHz,
               Dice& dice, float sweep = 1.f) {
        // The note takes a copy of the dice as they are now, before the loop below moves the
        // caller's dice on.
        const NoteVoice note =
            NoteVoice::Noise(rate, start, hold, amp, env, lowHz, highHz, dice, sweep);
        // Advances the shared dice by one draw for each sample of the note, whether it is drawn
        // now or only recorded. Without this the next noise would repeat the same numbers, and a
        // recorded score would differ from a drawn clip.
        for (int n = 0; n < note.Count(); ++n)
            dice.Next();  // the numbers the note draws
        Draw(note);
    }

    // Adds an echo with the delay in seconds: 0.06 s is 2880 samples at 48 kHz. A delay of less
    // than one sample, or as long as the clip itself, leaves the sound unchanged.
    void Echo(float delay, float feedback, float mix) {
        const auto d = static_cast<size_t>(delay * rate);
        if (d == 0 || d >= size)
            return;
        After step;
        step.echo.emplace(d, feedback, mix);
        Apply(std::move(step));
    }

    void Reverb(float mix, float roomSize = 1.f) {
        After step;
        step.room.emplace(rate, mix, roomSize);
        Apply(std::move(step));
    }

    // Scales the clip so that its loudest sample sits at `peak`, up or down: a top of 1.6 with
    // peak 0.8 halves everything. It measures what has been drawn so far, so it belongs after the
    // notes and effects, and note levels matter only relative to each other. On a score it just
    // records the level for Stream.
    void Normalise(float peak) {
        if (!out) {
            level = peak;
            return;
        }
        float top = 0.f;
        for (float s : *out)
            top = std::max(top, std::abs(s));
        // A silent clip stays silent instead of being divided by zero.
        if (top <= 0.f)
            return;
        const float g = peak / top;
        for (float& s : *out)
            s *= g;
    }

    // The score (a canvas made with a count).
    const std::vector<NoteVoice>& Notes() const { return notes; }
    const std::vector<After>& Steps() const { return steps; }
    std::optional<float> Level() const { return level; }
    size_t Size() const { return size; }
    bool Wraps() const { return wrap; }

private:
    // Takes the note by value, since playing it changes its state.
    void Draw(NoteVoice note) {
        if (note.Count() <= 0)
            return;
        if (!out) {
            notes.push_back(note);
            return;
        }
        for (int n = 0; n < note.Count(); ++n)
            Add(note.First() + n, note.Next());
    }

    // Recorded steps run later in the order they were applied. In a drawn clip the step works on
    // the notes present now, so notes drawn afterwards stay dry.
    void Apply(After step) {
        if (!out) {
            steps.push_back(std::move(step));
            return;
        }
        // A first pass without writing fills the delay lines with the loop's tail. Without it, the
        // start of the loop would lack the echo of its own end, and the seam would be heard.
        if (wrap)
            step.Run(out->data(), out->size(), false);  // the loop's end runs into its start
        step.Run(out->data(), out->size(), true);
    }

    // Adds to what is there, so overlapping notes mix. In a loop of 100 samples index 105 lands on
    // 5 and -3 on 97; in a clip that doesn't loop, both are dropped.
    void Add(int index, float value) {
        const int count = static_cast<int>(size);
        if (wrap)
            index = ((index % count) + count) % count;
        else if (index < 0 || index >= count)
            return;
        (*out)[static_cast<size_t>(index)] += value;
    }

    // Null marks a score: Draw, Apply and Normalise then record instead of touching samples.
    std::vector<float>* out = nullptr;
    size_t size;
    float rate;
    bool wrap;
    std::vector<NoteVoice> notes;
    std::vector<After> steps;
    std::optional<float> level;
};

// Plays a looping score in blocks, each sample as a whole canvas would have it. A step after
// the notes first hears the whole loop once (so that the loop's end runs into its start), so
// the loop is gone through once for each step, once for its peak and once to give it out.
class Stream {
public:
    static constexpr size_t kBlock = 4096;

    // Copies the notes, because playing moves their state, but only refers to the score, which
    // must outlive the stream.
    explicit Stream(Canvas& score) : score(score), notes(score.Notes()) {}

    // False when a note does not fit in the loop (longer than it, or starting outside it).
    bool Fits() const {
        // Pass splits a note into at most two parts, one up to the loop's end and one from its
        // start. A note longer than the loop would need more, and a negative start would turn huge
        // in the casts to size_t. Play must be called only when this holds.
        const auto count = static_cast<long long>(score.Size());
        return std::all_of(notes.begin(), notes.end(), [&](const NoteVoice& n) {
            return n.First() >= 0 && n.First() < count && n.Count() <= count;
        });
    }

    // Hands the loop to the sink in order, in blocks of up to kBlock samples. Music with an echo
    // and a room takes four passes: one to warm each step, one for the peak and one for output.
    // The block is reused, so the sink must use or copy the samples before it returns.
    void Play(const std::function<void(const float*, size_t)>& sink) {
        std::vector<After> warmed;
        for (const After& step : score.Steps()) {
            // A fresh copy for each pass, since running a step changes its delay lines. The
            // originals in `warmed` stay as they were at the loop's end, which is where the next
            // pass has to start.
            std::vector<After> chain = warmed;
            After next = step;
            Pass([&](float* s, size_t count) {
                for (After& a : chain)
                    a.Run(s, count, true);
                // The new step hears the notes with the earlier steps already mixed in, but writes
                // nothing: it is only filling its lines, as the first run in Canvas::Apply does.
                next.Run(s, count, false);
            });
            warmed.push_back(std::move(next));
        }
        float gain = 1.f;
        // The peak has to be known before the first sample goes out, so it costs a pass of its own
        // with the same chain as the output. A silent loop keeps a gain of 1.
        if (score.Level()) {
            std::vector<After> chain = warmed;
            float top = 0.f;
            Pass([&](float* s, size_t count) {
                for (After& a : chain)
                    a.Run(s, count, true);
                for (size_t i = 0; i < count; ++i)
                    top = std::max(top, std::abs(s[i]));
            });
            if (top > 0.f)
                gain = *score.Level() / top;
        }
        // Copied from the warmed steps once more, so the output starts from the same state as the
        // pass that measured the peak.
        std::vector<After> chain = warmed;
        const bool scale = score.Level().has_value() && gain != 1.f;
        Pass([&](float* s, size_t count) {
            for (After& a : chain)
                a.Run(s, count, true);
            for (size_t i = 0; i < count; ++i)
                s[i] = std::clamp(scale ? s[i] * gain : s[i], -1.f, 1.f);
            sink(s, count);
        });
    }

private:
    // The notes of the whole loop in blocks, each block handed to `use`.
    template <typename Use>
    void Pass(Use&& use) {
        const size_t size = score.Size();
        for (size_t a = 0; a < size; a += kBlock) {
            const size_t b = std::min(size, a + kBlock);
            // The block still holds the last one's samples, and notes are added to it.
            std::fill(block.begin(), block.end(), 0.f);
            for (NoteVoice& note : notes) {
                const auto first = static_cast<size_t>(note.First());
                // Where the note would end without wrapping. In a loop of 100, a note at 90 with
                // 30 samples ends at 120: loop positions 0 to 19 get its samples 10 to 29, and
                // positions 90 to 99 get samples 0 to 9.
                const size_t end = first + static_cast<size_t>(note.Count());
                if (end > size)  // the part that wrapped to the start
                    Draw(note, a, b, 0, end - size, size - first);
                Draw(note, a, b, first, std::min(end, size), 0);
            }
            // The last block may be shorter than kBlock, so its true length goes along.
            use(block.data(), b - a);
        }
    }

    // Adds the note's samples at [from, to) of the loop that fall in the block [a, b); the
    // note's sample n lies at from + n - skip.
    void Draw(NoteVoice& note, size_t a, size_t b, size_t from, size_t to, size_t skip) {
        // The overlap of the note's part with the block. Most notes miss a given block and leave
        // here without making a sample.
        const size_t lo = std::max(a, from), hi = std::min(b, to);
        if (lo >= hi)
            return;
        const auto at = static_cast<int>(lo - from + skip);
        // A voice can only move forward, so an earlier sample means starting again. This happens
        // when a note whose wrapped end was played at the loop's start comes round to its
        // beginning.
        if (note.At() > at)
            note.Restart();
        // Skipped samples are still computed, because phase, filters and dice depend on all the
        // samples before them.
        while (note.At() < at)
            note.Next();
        for (size_t i = lo; i < hi; ++i)
            block[i - a] += note.Next();
    }

    Canvas& score;
    std::vector<NoteVoice> notes;
    std::array<float, kBlock> block{};
};

// Common timbres.
const std::initializer_list<Partial> kBell = {
    {1.f, 1.f, 0.f}, {2.76f, 0.35f, 6.f}, {5.4f, 0.12f, 12.f}};
// Whole-number ratios blend into one clear pitch, where the bell's 2.76 and 5.4 sound metallic.
// The upper partials fade first, so the note is brightest when struck.
const std::initializer_list<Partial> kPluck = {
    {1.f, 1.f, 0.f}, {2.f, 0.35f, 5.f}, {3.f, 0.15f, 9.f}};
// No partial of this or the next three timbres fades by itself, so the tone colour holds steady
// for as long as the envelope lets it sound.
const std::initializer_list<Partial> kSoft = {{1.f, 1.f, 0.f}, {2.f, 0.18f, 0.f}};
const std::initializer_list<Partial> kFlute = {
    {1.f, 1.f, 0.f}, {2.f, 0.12f, 0.f}, {3.f, 0.04f, 0.f}};
// Odd harmonics only, which gives a hollow, reedy sound.
const std::initializer_list<Partial> kReed = {{1.f, 1.f, 0.f}, {3.f, 0.3f, 0.f}, {5.f, 0.12f, 0.f}};
const std::initializer_list<Partial> kPure = {{1.f, 1.f, 0.f}};

// --- Music ----------------------------------------------------------------------------------

using Chord = std::array<int, 3>;  // pad voicing, MIDI notes

struct Bar {
    Chord chord;
    int bass;  // MIDI note
};

// The hub: a calm major loop at 80 beats a minute, sixteen bars of four beats (48 s). Pad,
// walking bass, a plucked arpeggio whose figure changes with the section, a flute tune that
// answers itself with rests between, and a soft shaker in the second half.
void HubMusic(Canvas& c, Dice& dice) {
    // The chords are voiced close to one another, between notes 57 and 69, so the pad moves little
    // from bar to bar: C and Am share two notes.
    const Chord C{60, 64, 67}, Am{60, 64, 69}, F{60, 65, 69}, G{59, 62, 67}, Em{59, 64, 67},
        Dm{57, 62, 65};
    const std::array<Bar, 16> bars = {{{C, 36},
                                       {Am, 45},
                                       {F, 41},
                                       {G, 43},
                                       {C, 36},
                                       {Em, 40},
                                       {F, 41},
                                       {G, 43},
                                       {Am, 45},
                                       {F, 41},
                                       {C, 36},
                                       {G, 43},
                                       {Dm, 38},
                                       {F, 41},
                                       {G, 43},
                                       {C, 36}}};
    const float beat = 0.75f;
    const float barLength = beat * 4.f;
    // Rounds the clip to whole bars, at least one: 48 s gives 16 and 20 s gives 7. Longer clips go
    // through the bars again. What runs past the end of the clip wraps to its start.
    const int loopBars = std::max(1, static_cast<int>(c.Seconds() / barLength + 0.5f));
    // Steps 0 to 2 pick a chord note and 3 stands for the lowest one two octaves up, so no entry
    // may go beyond 3.
    static constexpr std::array<std::array<int, 8>, 3> kFigures = {
        {{0, 1, 2, 1, 0, 1, 2, 3}, {2, 1, 0, 1, 2, 3, 2, 1}, {0, 2, 1, 3, 0, 2, 1, 2}}};
    static constexpr std::array<int, 6> kScale = {72, 74, 76, 79, 81, 84};
    int tune = 2;  // index into kScale
    for (int b = 0; b < loopBars; ++b) {
        const Bar& bar = bars[static_cast<size_t>(b % 16)];
        const float t0 = static_cast<float>(b) * barLength;
        // Pad: the chord swells in and overlaps the next.
        for (int note : bar.chord) {
            // Held for the full 3 s of the bar with a 1.2 s release, so each chord sounds on under
            // the next one, and the last under the first.
            c.Tone(t0, barLength, Hz(static_cast<float>(note)), 0.05f, Env{0.6f, 1.5f, 0.7f, 1.2f},
                   kSoft);
        }
        // Bass on beats one and three.
        for (int half = 0; half < 2; ++half) {
            // In odd bars the second bass note goes up a fifth: over Am that is 45, then 52.
            const int note = bar.bass + (half == 1 && b % 2 == 1 ? 7 : 0);
            c.Tone(t0 + static_cast<float>(half) * 2.f * beat, 1.6f * beat,
                   Hz(static_cast<float>(note)), 0.16f, Env{0.01f, 0.6f, 0.4f, 0.3f}, kPluck);
        }
        // Arpeggio in eighths.
        const auto& figure = kFigures[static_cast<size_t>((b / 4) % 3)];
        // The figure changes every four bars, in the order 0, 1, 2, 0 over sixteen bars. In C,
        // step 1 gives 64 + 12 = 76 and step 3 gives 60 + 24 = 84.
        for (int e = 0; e < 8; ++e) {
            const int step = figure[static_cast<size_t>(e)];
            const int note =
                step == 3 ? bar.chord[0] + 24 : bar.chord[static_cast<size_t>(step)] + 12;
            const float accent = e % 2 == 0 ? 1.f : 0.7f;
            c.Tone(t0 + static_cast<float>(e) * beat * 0.5f, 0.1f, Hz(static_cast<float>(note)),
                   0.035f * accent, Env{0.004f, 0.35f, 0.f, 0.3f}, kBell);
        }
        // The tune: two bars of call, two of rest, in each four-bar phrase after the first.
        if (b >= 4 && b % 4 < 2) {
            for (int q = 0; q < 4; ++q) {
                if (b % 4 == 1 && q == 3)
                    break;  // a breath at the phrase's end
                // Unit stays below 1, so the cast gives 0 to 4 and the move is -2 to 2 places on
                // the scale. The clamp below then keeps the index inside kScale, and because
                // `tune` lives outside the loop the line carries on from phrase to phrase.
                const int move = static_cast<int>(dice.Unit() * 5.f) - 2;
                tune = std::clamp(tune + move, 0, static_cast<int>(kScale.size()) - 1);
                // The third note of the second bar is held for 1.35 s, over the beat that the
                // break above leaves empty.
                const float hold = (q == 2 && b % 4 == 1) ? 1.8f * beat : 0.85f * beat;
                c.Tone(t0 + static_cast<float>(q) * beat, hold,
                       Hz(static_cast<float>(kScale[static_cast<size_t>(tune)])), 0.06f,
                       Env{0.06f, 0.3f, 0.7f, 0.35f}, kFlute, 1.f, 0.004f);
            }
        }
        // A soft shaker on the off-beats of the second half.
        if ((b % 16) >= 8) {
            for (int e = 1; e < 8; e += 2) {
                c.Noise(t0 + static_cast<float>(e) * beat * 0.5f, 0.01f, 0.05f,
                        Env{0.003f, 0.03f, 0.f, 0.04f}, 5000.f, 12000.f, dice);
            }
        }
    }
    // Three quarters of a beat, 0.5625 s, so the repeats fall between the beats. The echo comes
    // before the room so that its repeats get the room sound too.
    c.Echo(beat * 0.75f, 0.3f, 0.22f);
    c.Reverb(0.2f, 1.4f);
    c.Normalise(0.8f);
}

// The battle: the same calm sound in A minor at 120 beats a minute, twenty-four bars (48 s):
// eighth-note bass pulses, a soft kick and, from the second section, a brushed snare and hats;
// a riff comes in for the last eight bars.
void BattleMusic(Canvas& c, Dice& dice) {
    const Chord Am{57, 60, 64}, F{57, 60, 65}, C{55, 60, 64}, G{55, 59, 62}, E{56, 59, 64},
        Dm{57, 62, 65};
    const std::array<Bar, 24> bars = {{{Am, 45}, {F, 41},  {C, 36},  {G, 43}, {Am, 45}, {F, 41},
                                       {G, 43},  {E, 40},  {Am, 45}, {F, 41}, {C, 36},  {G, 43},
                                       {Dm, 38}, {Am, 45}, {E, 40},  {E, 40}, {F, 41},  {G, 43},
                                       {Am, 45}, {Am, 45}, {F, 41},  {G, 43}, {E, 40},  {E, 40}}};
    const float beat = 0.5f;
    const float barLength = beat * 4.f;
    // Bars last 2 s here, so a 48 s clip takes all twenty-four.
    const int loopBars = std::max(1, static_cast<int>(c.Seconds() / barLength + 0.5f));
    static constexpr std::array<int, 8> kRiff = {69, 72, 74, 76, 74, 72, 79, 76};
    for (int b = 0; b < loopBars; ++b) {
        const int inLoop = b % 24;
        const Bar& bar = bars[static_cast<size_t>(inLoop)];
        const float t0 = static_cast<float>(b) * barLength;
        for (int note : bar.chord) {
            c.Tone(t0, barLength, Hz(static_cast<float>(note)), 0.04f, Env{0.25f, 1.f, 0.6f, 0.8f},
                   kSoft);
        }
        for (int e = 0; e < 8; ++e) {
            // The 12 taken off here is put back in the call below, so the line plays the bar's
            // bass note, with the fourth and eighth pulses an octave up: 45, 45, 45, 57 over Am.
            const int note = bar.bass - 12 + (e % 4 == 3 ? 12 : 0);
            c.Tone(t0 + static_cast<float>(e) * beat * 0.5f, 0.12f,
                   Hz(static_cast<float>(note + 12)), 0.11f, Env{0.005f, 0.15f, 0.2f, 0.08f},
                   kPluck);
        }
        for (int k = 0; k < 4; k += 2) {  // kick on one and three
            // The glide drops the tone from 110 to 44 Hz within its short life, and this fall is
            // what makes it sound like a drum.
            c.Tone(t0 + static_cast<float>(k) * beat, 0.02f, 110.f, 0.3f,
                   Env{0.002f, 0.12f, 0.f, 0.15f}, kPure, 0.4f);
        }
        if (inLoop >= 8) {
            for (int k = 1; k < 4; k += 2) {  // brushed snare on two and four
                c.Noise(t0 + static_cast<float>(k) * beat, 0.01f, 0.12f,
                        Env{0.002f, 0.08f, 0.f, 0.1f}, 1200.f, 7000.f, dice);
            }
            for (int e = 0; e < 8; ++e) {
                // The off-beat hats are the louder ones, 0.05 against 0.03, which drives the
                // rhythm forward.
                c.Noise(t0 + static_cast<float>(e) * beat * 0.5f, 0.005f, e % 2 ? 0.05f : 0.03f,
                        Env{0.002f, 0.02f, 0.f, 0.03f}, 7000.f, 14000.f, dice);
            }
        }
        // Arpeggio on the off-beats.
        for (int e = 1; e < 8; e += 2) {
            // Adding the bar number starts the figure on another chord note each time: bar 0 plays
            // notes 0, 1, 2, 0 and bar 1 plays 1, 2, 0, 1.
            const int note = bar.chord[static_cast<size_t>((e / 2 + inLoop) % 3)] + 12;
            c.Tone(t0 + static_cast<float>(e) * beat * 0.5f, 0.08f, Hz(static_cast<float>(note)),
                   0.03f, Env{0.004f, 0.25f, 0.f, 0.2f}, kBell);
        }
        if (inLoop >= 16) {
            for (int e = 0; e < 8; ++e) {
                // Odd bars leave out the fourth and eighth notes, so that the riff can breathe.
                if (e % 4 == 3 && inLoop % 2 == 1)
                    continue;
                // The riff shifts by one note a bar: bar 16 begins on 69 and bar 17 on 72.
                const int note = kRiff[static_cast<size_t>((e + inLoop) % 8)];
                c.Tone(t0 + static_cast<float>(e) * beat * 0.5f, 0.18f,
                       Hz(static_cast<float>(note)), 0.045f, Env{0.01f, 0.2f, 0.5f, 0.12f}, kReed);
            }
        }
    }
    c.Echo(beat * 0.75f, 0.25f, 0.18f);
    c.Reverb(0.18f, 1.2f);
    c.Normalise(0.8f);
}

// --- Effects --------------------------------------------------------------------------------

void Effect(ClipSynth::Voice voice, Canvas& c, Dice& dice, float detune) {
    using V = ClipSynth::Voice;
    // Only the blip at the end adapts to the clip's length. The other voices have fixed times, so
    // a shorter clip cuts them off and a longer one ends in silence or reverb.
    const float L = c.Seconds();
    switch (voice) {
        case V::Click:
            // A hold of 0 is stretched to the attack by HeldFor, so a struck sound goes straight
            // from its attack into decay and release.
            c.Tone(0.f, 0.f, 2200.f * detune, 0.5f, Env{0.001f, 0.03f, 0.f, 0.03f},
                   {{1.f, 1.f, 0.f}, {2.7f, 0.3f, 40.f}});
            c.Tone(0.f, 0.f, 880.f, 0.4f, Env{0.001f, 0.05f, 0.f, 0.05f}, kSoft);
            c.Noise(0.f, 0.f, 0.3f, Env{0.001f, 0.008f, 0.f, 0.01f}, 3000.f, 12000.f, dice);
            c.Reverb(0.12f, 0.6f);
            break;
        case V::TokenTick:
            c.Tone(0.f, 0.f, Hz(93.f) * detune, 0.6f, Env{0.001f, 0.08f, 0.f, 0.08f}, kBell);
            c.Tone(0.03f, 0.f, Hz(100.f) * detune, 0.3f, Env{0.001f, 0.06f, 0.f, 0.06f}, kBell);
            c.Echo(0.06f, 0.2f, 0.25f);
            break;
        case V::PayTick:
            c.Tone(0.f, 0.f, Hz(88.f) * detune, 0.6f, Env{0.001f, 0.07f, 0.f, 0.07f}, kBell, 0.96f);
            c.Noise(0.f, 0.f, 0.15f, Env{0.001f, 0.01f, 0.f, 0.01f}, 2000.f, 8000.f, dice);
            c.Reverb(0.15f, 0.6f);
            break;
        case V::PayComplete:
            for (int i = 0; i < 4; ++i) {
                static constexpr std::array<int, 4> kChord = {72, 76, 79, 84};
                // Starts 20 ms apart, so the four notes are heard as one strummed chord rather
                // than a tune.
                c.Tone(0.02f * static_cast<float>(i), 0.05f, Hz(static_cast<float>(kChord[i])),
                       0.35f, Env{0.002f, 0.5f, 0.f, 0.3f}, kBell);
            }
            c.Tone(0.f, 0.2f, Hz(48.f), 0.3f, Env{0.01f, 0.4f, 0.3f, 0.3f}, kSoft);
            c.Reverb(0.3f, 1.2f);
            break;
        case V::Upgrade: {
            static constexpr std::array<int, 4> kSteps = {72, 76, 79, 84};
            for (size_t i = 0; i < kSteps.size(); ++i) {
                c.Tone(0.08f * static_cast<float>(i), 0.05f, Hz(static_cast<float>(kSteps[i])),
                       0.35f, Env{0.002f, 0.35f, 0.f, 0.2f}, kBell);
            }
            // The chord enters at 0.32 s, one 0.08 s step after the last note of the run, and so
            // lands in rhythm.
            for (int note : {72, 76, 79})
                c.Tone(0.32f, 0.25f, Hz(static_cast<float>(note)), 0.15f,
                       Env{0.03f, 0.3f, 0.5f, 0.3f}, kSoft);
            c.Reverb(0.3f, 1.2f);
            break;
        }
        case V::RoomDrop:
            // The rising rush takes 0.22 s to swell and the impact follows at 0.28 s, just as it
            // fades. Moving one means moving the other.
            c.Noise(0.f, 0.25f, 0.4f, Env{0.22f, 0.1f, 1.f, 0.05f}, 200.f, 900.f, dice, 3.f);
            c.Tone(0.28f, 0.f, 140.f, 1.f, Env{0.002f, 0.3f, 0.f, 0.3f}, kSoft, 0.35f);
            c.Noise(0.28f, 0.f, 0.5f, Env{0.001f, 0.12f, 0.f, 0.12f}, 40.f, 500.f, dice);
            c.Tone(0.3f, 0.f, 660.f, 0.15f, Env{0.002f, 0.4f, 0.f, 0.3f}, kBell);
            c.Tone(0.3f, 0.f, 990.f, 0.1f, Env{0.002f, 0.4f, 0.f, 0.3f}, kBell);
            c.Reverb(0.25f, 1.3f);
            break;
        case V::DoorSlide:
            // The sliding noise lasts 0.4 s plus a 0.05 s release, so it ends exactly where the
            // thud of the stop begins.
            c.Noise(0.f, 0.4f, 0.35f, Env{0.05f, 0.3f, 0.8f, 0.05f}, 250.f, 900.f, dice, 2.f);
            c.Tone(0.45f, 0.f, 180.f, 0.6f, Env{0.001f, 0.08f, 0.f, 0.08f}, kPluck, 0.8f);
            c.Noise(0.45f, 0.f, 0.3f, Env{0.001f, 0.02f, 0.f, 0.02f}, 1000.f, 6000.f, dice);
            c.Reverb(0.2f, 1.f);
            break;
        case V::PartOpen:
            c.Tone(0.f, 0.f, 520.f * detune, 0.6f, Env{0.001f, 0.08f, 0.f, 0.08f},
                   {{1.f, 1.f, 0.f}, {2.3f, 0.5f, 30.f}});
            c.Tone(0.06f, 0.f, 780.f * detune, 0.35f, Env{0.001f, 0.07f, 0.f, 0.07f},
                   {{1.f, 1.f, 0.f}, {2.3f, 0.5f, 30.f}});
            c.Reverb(0.2f, 0.8f);
            break;
        case V::DnaMined:
            for (int i = 0; i < 3; ++i) {
                static constexpr std::array<float, 3> kNotes = {81.f, 86.f, 91.f};
                // The glide of 1.25 bends each short note upwards by a quarter of its frequency,
                // which makes it chirp.
                c.Tone(0.05f * static_cast<float>(i), 0.f, Hz(kNotes[i]) * detune, 0.4f,
                       Env{0.002f, 0.07f, 0.f, 0.07f}, kPure, 1.25f);
            }
            c.Echo(0.09f, 0.3f, 0.3f);
            break;
        case V::Footstep:
            // Only the upper edge of the band follows the detune, so footsteps differ in
            // brightness more than in weight.
            c.Noise(0.f, 0.f, 0.9f, Env{0.003f, 0.05f, 0.f, 0.05f}, 60.f, 380.f * detune, dice);
            c.Tone(0.f, 0.f, 90.f * detune, 0.4f, Env{0.002f, 0.04f, 0.f, 0.04f}, kPure, 0.7f);
            break;
        case V::Credit:
            c.Tone(0.f, 0.05f, Hz(88.f), 0.4f, Env{0.002f, 0.3f, 0.f, 0.25f}, kBell);
            c.Tone(0.08f, 0.05f, Hz(93.f), 0.4f, Env{0.002f, 0.35f, 0.f, 0.25f}, kBell);
            c.Reverb(0.25f, 1.f);
            break;
        case V::MinionHired: {
            static constexpr std::array<int, 3> kNotes = {79, 84, 88};
            for (size_t i = 0; i < kNotes.size(); ++i) {
                c.Tone(0.09f * static_cast<float>(i), 0.06f, Hz(static_cast<float>(kNotes[i])),
                       0.3f, Env{0.004f, 0.12f, 0.2f, 0.08f}, kReed);
            }
            c.Tone(0.27f, 0.2f, Hz(84.f), 0.15f, Env{0.01f, 0.2f, 0.3f, 0.2f}, kBell);
            c.Reverb(0.25f, 1.f);
            break;
        }
        case V::ShelfFilled:
            c.Tone(0.f, 0.f, 660.f * detune, 0.6f, Env{0.001f, 0.06f, 0.f, 0.06f},
                   {{1.f, 1.f, 0.f}, {1.5f, 0.3f, 20.f}}, 0.9f);
            c.Reverb(0.15f, 0.7f);
            break;
        case V::XpSparkle: {
            static constexpr std::array<int, 4> kNotes = {84, 88, 91, 96};
            for (size_t i = 0; i < kNotes.size(); ++i) {
                c.Tone(0.04f * static_cast<float>(i), 0.f, Hz(static_cast<float>(kNotes[i])), 0.25f,
                       Env{0.002f, 0.12f, 0.f, 0.1f}, kBell);
            }
            c.Echo(0.07f, 0.3f, 0.3f);
            break;
        }
        case V::LevelUp: {
            static constexpr std::array<int, 7> kNotes = {60, 64, 67, 72, 76, 79, 84};
            for (size_t i = 0; i < kNotes.size(); ++i) {
                c.Tone(0.07f * static_cast<float>(i), 0.04f, Hz(static_cast<float>(kNotes[i])),
                       0.25f, Env{0.002f, 0.3f, 0.f, 0.2f}, kBell);
            }
            // The run's last note starts at 0.42 s, so the held chord at 0.5 s takes over while it
            // still rings.
            for (int note : {72, 76, 79, 84})
                c.Tone(0.5f, 0.5f, Hz(static_cast<float>(note)), 0.12f,
                       Env{0.02f, 0.5f, 0.4f, 0.4f}, kFlute, 1.f, 0.004f);
            c.Reverb(0.35f, 1.5f);
            break;
        }
        case V::PropLift:
            c.Noise(0.f, 0.3f, 0.35f, Env{0.15f, 0.2f, 0.6f, 0.1f}, 200.f, 700.f, dice, 2.5f);
            c.Tone(0.f, 0.3f, 220.f, 0.2f, Env{0.05f, 0.3f, 0.5f, 0.1f}, kSoft, 2.f);
            break;
        case V::PropWhoosh:
            c.Noise(0.f, 0.2f, 0.6f, Env{0.12f, 0.1f, 0.6f, 0.15f}, 400.f, 1800.f, dice, 0.5f);
            break;
        case V::PropHit:
            c.Tone(0.f, 0.f, 120.f, 1.f, Env{0.001f, 0.2f, 0.f, 0.2f}, kSoft, 0.45f);
            c.Noise(0.f, 0.f, 0.6f, Env{0.001f, 0.05f, 0.f, 0.05f}, 100.f, 2200.f, dice);
            c.Tone(0.f, 0.f, 350.f, 0.25f, Env{0.001f, 0.07f, 0.f, 0.07f},
                   {{1.f, 1.f, 0.f}, {2.4f, 0.4f, 30.f}});
            c.Reverb(0.15f, 0.8f);
            break;
        case V::RifleShot:
            c.Noise(0.f, 0.f, 0.8f, Env{0.001f, 0.07f, 0.f, 0.07f}, 150.f, 3000.f, dice, 0.5f);
            c.Tone(0.f, 0.f, 200.f, 0.6f, Env{0.001f, 0.09f, 0.f, 0.09f}, kPure, 0.4f);
            c.Reverb(0.25f, 1.2f);
            break;
        case V::RifleReload:
            // Two metallic clicks, with the scraping noise below filling the gap between them from
            // 0.1 to 0.28 s.
            for (float at : {0.05f, 0.32f}) {
                c.Tone(at, 0.f, 2500.f, 0.3f, Env{0.001f, 0.02f, 0.f, 0.02f},
                       {{1.f, 1.f, 0.f}, {1.48f, 0.6f, 0.f}});
                c.Noise(at, 0.f, 0.4f, Env{0.001f, 0.015f, 0.f, 0.015f}, 1500.f, 9000.f, dice);
            }
            c.Noise(0.1f, 0.15f, 0.15f, Env{0.03f, 0.1f, 0.7f, 0.03f}, 900.f, 2500.f, dice);
            c.Reverb(0.15f, 0.7f);
            break;
        case V::BulletHit:
            c.Noise(0.f, 0.f, 0.8f, Env{0.001f, 0.04f, 0.f, 0.04f}, 100.f, 1500.f, dice);
            c.Tone(0.f, 0.f, 300.f, 0.5f, Env{0.001f, 0.05f, 0.f, 0.05f}, kPure, 0.5f);
            break;
        case V::AngelStrike:
            c.Noise(0.f, 0.2f, 0.4f, Env{0.1f, 0.2f, 0.5f, 0.15f}, 800.f, 3000.f, dice, 1.8f);
            c.Tone(0.08f, 0.05f, Hz(91.f), 0.2f, Env{0.003f, 0.3f, 0.f, 0.2f}, kBell);
            c.Tone(0.12f, 0.05f, Hz(96.f), 0.15f, Env{0.003f, 0.3f, 0.f, 0.2f}, kBell);
            c.Reverb(0.4f, 1.5f);
            break;
        case V::StormStrike:
            c.Tone(0.f, 0.25f, 1200.f, 0.3f, Env{0.002f, 0.2f, 0.5f, 0.1f}, kReed, 0.18f, 0.05f);
            for (int i = 0; i < 7; ++i) {
                // Each crackle starts up to 20 ms late on a 40 ms grid and lasts 13 ms, so they
                // sound irregular yet can't overlap. The delay comes from the same dice as the
                // noise, before the note draws its own numbers.
                c.Noise(0.04f * static_cast<float>(i) + 0.02f * dice.Unit(), 0.f, 0.5f,
                        Env{0.001f, 0.012f, 0.f, 0.012f}, 1500.f, 9000.f, dice);
            }
            c.Reverb(0.2f, 1.f);
            break;
        case V::WolverineStrike:
            c.Noise(0.f, 0.06f, 0.7f, Env{0.01f, 0.05f, 0.5f, 0.08f}, 2500.f, 9000.f, dice, 0.3f);
            c.Tone(0.02f, 0.f, 3200.f, 0.15f, Env{0.001f, 0.1f, 0.f, 0.1f}, kBell);
            break;
        case V::Death:
            // Falls two octaves, 440 to 110 Hz, over 0.65 s; the thud at 0.6 s comes in under its
            // last moments.
            c.Tone(0.f, 0.5f, 440.f, 0.35f, Env{0.02f, 0.4f, 0.6f, 0.15f}, kReed, 0.25f);
            c.Tone(0.6f, 0.f, 100.f, 0.8f, Env{0.001f, 0.2f, 0.f, 0.2f}, kSoft, 0.5f);
            c.Noise(0.6f, 0.f, 0.4f, Env{0.001f, 0.08f, 0.f, 0.08f}, 60.f, 600.f, dice);
            c.Reverb(0.3f, 1.3f);
            break;
        case V::Thanks:
            c.Tone(0.f, 0.08f, Hz(84.f), 0.4f, Env{0.004f, 0.1f, 0.5f, 0.06f}, kFlute, 1.06f);
            // Seven semitones above the first note: a rising fifth, where the next two voices fall
            // instead.
            c.Tone(0.13f, 0.15f, Hz(91.f), 0.4f, Env{0.004f, 0.15f, 0.5f, 0.12f}, kFlute, 1.06f,
                   0.01f);
            c.Reverb(0.25f, 1.f);
            break;
        case V::NeedSlots:
            c.Tone(0.f, 0.12f, Hz(64.f), 0.35f, Env{0.01f, 0.1f, 0.6f, 0.06f}, kReed);
            c.Tone(0.2f, 0.16f, Hz(60.f), 0.35f, Env{0.01f, 0.1f, 0.6f, 0.1f}, kReed, 0.97f);
            c.Reverb(0.15f, 0.8f);
            break;
        case V::Refused:
            c.Tone(0.f, 0.06f, Hz(57.f), 0.4f, Env{0.005f, 0.06f, 0.5f, 0.05f}, kReed, 0.94f);
            c.Tone(0.1f, 0.06f, Hz(56.f), 0.35f, Env{0.005f, 0.06f, 0.5f, 0.05f}, kReed, 0.94f);
            c.Reverb(0.1f, 0.6f);
            break;
        case V::LevelWon: {
            static constexpr std::array<int, 4> kRise = {72, 76, 79, 84};
            for (size_t i = 0; i < kRise.size(); ++i) {
                c.Tone(0.12f * static_cast<float>(i), 0.08f, Hz(static_cast<float>(kRise[i])),
                       0.25f, Env{0.003f, 0.25f, 0.3f, 0.15f}, kReed);
            }
            for (int note : {60, 64, 67, 72, 76})
                c.Tone(0.5f, 0.9f, Hz(static_cast<float>(note)), 0.12f,
                       Env{0.02f, 0.8f, 0.5f, 0.6f}, kFlute, 1.f, 0.004f);
            c.Tone(0.5f, 0.1f, Hz(96.f), 0.12f, Env{0.002f, 0.5f, 0.f, 0.3f}, kBell);
            c.Reverb(0.4f, 1.6f);
            break;
        }
        case V::LevelLost: {
            static constexpr std::array<int, 4> kFall = {67, 66, 65, 64};
            for (size_t i = 0; i < kFall.size(); ++i) {
                // The last note is held longer, and the low chord below enters with it at 1.05 s,
                // three steps of 0.35 s.
                const float hold = i + 1 == kFall.size() ? 0.6f : 0.25f;
                c.Tone(0.35f * static_cast<float>(i), hold, Hz(static_cast<float>(kFall[i])), 0.3f,
                       Env{0.02f, 0.3f, 0.6f, 0.15f}, kReed, 0.98f, 0.006f);
            }
            for (int note : {52, 55, 60})
                c.Tone(1.05f, 0.5f, Hz(static_cast<float>(note)), 0.1f,
                       Env{0.05f, 0.5f, 0.4f, 0.4f}, kSoft);
            c.Reverb(0.35f, 1.4f);
            break;
        }
        case V::PanelOpen:
            c.Tone(0.f, 0.04f, 600.f, 0.5f, Env{0.004f, 0.1f, 0.f, 0.08f}, kSoft, 1.5f);
            c.Noise(0.f, 0.05f, 0.1f, Env{0.03f, 0.05f, 0.f, 0.05f}, 1500.f, 6000.f, dice, 1.5f);
            c.Reverb(0.15f, 0.8f);
            break;
        case V::PanelClose:
            // The opening sound reversed: 900 Hz falls to about 603, where opening rises from 600
            // to 900, and the noise sweep turns round as well. Keep the pair in step.
            c.Tone(0.f, 0.04f, 900.f, 0.5f, Env{0.004f, 0.1f, 0.f, 0.08f}, kSoft, 0.67f);
            c.Noise(0.f, 0.05f, 0.1f, Env{0.03f, 0.05f, 0.f, 0.05f}, 1500.f, 6000.f, dice, 0.67f);
            c.Reverb(0.15f, 0.8f);
            break;
        case V::Melody:
        case V::BattleMelody:
        case V::Blip:
            // Decay and release are each 30% of the clip, but at least 0.05 s: a 0.5 s clip gets
            // 0.15 s. Make sends the two melodies to their own music functions, so what is drawn
            // here is the blip.
            c.Tone(0.f, 0.f, 880.f * detune, 0.4f,
                   Env{0.002f, std::max(0.05f, L * 0.3f), 0.f, std::max(0.05f, L * 0.3f)}, kSoft);
            break;
    }
}

}  // namespace

// Picks the voice by the first listed word found anywhere in the name. A word that contains
// another has to stand before it: "battle_melody" ahead of "melody", "pay_complete" ahead of
// "pay", "room_drop" ahead of "drop". Short words such as "xp" also match inside longer ones, so
// check new entries against the whole list.
ClipSynth::Voice ClipSynth::VoiceOf(std::string_view name) {
    // Searched in order: the more particular words first.
    static constexpr std::pair<std::string_view, Voice> kWords[] = {
        {"battle_melody", Voice::BattleMelody},
        {"melody", Voice::Melody},
        {"music", Voice::Melody},
        {"click", Voice::Click},
        {"token", Voice::TokenTick},
        {"collect", Voice::TokenTick},
        {"pay_complete", Voice::PayComplete},
        {"pay", Voice::PayTick},
        {"spend", Voice::PayTick},
        {"upgrade", Voice::Upgrade},
        {"room_drop", Voice::RoomDrop},
        {"build", Voice::RoomDrop},
        {"door", Voice::DoorSlide},
        {"part_open", Voice::PartOpen},
        {"dna", Voice::DnaMined},
        {"mining", Voice::DnaMined},
        {"footstep", Voice::Footstep},
        {"credit", Voice::Credit},
        {"minion", Voice::MinionHired},
        {"shelf", Voice::ShelfFilled},
        {"xp", Voice::XpSparkle},
        {"level_up", Voice::LevelUp},
        {"prop_lift", Voice::PropLift},
        {"whoosh", Voice::PropWhoosh},
        {"throw", Voice::PropWhoosh},
        {"prop_hit", Voice::PropHit},
        {"rifle_shot", Voice::RifleShot},
        {"reload", Voice::RifleReload},
        {"bullet", Voice::BulletHit},
        {"angel", Voice::AngelStrike},
        {"storm", Voice::StormStrike},
        {"wolverine", Voice::WolverineStrike},
        {"death", Voice::Death},
        {"thanks", Voice::Thanks},
        {"slots", Voice::NeedSlots},
        {"refuse", Voice::Refused},
        {"denied", Voice::Refused},
        {"level_won", Voice::LevelWon},
        {"level_lost", Voice::LevelLost},
        {"panel_open", Voice::PanelOpen},
        {"panel_close", Voice::PanelClose},
        {"drop", Voice::RoomDrop},
        {"blip", Voice::Blip},
    };
    for (const auto& [word, voice] : kWords) {
        if (Has(name, word))
            return voice;
    }
    // A name with no known word still gets a sound.
    return Voice::Blip;
}

// Looping voices wrap their tails to the start and skip the end fades in Make. They are also the
// ones Render can stream.
bool ClipSynth::Loops(Voice voice) {
    return voice == Voice::Melody || voice == Voice::BattleMelody;
}

// Render and Make both take the sample count from here, so they agree on it. It is rounded, not
// cut, and the double keeps long clips exact; a length or rate that isn't positive gives 0.
size_t ClipSynth::Length(float seconds, int sampleRate) {
    return sampleRate > 0 && seconds > 0.f
               ? static_cast<size_t>(std::lround(static_cast<double>(seconds) * sampleRate))
               : 0;
}

// Delivers the clip through the sink, in one call or many. A 48 s loop at 48 kHz is 2,304,000
// samples: 562 full blocks and one of 2048, without ever holding the whole loop in memory. For an
// empty clip the sink isn't called.
void ClipSynth::Render(std::string_view name, float seconds, int sampleRate,
                       const std::function<void(const float*, size_t)>& sink) {
    const size_t count = Length(seconds, sampleRate);
    const Voice voice = VoiceOf(name);
    if (count > 0 && Loops(voice)) {
        // The same seed as in Make, so a streamed loop draws the same tune and noise as one made
        // whole.
        Dice dice{Hash(name) | 1u};
        Canvas score(count, static_cast<float>(sampleRate), true);
        if (voice == Voice::Melody)
            HubMusic(score, dice);
        else
            BattleMusic(score, dice);
        Stream stream(score);
        // Checked before the sink has received anything, so falling through to Make can't deliver
        // part of the clip twice. Very short loops end up there, since the long pad notes don't
        // fit in them.
        if (stream.Fits()) {
            stream.Play(sink);
            return;
        }
    }
    const std::vector<float> whole = Make(name, seconds, sampleRate);
    if (!whole.empty())
        sink(whole.data(), whole.size());
}

// Returns the finished clip, all samples between -1 and 1, or an empty vector when the length
// comes to 0. Looping music takes another path than effects: it normalises itself and must not be
// faded, as a fade would leave a dip at each repeat.
std::vector<float> ClipSynth::Make(std::string_view name, float seconds, int sampleRate) {
    const size_t count = Length(seconds, sampleRate);
    std::vector<float> out(count, 0.f);
    if (count == 0)
        return out;
    const Voice voice = VoiceOf(name);
    const uint32_t h = Hash(name);
    Dice dice{h | 1u};
    const float rate = static_cast<float>(sampleRate);
    const bool loops = Loops(voice);
    Canvas canvas(out, rate, loops);
    if (voice == Voice::Melody) {
        HubMusic(canvas, dice);
    } else if (voice == Voice::BattleMelody) {
        BattleMusic(canvas, dice);
    } else {
        // Clips of one kind differ a little in pitch.
        const float detune = 1.f + static_cast<float>(h % 7) * 0.015f;
        // The detune comes from the name's hash in seven steps, from 1 to 1.09, so a given name
        // keeps its pitch.
        Effect(voice, canvas, dice, detune);
        canvas.Normalise(0.8f);
        // Short fades at both ends, and a longer one over the last tenth, so that whatever
        // tail is left ends at silence without a click.
        const size_t fade = std::min(count / 2, static_cast<size_t>(rate * 0.004f) + 1);
        // Starts from a factor of exactly 0 and takes about 4 ms. It is limited to half the clip,
        // so it stays inside even the shortest ones; a single sample gets no fade at all.
        for (size_t i = 0; i < fade; ++i)
            out[i] *= static_cast<float>(i) / static_cast<float>(fade);
        // A tenth of the clip, but no shorter than the fade at the start: 1680 samples for 0.35 s
        // at 48 kHz.
        const size_t tail = std::max(fade, count / 10);
        for (size_t i = 0; i < tail; ++i) {
            const float g = static_cast<float>(i) / static_cast<float>(tail);
            // Counts back from the end, so the last sample becomes exactly 0. The squared factor
            // makes the fade gentle where it meets silence.
            out[count - 1 - i] *= g * g;
        }
    }
    // The same limit that Stream::Play sets, so both ways of making a clip keep to the same range.
    for (float& s : out)
        s = std::clamp(s, -1.f, 1.f);
    return out;
}
