/*
 * Builds the ready-made tweens. The factories funnel into a few private builders that take a
 * pooled record through Make, fill in the end value, axis mask or path, and hand back the handle;
 * TweenManager::Step does the moving later. Values of every type travel as a Vec4, with unused
 * components left at zero. No start value is set here, only where the motion goes and what shape
 * it has. The two functions ending in Again reuse a running record instead, and the last group
 * passes kill and query calls on to TweenManager.
 */
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenRecord.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

namespace engine {

namespace {

// Bits for TweenRecord::axisMask. The end value has to sit in the component its bit names: kY goes
// with Vec4(0, end, 0, 0).
constexpr uint8_t kX = 1, kY = 2, kZ = 4;

// Turns zero, negative, infinite and NaN lengths into 0, which means the tween completes at the
// next step. Without this an infinite length would never be reached, and NaN would spoil every
// comparison with the elapsed time.
float CleanDuration(float seconds) {
    return std::isfinite(seconds) && seconds > 0.f ? seconds : 0.f;
}

// Shared first step of the builders: takes a record, sets its length and ties it to the object it
// writes. With a null object (custom values, intervals) the record gets neither lifetime nor
// target here, so it does not end with any object. Callers fill in the rest through the returned
// reference.
TweenRecord& Make(Tween& out, TweenMode mode, TweenProperty property, Object* object,
                  float duration) {
    out = TweenManager::Create(mode, property);
    // The handle was created on the line above, so the lookup is used without a null check.
    TweenRecord& r = *TweenManager::Find(out);
    r.duration = CleanDuration(duration);
    if (object) {
        r.object = object;
        // Sets the raw pointer that steps read and the shared_ptr that keeps it valid, so the
        // tween can tell that its object is gone without touching the object.
        SetLifetime(r, object->GetLifetime());
        // The key is the address of the Object part, not of the derived component. Kill and
        // IsTweening convert an Object pointer the same way, which is what makes their lookups
        // match.
        TweenManager::Retarget(out, static_cast<const void*>(object));
    }
    return r;
}

// The default mask 0xF writes all four components; single-axis tweens pass one bit and leave the
// other axes alone.
Tween MakeLerp(TweenProperty property, Object* object, const Vec4& end, float duration,
               uint8_t mask = 0xF) {
    Tween t;
    TweenRecord& r = Make(t, TweenMode::Lerp, property, object, duration);
    r.end = end;
    r.axisMask = mask;
    return t;
}

// Stores the parts in the order x, y, z, w. Anything that turns the Vec4 back into a Quat has to
// undo this order.
Vec4 QuatValue(const Quat& q) {
    return Vec4(q.x, q.y, q.z, q.w);
}

// Tween over a value reached only through accessors. Make gets no object, so destroying something
// the accessors captured does not end the tween by itself. isQuat marks the four numbers as one
// rotation rather than four separate values.
Tween MakeCustom(std::function<Vec4()> getter, std::function<void(const Vec4&)> setter,
                 const Vec4& end, float duration, bool isQuat = false) {
    Tween t;
    TweenRecord& r = Make(t, TweenMode::Lerp, TweenProperty::Custom, nullptr, duration);
    r.extras->getter = std::move(getter);
    r.extras->setter = std::move(setter);
    r.end = end;
    r.isQuat = isQuat;
    return t;
}

// Turns a unit vector by up to `degrees` about a random axis across it (about Z when planar).
Vec3 Turn(const Vec3& direction, float degrees, bool planar) {
    // The sign is random too, so the turn goes either way: 90 degrees gives an angle between -90
    // and 90.
    float angle = glm::radians(Random::Range(-degrees, degrees));
    Vec3 axis(0.f, 0.f, 1.f);
    if (!planar) {
        // The cross product lies at right angles to the direction, so turning about it changes the
        // heading by the full angle. If the random vector is nearly parallel, the product is
        // almost zero and cannot be normalised, so another is drawn. After eight misses the Z axis
        // stays as the fallback.
        for (int tries = 0; tries < 8; ++tries) {
            Vec3 across = glm::cross(direction, Random::OnUnitSphere());
            float len = glm::length(across);
            if (len > 1e-3f) {
                axis = across / len;
                break;
            }
        }
    }
    return glm::angleAxis(angle, axis) * direction;
}

// Draws the whole path once, when the tween is made. The path holds swings - 1 offsets and a
// closing zero, so the shake ends where it began. Each offset points roughly opposite to the one
// before, which gives the back-and-forth.
Tween MakeShake(TweenProperty property, Object* object, float duration, const Vec3& strength,
                int vibrato, float randomness, bool snapping, bool fadeOut, ShakeRandomness mode,
                bool planar) {
    Tween t;
    TweenRecord& r = Make(t, TweenMode::Shake, property, object, duration);
    r.snapping = snapping;
    // A non-finite value counts as 0, which makes the shake swing along one line; 180 allows any
    // turn. Harmonic mode keeps a quarter of it: 90 becomes 22.5 degrees.
    randomness = std::clamp(std::isfinite(randomness) ? randomness : 0.f, 0.f, 180.f);
    const float spread = mode == ShakeRandomness::Harmonic ? randomness * 0.25f : randomness;
    // vibrato is swings per second: 10 over 0.5 s gives 5. The minimum of 2 guarantees one real
    // offset before the closing zero and keeps the divisor swings - 1 below from being zero. The
    // cleaned duration is used, so NaN or infinity never reaches the rounding.
    const int swings =
        std::max(2, static_cast<int>(std::lround(std::max(0, vibrato) * r.duration)));
    Vec3 direction;
    if (planar) {
        // The random point is stretched to length 1. One too close to the centre has no usable
        // direction, so the X axis stands in.
        Vec2 d = Random::InsideUnitCircle();
        float len = glm::length(d);
        direction = len > 1e-4f ? Vec3(d / len, 0.f) : Vec3(1.f, 0.f, 0.f);
    } else {
        direction = Random::OnUnitSphere();
    }
    // Extras stay with their pooled record, so the path is emptied before it is filled.
    r.extras->path.clear();
    for (int k = 0; k < swings - 1; ++k) {
        // The first offset keeps the drawn direction; later ones flip it and then turn it by up to
        // spread.
        if (k > 0)
            direction = Turn(-direction, spread, planar);
        // Fades in a straight line. With 5 swings the factors are 1, 0.75, 0.5 and 0.25, followed
        // by the zero offset; without fadeOut they all stay 1.
        float factor = fadeOut ? 1.f - static_cast<float>(k) / static_cast<float>(swings - 1) : 1.f;
        // Every second offset is a fifth weaker, so with 5 swings and fading the factors become 1,
        // 0.6, 0.5 and 0.2.
        if (mode == ShakeRandomness::Harmonic && k % 2 == 1)
            factor *= 0.8f;
        // The product is taken per component, so a strength of 0 on an axis keeps that axis still.
        r.extras->path.push_back(direction * strength * factor);
    }
    r.extras->path.push_back(Vec3(0.f));  // back to the start
    return t;
}

// Only the full offset is stored, as path[0]; the damped swing is not laid out in advance as a
// shake is. A negative vibrato counts as 0, elasticity is held between 0 and 1, and a non-finite
// elasticity becomes 1.
Tween MakePunch(TweenProperty property, Object* object, const Vec3& punch, float duration,
                int vibrato, float elasticity) {
    Tween t;
    TweenRecord& r = Make(t, TweenMode::Punch, property, object, duration);
    r.extras->path.clear();
    r.extras->path.push_back(punch);
    r.extras->vibrato = std::max(0, vibrato);
    r.extras->elasticity = std::clamp(std::isfinite(elasticity) ? elasticity : 1.f, 0.f, 1.f);
    return t;
}

// Like a lerp to the end point, with the hops described in the extras. Zero or negative jump
// counts become one hop.
Tween MakeJump(TweenProperty property, Transform& transform, const Vec3& end, float power,
               int jumps, float duration) {
    Tween t;
    TweenRecord& r = Make(t, TweenMode::Jump, property, &transform, duration);
    r.end = Vec4(end, 0.f);
    r.extras->jumpPower = power;
    r.extras->jumps = std::max(1, jumps);
    return t;
}

}  // namespace

// --- values -------------------------------------------------------------------------------------

Tween Tweens::To(std::function<float()> getter, std::function<void(float)> setter, float end,
                 float duration) {
    // The To overloads wrap typed accessors in Vec4 ones. An empty getter reads as a neutral value
    // and an empty setter drops the result, because calling an empty std::function throws.
    return MakeCustom([g = std::move(getter)] { return Vec4(g ? g() : 0.f, 0.f, 0.f, 0.f); },
                      [s = std::move(setter)](const Vec4& v) {
                          if (s)
                              s(v.x);
                      },
                      Vec4(end, 0.f, 0.f, 0.f), duration);
}

// The value moves as a float and is rounded only when handed to the setter. Float holds whole
// numbers exactly up to 16777216 in size.
Tween Tweens::To(std::function<int()> getter, std::function<void(int)> setter, int end,
                 float duration) {
    return MakeCustom(
        [g = std::move(getter)] { return Vec4(g ? static_cast<float>(g()) : 0.f, 0.f, 0.f, 0.f); },
        [s = std::move(setter)](const Vec4& v) {
            // Rounds to the nearest whole number, halves away from zero: 2.5 gives 3 and -2.5
            // gives -3. A plain cast would cut 9.99 down to 9.
            if (s)
                s(static_cast<int>(std::lround(v.x)));
        },
        Vec4(static_cast<float>(end), 0.f, 0.f, 0.f), duration);
}

Tween Tweens::To(std::function<Vec2()> getter, std::function<void(Vec2)> setter, Vec2 end,
                 float duration) {
    return MakeCustom([g = std::move(getter)] { return Vec4(g ? g() : Vec2(0.f), 0.f, 0.f); },
                      [s = std::move(setter)](const Vec4& v) {
                          if (s)
                              s(Vec2(v));
                      },
                      Vec4(end, 0.f, 0.f), duration);
}

Tween Tweens::To(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 end,
                 float duration) {
    return MakeCustom([g = std::move(getter)] { return Vec4(g ? g() : Vec3(0.f), 0.f); },
                      [s = std::move(setter)](const Vec4& v) {
                          if (s)
                              s(Vec3(v));
                      },
                      Vec4(end, 0.f), duration);
}

// The type is written engine::Color because inside Tweens the plain name finds the member function
// Color.
Tween Tweens::To(std::function<engine::Color()> getter, std::function<void(engine::Color)> setter,
                 engine::Color end, float duration) {
    return MakeCustom(
        [g = std::move(getter)] {
            engine::Color c = g ? g() : engine::Color{};
            return Vec4(c.r, c.g, c.b, c.a);
        },
        [s = std::move(setter)](const Vec4& v) {
            if (s)
                s(engine::Color{v.x, v.y, v.z, v.w});
        },
        Vec4(end.r, end.g, end.b, end.a), duration);
}

Tween Tweens::To(std::function<Quat()> getter, std::function<void(Quat)> setter, Quat end,
                 float duration) {
    // An empty getter stands for no rotation. The final true sets isQuat.
    return MakeCustom([g = std::move(getter)] { return QuatValue(g ? g() : QuatIdentity()); },
                      [s = std::move(setter)](const Vec4& v) {
                          // The Quat constructor takes w first, while the Vec4 keeps it last.
                          if (s)
                              s(Quat(v.w, v.x, v.y, v.z));
                      },
                      QuatValue(end), duration, true);
}

Tween Tweens::Interval(float seconds) {
    Tween t;
    Make(t, TweenMode::Interval, TweenProperty::None, nullptr, seconds);
    return t;
}

// The callback is the OnComplete of an interval, so it runs from a step and never from inside this
// call: even 0 seconds waits for the next step. The call has no target, so keep the returned
// handle to cancel it alone.
Tween Tweens::DelayedCall(float seconds, std::function<void()> callback, bool unscaled) {
    return Interval(seconds).SetUpdate(unscaled).OnComplete(std::move(callback));
}

// --- transforms -----------------------------------------------------------------------------

Tween Tweens::Move(Transform& t, Vec3 end, float duration) {
    return MakeLerp(TweenProperty::Position, &t, Vec4(end, 0.f), duration);
}
// In the single-axis versions the zeros are fillers, not goals; the mask keeps them from being
// written.
Tween Tweens::MoveX(Transform& t, float end, float duration) {
    return MakeLerp(TweenProperty::Position, &t, Vec4(end, 0.f, 0.f, 0.f), duration, kX);
}
Tween Tweens::MoveY(Transform& t, float end, float duration) {
    return MakeLerp(TweenProperty::Position, &t, Vec4(0.f, end, 0.f, 0.f), duration, kY);
}
Tween Tweens::MoveZ(Transform& t, float end, float duration) {
    return MakeLerp(TweenProperty::Position, &t, Vec4(0.f, 0.f, end, 0.f), duration, kZ);
}
Tween Tweens::LocalMove(Transform& t, Vec3 end, float duration) {
    return MakeLerp(TweenProperty::LocalPosition, &t, Vec4(end, 0.f), duration);
}
Tween Tweens::LocalMoveX(Transform& t, float end, float duration) {
    return MakeLerp(TweenProperty::LocalPosition, &t, Vec4(end, 0.f, 0.f, 0.f), duration, kX);
}
Tween Tweens::LocalMoveY(Transform& t, float end, float duration) {
    return MakeLerp(TweenProperty::LocalPosition, &t, Vec4(0.f, end, 0.f, 0.f), duration, kY);
}
Tween Tweens::LocalMoveZ(Transform& t, float end, float duration) {
    return MakeLerp(TweenProperty::LocalPosition, &t, Vec4(0.f, 0.f, end, 0.f), duration, kZ);
}

Tween Tweens::Rotate(Transform& t, Quat end, float duration) {
    return MakeLerp(TweenProperty::Rotation, &t, QuatValue(end), duration);
}
// The angles become one orientation here, so whole turns are lost: 370 degrees ends the same as
// 10.
Tween Tweens::Rotate(Transform& t, Vec3 endEulerDegrees, float duration) {
    return Rotate(t, QuatFromEuler(endEulerDegrees), duration);
}
Tween Tweens::LocalRotate(Transform& t, Quat end, float duration) {
    return MakeLerp(TweenProperty::LocalRotation, &t, QuatValue(end), duration);
}
Tween Tweens::LocalRotate(Transform& t, Vec3 endEulerDegrees, float duration) {
    return LocalRotate(t, QuatFromEuler(endEulerDegrees), duration);
}

// No end value is set, because the end direction depends on where the transform is; the record
// keeps the world point instead. The world rotation is written to match.
Tween Tweens::LookAt(Transform& t, Vec3 worldPoint, float duration, bool followMovement) {
    Tween tween;
    TweenRecord& r = Make(tween, TweenMode::LookAt, TweenProperty::Rotation, &t, duration);
    r.lookPoint = worldPoint;
    r.followMovement = followMovement;
    return tween;
}

// Aims a running LookAt tween at a new point without a new record. The checks come before Restart
// in the condition, so a mismatched tween is refused before anything changes. On success `tween`
// holds a new handle, and duration, ease and followMovement carry over; on false the caller still
// has to make a tween.
bool Tweens::LookAgain(Tween& tween, Transform& t, Vec3 worldPoint) {
    TweenRecord* r = TweenManager::Find(tween);
    if (!r || r->mode != TweenMode::LookAt || r->object != &t || !TweenManager::Restart(tween))
        return false;
    // The pointer found before the restart still fits, since Restart leaves the record where it
    // is.
    r->lookPoint = worldPoint;
    return true;
}

Tween Tweens::Scale(Transform& t, Vec3 end, float duration) {
    return MakeLerp(TweenProperty::LocalScale, &t, Vec4(end, 0.f), duration);
}
Tween Tweens::Scale(Transform& t, float end, float duration) {
    return Scale(t, Vec3(end), duration);
}

Tween Tweens::Jump(Transform& t, Vec3 end, float jumpPower, int numJumps, float duration) {
    return MakeJump(TweenProperty::Position, t, end, jumpPower, numJumps, duration);
}
Tween Tweens::LocalJump(Transform& t, Vec3 end, float jumpPower, int numJumps, float duration) {
    return MakeJump(TweenProperty::LocalPosition, t, end, jumpPower, numJumps, duration);
}

Tween Tweens::ShakePosition(Transform& t, float duration, float strength, int vibrato,
                            float randomness, bool snapping, bool fadeOut, ShakeRandomness mode) {
    return ShakePosition(t, duration, Vec3(strength), vibrato, randomness, snapping, fadeOut, mode);
}
Tween Tweens::ShakePosition(Transform& t, float duration, Vec3 strength, int vibrato,
                            float randomness, bool snapping, bool fadeOut, ShakeRandomness mode) {
    // Writes the local position, so the offsets are in the parent's space and a moving parent
    // still carries the object.
    return MakeShake(TweenProperty::LocalPosition, &t, duration, strength, vibrato, randomness,
                     snapping, fadeOut, mode, false);
}
Tween Tweens::ShakeRotation(Transform& t, float duration, float strength, int vibrato,
                            float randomness, bool fadeOut, ShakeRandomness mode) {
    return ShakeRotation(t, duration, Vec3(strength), vibrato, randomness, fadeOut, mode);
}
Tween Tweens::ShakeRotation(Transform& t, float duration, Vec3 strength, int vibrato,
                            float randomness, bool fadeOut, ShakeRandomness mode) {
    return MakeShake(TweenProperty::LocalRotation, &t, duration, strength, vibrato, randomness,
                     false, fadeOut, mode, false);
}
Tween Tweens::ShakeScale(Transform& t, float duration, float strength, int vibrato,
                         float randomness, bool fadeOut, ShakeRandomness mode) {
    return ShakeScale(t, duration, Vec3(strength), vibrato, randomness, fadeOut, mode);
}
Tween Tweens::ShakeScale(Transform& t, float duration, Vec3 strength, int vibrato, float randomness,
                         bool fadeOut, ShakeRandomness mode) {
    return MakeShake(TweenProperty::LocalScale, &t, duration, strength, vibrato, randomness, false,
                     fadeOut, mode, false);
}

Tween Tweens::PunchPosition(Transform& t, Vec3 punch, float duration, int vibrato,
                            float elasticity) {
    return MakePunch(TweenProperty::LocalPosition, &t, punch, duration, vibrato, elasticity);
}
Tween Tweens::PunchRotation(Transform& t, Vec3 punch, float duration, int vibrato,
                            float elasticity) {
    return MakePunch(TweenProperty::LocalRotation, &t, punch, duration, vibrato, elasticity);
}
Tween Tweens::PunchScale(Transform& t, Vec3 punch, float duration, int vibrato, float elasticity) {
    return MakePunch(TweenProperty::LocalScale, &t, punch, duration, vibrato, elasticity);
}

// --- interface ----------------------------------------------------------------------------------

Tween Tweens::Fade(CanvasGroup& group, float endAlpha, float duration) {
    return MakeLerp(TweenProperty::CanvasAlpha, &group, Vec4(endAlpha, 0.f, 0.f, 0.f), duration);
}
// The alpha travels in x, as single values do, although Color below carries its alpha in w. The
// two properties are therefore not interchangeable with the same end value.
Tween Tweens::Fade(Graphic& graphic, float endAlpha, float duration) {
    return MakeLerp(TweenProperty::GraphicAlpha, &graphic, Vec4(endAlpha, 0.f, 0.f, 0.f), duration);
}
Tween Tweens::Color(Graphic& graphic, engine::Color end, float duration) {
    return MakeLerp(TweenProperty::GraphicColor, &graphic, Vec4(end.r, end.g, end.b, end.a),
                    duration);
}
Tween Tweens::FillAmount(Image& image, float end, float duration) {
    return MakeLerp(TweenProperty::FillAmount, &image, Vec4(end, 0.f, 0.f, 0.f), duration);
}

// Counterpart of LookAgain for fills. The property has to be checked as well as the mode, because
// many kinds of tween share Lerp.
bool Tweens::FillAmountAgain(Tween& tween, Image& image, float end) {
    TweenRecord* r = TweenManager::Find(tween);
    if (!r || r->mode != TweenMode::Lerp || r->property != TweenProperty::FillAmount ||
        r->object != &image || !TweenManager::Restart(tween))
        return false;
    // Restart keeps the old settings, the old end among them, so the new end goes in afterwards.
    // With the fill at 0.3 and an end of 0.8, the new run goes from 0.3 to 0.8 over the full
    // duration.
    r->end = Vec4(end, 0.f, 0.f, 0.f);
    return true;
}
Tween Tweens::AnchorPos(RectTransform& rect, Vec2 end, float duration) {
    return MakeLerp(TweenProperty::AnchorPos, &rect, Vec4(end, 0.f, 0.f), duration);
}
Tween Tweens::AnchorPosX(RectTransform& rect, float end, float duration) {
    return MakeLerp(TweenProperty::AnchorPos, &rect, Vec4(end, 0.f, 0.f, 0.f), duration, kX);
}
Tween Tweens::AnchorPosY(RectTransform& rect, float end, float duration) {
    return MakeLerp(TweenProperty::AnchorPos, &rect, Vec4(0.f, end, 0.f, 0.f), duration, kY);
}
Tween Tweens::SizeDelta(RectTransform& rect, Vec2 end, float duration) {
    return MakeLerp(TweenProperty::SizeDelta, &rect, Vec4(end, 0.f, 0.f), duration);
}
Tween Tweens::SizeDeltaX(RectTransform& rect, float endWidth, float duration) {
    return MakeLerp(TweenProperty::SizeDelta, &rect, Vec4(endWidth, 0.f, 0.f, 0.f), duration, kX);
}
Tween Tweens::SizeDeltaY(RectTransform& rect, float endHeight, float duration) {
    return MakeLerp(TweenProperty::SizeDelta, &rect, Vec4(0.f, endHeight, 0.f, 0.f), duration, kY);
}
Tween Tweens::ShakeAnchorPos(RectTransform& rect, float duration, float strength, int vibrato,
                             float randomness, bool snapping, bool fadeOut, ShakeRandomness mode) {
    return ShakeAnchorPos(rect, duration, Vec2(strength), vibrato, randomness, snapping, fadeOut,
                          mode);
}
Tween Tweens::ShakeAnchorPos(RectTransform& rect, float duration, Vec2 strength, int vibrato,
                             float randomness, bool snapping, bool fadeOut, ShakeRandomness mode) {
    // Planar, so directions stay in the XY plane. A direction with a Z part would lose that part
    // to the zero strength and give shorter, uneven offsets.
    return MakeShake(TweenProperty::AnchorPos, &rect, duration, Vec3(strength, 0.f), vibrato,
                     randomness, snapping, fadeOut, mode, true);
}
Tween Tweens::PunchAnchorPos(RectTransform& rect, Vec2 punch, float duration, int vibrato,
                             float elasticity) {
    return MakePunch(TweenProperty::AnchorPos, &rect, Vec3(punch, 0.f), duration, vibrato,
                     elasticity);
}
Tween Tweens::Value(Slider& slider, float end, float duration) {
    return MakeLerp(TweenProperty::SliderValue, &slider, Vec4(end, 0.f, 0.f, 0.f), duration);
}

// --- sequences and control ----------------------------------------------------------------------

engine::Sequence Tweens::Sequence() {
    return TweenManager::CreateSequence();
}

// Object pointers, derived components included, prefer this overload to the void one, so the
// address matches the key stored by Make.
int Tweens::Kill(const Object* target, bool complete) {
    return TweenManager::KillTarget(static_cast<const void*>(target), complete);
}
// Compares the address as given, for targets that are not Objects.
int Tweens::Kill(const void* target, bool complete) {
    return TweenManager::KillTarget(target, complete);
}
// A bare nullptr fits both pointer overloads equally well and would not compile; this one takes it
// and ends nothing.
int Tweens::Kill(std::nullptr_t, bool) {
    return 0;
}
bool Tweens::IsTweening(const Object* target) {
    return TweenManager::IsTweening(static_cast<const void*>(target));
}
bool Tweens::IsTweening(const void* target) {
    return TweenManager::IsTweening(target);
}
int Tweens::KillAll(bool complete) {
    return TweenManager::KillAll(complete);
}

}  // namespace engine
