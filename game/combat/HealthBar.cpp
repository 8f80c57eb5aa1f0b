#include "game/combat/HealthBar.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/time/Clock.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"

void HealthBar::OnCreate() {
    saveParent = engine::Ref<engine::Transform>(transform().parent());
    hadOwner = saveParent.Get() != nullptr;
    if (hadOwner)
        transform().SetParent(nullptr, true);
}

void HealthBar::SetHealth(int health, int maxValue) {
    float fraction = 0.f;
    if (maxValue != 0)
        fraction = std::clamp(static_cast<float>(health) / static_cast<float>(maxValue), 0.f, 1.f);
    if (!healthSliderMain)
        return;
    // Only the latest front fill completes (each one ends the one before): the trailing fill
    // follows it to this fraction.
    shownFraction = fraction;
    // Only the bar fills its images: a running fill starts over towards the new fraction, as
    // killing it and making it again would (a hit starts the same fill twice: for the bar, and
    // as the bar shows), without a search through every tween by target.
    if (engine::Tweens::FillAmountAgain(mainFill, *healthSliderMain, fraction))
        return;
    if (mainFill.IsActive())
        mainFill.Kill();
    mainFill = engine::Tweens::FillAmount(*healthSliderMain, fraction, 0.1f)
                   .SetEase(engine::Ease::Flash)
                   .OnComplete([this] { FollowWithTrailingFill(); });
}

void HealthBar::FollowWithTrailingFill() {
    if (!healthSliderDublicate)
        return;
    if (engine::Tweens::FillAmountAgain(trailingFill, *healthSliderDublicate, shownFraction))
        return;
    if (trailingFill.IsActive())
        trailingFill.Kill();
    trailingFill = engine::Tweens::FillAmount(*healthSliderDublicate, shownFraction, 0.3f)
                       .SetEase(engine::Ease::Flash);
}

void HealthBar::Show(bool show) {
    if (mainContainer)
        mainContainer->gameObject().SetActive(show);
}

bool HealthBar::IsShown() const {
    return mainContainer && mainContainer->gameObject().activeSelf();
}

void HealthBar::SetHealthBarColor(TeamType team) {
    if (!healthSliderMain)
        return;
    engine::Color color{0.f, 0.f, 0.f, 0.f};
    for (const HealthBarSet& set : healthBarSets) {
        if (set.Team == team) {
            color = set.Color;
            break;
        }
    }
    healthSliderMain->color = color;
}

void HealthBar::ResetHealtBar() {
    if (healthSliderMain)
        healthSliderMain->fillAmount = 0.f;
}

void HealthBar::Update() {
    engine::Transform& self = transform();
    engine::Transform* ownerTransform = saveParent.Get();
    if (!ownerTransform) {
        if (hadOwner)
            engine::Object::Destroy(&gameObject());
        return;
    }
    const engine::Vec3 owner = ownerTransform->position();
    const engine::Vec3 target{owner.x, Height, owner.z};
    const engine::Vec3 here = self.position();
    // A detached bar that has caught up with a standing owner stays where it is.
    if (!self.parent() && here == target)
        return;
    const engine::Vec3 toTarget = target - here;
    const float distance = glm::length(toTarget);
    // Within the shown bar's reach it lands whether shown or not (the hidden bar is faster):
    // only a bar further away asks which speed it has.
    static_assert(HiddenFollowSpeed >= FollowSpeed);
    float reach = FollowSpeed * engine::Clock::deltaTime;
    if (distance > reach && !IsShown())
        reach = HiddenFollowSpeed * engine::Clock::deltaTime;
    if (distance <= reach || distance <= 0.f)
        self.SetPosition(target);
    else
        self.SetPosition(here + toTarget / distance * reach);
}
