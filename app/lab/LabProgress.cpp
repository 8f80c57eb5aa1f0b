/*
 * Turns the counts of finished and failed seeds into terminal output. Finished advances the
 * counts, Tick only redraws with a newer clock, and both draw through Bar. The two share drawnAt,
 * so a bar drawn for a finished seed also postpones the next tick.
 */
#include "app/lab/LabProgress.h"

#include <cmath>

namespace {
constexpr int kBarWidth = 30;
}

LabProgress::LabProgress(std::FILE* out, bool terminal, int total)
    : out(out), terminal(terminal), total(total) {
    if (terminal) {
        std::fprintf(out, "\r%s", Bar(0, total, 0, 0).c_str());
        std::fflush(out);
    }
}

std::string LabProgress::Bar(int done, int total, int failed, double elapsed) {
    // Integer division rounds down: 32 of 64 gives 32 * 30 / 64 = 15 marks. `done` must not exceed
    // `total`, or the count of dots below would go negative.
    const int filled = total > 0 ? done * kBarWidth / total : kBarWidth;
    std::string bar = "[";
    bar.append(size_t(filled), '#').append(size_t(kBarWidth - filled), '.').append("] ");
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, "%d/%d seeds", done, total);
    bar += buffer;
    if (failed > 0)
        bar.append("  ").append(std::to_string(failed)).append(" failed");
    std::snprintf(buffer, sizeof buffer, "  %.0f s", elapsed);
    bar += buffer;
    if (done > 0 && done < total) {
        // Assumes the remaining seeds finish at the average rate so far: 32 of 64 after 12 s
        // leaves 12 / 32 * 32 = 12 s. The condition also keeps `done` = 0 out of the division.
        std::snprintf(buffer, sizeof buffer, ", ~%.0f s left", elapsed / done * (total - done));
        bar += buffer;
    }
    return bar;
}

void LabProgress::Finished(unsigned seed, double wallSeconds, long peakKiB,
                           const std::string& problem, double elapsed) {
    ++done;
    if (!problem.empty())
        ++failed;
    if (terminal) {
        // Erase the bar, print a failure on its own line, and draw the bar again.
        std::fprintf(out, "\r\033[K");
        if (!problem.empty())
            std::fprintf(out, "seed %u failed: %s\n", seed, problem.c_str());
        std::fprintf(out, "%s", Bar(done, total, failed, elapsed).c_str());
        drawnAt = elapsed;
    } else if (problem.empty()) {
        std::fprintf(out, "seed %u done in %.1f s, peak %ld MiB (%d/%d)\n", seed, wallSeconds,
                     peakKiB / 1024, done, total);
    } else {
        std::fprintf(out, "seed %u failed: %s (%d/%d)\n", seed, problem.c_str(), done, total);
    }
    std::fflush(out);
}

void LabProgress::Tick(double elapsed) {
    if (!terminal || elapsed < drawnAt + 1.0)
        return;
    drawnAt = elapsed;
    // Erasing to the end of the line removes the tail of a longer previous bar.
    std::fprintf(out, "\r\033[K%s", Bar(done, total, failed, elapsed).c_str());
    std::fflush(out);
}

void LabProgress::Done() {
    if (terminal) {
        std::fprintf(out, "\r\033[K");
        std::fflush(out);
    }
}
