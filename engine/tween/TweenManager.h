#pragma once

#include <cstdint>
#include <functional>

#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace engine {

struct TweenRecord;
enum class TweenMode : uint8_t;
enum class TweenProperty : uint8_t;

// Runs every tween. Tween records are pooled: the pool grows when it has no free record and
// records are reused afterwards, so steady play allocates nothing per frame. Statics::ResetAll()
// ends every tween silently (no callbacks).
//
// Timing: a tween made during a frame starts counting at the next Step; it completes in the
// step where its elapsed time reaches its delay plus its duration times its loops (within
// 1e-5 s), and in that step its value is exactly the end value. A zero-length tween completes
// at the next step.
class TweenManager {
public:
    // Advances every tween; called once per frame by the scene (after routines, before
    // LateUpdate). Tweens on unscaled time use unscaledDelta.
    static void Step(float scaledDelta, float unscaledDelta);

    // Tweens and sequences waiting or running (the tweens inside sequences not counted).
    static int ActiveCount();
    // Records in the pool, free or in use.
    static int PoolSize();
    // Ends everything without callbacks.
    static void Clear();

    // For the tween library itself (Tween, Sequence, Tweens).
    static Tween Create(TweenMode mode, TweenProperty property);
    static Sequence CreateSequence();
    static TweenRecord* Find(const Tween& tween);
    static void Kill(const Tween& tween, bool complete);
    // Starts a running tween over as killing it and making it again with the same settings
    // would: a new run (a new handle, written back to `tween`) that counts from the next step
    // on and reads its start values afresh, stepped after the tweens made before it. Its record
    // stays where it is instead of going back to the pool and coming out again. False, with
    // nothing changed, for a tween that is not running on its own, whose target is gone, that
    // has an OnKill callback (a kill would run it) or one of whose callbacks is running.
    static bool Restart(Tween& tween);
    // Sets the record's target (kept indexed for KillTarget and IsTweening).
    static void Retarget(const Tween& tween, const void* target);
    static int KillTarget(const void* target, bool complete);
    static bool IsTweening(const void* target);
    static int KillAll(bool complete);
    // at < 0: at the end of the timeline; join: at the last insertion time.
    static void SequenceAdd(const Tween& sequence, const Tween& tween, double at, bool join);
    static void SequenceAddInterval(const Tween& sequence, float seconds);
    static void SequenceAddCallback(const Tween& sequence, double at,
                                    std::function<void()> callback);
};

}  // namespace engine
