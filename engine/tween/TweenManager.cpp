#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Prefetch.h"
#include "engine/core/Statics.h"
#include "engine/core/Transform.h"
#include "engine/time/Clock.h"
#include "engine/time/PointerTable.h"
#include "engine/tween/Easing.h"
#include "engine/tween/TweenRecord.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

namespace engine {

namespace {

// Float sums of frame times land a hair below the exact moment; this much counts as reached.
constexpr double kSlack = 1e-5;

// Records come in blocks that never move: a record keeps its address while the pool grows (the
// library holds a record across the making of other tweens), and the records a step walks lie
// next to each other instead of one allocation each.
constexpr uint32_t kChunkBits = 8;
constexpr uint32_t kChunkSize = 1u << kChunkBits;

struct Chunk {
    Chunk() {
        for (uint32_t k = 0; k < kChunkSize; ++k)
            records[k].extras = &extras[k];
    }
    TweenRecord records[kChunkSize];
    TweenExtras extras[kChunkSize];
};

struct Entry {
    uint32_t index;
    uint32_t generation;
    long long frame = -1;  // the frame it was made in: it counts time from the next frame on
};

struct Pool {
    std::vector<std::unique_ptr<Chunk>> chunks;
    uint32_t size = 0;  // records made so far, free or in use
    std::vector<uint32_t> freeList;
    std::vector<Entry> active;   // stepped every frame, in the order they were made
    std::vector<Entry> pending;  // made since the last step; stepped from the next one
    // Counts steps and clears: a step whose callbacks cleared the pool (or stepped it again)
    // stops walking lists that are no longer its own.
    uint64_t epoch = 0;
    uint64_t nextSerial = 1;  // of the next record made (TweenRecord::serial)
    // Records by target: the first record of each target (index + 1); each record's extras link
    // it to the next and previous records of its target. Kill by target and IsTweening visit
    // only the target's records.
    PointerTable targetHeads;
    // KillTarget's lists, one per nesting level (a kill's callbacks may kill again).
    std::vector<std::vector<uint32_t>> killScratch;
    size_t killDepth = 0;
    // The count of ended objects at which the targets of every record the step runs were last
    // seen alive (none yet: the most a count can be). While the count stays there, the step
    // reads no target's lifetime.
    uint64_t targetsAliveAt = UINT64_MAX;

    TweenRecord& Record(uint32_t i) {
        return chunks[i >> kChunkBits]->records[i & (kChunkSize - 1)];
    }
    // The same as Record(i).extras, found without reading the record.
    TweenExtras& Extras(uint32_t i) {
        return chunks[i >> kChunkBits]->extras[i & (kChunkSize - 1)];
    }
};

constinit Pool pool;

Pool& P() {
    static const int registered = Statics::Register([] { TweenManager::Clear(); });
    (void)registered;
    return pool;
}

// Records exist only once Create (through P) has registered the pool's reset.
TweenRecord& R(uint32_t i) {
    return pool.Record(i);
}

TweenExtras& X(uint32_t i) {
    return pool.Extras(i);
}

// Whether the record's target has ended. While no object has ended since the targets of the
// records stepped on their own were last seen alive (see Pool::targetsAliveAt), such a record's
// target is alive without a look at its lifetime, which lies on a cache line of its own. The
// tweens of a sequence are not in that count: theirs is always read.
bool TargetEnded(const TweenRecord& r) {
    if (Object::Destroyed().Value() == pool.targetsAliveAt && !r.InSequence())
        return false;
    return r.TargetGone();
}

bool Alive(uint32_t i, uint32_t generation) {
    const TweenRecord& r = R(i);
    return r.generation == generation && r.state != TweenState::Free;
}

bool Running(uint32_t i, uint32_t generation) {
    const TweenRecord& r = R(i);
    return r.generation == generation && r.state == TweenState::Active;
}

void LinkTarget(uint32_t i, const void* target) {
    if (!target)
        return;
    Pool& p = P();
    const uint32_t head = p.targetHeads.Get(target);
    X(i).nextOfTarget = head;
    X(i).prevOfTarget = 0;
    if (head)
        X(head - 1).prevOfTarget = i + 1;
    p.targetHeads.Set(target, i + 1);
}

void UnlinkTarget(uint32_t i, const void* target) {
    if (!target)
        return;
    Pool& p = P();
    TweenExtras& x = X(i);
    const uint32_t prev = x.prevOfTarget;
    const uint32_t next = x.nextOfTarget;
    if (prev) {
        X(prev - 1).nextOfTarget = next;
    } else if (next) {
        p.targetHeads.Set(target, next);
    } else {
        p.targetHeads.Erase(target);
    }
    if (next)
        X(next - 1).prevOfTarget = prev;
    x.nextOfTarget = x.prevOfTarget = 0;
}

void ResetRecord(uint32_t i) {
    TweenRecord& r = R(i);
    TweenExtras& x = *r.extras;
    if (x.target) {
        UnlinkTarget(i, x.target);
        x.target = nullptr;
    }
    if (r.lifetime)
        x.life.reset();
    if (r.property == TweenProperty::Custom) {
        x.getter = nullptr;
        x.setter = nullptr;
    }
    if (r.Has(kOnUpdate))
        x.onUpdate = nullptr;
    if (r.Has(kOnComplete))
        x.onComplete = nullptr;
    if (r.Has(kOnKill))
        x.onKill = nullptr;
    if (r.Has(kOnStepComplete))
        x.onStepComplete = nullptr;
    // Only the kind of tween the record was used for set the rest (the mode never changes).
    switch (r.mode) {
        case TweenMode::Jump:
            x.jumpPower = 0.f;
            x.jumps = 1;
            break;
        case TweenMode::Shake:
        case TweenMode::Punch:
            x.path.clear();  // the vectors keep their capacity for the next user
            x.vibrato = 10;
            x.elasticity = 1.f;
            break;
        case TweenMode::Sequence:
            x.items.clear();
            x.lastInsert = 0.0;
            break;
        default:
            break;
    }
    const uint32_t generation = r.generation;
    r = TweenRecord{};
    r.generation = generation;
    r.extras = &x;
}

void FinishRelease(uint32_t i) {
    ResetRecord(i);
    P().freeList.push_back(i);
}

// Keeps a record's callbacks alive while one of them runs: a release during the call is
// completed when the outermost call returns.
class BusyScope {
public:
    explicit BusyScope(uint32_t index) : index(index) { R(index).busy++; }
    ~BusyScope() {
        TweenRecord& r = R(index);
        if (--r.busy == 0 && r.releasePending) {
            r.releasePending = false;
            FinishRelease(index);
        }
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    uint32_t index;
};

void Invoke(uint32_t i, std::function<void()> TweenExtras::*member, TweenCallback bit) {
    if (!R(i).Has(bit))
        return;
    BusyScope busy(i);
    (X(i).*member)();
}

// Returns the record to the pool at once, with its sequence's tweens, without callbacks.
void Dispose(uint32_t i) {
    TweenRecord& r = R(i);
    if (r.state == TweenState::Free)
        return;
    r.state = TweenState::Free;
    if (++r.generation == 0)
        r.generation = 1;
    if (r.mode == TweenMode::Sequence) {
        for (const SequenceItem& item : r.extras->items) {
            if (item.callback || item.generation == 0)
                continue;
            if (Alive(item.index, item.generation))
                Dispose(item.index);
        }
    }
    if (r.busy > 0) {
        r.releasePending = true;
    } else {
        FinishRelease(i);
    }
}

// Runs OnKill of the tweens inside a sequence that have not had it, then of the record.
void FireKill(uint32_t i) {
    TweenRecord& r = R(i);
    uint32_t generation = r.generation;
    if (r.mode == TweenMode::Sequence) {
        BusyScope busy(i);
        for (size_t k = 0; k < X(i).items.size(); ++k) {
            SequenceItem& item = X(i).items[k];
            if (item.callback || item.generation == 0)
                continue;
            if (!Alive(item.index, item.generation))
                continue;
            FireKill(item.index);
            if (!Alive(i, generation))
                return;
        }
    }
    if (R(i).killFired)
        return;
    R(i).killFired = true;
    Invoke(i, &TweenExtras::onKill, kOnKill);
}

// --- values -----------------------------------------------------------------------------------

Vec4 FromQuat(const Quat& q) {
    return Vec4(q.x, q.y, q.z, q.w);
}
Quat ToQuat(const Vec4& v) {
    return Quat(v.w, v.x, v.y, v.z);
}
Vec4 FromVec3(const Vec3& v) {
    return Vec4(v, 0.f);
}
Vec4 FromVec2(const Vec2& v) {
    return Vec4(v, 0.f, 0.f);
}
Vec4 FromColor(const Color& c) {
    return Vec4(c.r, c.g, c.b, c.a);
}
Color ToColor(const Vec4& v) {
    return Color{v.x, v.y, v.z, v.w};
}

Quat Slerp(const Quat& a, Quat b, float t) {
    if (t <= 0.f)
        return a;
    if (t >= 1.f)
        return b;
    float cosTheta = glm::dot(a, b);
    if (cosTheta < 0.f) {  // the shortest way round
        b = -b;
        cosTheta = -cosTheta;
    }
    if (cosTheta > 0.9995f)
        return glm::normalize(a * (1.f - t) + b * t);
    float theta = std::acos(cosTheta);
    float s = std::sin(theta);
    return (a * std::sin((1.f - t) * theta) + b * std::sin(t * theta)) / s;
}

Quat QuatPow(const Quat& q, int n) {
    float angle = glm::angle(q);
    if (angle < 1e-6f)
        return QuatIdentity();
    return glm::angleAxis(angle * static_cast<float>(n), glm::axis(q));
}

Vec4 Read(TweenRecord& r, uint32_t i) {
    switch (r.property) {
        case TweenProperty::None:
            return Vec4(0.f);
        case TweenProperty::Custom: {
            if (!r.extras->getter)
                return Vec4(0.f);
            BusyScope busy(i);
            return X(i).getter();
        }
        case TweenProperty::Position:
            return FromVec3(static_cast<Transform*>(r.object)->position());
        case TweenProperty::LocalPosition:
            return FromVec3(static_cast<Transform*>(r.object)->localPosition());
        case TweenProperty::Rotation:
            return FromQuat(static_cast<Transform*>(r.object)->rotation());
        case TweenProperty::LocalRotation:
            return FromQuat(static_cast<Transform*>(r.object)->localRotation());
        case TweenProperty::LocalScale:
            return FromVec3(static_cast<Transform*>(r.object)->localScale());
        case TweenProperty::AnchorPos:
            return FromVec2(static_cast<RectTransform*>(r.object)->anchoredPosition);
        case TweenProperty::SizeDelta:
            return FromVec2(static_cast<RectTransform*>(r.object)->sizeDelta);
        case TweenProperty::CanvasAlpha:
            return Vec4(static_cast<CanvasGroup*>(r.object)->alpha, 0.f, 0.f, 0.f);
        case TweenProperty::GraphicColor:
            return FromColor(static_cast<Graphic*>(r.object)->color);
        case TweenProperty::GraphicAlpha:
            return Vec4(static_cast<Graphic*>(r.object)->color.a, 0.f, 0.f, 0.f);
        case TweenProperty::FillAmount:
            return Vec4(static_cast<Image*>(r.object)->fillAmount, 0.f, 0.f, 0.f);
        case TweenProperty::SliderValue:
            return Vec4(static_cast<Slider*>(r.object)->value(), 0.f, 0.f, 0.f);
    }
    return Vec4(0.f);
}

void Write(uint32_t i, Vec4 v) {
    TweenRecord& r = R(i);
    if (r.property == TweenProperty::None)
        return;
    if (r.snapping && !r.isQuat)
        v = glm::round(v);
    if (r.axisMask != 0xF) {
        Vec4 current = Read(r, i);
        for (int c = 0; c < 4; ++c) {
            if (!(r.axisMask & (1u << c)))
                v[c] = current[c];
        }
    }
    switch (r.property) {
        case TweenProperty::None:
            break;
        case TweenProperty::Custom:
            if (r.extras->setter) {
                BusyScope busy(i);
                X(i).setter(v);
            }
            break;
        case TweenProperty::Position:
            static_cast<Transform*>(r.object)->SetPosition(Vec3(v));
            break;
        case TweenProperty::LocalPosition:
            static_cast<Transform*>(r.object)->SetLocalPosition(Vec3(v));
            break;
        case TweenProperty::Rotation:
            static_cast<Transform*>(r.object)->SetRotation(ToQuat(v));
            break;
        case TweenProperty::LocalRotation:
            static_cast<Transform*>(r.object)->SetLocalRotation(ToQuat(v));
            break;
        case TweenProperty::LocalScale:
            static_cast<Transform*>(r.object)->SetLocalScale(Vec3(v));
            break;
        case TweenProperty::AnchorPos:
            static_cast<RectTransform*>(r.object)->anchoredPosition = Vec2(v);
            break;
        case TweenProperty::SizeDelta:
            static_cast<RectTransform*>(r.object)->sizeDelta = Vec2(v);
            break;
        case TweenProperty::CanvasAlpha:
            static_cast<CanvasGroup*>(r.object)->alpha = std::clamp(v.x, 0.f, 1.f);
            break;
        case TweenProperty::GraphicColor:
            static_cast<Graphic*>(r.object)->color = ToColor(v);
            break;
        case TweenProperty::GraphicAlpha:
            static_cast<Graphic*>(r.object)->color.a = v.x;
            break;
        case TweenProperty::FillAmount:
            static_cast<Image*>(r.object)->fillAmount = std::clamp(v.x, 0.f, 1.f);
            break;
        case TweenProperty::SliderValue: {
            BusyScope busy(i);  // the slider reports the change to its listeners
            static_cast<Slider*>(r.object)->SetValue(v.x);
            break;
        }
    }
}

Vec3 ShakeOffset(const std::vector<Vec3>& path, float e) {
    const int n = static_cast<int>(path.size());
    if (n == 0)
        return Vec3(0.f);
    float x = e * static_cast<float>(n);
    int segment = std::clamp(static_cast<int>(std::floor(x)), 0, n - 1);
    float local = std::clamp(x - static_cast<float>(segment), 0.f, 1.f);
    Vec3 from = segment == 0 ? Vec3(0.f) : path[static_cast<size_t>(segment - 1)];
    Vec3 to = path[static_cast<size_t>(segment)];
    return from * (1.f - local) + to * local;
}

Vec3 PunchOffset(const TweenRecord& r, float e) {
    const TweenExtras& x = *r.extras;
    if (x.path.empty() || e >= 1.f)
        return Vec3(0.f);
    int halfSwings = std::max(1, static_cast<int>(std::lround(x.vibrato * r.duration)));
    float s = std::sin(3.14159265f * static_cast<float>(halfSwings) * e);
    if (s < 0.f)
        s *= x.elasticity;
    return x.path[0] * ((1.f - e) * s);
}

Vec4 Offset(const TweenRecord& r, const Vec3& offset) {
    if (r.isQuat)
        return FromQuat(ToQuat(r.start) * QuatFromEuler(offset));
    return r.start + Vec4(offset, 0.f);
}

Vec4 Compute(uint32_t i, int loop, float e) {
    TweenRecord& r = R(i);
    Vec4 a = r.start;
    Vec4 b = r.end;
    if (r.loopType == LoopType::Incremental && loop > 0 &&
        (r.mode == TweenMode::Lerp || r.mode == TweenMode::Jump)) {
        if (r.isQuat) {
            Quat step = QuatPow(ToQuat(b) * glm::inverse(ToQuat(a)), loop);
            a = FromQuat(step * ToQuat(a));
            b = FromQuat(step * ToQuat(b));
        } else {
            Vec4 delta = (b - a) * static_cast<float>(loop);
            a += delta;
            b += delta;
        }
    }
    switch (r.mode) {
        case TweenMode::Lerp:
            if (r.isQuat)
                return FromQuat(Slerp(ToQuat(a), ToQuat(b), e));
            return a * (1.f - e) + b * e;
        case TweenMode::Jump: {
            Vec4 v = a * (1.f - e) + b * e;
            float hops = e * static_cast<float>(std::max(1, r.extras->jumps));
            float h = e >= 1.f ? 0.f : hops - std::floor(hops);
            v.y += r.extras->jumpPower * 4.f * h * (1.f - h);
            return v;
        }
        case TweenMode::Shake:
            return Offset(r, ShakeOffset(r.extras->path, e));
        case TweenMode::Punch:
            return Offset(r, PunchOffset(r, e));
        case TweenMode::LookAt: {
            if (r.followMovement) {
                Vec3 from = static_cast<Transform*>(r.object)->position();
                Vec3 direction = r.lookPoint - from;
                if (glm::dot(direction, direction) > 1e-10f) {
                    r.end = FromQuat(QuatLookRotation(direction));
                }
            }
            return FromQuat(Slerp(ToQuat(r.start), ToQuat(r.end), e));
        }
        case TweenMode::Interval:
        case TweenMode::Sequence:
            break;
    }
    return a;
}

void SequenceGoto(uint32_t i, uint32_t generation, double local);
void Goto(uint32_t i, uint32_t generation, double position);

// Writes the value of `loop` at fraction t of it.
void Apply(uint32_t i, uint32_t generation, int loop, double t) {
    TweenRecord& r = R(i);
    if (r.mode == TweenMode::Interval)
        return;
    if (r.mode == TweenMode::Sequence) {
        SequenceGoto(i, generation, t * r.duration);
        return;
    }
    if (TargetEnded(r))
        return;
    float f = static_cast<float>(t);
    if (r.loopType == LoopType::Yoyo && loop % 2 == 1)
        f = 1.f - f;
    Write(i, Compute(i, loop, Easing::Evaluate(r.ease, f)));
}

void Startup(uint32_t i) {
    TweenRecord& r = R(i);
    r.started = true;
    if (r.mode == TweenMode::Interval || r.mode == TweenMode::Sequence)
        return;
    if (TargetEnded(r))
        return;
    Vec4 current = Read(r, i);
    TweenRecord& s = R(i);
    s.start = current;
    if (s.axisMask != 0xF) {
        for (int c = 0; c < 4; ++c) {
            if (!(s.axisMask & (1u << c)))
                s.end[c] = current[c];
        }
    }
    if (s.mode == TweenMode::LookAt) {
        if (s.followMovement && !s.Has(kOnStepComplete)) {
            // The step that starts it goes on to compute its value, which takes the direction
            // again from the same place (no callback can move the transform in between): that
            // one is the end. Facing the start stays the end when the direction is none.
            s.end = current;
        } else {
            Vec3 direction = s.lookPoint - static_cast<Transform*>(s.object)->position();
            s.end = glm::dot(direction, direction) > 1e-10f ? FromQuat(QuatLookRotation(direction))
                                                            : current;
        }
    }
}

// Completion: the end value, then OnUpdate, OnStepComplete, OnComplete and OnKill.
void Finish(uint32_t i, uint32_t generation) {
    TweenRecord& r = R(i);
    r.state = TweenState::Ending;
    int finalLoop = r.loops > 0 ? r.loops - 1 : std::max(0, r.completedLoops);
    r.completedLoops = finalLoop;
    Apply(i, generation, finalLoop, 1.0);
    if (!Alive(i, generation))
        return;
    Invoke(i, &TweenExtras::onUpdate, kOnUpdate);
    if (!Alive(i, generation))
        return;
    R(i).completedLoops = finalLoop + 1;
    Invoke(i, &TweenExtras::onStepComplete, kOnStepComplete);
    if (!Alive(i, generation))
        return;
    Invoke(i, &TweenExtras::onComplete, kOnComplete);
    if (!Alive(i, generation))
        return;
    if (R(i).InSequence()) {
        R(i).state = TweenState::DoneInSequence;
        return;
    }
    FireKill(i);
    if (Alive(i, generation))
        Dispose(i);
}

// Puts the tweens of a sequence back to their start for the next loop.
void Rewind(uint32_t i) {
    for (size_t k = X(i).items.size(); k-- > 0;) {
        SequenceItem& item = X(i).items[k];
        if (item.callback) {
            item.fired = false;
            continue;
        }
        if (!Alive(item.index, item.generation))
            continue;
        TweenRecord& c = R(item.index);
        if (c.killFired || !c.started)
            continue;
        if (c.mode == TweenMode::Sequence) {
            Rewind(item.index);
        } else {
            Apply(item.index, item.generation, 0, 0.0);
        }
        c.state = TweenState::Active;
        c.completedLoops = 0;
        c.elapsed = 0.0;
    }
}

void SequenceGoto(uint32_t i, uint32_t generation, double local) {
    BusyScope busy(i);
    for (size_t k = 0; k < X(i).items.size(); ++k) {
        SequenceItem& item = X(i).items[k];
        if (item.callback) {
            if (!item.fired && local + kSlack >= item.start) {
                item.fired = true;
                item.callback();
                if (!Alive(i, generation))
                    return;
            }
            continue;
        }
        if (!Running(item.index, item.generation))
            continue;
        TweenRecord& c = R(item.index);
        if (c.TargetGone()) {
            c.killFired = true;  // its object is gone: no callbacks
            c.state = TweenState::DoneInSequence;
            continue;
        }
        double childTime = local - item.start;
        if (childTime + kSlack < 0.0)
            continue;
        c.elapsed = std::max(0.0, childTime);
        if (!c.started) {
            if (c.elapsed + kSlack < c.delay)
                continue;
            Startup(item.index);
            if (!Running(item.index, item.generation))
                continue;
        }
        Goto(item.index, item.generation, std::max(0.0, R(item.index).elapsed - c.delay));
        if (!Alive(i, generation))
            return;
    }
}

// Moves a started record to `position` seconds after its delay.
void Goto(uint32_t i, uint32_t generation, double position) {
    TweenRecord& r = R(i);
    const double d = r.duration;
    bool finishing = d <= 0.0 || (r.loops > 0 && position + kSlack >= r.loops * d);
    int loop = 0;
    double local = 0.0;
    if (d > 0.0 && position + kSlack < d) {
        local = position;  // within the first loop (the usual case)
    } else if (d > 0.0) {
        double whole = std::floor(position / d);
        loop = whole > 2e9 ? 2000000000 : static_cast<int>(whole);
        local = position - loop * d;
        if (d - local <= kSlack) {
            ++loop;
            local = 0.0;
        }
    }
    if (finishing)
        loop = r.loops > 0 ? r.loops - 1 : loop;
    while (R(i).completedLoops < loop) {
        if (R(i).mode == TweenMode::Sequence) {
            SequenceGoto(i, generation, R(i).duration);
            if (!Running(i, generation))
                return;
            Rewind(i);
        }
        R(i).completedLoops++;
        Invoke(i, &TweenExtras::onStepComplete, kOnStepComplete);
        if (!Running(i, generation))
            return;
    }
    if (finishing) {
        Finish(i, generation);
        return;
    }
    Apply(i, generation, loop, local / d);
    if (!Running(i, generation))
        return;
    Invoke(i, &TweenExtras::onUpdate, kOnUpdate);
}

void StepRecord(uint32_t i, uint32_t generation, float dt) {
    TweenRecord& r = R(i);
    if (TargetEnded(r)) {
        Dispose(i);  // its object is gone: ended without callbacks
        return;
    }
    r.elapsed += static_cast<double>(dt);
    if (!r.started) {
        if (r.elapsed + kSlack < r.delay)
            return;
        Startup(i);
        if (!Running(i, generation))
            return;
    }
    Goto(i, generation, std::max(0.0, R(i).elapsed - R(i).delay));
}

void KillRecord(uint32_t i, bool complete) {
    TweenRecord& r = R(i);
    uint32_t generation = r.generation;
    if (r.state != TweenState::Active)
        return;
    if (TargetEnded(r)) {
        if (r.InSequence()) {
            r.killFired = true;
            r.state = TweenState::DoneInSequence;
        } else {
            Dispose(i);
        }
        return;
    }
    if (complete) {
        if (!r.started) {
            Startup(i);
            if (!Running(i, generation))
                return;
        }
        Finish(i, generation);
        return;
    }
    if (r.InSequence()) {
        r.state = TweenState::DoneInSequence;
        FireKill(i);
        return;
    }
    r.state = TweenState::Ending;
    FireKill(i);
    if (Alive(i, generation))
        Dispose(i);
}

double Span(const TweenRecord& r) {
    return static_cast<double>(r.delay) + static_cast<double>(r.duration) * std::max(1, r.loops);
}

TweenRecord* SequenceForEdit(const Tween& sequence) {
    TweenRecord* s = TweenManager::Find(sequence);
    if (!s || s->mode != TweenMode::Sequence || s->state != TweenState::Active)
        return nullptr;
    if (s->started || s->elapsed > 0.0 || s->InSequence()) {
        Log::Warning("A sequence cannot be changed once it has started or been nested.");
        return nullptr;
    }
    return s;
}

}  // namespace

// --- public -----------------------------------------------------------------------------------

Tween TweenManager::Create(TweenMode mode, TweenProperty property) {
    Pool& p = P();
    uint32_t i;
    if (!p.freeList.empty()) {
        i = p.freeList.back();
        p.freeList.pop_back();
    } else {
        if (p.size == p.chunks.size() * kChunkSize)
            p.chunks.push_back(std::make_unique<Chunk>());
        i = p.size++;
    }
    TweenRecord& r = R(i);
    r.state = TweenState::Active;
    r.mode = mode;
    r.property = property;
    r.ease = Easing::kDefault;
    r.isQuat = property == TweenProperty::Rotation || property == TweenProperty::LocalRotation;
    r.serial = p.nextSerial++;
    p.pending.push_back(Entry{i, r.generation, Clock::frameCount});
    return Tween(i, r.generation);
}

Sequence TweenManager::CreateSequence() {
    Tween t = Create(TweenMode::Sequence, TweenProperty::None);
    return Sequence(t.index, t.generation);
}

TweenRecord* TweenManager::Find(const Tween& tween) {
    Pool& p = P();
    if (tween.generation == 0 || tween.index >= p.size)
        return nullptr;
    TweenRecord& r = R(tween.index);
    if (r.generation != tween.generation || r.state == TweenState::Free)
        return nullptr;
    return &r;
}

// The entry's tween is still stepped on its own: not ended, not put in a sequence.
bool SteppedAlone(const Entry& e) {
    const TweenRecord& r = R(e.index);
    return r.generation == e.generation && r.state == TweenState::Active && !r.InSequence();
}

// Whether the targets of the records the step runs on their own are all alive (then no object
// can end one of them without counting as ended).
bool SteppedTargetsAlive(const Pool& p) {
    for (const Entry& e : p.active) {
        if (SteppedAlone(e) && R(e.index).TargetGone())
            return false;
    }
    return true;
}

// The step will likely complete the tween (a hint only).
bool AboutToEnd(const TweenRecord& r, float delta) {
    return r.loops > 0 &&
           r.elapsed + delta + kSlack >= r.delay + static_cast<double>(r.duration) * r.loops;
}

bool WritesTransform(const TweenRecord& r) {
    return r.property >= TweenProperty::Position && r.property <= TweenProperty::LocalScale;
}

// Where the fields of the object a step reads and writes begin: a component's own fields come
// after what every component has, a cache line or more past its start. Only the kinds that run
// by the hundred are named; for the others, the start of the object. The object must be alive.
// A transform's own fields (local values, parent link, children, kept world values) follow the
// component's, within two lines of kTransformSpan bytes.
constexpr size_t kTransformSpan = 48;

inline const char* WrittenFields(const TweenRecord& r) {
    const void* fields = r.object;
    if (WritesTransform(r)) {
        fields = reinterpret_cast<const char*>(static_cast<const Transform*>(r.object)) +
                 sizeof(Component);
    } else if (r.property == TweenProperty::FillAmount) {
        fields = &static_cast<const Image*>(r.object)->fillAmount;
    }
    return static_cast<const char*>(fields);
}

// Most of a step's time is spent waiting for memory: the record, its target's lifetime and the
// object it writes lie anywhere. The step asks for them a few entries ahead, so that they
// arrive while the entries before are stepped. The objects lie on pages of their own, and a
// request for one waits for its page to be looked up: asked for kTargetsBatch at a time, the
// lookups overlap instead of coming one per entry.
constexpr size_t kRecordsAhead = 24;
constexpr size_t kTargetsAhead = 8;
constexpr size_t kTargetsBatch = 16;

void TweenManager::Step(float scaledDelta, float unscaledDelta) {
    Pool& p = P();
    const uint64_t epoch = ++p.epoch;
    p.active.insert(p.active.end(), p.pending.begin(), p.pending.end());
    p.pending.clear();
    // Records made while the count stood still had living targets. After an object ended, one
    // look at every target tells whether the count can be trusted again.
    const uint64_t destroyed = Object::Destroyed().Value();
    if (destroyed != p.targetsAliveAt && SteppedTargetsAlive(p))
        p.targetsAliveAt = destroyed;
    const bool readLifetimes = destroyed != p.targetsAliveAt;
    const long long frame = Clock::frameCount;
    const size_t count = p.active.size();
    // Steps the entries in order and closes up behind those that ended, in the same pass.
    size_t kept = 0;
    for (size_t k = 0; k < count; ++k) {
        if (k + kRecordsAhead < count) {
            const TweenRecord* ahead = &R(p.active[k + kRecordsAhead].index);
            Prefetch(ahead);
            Prefetch(reinterpret_cast<const char*>(ahead) + 64);
        }
        // Every kTargetsBatch entries: the objects of the next kTargetsBatch entries, from
        // kTargetsAhead on.
        const size_t batchEnd =
            k % kTargetsBatch == 0 ? std::min(count, k + kTargetsAhead + kTargetsBatch) : 0;
        for (size_t j = k + kTargetsAhead; j < batchEnd; ++j) {
            const TweenRecord& ahead = R(p.active[j].index);
            if (readLifetimes || ahead.InSequence()) {
                if (readLifetimes)
                    Prefetch(ahead.lifetime);
                // The object it writes (its start: the object may be gone, so no member is
                // named).
                Prefetch(ahead.object);
            } else {
                // The fields of the object it writes (its target is alive, see TargetEnded).
                const char* fields = WrittenFields(ahead);
                Prefetch(fields);
                if (WritesTransform(ahead))
                    Prefetch(fields + kTransformSpan);
            }
            if (AboutToEnd(ahead, ahead.unscaled ? unscaledDelta : scaledDelta))
                Prefetch(ahead.extras);  // its release reads them
        }
        const Entry e = p.active[k];
        // A tween made earlier in this frame starts counting from the next frame, so that a
        // tween of d seconds made at time t completes at t + d. (Its entry is kept unread; if
        // it has ended already, the next step drops it.)
        if (e.frame != frame) {
            if (!SteppedAlone(e))
                continue;
            StepRecord(e.index, e.generation, R(e.index).unscaled ? unscaledDelta : scaledDelta);
            if (p.epoch != epoch)
                return;  // a callback cleared the pool or stepped it: the lists are new
            if (!SteppedAlone(e))
                continue;
        }
        p.active[kept++] = e;
    }
    p.active.erase(p.active.begin() + static_cast<std::ptrdiff_t>(kept), p.active.end());
}

int TweenManager::ActiveCount() {
    Pool& p = P();
    int n = 0;
    for (uint32_t i = 0; i < p.size; ++i) {
        const TweenRecord& r = R(i);
        if (r.state == TweenState::Active && !r.InSequence())
            ++n;
    }
    return n;
}

int TweenManager::PoolSize() {
    return static_cast<int>(P().size);
}

void TweenManager::Clear() {
    Pool& p = P();
    ++p.epoch;
    p.active.clear();
    p.pending.clear();
    p.freeList.clear();
    p.targetsAliveAt = UINT64_MAX;
    for (uint32_t k = p.size; k-- > 0;) {
        TweenRecord& r = R(k);
        if (r.state != TweenState::Free) {
            r.state = TweenState::Free;
            if (++r.generation == 0)
                r.generation = 1;
        }
        if (r.busy > 0) {
            r.releasePending = true;  // returned to the pool when its callback ends
        } else {
            ResetRecord(k);
            p.freeList.push_back(k);
        }
    }
}

void TweenManager::Kill(const Tween& tween, bool complete) {
    const TweenRecord* r = Find(tween);
    if (!r)
        return;
    // Ending a tween reads the rest of its record, its extras and its target's lifetime: asked
    // for together, they arrive in the time of one.
    Prefetch(reinterpret_cast<const char*>(r) + 64);
    Prefetch(r->extras);
    Prefetch(r->lifetime);
    KillRecord(tween.index, complete);
}

bool TweenManager::Restart(Tween& tween) {
    TweenRecord* r = Find(tween);
    if (!r || r->state != TweenState::Active || r->InSequence() || TargetEnded(*r) ||
        r->Has(kOnKill) || r->busy > 0)
        return false;
    Pool& p = P();
    // A new generation, as the record would have after going through the pool: the old handles
    // read as ended and the old run's entry in the step list is dropped at the next step.
    if (++r->generation == 0)
        r->generation = 1;
    r->started = false;
    r->elapsed = 0.0;
    r->completedLoops = 0;
    r->serial = p.nextSerial++;
    p.pending.push_back(Entry{tween.index, r->generation, Clock::frameCount});
    tween = Tween(tween.index, r->generation);
    return true;
}

void TweenManager::Retarget(const Tween& tween, const void* target) {
    TweenRecord* r = Find(tween);
    if (!r || r->extras->target == target)
        return;
    UnlinkTarget(tween.index, r->extras->target);
    r->extras->target = target;
    LinkTarget(tween.index, target);
}

int TweenManager::KillTarget(const void* target, bool complete) {
    if (!target)
        return 0;
    Pool& p = P();
    const uint64_t before = p.nextSerial;  // tweens made by the callbacks below are spared
    if (p.killScratch.size() <= p.killDepth)
        p.killScratch.emplace_back();
    // Killed in the order of their records, as a walk over the pool would meet them.
    std::vector<uint32_t>& found = p.killScratch[p.killDepth];
    found.clear();
    for (uint32_t k = p.targetHeads.Get(target); k; k = X(k - 1).nextOfTarget)
        found.push_back(k - 1);
    if (found.empty())
        return 0;
    std::sort(found.begin(), found.end());
    ++p.killDepth;
    int killed = 0;
    for (size_t n = 0; n < p.killScratch[p.killDepth - 1].size(); ++n) {
        const uint32_t i = p.killScratch[p.killDepth - 1][n];
        TweenRecord& r = R(i);
        if (r.state != TweenState::Active || X(i).target != target || r.serial >= before)
            continue;
        KillRecord(i, complete);
        ++killed;
    }
    --p.killDepth;
    return killed;
}

bool TweenManager::IsTweening(const void* target) {
    if (!target)
        return false;
    Pool& p = P();
    for (uint32_t k = p.targetHeads.Get(target); k; k = X(k - 1).nextOfTarget) {
        const TweenRecord& r = R(k - 1);
        if (r.state == TweenState::Active && !TargetEnded(r))
            return true;
    }
    return false;
}

int TweenManager::KillAll(bool complete) {
    Pool& p = P();
    const uint64_t before = p.nextSerial;
    int killed = 0;
    for (uint32_t i = 0; i < p.size; ++i) {
        TweenRecord& r = R(i);
        if (r.state != TweenState::Active || r.InSequence() || r.serial >= before)
            continue;
        KillRecord(i, complete);
        ++killed;
    }
    return killed;
}

void TweenManager::SequenceAdd(const Tween& sequence, const Tween& tween, double at, bool join) {
    TweenRecord* s = SequenceForEdit(sequence);
    if (!s)
        return;
    TweenRecord* c = Find(tween);
    if (!c || c == s || c->state != TweenState::Active)
        return;
    if (c->started || c->elapsed > 0.0 || c->InSequence()) {
        Log::Warning("Only a tween that has not started yet can be put in a sequence.");
        return;
    }
    if (c->loops < 0)
        c->loops = 1;  // an endless tween would never let the sequence end
    double start =
        join ? s->extras->lastInsert : (at < 0.0 ? static_cast<double>(s->duration) : at);
    c->parentIndex = sequence.index + 1;
    c->parentGeneration = sequence.generation;
    s->extras->items.push_back(SequenceItem{tween.index, tween.generation, start, {}, false});
    s->extras->lastInsert = start;
    s->duration = static_cast<float>(std::max(static_cast<double>(s->duration), start + Span(*c)));
}

void TweenManager::SequenceAddInterval(const Tween& sequence, float seconds) {
    TweenRecord* s = SequenceForEdit(sequence);
    if (!s || !(seconds > 0.f))
        return;
    s->duration += seconds;
}

void TweenManager::SequenceAddCallback(const Tween& sequence, double at,
                                       std::function<void()> callback) {
    TweenRecord* s = SequenceForEdit(sequence);
    if (!s || !callback)
        return;
    double start = at < 0.0 ? static_cast<double>(s->duration) : at;
    s->extras->items.push_back(SequenceItem{0, 0, start, std::move(callback), false});
    s->duration = static_cast<float>(std::max(static_cast<double>(s->duration), start));
}

}  // namespace engine
