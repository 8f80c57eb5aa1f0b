#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "engine/math/Vec.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace engine {

class Object;
class Transform;
class RectTransform;
class CanvasGroup;
class Graphic;
class Image;
class Slider;

// How the direction of a shake changes between its swings: freely within the randomness
// (Full), or swinging back and forth with little change (Harmonic).
enum class ShakeRandomness : uint8_t { Full, Harmonic };

// Making tweens. Every tween reads its start value when it starts (after its delay) and eases
// with Easing::kDefault unless SetEase says otherwise. Tweens of a component (transform,
// interface element) have that component as their target and end silently when it is
// destroyed.
//
// Shakes and punches move away from the start value and come back to it exactly at the end.
// A shake has max(2, round(vibrato x duration)) equal swings, each towards a random offset
// within `strength` (per axis); `randomness` (0 to 180 degrees) is how far each swing's
// direction may turn from the reverse of the previous one; fadeOut shrinks the swings towards
// the end. A punch swings towards `punch` and back, round(vibrato x duration) half swings
// (at least one) that die down; `elasticity` (0 to 1) is how far it swings past the start.
class Tweens {
public:
    // --- values through a getter and a setter -------------------------------------------------
    static Tween To(std::function<float()> getter, std::function<void(float)> setter, float end,
                    float duration);
    // Integer values are rounded to the nearest whole number at every step.
    static Tween To(std::function<int()> getter, std::function<void(int)> setter, int end,
                    float duration);
    static Tween To(std::function<Vec2()> getter, std::function<void(Vec2)> setter, Vec2 end,
                    float duration);
    static Tween To(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 end,
                    float duration);
    static Tween To(std::function<engine::Color()> getter,
                    std::function<void(engine::Color)> setter, engine::Color end, float duration);
    // Turns the shortest way.
    static Tween To(std::function<Quat()> getter, std::function<void(Quat)> setter, Quat end,
                    float duration);

    // A timer: nothing moves; ends after `seconds`.
    static Tween Interval(float seconds);
    // Runs `callback` after `seconds` (on real time when unscaled).
    static Tween DelayedCall(float seconds, std::function<void()> callback, bool unscaled = false);

    // --- transforms -----------------------------------------------------------------------------
    static Tween Move(Transform& t, Vec3 end, float duration);
    static Tween MoveX(Transform& t, float end, float duration);
    static Tween MoveY(Transform& t, float end, float duration);
    static Tween MoveZ(Transform& t, float end, float duration);
    static Tween LocalMove(Transform& t, Vec3 end, float duration);
    static Tween LocalMoveX(Transform& t, float end, float duration);
    static Tween LocalMoveY(Transform& t, float end, float duration);
    static Tween LocalMoveZ(Transform& t, float end, float duration);
    // World rotation, the shortest way.
    static Tween Rotate(Transform& t, Quat end, float duration);
    static Tween Rotate(Transform& t, Vec3 endEulerDegrees, float duration);
    static Tween LocalRotate(Transform& t, Quat end, float duration);
    static Tween LocalRotate(Transform& t, Vec3 endEulerDegrees, float duration);
    // Turns to face `worldPoint`. With followMovement the end direction is taken again at every
    // step from where the transform is then.
    static Tween LookAt(Transform& t, Vec3 worldPoint, float duration, bool followMovement = false);
    // Turns `tween`, a running LookAt of `t`, to face `worldPoint` instead, as killing it and
    // making it again with the same settings would (see TweenManager::Restart): it starts over
    // from the rotation `t` has at its next step. `tween` becomes the new run's handle. False,
    // with nothing changed, when it cannot start over (not a running LookAt of `t`, and what
    // Restart refuses): the caller then makes a new one.
    static bool LookAgain(Tween& tween, Transform& t, Vec3 worldPoint);
    // Local scale.
    static Tween Scale(Transform& t, Vec3 end, float duration);
    static Tween Scale(Transform& t, float end, float duration);
    // World position to `end`, hopping `numJumps` times up to `jumpPower` above the straight way.
    static Tween Jump(Transform& t, Vec3 end, float jumpPower, int numJumps, float duration);
    static Tween LocalJump(Transform& t, Vec3 end, float jumpPower, int numJumps, float duration);

    // Shakes of the local position, local rotation (strength in degrees) and local scale.
    static Tween ShakePosition(Transform& t, float duration, float strength = 1.f, int vibrato = 10,
                               float randomness = 90.f, bool snapping = false, bool fadeOut = true,
                               ShakeRandomness mode = ShakeRandomness::Full);
    static Tween ShakePosition(Transform& t, float duration, Vec3 strength, int vibrato = 10,
                               float randomness = 90.f, bool snapping = false, bool fadeOut = true,
                               ShakeRandomness mode = ShakeRandomness::Full);
    static Tween ShakeRotation(Transform& t, float duration, float strength = 90.f,
                               int vibrato = 10, float randomness = 90.f, bool fadeOut = true,
                               ShakeRandomness mode = ShakeRandomness::Full);
    static Tween ShakeRotation(Transform& t, float duration, Vec3 strength, int vibrato = 10,
                               float randomness = 90.f, bool fadeOut = true,
                               ShakeRandomness mode = ShakeRandomness::Full);
    static Tween ShakeScale(Transform& t, float duration, float strength = 1.f, int vibrato = 10,
                            float randomness = 90.f, bool fadeOut = true,
                            ShakeRandomness mode = ShakeRandomness::Full);
    static Tween ShakeScale(Transform& t, float duration, Vec3 strength, int vibrato = 10,
                            float randomness = 90.f, bool fadeOut = true,
                            ShakeRandomness mode = ShakeRandomness::Full);

    // Punches of the local position, local rotation (degrees) and local scale.
    static Tween PunchPosition(Transform& t, Vec3 punch, float duration, int vibrato = 10,
                               float elasticity = 1.f);
    static Tween PunchRotation(Transform& t, Vec3 punch, float duration, int vibrato = 10,
                               float elasticity = 1.f);
    static Tween PunchScale(Transform& t, Vec3 punch, float duration, int vibrato = 10,
                            float elasticity = 1.f);

    // --- interface --------------------------------------------------------------------------
    static Tween Fade(CanvasGroup& group, float endAlpha, float duration);
    static Tween Fade(Graphic& graphic, float endAlpha, float duration);
    static Tween Color(Graphic& graphic, engine::Color end, float duration);
    static Tween FillAmount(Image& image, float end, float duration);
    // Sends `tween`, a running FillAmount of `image`, to `end` instead, as killing it and making
    // it again with the same settings would (see LookAgain).
    static bool FillAmountAgain(Tween& tween, Image& image, float end);
    static Tween AnchorPos(RectTransform& rect, Vec2 end, float duration);
    static Tween AnchorPosX(RectTransform& rect, float end, float duration);
    static Tween AnchorPosY(RectTransform& rect, float end, float duration);
    static Tween SizeDelta(RectTransform& rect, Vec2 end, float duration);
    static Tween SizeDeltaX(RectTransform& rect, float endWidth, float duration);
    static Tween SizeDeltaY(RectTransform& rect, float endHeight, float duration);
    static Tween ShakeAnchorPos(RectTransform& rect, float duration, float strength = 100.f,
                                int vibrato = 10, float randomness = 90.f, bool snapping = false,
                                bool fadeOut = true, ShakeRandomness mode = ShakeRandomness::Full);
    static Tween ShakeAnchorPos(RectTransform& rect, float duration, Vec2 strength,
                                int vibrato = 10, float randomness = 90.f, bool snapping = false,
                                bool fadeOut = true, ShakeRandomness mode = ShakeRandomness::Full);
    static Tween PunchAnchorPos(RectTransform& rect, Vec2 punch, float duration, int vibrato = 10,
                                float elasticity = 1.f);
    // Through Slider::SetValue, so the slider's listeners hear every step.
    static Tween Value(Slider& slider, float end, float duration);

    // --- sequences and control ------------------------------------------------------------------
    static engine::Sequence Sequence();

    // Ends the tweens of a target (with complete: at their end values, running OnComplete).
    // Returns how many were ended. Scene objects are matched as objects, so a component's
    // tweens are found through any pointer type to it.
    static int Kill(const Object* target, bool complete = false);
    static int Kill(const void* target, bool complete = false);
    static int Kill(std::nullptr_t, bool complete = false);
    static bool IsTweening(const Object* target);
    static bool IsTweening(const void* target);
    static int KillAll(bool complete = false);
};

}  // namespace engine
