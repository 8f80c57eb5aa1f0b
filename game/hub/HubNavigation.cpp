#include "game/hub/HubNavigation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/nav/NavWorld.h"
#include "engine/time/Clock.h"
#include "game/frame/GameManager.h"
#include "game/hub/Room.h"
#include "game/hub/RoomPart.h"

void HubNavigation::OnCreate() {
    // The world exists from the hub's creation on, so that agents made later join it. Its mesh
    // is built here when the level is prepared, once the rooms have dropped into place: a build
    // on the world's first step, before any of that, would only be thrown away.
    engine::NavWorld::Attach(scene())->buildOnFirstStep = false;
}

void HubNavigation::OnEnable() {
    subscriptions.Add(GameManager::PrepareLevelAction, [this] { Build(); });
    for (Room* room : rooms) {
        if (!room)
            continue;
        subscriptions.Add(room->OnBuilded, [this] { MarkChanged(); });
        for (RoomPart* part : room->roomParts) {
            if (part)
                subscriptions.Add(part->OnOpened, [this] { MarkChanged(); });
        }
    }
}

void HubNavigation::OnDisable() {
    subscriptions.Clear();
}

void HubNavigation::MarkChanged() {
    // Changes before the first build are part of it.
    if (!built)
        return;
    pending = true;
    // A new change restarts the wait: with a delay of 0.5, changes at 0 and 0.4 seconds give one
    // build at about 0.9.
    sinceChange = 0.f;
}

void HubNavigation::Update() {
    if (!pending)
        return;
    sinceChange += engine::Clock::deltaTime;
    if (sinceChange >= settleDelay)
        Build();
}

bool HubNavigation::Build() {
    pending = false;
    const bool ok = engine::NavWorld::Attach(scene())->Build();
    ++builds;
    // A failed rebuild leaves this set, so later changes still schedule another try.
    built = built || ok;
    if (!ok)
        engine::Log::Warning(gameObject().name + ": the hub has no walkable floor to navigate");
    return ok;
}
