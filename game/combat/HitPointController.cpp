#include "game/combat/HitPointController.h"

#include <algorithm>
#include <bit>
#include <climits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/inject/Container.h"
#include "engine/render/Camera.h"
#include "engine/time/Clock.h"
#include "engine/tween/Easing.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/combat/HitPointObject.h"
#include "game/presentation/CineCameraController.h"

namespace HitPoints {

namespace {
// The tolerance of the game's timed waits.
constexpr double kTimeEpsilon = 1e-5;

void SetLocalHeight(engine::Transform& t, float y) {
    engine::Vec3 p = t.localPosition();
    p.y = y;
    t.SetLocalPosition(p);
}
}  // namespace

void HitPointController::Construct(CineCameraController* camera) {
    cameraController = camera;
}

void HitPointController::InjectFrom(engine::inject::Container& container) {
    container.Call(this, &HitPointController::Construct);
}

void HitPointController::OnCreate() {
    _hitPointObjects.reserve(static_cast<size_t>(std::max(poolSize, 0)) + 8);
    showing.reserve(_hitPointObjects.capacity());
    freeLabels.reserve(_hitPointObjects.capacity() / 64 + 1);
    showingLabels.reserve(freeLabels.capacity());
    nearLabels.reserve(32);
    for (int i = 0; i < poolSize; ++i) {
        if (!Create())
            break;
    }
}

void HitPointController::OnEnable() {
    subscriptions.Add(
        PlayHitPointAction,
        [this](engine::Vec3 position, int count, engine::Color color, std::string_view icon,
               float scale) { PlayHitPoint(position, count, color, icon, scale); });
    subscriptions.Add(PlayHitPointStringAction,
                      [this](engine::Vec3 position, std::string_view text, engine::Color color,
                             std::string_view icon,
                             float scale) { PlayHitPoint(position, text, color, icon, scale); });
    subscriptions.Add(PlayTargetHitPointAction,
                      [this](const engine::Object* target, engine::Vec3 position, int count,
                             engine::Color color, std::string_view icon, float scale) {
                          PlayHitPoint(target, position, count, color, icon, scale);
                      });
}

void HitPointController::OnDisable() {
    // The events are static and their handlers hold `this`, so they must not stay subscribed while
    // the controller is off.
    subscriptions.Clear();
}

void HitPointController::PlayHitPoint(engine::Vec3 position, int count, engine::Color color,
                                      std::string_view icon, float scale) {
    // A zero count takes no label; the text overload has no such test, so even an empty text shows
    // one.
    if (count == 0)
        return;
    if (HitPointObject* label = Prepare(position, color, scale))
        label->Play(count, icon);
}

void HitPointController::PlayHitPoint(engine::Vec3 position, std::string_view text,
                                      engine::Color color, std::string_view icon, float scale) {
    if (HitPointObject* label = Prepare(position, color, scale))
        label->Play(text, icon);
}

void HitPointController::PlayHitPoint(const engine::Object* target, engine::Vec3 position,
                                      int count, engine::Color color, std::string_view icon,
                                      float scale) {
    if (count == 0)
        return;
    if (HitPointObject* merging = MergingLabel(target, count, color, icon)) {
        Merge(merging->poolIndex, count);
        return;
    }
    HitPointObject* label = Prepare(position, color, scale);
    if (!label)
        return;
    label->Play(count, icon);
    Showing& s = showing[label->poolIndex];
    s.target = engine::Ref<const engine::Object>(target);
    s.count = count;
    s.color = color;
    s.lastHit = engine::Clock::time;
}

HitPointObject* HitPointController::MergingLabel(const engine::Object* target, int count,
                                                 engine::Color color, std::string_view icon) const {
    if (!target)
        return nullptr;
    const double now = engine::Clock::time;
    for (size_t word = 0; word < showingLabels.size(); ++word) {
        for (uint64_t bits = showingLabels[word]; bits != 0; bits &= bits - 1) {
            const size_t index = word * 64 + static_cast<size_t>(std::countr_zero(bits));
            const Showing& s = showing[index];
            if (s.count == 0 || (s.count > 0) != (count > 0) || !(s.color == color) ||
                s.target.Get() != target)
                continue;
            const double shownFor = now - (s.hideAt - HitPointObject::ShowDuration);
            if (now - s.lastHit > mergeGap + kTimeEpsilon || shownFor >= mergeAge)
                continue;
            HitPointObject* label = _hitPointObjects[index];
            const bool hasIcon = label->iconHit && label->iconHit->enabled();
            if (hasIcon ? label->iconHit->sprite != icon : !icon.empty())
                continue;
            return label;
        }
    }
    return nullptr;
}

void HitPointController::Merge(size_t index, int count) {
    Showing& s = showing[index];
    const long long sum = static_cast<long long>(s.count) + count;
    s.count = static_cast<int>(std::clamp<long long>(sum, -INT_MAX, INT_MAX));
    s.lastHit = engine::Clock::time;
    HitPointObject* label = _hitPointObjects[index];
    label->SetCount(s.count);
    engine::Transform* text = label->textMesh ? &label->textMesh->transform() : nullptr;
    // The text at its own size while it is measured, then swelling once.
    if (text && s.punched)
        engine::Tweens::Kill(text, true);
    if (s.content)
        Measure(index, CurrentView(label->transform()));
    if (text && mergePunchDuration > 0.f) {
        engine::Tweens::PunchScale(*text, text->localScale() * mergePunch, mergePunchDuration, 1,
                                   0.f);
        s.punched = true;
    }
}

HitPointController::View HitPointController::CurrentView(const engine::Transform& placed) const {
    // The labels are seen through the camera, or square to this one without a camera.
    if (engine::Camera* camera = cameraController ? cameraController->CurrencyCamera() : nullptr) {
        const engine::Transform& eye = camera->transform();
        return {eye.position(), eye.right(), eye.up(), eye.forward(), !camera->orthographic};
    }
    return {placed.position() - placed.forward(), placed.right(), placed.up(), placed.forward(),
            false};
}

void HitPointController::Measure(size_t index, const View& view) {
    Showing& s = showing[index];
    HitPointObject* label = _hitPointObjects[index];
    const engine::Transform& placed = label->transform();
    // A label turned to the camera has its own x mirrored on the screen: the icon goes to the
    // text's left as seen.
    const bool mirrored = glm::dot(placed.right(), view.right) < 0.f;
    const HitPointObject::Box box = label->Arrange(mirrored ? 1.f : -1.f);
    const engine::Vec2 scale(s.content->localScale().x, s.content->localScale().y);
    s.min = box.min * scale;
    s.max = box.max * scale;
    if (mirrored) {
        const float lo = s.min.x;
        s.min.x = -s.max.x;
        s.max.x = -lo;
    }
}

HitPointObject* HitPointController::Prepare(engine::Vec3 position, engine::Color color,
                                            float scale) {
    HitPointObject* label = GetFree();
    if (!label)
        return nullptr;
    if (label->textMesh)
        label->textMesh->color = color;
    label->transform().SetPosition(position);
    if (label->ContentContainer)
        label->ContentContainer->SetLocalScale(engine::Vec3(scale));
    engine::Camera* camera = cameraController ? cameraController->CurrencyCamera() : nullptr;
    if (camera)
        label->transform().LookAt(camera->transform().position());
    label->gameObject().SetActive(true);
    return label;
}

HitPointObject* HitPointController::GetFree() {
    for (size_t word = 0; word < freeLabels.size(); ++word) {
        // Picks the lowest free index: bit 3 of word 1 is label 67. Empty words are skipped
        // because countr_zero gives 64 for them, which would point into the next word.
        if (freeLabels[word] != 0)
            return _hitPointObjects[word * 64 +
                                    static_cast<size_t>(std::countr_zero(freeLabels[word]))];
    }
    return Create();
}

// Index 70 is bit 6 of word 1. The word must already exist, and the 1 must be 64 bits wide for the
// shift to reach the upper bits.
void HitPointController::SetBit(std::vector<uint64_t>& bits, size_t index, bool set) {
    const uint64_t bit = uint64_t{1} << (index % 64);
    if (set) {
        bits[index / 64] |= bit;
    } else {
        bits[index / 64] &= ~bit;
    }
}

void HitPointController::LabelBusyChanged(size_t index, bool busy) {
    // Inverted, since the set marks the free labels.
    SetBit(freeLabels, index, !busy);
}

void HitPointController::StartShowing(size_t index, engine::Transform* content) {
    Showing& s = showing[index];
    s.content = content;
    s.rising = s.content != nullptr;
    s.riseFrame = engine::Clock::frameCount;
    s.riseElapsed = 0.0;
    // Hidden once ShowDuration of game time has passed (a countdown, so that a shown label
    // costs no routine).
    s.hideAt = engine::Clock::time + HitPointObject::ShowDuration;
    s.lift = 0.f;
    // Not about a target unless the caller says so (PlayHitPoint with a target).
    s.target.Reset();
    s.count = 0;
    HitPointObject* label = _hitPointObjects[index];
    if (s.punched) {
        s.punched = false;
        if (label->textMesh)
            engine::Tweens::Kill(&label->textMesh->transform(), true);
    }
    if (content) {
        const engine::Transform& placed = label->transform();
        const View view = CurrentView(placed);
        Measure(index, view);
        s.origin = placed.position();
        s.up = placed.up();
        s.lift = Lift(index, view);
        SetLocalHeight(*content, s.lift);
    }
    SetBit(showingLabels, index, true);
}

float HitPointController::RiseAt(double elapsed) {
    return HitPointObject::RiseHeight *
           engine::Easing::Evaluate(engine::Ease::OutQuad,
                                    static_cast<float>(elapsed / HitPointObject::ShowDuration));
}

float HitPointController::Lift(size_t index, const View& view) {
    // Moments compared over the time two labels show together: enough that a corner passing
    // another is not missed between two of them.
    constexpr int kSamples = 24;
    constexpr float kTolerance = 1e-5f;
    constexpr float kNearest = 0.05f;  // closer to the eye than this, nothing is compared
    // Only labels placed this near are compared: numbers over one target or its neighbours
    // stack, and in a crowded fight the work stays local instead of growing with the crowd.
    constexpr float kStackReach = 4.f;
    const Showing& n = showing[index];
    // Points as the screen shows them: across and up over the distance along the view, so
    // that a farther label looks smaller and its content climbs less.
    auto seen = [&](engine::Vec3 p, float& depth) {
        const engine::Vec3 d = p - view.eye;
        depth = view.perspective ? glm::dot(d, view.forward) : 1.f;
        return engine::Vec2(glm::dot(d, view.right), glm::dot(d, view.up));
    };
    float depth = 0.f;
    seen(n.origin, depth);
    if (depth < kNearest)
        return 0.f;
    const engine::Vec3 climb(glm::dot(n.up, view.right), glm::dot(n.up, view.up),
                             view.perspective ? glm::dot(n.up, view.forward) : 0.f);
    const float gap = 0.1f * (n.max.y - n.min.y) / depth;
    // The labels near enough to matter, gathered once: at most kMostCompared of them, and at
    // most kMostPasses passes over them. Every push puts the label above one of the others for
    // the whole time they show together, for good (the lift only grows), so a few passes settle
    // it; in a crowd nothing would stay readable anyway, and the work stays bounded.
    constexpr size_t kMostCompared = 32;
    constexpr int kMostPasses = 16;
    nearLabels.clear();
    for (size_t word = 0; word < showingLabels.size() && nearLabels.size() < kMostCompared;
         ++word) {
        for (uint64_t bits = showingLabels[word]; bits != 0 && nearLabels.size() < kMostCompared;
             bits &= bits - 1) {
            const size_t other = word * 64 + static_cast<size_t>(std::countr_zero(bits));
            const engine::Vec3 apart = showing[other].origin - n.origin;
            if (other != index && showing[other].content &&
                glm::dot(apart, apart) <= kStackReach * kStackReach)
                nearLabels.push_back(other);
        }
    }
    float lift = 0.f;
    bool moved = true;
    for (int pass = 0; moved && pass < kMostPasses; ++pass) {
        moved = false;
        for (const size_t other : nearLabels) {
            const Showing& o = showing[other];
            const double left = std::max(o.hideAt - engine::Clock::time, 0.0);
            bool covers = false;
            float needed = lift;
            for (int step = 0; step <= kSamples; ++step) {
                const double t = left * step / kSamples;
                float otherDepth = 0.f;
                const engine::Vec2 p =
                    seen(o.origin + o.up * (o.lift + RiseAt(o.riseElapsed + t)), otherDepth);
                if (otherDepth < kNearest)
                    break;
                const engine::Vec2 lo = (p + o.min) / otherDepth - engine::Vec2(gap);
                const engine::Vec2 hi = (p + o.max) / otherDepth + engine::Vec2(gap);
                // This label's content risen for t, before and after its lift.
                float ownDepth = 0.f;
                const engine::Vec2 own = seen(n.origin + n.up * RiseAt(t), ownDepth);
                const float z = ownDepth + climb.z * lift;
                if (z < kNearest)
                    break;
                const engine::Vec2 q(own.x + climb.x * lift, own.y + climb.y * lift);
                covers = covers || (lo.x < (q.x + n.max.x) / z && (q.x + n.min.x) / z < hi.x &&
                                    lo.y < (q.y + n.max.y) / z && (q.y + n.min.y) / z < hi.y);
                // The lift that puts this label's bottom over the other's top:
                // (own.y + climb.y L + min.y) / (ownDepth + climb.z L) = hi.y.
                const float rate = climb.y - hi.y * climb.z;
                if (rate > kNearest)
                    needed = std::max(needed, (hi.y * ownDepth - own.y - n.min.y) / rate);
            }
            if (!covers)
                continue;
            lift = needed + kTolerance;
            moved = true;
        }
    }
    return lift;
}

void HitPointController::Update() {
    // The showing labels are stepped in pool order, found by index: the arrays may move if the
    // pool grows while the pass runs.
    const long long frame = engine::Clock::frameCount;
    const double delta = static_cast<double>(engine::Clock::deltaTime);
    for (size_t word = 0; word < showingLabels.size(); ++word) {
        for (uint64_t bits = showingLabels[word]; bits != 0; bits &= bits - 1) {
            const size_t index = word * 64 + static_cast<size_t>(std::countr_zero(bits));
            StepShowing(index, frame, delta);
        }
    }
}

void HitPointController::StepShowing(size_t index, long long frame, double delta) {
    Showing& s = showing[index];
    // The rise counts from the frame after the one it began in.
    if (s.rising && s.riseFrame != frame) {
        s.riseElapsed += delta;
        float eased = 1.f;
        if (s.riseElapsed + kTimeEpsilon < HitPointObject::ShowDuration) {
            eased = engine::Easing::Evaluate(
                engine::Ease::OutQuad,
                static_cast<float>(s.riseElapsed / HitPointObject::ShowDuration));
        } else {
            s.rising = false;
        }
        SetLocalHeight(*s.content, s.lift + HitPointObject::RiseHeight * eased);
    }
    if (engine::Clock::time + kTimeEpsilon < s.hideAt)
        return;
    SetBit(showingLabels, index, false);
    if (s.rising) {
        s.rising = false;  // it ends at its top, as the hidden label is left
        SetLocalHeight(*s.content, s.lift + HitPointObject::RiseHeight);
    }
    HitPointObject* label = _hitPointObjects[index];
    label->gameObject().SetActive(false);
    label->SetBusy(false);
}

HitPointObject* HitPointController::Create() {
    engine::GameObject* go =
        scene().Instantiate(hitPointTemplate, &transform(), transform().position());
    HitPointObject* label = go ? go->GetComponent<HitPointObject>() : nullptr;
    if (!label) {
        // Content validation makes this unreachable for loaded scenes.
        engine::Log::Error("HitPointController: template \"" + hitPointTemplate +
                           "\" has no HitPointObject");
        // Keeps a copy without the component from staying in the scene.
        if (go)
            scene().Destroy(go);
        return nullptr;
    }
    go->SetActive(false);
    label->pool = this;
    label->poolIndex = _hitPointObjects.size();
    _hitPointObjects.push_back(label);
    showing.emplace_back();
    // The 65th label is the first to need a second word. Both sets get it, so one index fits both.
    if (freeLabels.size() * 64 < _hitPointObjects.size()) {
        freeLabels.push_back(0);
        showingLabels.push_back(0);
    }
    // Comes last because it reports through `pool` and `poolIndex` and needs the word for its bit.
    // It also makes the new label available to GetFree.
    label->SetBusy(false);
    return label;
}

}  // namespace HitPoints
