/*
 * Opens an SDL window with an OpenGL 3.3 core context, then runs a game session in it until the
 * player, the session or a frame limit ends the run. Open builds the window state and keeps it
 * only if each required stage succeeds; Run needs that state and returns 1 without it. Each pass
 * of the loop reads events, passes input through the session's gate, advances the game in fixed
 * steps, draws world and interface from the same scene lists, takes due screenshots and swaps
 * buffers. A run with a frame count is a measurement: one step per frame, no vsync, and a printed
 * summary at the end.
 */
#include "app/desktop/DesktopRunner.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "app/desktop/AllocationCounter.h"
#include "app/desktop/AudioOutput.h"
#include "app/desktop/FrameTimeStats.h"
#include "app/desktop/GamepadVibrator.h"
#include "app/desktop/GlApi.h"
#include "app/desktop/InputMapper.h"
#include "app/desktop/SceneLists.h"
#include "app/desktop/Screenshot.h"
#include "app/desktop/ShaderSources.h"
#include "app/desktop/UiRenderer.h"
#include "app/desktop/UiTraceReporter.h"
#include "app/desktop/WorldRenderer.h"
#include "app/headless/GameSession.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/Joystick.h"
#include "engine/platform/Vibrator.h"
#include "game/progress/WindowSettings.h"
#include "game/scene/GameAssets.h"

namespace {

// Can interrupt the loop at any point, so it does no more than pass the request on; cleanup
// happens in Run after the loop.
extern "C" void OnWindowSignal(int) {
    GameSession::Interrupt();
}

using engine::Vec2;

// The counters are unsigned, so `from` must not be later than `to`: the difference would wrap
// round to a huge time.
double Seconds(Uint64 from, Uint64 to) {
    return static_cast<double>(to - from) / static_cast<double>(SDL_GetPerformanceFrequency());
}

}  // namespace

// Owns what lives as long as the window. Open may drop it half built, so the destructor has to
// cope with a null context or window.
struct DesktopRunner::Window {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    WorldRenderer world;
    UiRenderer ui;
    InputMapper input;
    AudioOutput audio;
    Screenshot screenshot;
    FrameTimeStats stats;
    UiTraceReporter uiTrace;
    bool showStats = false;

    ~Window() {
        // The interface is shut down while the GL context still exists; the context goes before
        // its window, and SDL itself last.
        ui.Shutdown();
        audio.Close();
        if (context)
            SDL_GL_DeleteContext(context);
        if (window)
            SDL_DestroyWindow(window);
        SDL_Quit();
    }
};

DesktopRunner::DesktopRunner(CommandLine options) : options(std::move(options)) {}

// Window is a complete type here, which deleting it through a unique_ptr requires.
DesktopRunner::~DesktopRunner() = default;

// Fills `reason` and returns false at the first required stage that fails. Up to the driver check
// a failure after SDL_Init must call SDL_Quit itself; once `w` exists, its destructor does so on
// each early return.
bool DesktopRunner::Open(std::string& reason) {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // An empty variable counts as unset. SDL has not been started yet, so this return needs no
    // SDL_Quit.
    if ((!x11 || !*x11) && (!wayland || !*wayland)) {
        reason = "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
        return false;
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        reason = std::string("no display (") + SDL_GetError() + ")";
        SDL_Quit();
        return false;
    }
    // SDL's stand-in drivers draw where nobody can see.
    std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (driver == "offscreen" || driver == "dummy") {
        reason = "no display (SDL found only its " + driver + " video driver)";
        SDL_Quit();
        return false;
    }
    auto w = std::make_unique<Window>();
    // SDL reads these attributes when it creates the window and context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    w->window =
        SDL_CreateWindow("helixlab", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                         options.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
    if (!w->window) {
        reason = std::string("no OpenGL 3.3 window (") + SDL_GetError() + ")";
        return false;
    }
    w->context = SDL_GL_CreateContext(w->window);
    if (!w->context) {
        reason = std::string("no OpenGL 3.3 (") + SDL_GetError() + ")";
        return false;
    }
    std::string missing;
    // Looking up GL functions needs a current context; SDL_GL_CreateContext has just made this one
    // current.
    if (!gl::Load(missing)) {
        reason = "no OpenGL 3.3 (" + missing + " is missing)";
        return false;
    }
    GLint major = 0, minor = 0;
    gl::GetIntegerv(GL_MAJOR_VERSION, &major);
    gl::GetIntegerv(GL_MINOR_VERSION, &minor);
    // Major and minor are folded into one number: 3.2 gives 32 and is refused, 4.1 gives 41 and
    // passes.
    if (major * 10 + minor < 33) {
        reason = "no OpenGL 3.3 (the driver offers " + std::to_string(major) + "." +
                 std::to_string(minor) + ")";
        return false;
    }
    std::string error;
    if (!w->world.Init(error) || !w->ui.Init(ShaderSources::Header(), error)) {
        reason = "the OpenGL renderer did not start (" + error + ")";
        return false;
    }
    w->ui.SetPreviewTexture(w->world.PreviewTexture());
    // `frames` is optional, and its presence is what counts here: a measured run swaps without
    // waiting for the display.
    SDL_GL_SetSwapInterval(options.frames ? 0 : 1);
    // Controllers and sound are welcome, not needed.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0)
        w->input.Pad().OpenFirst();
    std::string audioReason;
    if (!w->audio.Open(audioReason))
        engine::Log::Info("audio: none (" + audioReason + ")");
    window = std::move(w);
    return true;
}

// A failure code from Prepare is returned at once, before sound, rumble or signal handlers are
// installed.
int DesktopRunner::Run() {
    if (!window)
        return 1;
    Window& w = *window;
    GameSession session(options);
    SceneLists lists;
    if (int code = session.Prepare())
        return code;
    // The game's statics were reset: the sound and the rumble go in now.
    w.audio.Attach();
    w.audio.Prepare(session.Assets().Registry());
    // Shared with the engine, while this copy lets the loop advance the rumble each frame.
    auto vibrator = std::make_shared<GamepadVibrator>(w.input.Pad());
    engine::Vibrator::Install(vibrator);
    std::signal(SIGINT, OnWindowSignal);
    std::signal(SIGTERM, OnWindowSignal);
    std::signal(SIGHUP, OnWindowSignal);  // the terminal was closed
    session.Start();
    InputGate& gate = session.Input();
    w.input.SetGate(&gate);

    std::vector<CommandLine::Screenshot> shots = options.screenshots;
    // Sorted by time, so one index is enough to track what is due; shots with equal times keep
    // their command line order.
    std::stable_sort(shots.begin(), shots.end(),
                     [](const auto& a, const auto& b) { return a.time < b.time; });
    size_t nextShot = 0;
    int exitCode = 0;
    const bool measured = options.frames.has_value();
    if (measured)
        w.stats.KeepAll(*options.frames);

    SDL_DisplayMode mode{};
    int refresh =
        SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0 ? mode.refresh_rate : 60;
    // 60 Hz gives about 16.7 ms. Rates below 30 count as 30, so the cap is never longer than about
    // 33.3 ms.
    const double minFrame = 1.0 / std::max(refresh, 30);
    double accumulator = 0.0;
    bool paused = false;
    int drawn = 0;
    Uint64 previous = SDL_GetPerformanceCounter();
    char overlay[160];
    int lastWidth = 0, lastHeight = 0;
    bool fullscreen = SDL_GetWindowFlags(w.window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    // Heap allocations of the game steps and of the drawing, over the second half of a
    // measured run (the first half warms the pools and buffers up).
    uint64_t stepAllocations = 0, drawAllocations = 0;
    int countedFrames = 0;
    // Where the second half's time went: game steps, drawing calls, buffer swap (a software
    // renderer finishes its drawing there).
    double stepSeconds = 0.0, drawSeconds = 0.0, swapSeconds = 0.0;

    while (true) {
        const Uint64 frameStart = SDL_GetPerformanceCounter();
        int width = 0, height = 0;
        // Read every frame because the window is resizable, and in pixels, which can differ from
        // window units on high-density displays.
        SDL_GL_GetDrawableSize(w.window, &width, &height);
        lastWidth = width;
        lastHeight = height;

        InputMapper::Requests requests;
        SDL_Event event;
        while (SDL_PollEvent(&event))
            w.input.Handle(event, w.ui, width, height, requests);
        if (requests.quit)
            break;
        // The request goes in as a key press; the window itself changes only when the setting
        // below differs from `fullscreen`.
        if (requests.toggleFullscreen)
            gate.Key(engine::Key::F11);
        // The player's fullscreen choice (F11 or the settings panel) reaches the window.
        if (fullscreen != WindowSettings::Fullscreen.Get()) {
            fullscreen = WindowSettings::Fullscreen;
            SDL_SetWindowFullscreen(w.window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        }
        if (requests.toggleStats)
            w.showStats = !w.showStats;
        gate.Focus(w.input.Focused());
        gate.Pause(w.input.Minimised());
        paused = gate.Paused();

        double elapsed = Seconds(previous, frameStart);
        // Moves on even while paused, so the first frame after a pause does not see the whole
        // pause as elapsed time.
        previous = frameStart;
        int steps = 0;
        // `drawn` counts finished frames: with 100 asked for, the frames that start with 50 to 99
        // already drawn are counted.
        const bool counted = measured && drawn >= *options.frames / 2;
        const uint64_t beforeSteps = AllocationCounter::Count();
        if (!paused) {
            // The joystick has to come from the current scene before input is applied to it. The
            // lists are synced again before drawing, since the steps may have changed the world.
            lists.Sync(session.World());
            w.input.Apply(lists.Joystick());
            // One step per frame whatever the clock says, so the number of steps does not depend
            // on the machine's speed.
            if (measured) {
                session.Frame();
                steps = 1;
            } else {
                // Real time is paid out in whole steps and the rest is carried over: 2.5 steps'
                // worth runs two and leaves half a step for the next frame.
                accumulator += elapsed;
                while (accumulator >= GameSession::kStep && steps < kMaxCatchUpSteps &&
                       !session.ShouldQuit()) {
                    session.Frame();
                    accumulator -= GameSession::kStep;
                    ++steps;
                }
                // Too far behind: drop the rest rather than spiral.
                if (steps == kMaxCatchUpSteps)
                    accumulator = std::min(accumulator, double{GameSession::kStep});
            }
        } else {
            // Time saved up before the pause is dropped, so play does not resume with a burst of
            // steps.
            accumulator = 0.0;
        }

        w.audio.Sync();
        // Rumble runs on real elapsed time, and so keeps advancing during a pause.
        vibrator->Advance(elapsed);
        const Uint64 drawStart = SDL_GetPerformanceCounter();

        const uint64_t beforeDraw = AllocationCounter::Count();
        lists.Sync(session.World());
        // World and interface share this one view, which keeps what DrawScene places in line with
        // the drawn world.
        ViewSetup view = WorldRenderer::SetupView(lists, width, height);
        w.world.Draw(lists, view, width, height);
        w.ui.BeginFrame(width, height, static_cast<float>(elapsed));
        w.ui.SetPointer(w.input.PointerInside(), w.input.Pointer(), w.input.HeldButton());
        const bool dragging = w.input.PointerDragging() && lists.Joystick();
        w.ui.PlaceJoystick(dragging, w.input.PointerOrigin(), w.input.PointerHandle());
        w.ui.DrawScene(lists, view);
        // The card's picture of the preview stage, drawn before the interface shows it.
        if (w.ui.PreviewPixels().x > 0.f)
            w.world.DrawPreview(lists, w.ui.PreviewPixels(), width, height);
        // The radius is known only after the interface has drawn, so the input mapper works with
        // it from the next frame's events on.
        w.input.SetRingRadius(w.ui.JoystickRadius());
        // The content's joystick is the one drawn; a ring only stands in for a missing picture.
        if (dragging && w.ui.JoystickRadius() <= 0.f) {
            w.ui.DrawJoystick(w.input.PointerOrigin(), w.input.PointerHandle(),
                              w.input.RingRadius());
        }
        if (w.showStats) {
            std::snprintf(overlay, sizeof overlay,
                          "frame %.2f ms  median %.2f  p95 %.2f  |  %d steps  %d draws  t %.1f s",
                          w.stats.Last() * 1e3, w.stats.RecentMedian() * 1e3,
                          w.stats.RecentPercentile(0.95) * 1e3, steps, w.world.DrawCalls(),
                          session.Time());
            w.ui.DrawOverlay(overlay);
        }
        if (paused)
            w.ui.DrawPaused();
        w.ui.EndFrame();
        w.uiTrace.Frame(lists, Vec2(static_cast<float>(width), static_cast<float>(height)),
                        UiRenderer::Measure(), session.RunTrace());
        if (counted) {
            stepAllocations += beforeDraw - beforeSteps;
            drawAllocations += AllocationCounter::Count() - beforeDraw;
            ++countedFrames;
        }

        // The small tolerance absorbs rounding in the summed game time, so a shot at 2 s is not
        // put off when the clock reads a hair less. Several shots due in one frame all get the
        // same picture. This comes before the swap, after which the back buffer's contents are
        // undefined.
        while (nextShot < shots.size() && session.Time() + 1e-9 >= shots[nextShot].time) {
            std::string error;
            if (!w.screenshot.Write(shots[nextShot].path, width, height, error)) {
                std::fprintf(stderr, "helixlab: %s\n", error.c_str());
                exitCode = 1;
            }
            // A failed shot is passed over too, not retried each frame; the exit code remembers
            // it.
            ++nextShot;
        }
        const Uint64 swapStart = SDL_GetPerformanceCounter();
        SDL_GL_SwapWindow(w.window);
        ++drawn;
        if (counted) {
            stepSeconds += Seconds(frameStart, drawStart);
            drawSeconds += Seconds(drawStart, swapStart);
            swapSeconds += Seconds(swapStart, SDL_GetPerformanceCounter());
        }

        // Includes the swap but not the delay below, so the statistics show work and vsync
        // waiting, not the frame cap.
        double frameTime = Seconds(frameStart, SDL_GetPerformanceCounter());
        w.stats.Add(frameTime);
        if (session.ShouldQuit())
            break;
        if (measured && drawn >= *options.frames)
            break;
        // Without a working vsync, do not draw faster than the display.
        if (!measured && frameTime < minFrame - 0.001) {
            // At 60 Hz a 5 ms frame leaves 11.67 ms, cut to 11. The 1 ms margin in the condition
            // means the delay is not rounded down to zero.
            SDL_Delay(static_cast<Uint32>((minFrame - frameTime) * 1000.0));
        }
    }

    int code = session.Finish();
    // The gate belongs to the session, which ends with this function, while the input mapper lives
    // on in the window.
    w.input.SetGate(nullptr);
    // With the default actions back, a further signal during the closing report ends the process
    // directly.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGHUP, SIG_DFL);
    // Shots are in time order, so those from `nextShot` on were never reached; each makes the run
    // count as failed.
    for (; nextShot < shots.size(); ++nextShot) {
        std::fprintf(stderr, "helixlab: no screenshot %s: the run ended at %.2f s, before %.2f s\n",
                     shots[nextShot].path.c_str(), session.Time(), shots[nextShot].time);
        exitCode = 1;
    }
    if (measured) {
        // Half of the frames recorded, whereas `countedFrames` starts at half of the frames asked
        // for. A run of 100 that quits after 40 has percentiles from frame 20 on but no counted
        // frames, and its means print as 0.
        size_t half = w.stats.Count() / 2;
        std::printf(
            "helixlab: %zu frames at %dx%d: frame time median %.2f ms, p95 %.2f ms "
            "(second half: median %.2f ms, p95 %.2f ms); game time %.2f s; "
            "peak resident memory %ld kB; heap allocations per frame (second half): "
            "game steps %.2f, drawing %.2f; mean ms per frame (second half): input and game "
            "steps %.2f, drawing %.2f, swap %.2f\n",
            w.stats.Count(), lastWidth, lastHeight, w.stats.Median() * 1e3,
            w.stats.Percentile(0.95) * 1e3, w.stats.Median(half) * 1e3,
            w.stats.Percentile(0.95, half) * 1e3, session.Time(), FrameTimeStats::PeakResidentKb(),
            countedFrames ? static_cast<double>(stepAllocations) / countedFrames : 0.0,
            countedFrames ? static_cast<double>(drawAllocations) / countedFrames : 0.0,
            countedFrames ? stepSeconds * 1e3 / countedFrames : 0.0,
            countedFrames ? drawSeconds * 1e3 / countedFrames : 0.0,
            countedFrames ? swapSeconds * 1e3 / countedFrames : 0.0);
        std::fflush(stdout);
    }
    // The session's own code wins; a screenshot failure shows only when the session ended with 0.
    return code ? code : exitCode;
}
