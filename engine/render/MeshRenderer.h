#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/math/Vec.h"

namespace engine {

enum class PrimitiveShape { Box, Sphere, Capsule, Cylinder, Plane, Cone };

// What the renderer draws for an object: a primitive shape with a material colour, in the
// object's transform (scale gives its size).
class MeshRenderer : public Component {
public:
    PrimitiveShape shape = PrimitiveShape::Box;
    Color color{0.8f, 0.8f, 0.8f, 1.f};
    std::string material;  // a named look (the game's materials); empty: the plain colour
    bool castShadows = true;
    Vec3 offset{0.f};  // local offset of the shape from the object's origin
};

}  // namespace engine
