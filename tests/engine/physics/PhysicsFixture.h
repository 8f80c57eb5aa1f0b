/*
 * Gives each test its own scene and physics world, with helpers that put floors, boxes and
 * kinematic spheres into it. A test places its objects, advances time through Step, then queries
 * the world or reads what the probes recorded. Probes made through Probe append to one journal
 * owned by the fixture, so calls on different objects appear in the order they happened.
 */
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Statics.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/time/Clock.h"

namespace physics_test {

using namespace engine;

// Writes "<own object> <enter|stay|exit> <other object>" for every trigger call it receives.
struct TriggerProbe : Component {
    std::vector<std::string>* journal;
    // Optional. Runs after the line and the tag are recorded, so the enter line precedes whatever
    // the callback sets off.
    std::function<void(Collider&)> onEnter;
    std::vector<std::string> enteredTags;

    explicit TriggerProbe(std::vector<std::string>* j) : journal(j) {}
    void Note(const char* what, Collider& other) {
        journal->push_back(gameObject().name + " " + what + " " + other.gameObject().name);
    }
    void OnTriggerEnter(Collider& other) override {
        Note("enter", other);
        enteredTags.push_back(other.tag());
        if (onEnter)
            onEnter(other);
    }
    void OnTriggerStay(Collider& other) override { Note("stay", other); }
    void OnTriggerExit(Collider& other) override { Note("exit", other); }
};

// A fresh scene with its physics world, stepped at 1/60 s.
class PhysicsTest : public ::testing::Test {
protected:
    static constexpr float kDt = 1.f / 60.f;

    void SetUp() override {
        Statics::ResetAll();
        scene = std::make_unique<Scene>("physics");
        world = PhysicsWorld::Attach(*scene);
    }
    // Members are destroyed in reverse order, so journal would go before scene. Resetting the
    // scene here ends it while the journal its probes point to still exists.
    void TearDown() override { scene.reset(); }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            scene->Step(kDt);
    }

    GameObject* Object(const std::string& name, const Vec3& position,
                       const std::string& tag = "Untagged") {
        GameObject* go = scene->CreateGameObject(name);
        go->tag = tag;
        go->transform().SetPosition(position);
        return go;
    }
    TriggerProbe* Probe(GameObject* go) { return go->AddComponent<TriggerProbe>(&journal); }

    // A 100 x 100 floor whose top is y = 0.
    GameObject* Floor() {
        // The box is centred on its object and 1 thick, so a centre at -0.5 puts the top at -0.5 +
        // 0.5 = 0.
        GameObject* go = Object("floor", Vec3(0.f, -0.5f, 0.f), "Ground");
        go->AddComponent<BoxCollider>(Vec3(100.f, 1.f, 100.f));
        return go;
    }
    // Position is the centre of the box, not its base. Without a Rigidbody the collider counts as
    // static.
    GameObject* StaticBox(const std::string& name, const Vec3& position, const Vec3& size) {
        GameObject* go = Object(name, position);
        go->AddComponent<BoxCollider>(size);
        return go;
    }
    // A kinematic body with a sphere collider.
    GameObject* KinematicSphere(const std::string& name, const Vec3& position, float radius,
                                const std::string& tag = "Untagged", bool trigger = false) {
        GameObject* go = Object(name, position, tag);
        go->AddComponent<SphereCollider>(radius, trigger);
        go->AddComponent<Rigidbody>()->isKinematic = true;
        return go;
    }
    std::vector<std::string> TakeJournal() {
        // A moved-from vector has unspecified contents, so the clear is what guarantees that the
        // next lines start from an empty journal.
        std::vector<std::string> out = std::move(journal);
        journal.clear();
        return out;
    }

    std::unique_ptr<Scene> scene;
    PhysicsWorld* world = nullptr;
    std::vector<std::string> journal;
};

}  // namespace physics_test
