#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Statics.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/combat/TrainingDummy.h"
#include "game/hub/DNAMining.h"
#include "game/hub/DNAMiningZone.h"
#include "game/hub/MiningPoint.h"
#include "game/hub/Room.h"
#include "game/hub/RoomPart.h"
#include "game/scene/ContentLoader.h"
#include "game/scene/GameAssets.h"

namespace {

using engine::Vec3;

// A flat circle on the floor where the hero or a minion stands: a zone's ring.
struct Ring {
    std::string what;
    float x, z, radius;
};

// The furniture of the real content's rooms, each room built on its own (no game logic runs).
class RoomFurnitureContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Statics::ResetAll();
        assets.LoadContent(HELIX_CONTENT_DIR);
        scene = std::make_unique<engine::Scene>("rooms");
        engine::Scene::SetCurrent(scene.get());
    }
    void TearDown() override {
        scene.reset();
        engine::Scene::SetCurrent(nullptr);
        engine::Statics::ResetAll();
    }
    Room* Build(const std::string& name) {
        engine::GameObject* made = assets.Content().BuildTemplate(*scene, name, nullptr);
        EXPECT_NE(made, nullptr) << name;
        return made ? made->GetComponent<Room>() : nullptr;
    }

    // The rings of a room: every trigger sphere in it (payment zones, the output shelf) and
    // the mining zone's ring on each of its mining points.
    static std::vector<Ring> Rings(engine::GameObject& room) {
        std::vector<Ring> rings;
        std::vector<engine::SphereCollider*> spheres;
        room.GetComponentsInChildren(spheres, true);
        for (const engine::SphereCollider* sphere : spheres) {
            if (!sphere->isTrigger)
                continue;
            const Vec3 at = sphere->transform().TransformPoint(sphere->center);
            rings.push_back({sphere->gameObject().name, at.x, at.z, sphere->radius});
        }
        std::vector<DNAMining*> minings;
        room.GetComponentsInChildren(minings, true);
        for (const DNAMining* mining : minings) {
            float radius = 0.f;
            if (mining->miningZone) {
                std::vector<engine::SphereCollider*> zone;
                mining->miningZone->gameObject().GetComponentsInChildren(zone, true);
                for (const engine::SphereCollider* s : zone)
                    radius = std::max(radius, s->radius);
            }
            EXPECT_GT(radius, 0.f) << "a mining zone without a ring";
            for (const MiningPoint* point : mining->miningPoints) {
                const Vec3 at = point->transform().position();
                rings.push_back({point->gameObject().name, at.x, at.z, radius});
            }
        }
        return rings;
    }

    // The floor footprint (x and z bounds) of a shape, its rotation and scale included.
    static void Footprint(const engine::MeshRenderer& mesh, Vec3& low, Vec3& high) {
        const bool tall = mesh.shape == engine::PrimitiveShape::Capsule ||
                          mesh.shape == engine::PrimitiveShape::Cylinder;
        const Vec3 half(0.5f, tall ? 1.f : 0.5f, 0.5f);
        low = Vec3(1e9f);
        high = Vec3(-1e9f);
        for (int corner = 0; corner < 8; ++corner) {
            const Vec3 local =
                mesh.offset + Vec3(corner & 1 ? half.x : -half.x, corner & 2 ? half.y : -half.y,
                                   corner & 4 ? half.z : -half.z);
            const Vec3 at = mesh.transform().TransformPoint(local);
            low = glm::min(low, at);
            high = glm::max(high, at);
        }
    }

    engine::LogCapture log;
    GameAssets assets;
    std::unique_ptr<engine::Scene> scene;
};

const char* const kRooms[] = {"LaboratoryRoom", "LibraryRoom", "ScienceRoom", "TrainingRoom",
                              "BarracksRoom"};

// A piece's scale is set back to one after its drop-in shake, so a piece is an unscaled group:
// what it looks like comes from the shapes it holds, which keep their size after the shake.
// Every part of every room shows something.
TEST_F(RoomFurnitureContentTest, EveryPieceIsAnUnscaledGroupOfShapes) {
    for (const char* name : kRooms) {
        SCOPED_TRACE(name);
        Room* room = Build(name);
        ASSERT_NE(room, nullptr);
        ASSERT_FALSE(room->roomParts.empty());
        for (const RoomPart* part : room->roomParts) {
            ASSERT_NE(part, nullptr);
            SCOPED_TRACE(part->gameObject().name);
            EXPECT_FALSE(part->bodyParts.empty()) << "a part with no furniture";
            for (const engine::Transform* piece : part->bodyParts) {
                ASSERT_NE(piece, nullptr);
                SCOPED_TRACE(piece->gameObject().name);
                EXPECT_EQ(piece->localScale(), Vec3(1.f)) << "the shake's reset would resize it";
                std::vector<engine::MeshRenderer*> shapes;
                piece->gameObject().GetComponentsInChildren(shapes, true);
                EXPECT_FALSE(shapes.empty()) << "a piece that shows nothing";
            }
        }
    }
}

// Furniture stands beside the rings, never on them, and blocks nobody's way: the only solid
// pieces are the training dummies, which the room's layout fights on.
TEST_F(RoomFurnitureContentTest, FurnitureKeepsOffTheRingsAndOutOfTheWay) {
    for (const char* name : kRooms) {
        SCOPED_TRACE(name);
        Room* room = Build(name);
        ASSERT_NE(room, nullptr);
        const std::vector<Ring> rings = Rings(room->gameObject());
        EXPECT_FALSE(rings.empty());
        for (const RoomPart* part : room->roomParts) {
            for (const engine::Transform* piece : part->bodyParts) {
                SCOPED_TRACE(part->gameObject().name + "/" + piece->gameObject().name);
                std::vector<engine::Collider*> colliders;
                piece->gameObject().GetComponentsInChildren(colliders, true);
                const bool dummy = piece->gameObject().GetComponent<TrainingDummy>() != nullptr;
                for (const engine::Collider* collider : colliders)
                    EXPECT_TRUE(collider->isTrigger || dummy) << "a solid piece of furniture";

                std::vector<engine::MeshRenderer*> shapes;
                piece->gameObject().GetComponentsInChildren(shapes, true);
                for (const engine::MeshRenderer* shape : shapes) {
                    Vec3 low, high;
                    Footprint(*shape, low, high);
                    for (const Ring& ring : rings) {
                        // The footprint's point nearest to the ring's centre.
                        const float nx = std::clamp(ring.x, low.x, high.x);
                        const float nz = std::clamp(ring.z, low.z, high.z);
                        const float gap = std::hypot(nx - ring.x, nz - ring.z) - ring.radius;
                        EXPECT_GE(gap, 0.f)
                            << shape->gameObject().name << " lies on the ring of " << ring.what;
                    }
                }
            }
        }
    }
}

}  // namespace
