/*
 * Runs the lab as a single-threaded loop that starts child processes up to the job limit, polls
 * for one that ended, and turns its exit status and report file into a RunRecord. Signal handlers
 * only set `stopping`; the loop then starts no more seeds but still waits for the children already
 * running. Once the loop ends, LabSummary works out the figures from the records and writes them,
 * and the exit code follows from its count of failures.
 */
#include "app/lab/LabRunner.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <thread>

#include "app/headless/ContentDigest.h"
#include "app/lab/LabProgress.h"
#include "app/lab/LabSummary.h"
#include "app/lab/RunRecord.h"

#ifndef HELIX_DEFAULT_CONTENT
// Used here only to compute the content digest when no --content was given; the build may define
// another folder.
#define HELIX_DEFAULT_CONTENT "content"
#endif

extern char** environ;

namespace {

// The handler does nothing but set this flag, since little else may be done inside a signal
// handler. Run reads it between steps.
std::atomic<bool> stopping{false};

extern "C" void OnLabSignal(int) {
    stopping = true;
}

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Ties a child's pid to its record by index, as children end in any order.
struct Running {
    pid_t pid = -1;
    size_t record = 0;  // index in the records
    Clock::time_point start;
};

// Starts `args` with stdin from /dev/null and stdout and stderr into `log`; -1 on failure.
pid_t Spawn(const std::vector<std::string>& args, const std::string& log, int& error) {
    // The pointers refer to the strings in `args`, which must therefore stay unchanged until
    // posix_spawn returns. The list has to end with a null pointer.
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // File actions run in the order they were added, so stderr is duplicated from a stdout that
    // already points at the log. The other way round, it would go to the lab's own stdout.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    // posix_spawn returns its error code instead of setting errno, which is why the code is handed
    // back through `error`.
    error = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return error == 0 ? pid : -1;
}

// Seventeen significant digits let a double survive the trip through text unchanged, so the child
// gets exactly the lab's number of seconds.
std::string Number(double v) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.17g", v);
    return buffer;
}

}  // namespace

LabRunner::LabRunner(CommandLine options) : options(std::move(options)) {}

// One job per core unless --jobs says otherwise, and no more jobs than seeds: 16 cores and 4 seeds
// give 4. hardware_concurrency may return 0 when the count is unknown, hence the floor of 1.
// options.seeds must hold a range here and in Run.
int LabRunner::Jobs() const {
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const int jobs = options.jobs.value_or(cores);
    return static_cast<int>(std::min<uint32_t>(uint32_t(jobs), options.seeds->Count()));
}

double LabRunner::Seconds() const {
    return options.seconds.value_or(CommandLine::DefaultLabSeconds);
}

std::string LabRunner::SeedDir(uint32_t seed) const {
    return options.report + "/seed-" + std::to_string(seed);
}

// The save data and the report both go into the seed's own folder, so runs going on at once do not
// write over each other. Run looks for report.json under the same path, so the two must change
// together.
std::vector<std::string> LabRunner::ChildArguments(const std::string& executable,
                                                   uint32_t seed) const {
    const std::string dir = SeedDir(seed);
    std::vector<std::string> args = {
        executable,        "--headless", "--bot", "--seed",   std::to_string(seed), "--seconds",
        Number(Seconds()), "--data-dir", dir,     "--report", dir + "/report.json"};
    if (!options.content.empty()) {
        args.push_back("--content");
        args.push_back(options.content);
    }
    if (options.unlockAll)
        args.push_back("--unlock-all");
    return args;
}

int LabRunner::Run() {
    namespace fs = std::filesystem;
    const CommandLine::SeedRange seeds = *options.seeds;
    std::error_code ec;
    if (fs::exists(options.report, ec) && !fs::is_directory(options.report, ec)) {
        std::fprintf(stderr, "helixlab: --report %s is a file; the lab needs a folder\n",
                     options.report.c_str());
        return 2;
    }
    if (!options.content.empty() && !fs::is_directory(options.content, ec)) {
        std::fprintf(stderr, "helixlab: --content %s is not a folder\n", options.content.c_str());
        return 2;
    }
    fs::create_directories(options.report, ec);
    if (ec) {
        std::fprintf(stderr, "helixlab: cannot create %s: %s\n", options.report.c_str(),
                     ec.message().c_str());
        return 2;
    }
    // The children run the same binary as the lab, whatever the working directory or PATH.
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec) {
        std::fprintf(stderr, "helixlab: cannot find the executable to run: %s\n",
                     ec.message().c_str());
        return 2;
    }

    const int jobs = Jobs();
    std::vector<RunRecord> records(seeds.Count());
    // Each record starts out as failed, so a seed the loop never gets to is still listed with a
    // reason. The vector keeps its size from here on, which keeps the indexes in Running valid.
    for (uint32_t i = 0; i < seeds.Count(); ++i) {
        records[i].seed = seeds.first + i;
        records[i].exitCode = -1;
        records[i].problem = "not run (the lab was interrupted)";
    }
    stopping = false;
    // Children stay in the lab's process group, so Ctrl-C in a terminal reaches them as well as
    // the lab.
    std::signal(SIGINT, OnLabSignal);
    std::signal(SIGTERM, OnLabSignal);
    std::signal(SIGHUP, OnLabSignal);

    const auto labStart = Clock::now();
    LabProgress progress(stderr, isatty(STDERR_FILENO) != 0, int(seeds.Count()));
    std::vector<Running> running;
    size_t next = 0;
    // Call this only after `problem` and `peakKiB` are set, because the progress output reads
    // both.
    auto finish = [&](RunRecord& record, double wall) {
        record.wallSeconds = wall;
        progress.Finished(record.seed, wall, record.peakKiB, record.problem, Since(labStart));
    };
    while (next < records.size() || !running.empty()) {
        // Fills every free slot before polling. A seed that cannot start takes no slot, is
        // reported at once with a wall time of 0, and the next one is tried.
        while (!stopping && next < records.size() && int(running.size()) < jobs) {
            RunRecord& record = records[next];
            const std::string dir = SeedDir(record.seed);
            // A run starts from a new save: what a previous lab left there goes.
            fs::remove_all(dir, ec);
            fs::create_directories(dir, ec);
            int error = 0;
            const auto start = Clock::now();
            const pid_t pid =
                ec ? -1
                   : Spawn(ChildArguments(self.string(), record.seed), dir + "/log.txt", error);
            if (pid < 0) {
                record.problem = "could not start: " +
                                 (ec ? ec.message() + " (" + dir + ")" : std::strerror(error));
                finish(record, 0);
            } else {
                running.push_back({pid, next, start});
            }
            ++next;
        }
        // Nothing is running: either the lab was stopped and the remaining seeds stay "not run",
        // or the outer condition decides whether any seed is left.
        if (running.empty()) {
            if (stopping)
                break;
            continue;
        }
        int status = 0;
        // wait4 rather than waitpid, because it also gives the resource usage of that one child.
        rusage usage{};
        // Polled, so that the bar's clock moves while the runs go on.
        const pid_t pid = wait4(-1, &status, WNOHANG, &usage);
        // Zero means that children exist but none has ended yet.
        if (pid == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            progress.Tick(Since(labStart));
            continue;
        }
        if (pid < 0) {
            if (errno == EINTR)
                continue;
            break;  // no children left to wait for
        }
        const auto found = std::find_if(running.begin(), running.end(),
                                        [&](const Running& r) { return r.pid == pid; });
        if (found == running.end())
            continue;
        // The record and the start time are taken before the erase, which invalidates `found`.
        RunRecord& record = records[found->record];
        const double wall = Since(found->start);
        running.erase(found);
        record.peakKiB = usage.ru_maxrss;
        const std::string log = SeedDir(record.seed) + "/log.txt";
        if (WIFEXITED(status)) {
            record.exitCode = WEXITSTATUS(status);
        } else {
            // The shell's convention: a child killed by signal 9 gets 137.
            record.exitCode = 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
        }
        std::string error;
        // The checks go from the most to the least basic, and the first that applies names the
        // problem. The report is read only after exit code 0, and before the check of `stopping`,
        // whose message needs the `end` read from it.
        if (WIFSIGNALED(status)) {
            record.problem =
                std::string("killed by ") + strsignal(WTERMSIG(status)) + ", see " + log;
        } else if (record.exitCode != 0) {
            record.problem = "exit code " + std::to_string(record.exitCode) + ", see " + log;
        } else if (!record.ReadReportFile(SeedDir(record.seed) + "/report.json", error)) {
            record.problem = error;
        } else if (stopping) {
            // Its game was cut short with the lab's: not a full run.
            record.problem = "interrupted at " + std::to_string(long(record.end)) + " s of play";
        } else {
            record.problem.clear();
        }
        finish(record, wall);
    }
    // From here on a signal ends the lab at once, even while the summary is being written.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGHUP, SIG_DFL);
    progress.Done();

    LabSummary summary;
    LabSummary::Settings settings;
    settings.firstSeed = seeds.first;
    settings.lastSeed = seeds.last;
    settings.seconds = Seconds();
    settings.jobs = jobs;
    settings.content = options.content;
    settings.contentDigest =
        ContentDigest::Of(options.content.empty() ? HELIX_DEFAULT_CONTENT : options.content);
    settings.wallSeconds = Since(labStart);
    summary.Build(settings, records);
    std::string error;
    if (!summary.Write(options.report, error)) {
        std::fprintf(stderr, "helixlab: %s\n", error.c_str());
        return 1;
    }
    // Seeds that never started have no peak and would pull the median down, so they are left out.
    std::vector<long> peaks;
    for (const RunRecord& r : summary.Runs()) {
        if (r.peakKiB > 0)
            peaks.push_back(r.peakKiB);
    }
    std::sort(peaks.begin(), peaks.end());
    std::fprintf(stderr, "lab: %u seeds in %.1f s with %d jobs", seeds.Count(),
                 settings.wallSeconds, jobs);
    if (!peaks.empty()) {
        // With an even count this takes the upper of the two middle values: of 4 peaks, the third
        // smallest.
        std::fprintf(stderr, ", peak memory per run %ld MiB median, %ld MiB most",
                     peaks[peaks.size() / 2] / 1024, peaks.back() / 1024);
    }
    std::fprintf(stderr, "\nlab: summary in %s/summary.json and summary.svg\n",
                 options.report.c_str());
    if (summary.FailedCount() == 0)
        return 0;
    std::string failed;
    for (const RunRecord& r : summary.Runs()) {
        if (r.Failed())
            failed += (failed.empty() ? "" : ", ") + std::to_string(r.seed);
    }
    std::fprintf(stderr, "lab: %d of %u seeds failed: %s\n", summary.FailedCount(), seeds.Count(),
                 failed.c_str());
    return 1;
}
