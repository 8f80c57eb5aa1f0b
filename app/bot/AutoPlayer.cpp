/*
 * Turns one call of Tick per frame into stick and panel input. Tick stamps the time, refreshes the
 * view and hands the frame to the panel driver while a panel other than the game's is up;
 * otherwise Think settles the job and Drive acts on it. Think closes a finished job, lets the hub
 * or battle planner offer candidates and passes the best to Begin. Drive starts a standing clock
 * when the hero stops, and JobDone measures jobs by it. The view must refresh before anything
 * reads the hero.
 */
#include "app/bot/AutoPlayer.h"

#include "app/bot/GoalChoice.h"
#include "app/headless/InputGate.h"
#include "engine/platform/Joystick.h"

// The two constants start this generator and the walker from different seeds, both fixed by the
// run's seed. BattlePlanner keeps references to view and random, so those members must stay
// declared before it.
AutoPlayer::AutoPlayer(engine::Scene& world, PlayerStorage& storage, InputGate& input,
                       uint32_t seed)
    : view(world, storage),
      input(input),
      random(seed ^ 0x5eedb07u),
      walker(seed ^ 0xa11ce5u),
      panels(view, input, memory),
      hub(view, memory, random),
      battle(view, random) {}

// An idle stick is left alone, so calling this on many still frames does not keep sending
// releases.
void AutoPlayer::Hold() {
    engine::Joystick* joystick = view.Stick();
    if (joystick && (joystick->IsPressed() || joystick->Direction() != engine::Vec2(0.f)))
        input.Release(joystick);
}

void AutoPlayer::Begin(const Goal& goal) {
    const bool same = goal.what == current.what && goal.job == current.job;
    current = goal;
    currentTarget = goal.what;
    job = goal.job;
    // A goal chosen again keeps jobStart and the standing clock. Otherwise a decision every 0.25 s
    // would restart them and the limits in JobDone would not run out.
    if (same)
        return;
    jobStart = now;
    standing = false;
    standStart = -1;
    ++decisions;
    hub.Begin(goal, now);
    if (job == Job::Fight) {
        walker.Stop();
        battle.BeginFight();
    } else {
        walker.SetGoal(goal.at);
    }
    if (onDecision) {
        onDecision("\"goal\":\"" + std::string(JobName(job)) + "\",\"at\":" + TracePlace(goal.at) +
                   ",\"money\":" + std::to_string(view.Money()) +
                   ",\"DNA\":" + std::to_string(view.DNA()));
    }
}

bool AutoPlayer::JobDone() {
    const double stood = standing ? now - standStart : 0.0;
    const double elapsed = now - jobStart;
    // The Ended test must come before the switch, because a planner may read the object:
    // BattlePlanner::Done does so through RecruitOpen.
    if (elapsed > 60.0 || currentTarget.Ended())
        return true;
    switch (job) {
        case Job::None:
            return true;
        case Job::Wander:
            return !walker.Walking() || elapsed > 8.0;
        case Job::Terminal:
            return stood > 3.0;
        case Job::Battle:
            return !view.InHub() || stood > 4.0;
        case Job::Tutorial:
        case Job::Pay:
        case Job::PickUp:
        case Job::Shelf:
        case Job::Mine:
            return hub.Done(current, stood, now);
        case Job::StartFight:
        case Job::Props:
        case Job::Fight:
        case Job::Recruit:
            return battle.Done(current, stood);
    }
    return true;
}

void AutoPlayer::Drive(float dt) {
    const engine::Vec3 right = view.CameraRight();
    const engine::Vec3 forward = glm::cross(right, engine::kVecUp);
    if (job == Job::Fight) {
        engine::Vec2 stick(0.f);
        if (battle.Fight(dt, right, forward, view.Stick()->IsPressed(), stick))
            input.Stick(view.Stick(), stick);
        else
            Hold();
        return;
    }
    const engine::Vec2 stick = walker.Walking() ? walker.Steer(view.Nav(), view.HeroAt(), right,
                                                               forward, current.reach, dt)
                                                : engine::Vec2(0.f);
    // Any movement resets the clock, so standing counts unbroken: two seconds, a nudge and two
    // more give 2, not 4.
    if (glm::dot(stick, stick) > 0.f) {
        standing = false;
        input.Stick(view.Stick(), stick);
        return;
    }
    Hold();
    if (!standing) {
        standing = true;
        standStart = now;
    }
}

void AutoPlayer::Think(bool inHub) {
    const bool done = JobDone();
    if (done) {
        double rest = 0.0;
        switch (job) {
            case Job::Pay:
                rest = 10.0;
                break;
            case Job::PickUp:
                rest = 3.0;
                break;
            case Job::Shelf:
                rest = 4.0;
                break;
            case Job::Mine:
                rest = 1.0;
                break;
            case Job::Terminal:
                rest = 30.0;
                break;
            case Job::Recruit:
                rest = 3.0;
                break;
            case Job::Props:
                rest = 2.0;
                break;
            default:
                break;
        }
        // A payment finished at 50 s is stored with until = 60, and the entry is pruned by the
        // first one added from then on.
        if (rest > 0.0 && current.what) {
            std::erase_if(cooldowns, [this](const Cooldown& c) { return c.until <= now; });
            cooldowns.push_back({current.what, now + rest});
        }
        job = Job::None;
        // With the object cleared, picking it again counts as a new job in Begin, with fresh
        // clocks.
        current.what = nullptr;
        currentTarget.Reset();
    }
    GoalChoice choice(current, view.HeroAt(), cooldowns, now);
    if (inHub)
        hub.Plan(choice, now);
    else
        battle.Plan(choice);
    if (!choice.Empty()) {
        Begin(choice.Best());
    } else if (done) {
        // An unfinished job keeps its path even when the planner offers nothing this time.
        walker.Stop();
    }
}

void AutoPlayer::Tick(double t, float dt) {
    now = t;
    sinceThink += dt;
    panels.Advance(dt);
    if (!view.Refresh())
        return;

    const UIPanelType panel = view.Panel();
    // Dropping the job here skips the 30 s rest in Think, which goes by the job's value.
    if (panels.Watch(panel, now) && panel != UIPanelType::Game && job == Job::Terminal)
        job = Job::None;
    if (panel != UIPanelType::Game) {
        Hold();
        walker.Stop();
        panels.Handle(panel, now);
        return;
    }
    if (panels.ShownFor(now) < 0.3)
        return;  // the game panel is fading in

    const bool inHub = view.InHub();
    if (!inHub && wasInHub)
        memory.lastBattle = now;
    wasInHub = inHub;
    // These jobs belong to the hub. Clearing them makes the test below decide on this frame
    // instead of up to 0.25 s later.
    if (!inHub && (job == Job::Battle || job == Job::Pay || job == Job::Mine))
        job = Job::None;
    if (sinceThink >= kThinkInterval || job == Job::None) {
        sinceThink = 0.f;
        Think(inHub);
    }
    if (!inHub && onDecision && battle.FightLine(now, JobName(job), fightLine))
        onDecision(fightLine);
    if (job == Job::None) {
        Hold();
        return;
    }
    Drive(dt);
}
