/*
 * Turns the program's arguments into a CommandLine, or stops at the first one it cannot accept and
 * describes the problem in an error string. Parse walks the arguments once, handing number texts
 * to small strict parsers that refuse trailing characters and out-of-range values. Whether the
 * options fit together is checked only after the walk, since that depends on the whole set and not
 * on their order. The usage text and the default data folder are separate helpers that Parse does
 * not call.
 */
#include "app/headless/CommandLine.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace {

// Succeeds only if the whole text is one finite number: `ptr == end` turns away "3s", and an empty
// text fails in from_chars. The isfinite test is needed because from_chars also reads "inf" and
// "nan", and a NaN would slip past callers' range checks, as both `s < 0` and `s > MaxSeconds` are
// false for it.
bool ParseNumber(std::string_view text, double& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

// Both bounds are inclusive. `out` may already hold the parsed number when the range test fails,
// so callers pass a local and copy it on only after success.
bool ParseCount(std::string_view text, int low, int high, int& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && out >= low && out <= high;
}

// The unsigned type does the range check: from_chars refuses a minus sign for it and reports an
// error for anything above 4294967295 instead of wrapping.
bool ParseSeed(std::string_view text, uint32_t& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// "A..B" with A <= B and at most MaxLabSeeds seeds.
bool ParseSeedRange(std::string_view text, CommandLine::SeedRange& out) {
    // The split is at the first "..", so "1..64" gives "1" and "64", while "1...5" leaves ".5" for
    // the second half, which is not a whole number and fails.
    const size_t dots = text.find("..");
    if (dots == std::string_view::npos)
        return false;
    // The order of these tests matters. `first <= last` has to hold before the subtraction, which
    // is unsigned and would wrap otherwise. The difference is one less than the number of seeds
    // (1..64 gives 63), hence the strict `<`; adding one to it instead would wrap to 0 for the
    // range 0..4294967295.
    return ParseSeed(text.substr(0, dots), out.first) &&
           ParseSeed(text.substr(dots + 2), out.last) && out.first <= out.last &&
           out.last - out.first < CommandLine::MaxLabSeeds;
}

// The options that do not go with --seeds or --compare, or that they need.
bool CheckCombinations(const CommandLine& out, std::string& error) {
    // A comparison is settled here either way, so the rules for --jobs and --seeds below apply
    // only to commands without --compare.
    if (!out.compare.empty()) {
        if (out.seeds || out.bot || out.seconds || out.seed || out.jobs || !out.report.empty()) {
            error = "option --compare runs no game: give it only the two summary files";
            return false;
        }
        return true;
    }
    if (out.jobs && !out.seeds) {
        error = "option --jobs needs --seeds";
        return false;
    }
    if (!out.seeds)
        return true;
    // With --seeds the report path is the folder that holds the seeds' results, whereas with --bot
    // alone it names a single file.
    if (!out.bot || out.report.empty()) {
        error = "option --seeds needs --bot and --report DIR (the lab's folder)";
        return false;
    }
    // Each option is paired with whether it was given. The optional ones are asked with has_value,
    // so `--seed 0` counts as given too. --seconds and --content are not listed because a lab run
    // accepts them.
    const std::pair<const char*, bool> alone[] = {
        {"--seed", out.seed.has_value()},     {"--data-dir", !out.dataDir.empty()},
        {"--input", !out.input.empty()},      {"--record", !out.record.empty()},
        {"--trace", !out.trace.empty()},      {"--dump-state", !out.dumpState.empty()},
        {"--realtime", out.realtime},         {"--screenshot", !out.screenshots.empty()},
        {"--frames", out.frames.has_value()},
    };
    // The first hit in table order is reported, whatever the order on the command line: with
    // `--trace t --seed 1` the message names --seed.
    for (const auto& [option, given] : alone) {
        if (given) {
            error = std::string("option ") + option +
                    " does not go with --seeds (each seed gets its own folder under --report)";
            return false;
        }
    }
    return true;
}

}  // namespace

// The defaults and limits in this text are typed by hand, so a change to one of them elsewhere has
// to be repeated here.
std::string CommandLine::Usage() {
    return "usage: helixlab [--headless] [--seconds N] [--data-dir DIR] [--seed N] [--input FILE]\n"
           "                [--trace FILE] [--dump-state FILE] [--content DIR] [--realtime]\n"
           "                [--record FILE] [--bot] [--report FILE] [--help] [--version]\n"
           "       helixlab --headless --bot --seeds A..B [--jobs N] [--seconds N] [--content "
           "DIR]\n"
           "                --report DIR\n"
           "       helixlab --compare A/summary.json B/summary.json\n"
           "  --headless         run without a window, at fixed 1/60 s steps\n"
           "  --seconds N        quit after N seconds of game time since launch (as a closed\n"
           "                     window does: the record is saved)\n"
           "  --data-dir DIR     where settings.json and analytics.jsonl live\n"
           "                     (default $XDG_DATA_HOME/helixlab or ~/.local/share/helixlab)\n"
           "  --seed N           seed of every random draw\n"
           "  --input FILE       JSON lines of timed inputs, e.g. {\"t\":3.0,\"key\":\"A\"}\n"
           "                     or "
           "{\"t\":4.0,\"press\":\"Canvas/StorePanel/Container/CloseButton\"};\n"
           "                     a recording (--record) replays with the seed it names\n"
           "  --record FILE      write every input the game receives, as a file for --input\n"
           "  --trace FILE       JSON lines of what happened, with game time\n"
           "  --dump-state FILE  a JSON summary of the game written at exit\n"
           "  --content DIR      the content folder to load\n"
           "  --realtime         pace the fixed steps to the wall clock and print events\n"
           "  --bot              let the autoplay player drive the inputs\n"
           "  --report FILE      with --bot, write a balance report of the play\n"
           "  --unlock-all       (development) open every room and part and hire the minions\n"
           "balance lab:\n"
           "  --seeds A..B       one autoplay run per seed from A to B, each in its own process\n"
           "                     and data folder DIR/seed-N (replaced if it exists); writes\n"
           "                     DIR/summary.json and DIR/summary.svg; the game length is\n"
           "                     --seconds (default 3600); exits 1 if any seed failed\n"
           "  --jobs N           runs at once (default: one per core)\n"
           "  --compare A B      which milestones came earlier or later in summary B than in A\n"
           "window only:\n"
           "  --screenshot T PATH  write a PNG of the window at game time T (repeatable)\n"
           "  --frames N         draw N frames as fast as possible, one fixed step each, then\n"
           "                     print the frame-time median and p95 and the peak memory\n"
           "  --width W, --height H  the window size in pixels (default 1280 x 720)\n";
}

std::string CommandLine::DefaultDataDir() {
    // A variable that is set but empty is treated like a missing one; otherwise the path would
    // become "/helixlab" at the root of the file system. With XDG_DATA_HOME=/data the result is
    // /data/helixlab.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return std::string(xdg) + "/helixlab";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::string(home) + "/.local/share/helixlab";
    }
    // With neither variable usable the folder is relative, so it depends on the directory the
    // program is started from.
    return ".helixlab";
}

// `out` is filled in place and not reset first, so it should arrive freshly constructed; after a
// false return it still holds the options read before the bad one. A repeated option replaces its
// earlier value, except --screenshot, which adds to a list.
bool CommandLine::Parse(int argc, const char* const* argv, CommandLine& out, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        // Takes the next argument as the current option's value. It advances the loop's own `i`,
        // so the value is not read again as an option. The argument is taken as it stands, even
        // with a leading dash, which lets `--seconds -1` reach the range check and its clearer
        // message.
        auto value = [&](std::string& into) {
            if (i + 1 >= argc) {
                error = "option " + std::string(arg) + " needs a value";
                return false;
            }
            into = argv[++i];
            if (into.empty()) {
                error = "option " + std::string(arg) + " needs a non-empty value";
                return false;
            }
            return true;
        };
        // Scratch for values that still need parsing; paths are stored straight into `out`.
        std::string text;
        if (arg == "--headless") {
            out.headless = true;
        } else if (arg == "--realtime") {
            out.realtime = true;
        } else if (arg == "--bot") {
            out.bot = true;
        } else if (arg == "--unlock-all") {
            out.unlockAll = true;
        } else if (arg == "--help" || arg == "-h") {
            // Only noted here: parsing goes on, so a later bad option still makes the call fail.
            out.help = true;
        } else if (arg == "--version") {
            out.version = true;
        } else if (arg == "--seconds") {
            if (!value(text))
                return false;
            double s = 0;
            if (!ParseNumber(text, s) || s < 0 || s > MaxSeconds) {
                // The cast keeps the limit a whole number in the message, as std::to_string prints
                // six decimals for a floating-point value.
                error = "option --seconds needs a number of seconds from 0 to " +
                        std::to_string(static_cast<long long>(MaxSeconds)) + " (a year), not '" +
                        text + "'";
                return false;
            }
            out.seconds = s;
        } else if (arg == "--seed") {
            if (!value(text))
                return false;
            uint32_t s = 0;
            if (!ParseSeed(text, s)) {
                error =
                    "option --seed needs a whole number from 0 to 4294967295, not '" + text + "'";
                return false;
            }
            out.seed = s;
        } else if (arg == "--data-dir") {
            if (!value(out.dataDir))
                return false;
        } else if (arg == "--input") {
            if (!value(out.input))
                return false;
        } else if (arg == "--record") {
            if (!value(out.record))
                return false;
        } else if (arg == "--trace") {
            if (!value(out.trace))
                return false;
        } else if (arg == "--dump-state") {
            if (!value(out.dumpState))
                return false;
        } else if (arg == "--content") {
            if (!value(out.content))
                return false;
        } else if (arg == "--report") {
            if (!value(out.report))
                return false;
        } else if (arg == "--seeds") {
            if (!value(text))
                return false;
            SeedRange range;
            if (!ParseSeedRange(text, range)) {
                error =
                    "option --seeds needs a range FIRST..LAST of whole numbers with FIRST <= "
                    "LAST and at most " +
                    std::to_string(MaxLabSeeds) + " seeds, e.g. 1..64, not '" + text + "'";
                return false;
            }
            out.seeds = range;
        } else if (arg == "--jobs") {
            if (!value(text))
                return false;
            int n = 0;
            if (!ParseCount(text, 1, MaxJobs, n)) {
                error = "option --jobs needs a whole number from 1 to " + std::to_string(MaxJobs) +
                        ", not '" + text + "'";
                return false;
            }
            out.jobs = n;
        } else if (arg == "--compare") {
            std::string a, b;
            // Each call consumes one argument, first `a`, then `b`. The message replaces the one
            // `value` has set, because "needs a value" would mislead when one file was given.
            if (!value(a) || !value(b)) {
                error = "option --compare needs two summary files";
                return false;
            }
            out.compare = {a, b};
        } else if (arg == "--screenshot") {
            if (!value(text))
                return false;
            Screenshot shot;
            // The time is checked before the path is taken, and the shot joins the list only once
            // both are good.
            if (!ParseNumber(text, shot.time) || shot.time < 0 || shot.time > MaxSeconds) {
                error = "option --screenshot needs a game time from 0 to " +
                        std::to_string(static_cast<long long>(MaxSeconds)) + " and a file, not '" +
                        text + "'";
                return false;
            }
            if (!value(shot.path))
                return false;
            out.screenshots.push_back(std::move(shot));
        } else if (arg == "--frames") {
            if (!value(text))
                return false;
            int n = 0;
            if (!ParseCount(text, 1, 100000000, n)) {
                error = "option --frames needs a whole number of at least 1, not '" + text + "'";
                return false;
            }
            out.frames = n;
        } else if (arg == "--width" || arg == "--height") {
            if (!value(text))
                return false;
            int n = 0;
            // The message repeats these bounds as text, so the two have to change together.
            if (!ParseCount(text, 64, 16384, n)) {
                error = "option " + std::string(arg) + " needs a number of pixels from 64 to " +
                        "16384, not '" + text + "'";
                return false;
            }
            (arg == "--width" ? out.width : out.height) = n;
        } else {
            // Stray words without dashes end up here as well, since no positional arguments are
            // accepted.
            error = "unknown option " + std::string(arg);
            return false;
        }
    }
    // Run after the loop so that `--jobs 4 --seeds 1..8` and the reverse order are judged alike.
    return CheckCombinations(out, error);
}
