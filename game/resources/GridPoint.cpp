/*
 * Builds a slot and moves its transform to the given position, if there is one.
 */
#include "game/resources/GridPoint.h"

#include "engine/core/Transform.h"

GridPoint::GridPoint(engine::Vec3 position, float range, engine::Transform* transform)
    : PointTransform(transform) {
    (void)range;
    if (PointTransform)
        PointTransform->SetPosition(position);
}
