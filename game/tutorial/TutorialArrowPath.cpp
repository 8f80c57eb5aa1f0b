/*
 * Draws a line along the navigation path from the hero to a target. Update recomputes the path at
 * intervals, eases the drawn points towards its corners every frame and hands them to the line
 * renderer. Prepare supplies the starting point on PrepareLevelAction; until then the path stays
 * empty.
 */
#include "game/tutorial/TutorialArrowPath.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/inject/Container.h"
#include "engine/nav/NavWorld.h"
#include "engine/render/LineRenderer.h"
#include "engine/time/Clock.h"
#include "game/frame/GameManager.h"
#include "game/hero/PlayerController.h"

void TutorialArrowPath::Construct(PlayerController* player) {
    playerController = player;
}

void TutorialArrowPath::InjectFrom(engine::inject::Container& c) {
    c.Call(this, &TutorialArrowPath::Construct);
}

void TutorialArrowPath::Prepare() {
    if (pathRenderer)
        pathRenderer->SetEnabled(useLineRenderer);
    pointFrom = playerController ? &playerController->transform() : nullptr;
}

float TutorialArrowPath::GetLineDistance() {
    distance = 0.f;
    if (!pathRenderer)
        return distance;
    // Reads the renderer's points, so it must run after they are set. Fewer than two points give
    // 0.
    const std::vector<engine::Vec3>& points = pathRenderer->Positions();
    for (size_t i = 1; i < points.size(); ++i)
        distance += glm::distance(points[i - 1], points[i]);
    return distance;
}

void TutorialArrowPath::Update() {
    if (!targetTransform)
        return;
    const float dt = engine::Clock::deltaTime;

    elapsed += dt;
    if (elapsed > updateDelay) {
        elapsed = 0.f;
        engine::NavWorld* world = engine::NavWorld::For(scene());
        if (pointFrom && world && world->Mesh().IsBuilt())
            world->Mesh().CalculatePath(pointFrom->position(), targetTransform->position(), path);
        else
            path.Clear();
        // A different corner count leaves no pairing between old and new points, so they snap to
        // the corners. The flag holds until the next recomputation; with an equal count the points
        // ease instead.
        isNewCount = path.corners.size() != resultPath.size();
        if (isNewCount)
            resultPath.assign(path.corners.size(), engine::Vec3(0.f));
    }

    // Between recomputations the corners and the drawn points keep the same count.
    const size_t count = std::min(path.corners.size(), resultPath.size());
    const float t = std::clamp(smoothMoveLerp * dt, 0.f, 1.f);
    for (size_t i = 0; i < count; ++i) {
        engine::Vec3 wanted = path.corners[i] + engine::kVecUp * height;
        if (isNewCount)
            resultPath[i] = wanted;
        else
            resultPath[i] += (wanted - resultPath[i]) * t;
    }

    if (useLineRenderer && pathRenderer) {
        pathRenderer->SetPositionCount(static_cast<int>(count));
        for (size_t i = 0; i < count; ++i)
            pathRenderer->SetPosition(static_cast<int>(i), resultPath[i]);
        // The scale grows with the line's length: a length of 10 and a lineRendererOffset of 0.5
        // give a scale of 5 and an offset of -5.
        textureScale = engine::Vec2(GetLineDistance() * lineRendererOffset, 1.f);
        textureOffset = engine::Vec2(-textureScale.x, 0.f);
    }
}

void TutorialArrowPath::OnEnable() {
    subscriptions.Add(GameManager::PrepareLevelAction, [this] { Prepare(); });
}

void TutorialArrowPath::OnDisable() {
    subscriptions.Clear();
}
