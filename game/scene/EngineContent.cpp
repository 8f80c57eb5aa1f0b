/*
 * Tells the component registry which engine components content may name, under which keys their
 * values are written, and how enumeration values are spelled. RegisterEngineContent is the entry
 * point: it runs the three group helpers on the same registry, then adds the animation and
 * joystick types itself. In each chain the string is the content side and the member pointer the
 * C++ side, so the two may differ. Within a component the order of the chained calls is the order
 * in which its values are set. The enumerations are named before the components whose fields use
 * them.
 */
#include "game/scene/EngineContent.h"

#include "engine/anim/Animator.h"
#include "engine/anim/StrideCycle.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/Joystick.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LandscapeRect.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/scene/ComponentRegistry.h"

using namespace engine;

namespace {

// Calls chained after Register belong to the type just registered. The compiler checks the member
// pointers, so renaming a member stops the build here, but it cannot check the key strings:
// changing one means changing the content files that use it as well.
void RegisterPhysics(ComponentRegistry& r) {
    // The three colliders repeat the isTrigger and center keys because each type is registered
    // with a full list of its own. A key added to one collider is not thereby accepted by the
    // other two.
    r.Register<SphereCollider>("SphereCollider")
        .Field("isTrigger", &SphereCollider::isTrigger)
        .Field("center", &SphereCollider::center)
        .Field("radius", &SphereCollider::radius);
    r.Register<BoxCollider>("BoxCollider")
        .Field("isTrigger", &BoxCollider::isTrigger)
        .Field("center", &BoxCollider::center)
        .Field("size", &BoxCollider::size);
    r.Register<CapsuleCollider>("CapsuleCollider")
        .Field("isTrigger", &CapsuleCollider::isTrigger)
        .Field("center", &CapsuleCollider::center)
        .Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height);
    // velocity and angularVelocity are keys like the rest, so content can describe a body that
    // starts out moving, not just its constants such as mass and drag.
    r.Register<Rigidbody>("Rigidbody")
        .Field("mass", &Rigidbody::mass)
        .Field("velocity", &Rigidbody::velocity)
        .Field("angularVelocity", &Rigidbody::angularVelocity)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("drag", &Rigidbody::drag)
        .Field("angularDrag", &Rigidbody::angularDrag)
        .Field("maxAngularVelocity", &Rigidbody::maxAngularVelocity)
        .Field("bounciness", &Rigidbody::bounciness)
        .Field("friction", &Rigidbody::friction);
    // The center, radius and height keys set the mover's own members, not those of a
    // CapsuleCollider. Content that uses both components writes the dimensions for each of them.
    r.Register<CharacterMover>("CharacterMover")
        .Field("center", &CharacterMover::center)
        .Field("radius", &CharacterMover::radius)
        .Field("height", &CharacterMover::height)
        .Field("skinWidth", &CharacterMover::skinWidth)
        .Field("stepOffset", &CharacterMover::stepOffset)
        .Field("slopeLimit", &CharacterMover::slopeLimit);
}

void RegisterRender(ComponentRegistry& r) {
    // Each name is paired with its value explicitly, so this list can be reordered without
    // changing what a name means. Content may also give an enumeration as an integer
    // (ContentValues::ReadEnum); that number follows the enumeration's declaration, so renumbering
    // the declaration changes the meaning of such content while the names keep theirs.
    r.Enum<PrimitiveShape>({{"Box", PrimitiveShape::Box},
                            {"Sphere", PrimitiveShape::Sphere},
                            {"Capsule", PrimitiveShape::Capsule},
                            {"Cylinder", PrimitiveShape::Cylinder},
                            {"Plane", PrimitiveShape::Plane},
                            {"Cone", PrimitiveShape::Cone}});
    r.Register<MeshRenderer>("MeshRenderer")
        .Field("shape", &MeshRenderer::shape)
        .Field("color", &MeshRenderer::color)
        .Field("material", &MeshRenderer::material)
        .Field("castShadows", &MeshRenderer::castShadows)
        .Field("offset", &MeshRenderer::offset);
    // The keys for both kinds of projection are offered side by side. They set plain members, so
    // writing orthographicSize does not by itself turn orthographic on; content has to give both.
    r.Register<Camera>("Camera")
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClip", &Camera::nearClip)
        .Field("farClip", &Camera::farClip)
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("pixelWidth", &Camera::pixelWidth)
        .Field("pixelHeight", &Camera::pixelHeight)
        .Field("background", &Camera::background);
    // Since each value has its own key, an object that uses a template can change startColor, for
    // instance, and keep the template's other eight values.
    r.Register<ParticleSystem>("ParticleSystem")
        .Field("duration", &ParticleSystem::duration)
        .Field("loop", &ParticleSystem::loop)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("burstCount", &ParticleSystem::burstCount)
        .Field("emissionRate", &ParticleSystem::emissionRate)
        .Field("startColor", &ParticleSystem::startColor);
    // width and color are written straight to members, while positions goes through SetPositions.
    // Turning it into a Field would bypass whatever the setter does besides storing the points.
    r.Register<LineRenderer>("LineRenderer")
        .Field("width", &LineRenderer::width)
        .Field("color", &LineRenderer::color)
        .Property("positions", &LineRenderer::SetPositions);
}

// Enumerations and components alternate here; a new enumeration-typed field needs its Enum call
// ahead of the component, as with the existing ones.
void RegisterInterface(ComponentRegistry& r) {
    r.Enum<Canvas::RenderMode>({{"ScreenSpace", Canvas::RenderMode::ScreenSpace},
                                {"WorldSpace", Canvas::RenderMode::WorldSpace}});
    r.Enum<Image::Type>({{"Simple", Image::Type::Simple}, {"Filled", Image::Type::Filled}});
    // Names are listed per C++ enumeration type. That is why Horizontal and Vertical can appear
    // both here and in LayoutGroup::Direction: the type of the field decides which list applies.
    r.Enum<Image::FillMethod>({{"Horizontal", Image::FillMethod::Horizontal},
                               {"Vertical", Image::FillMethod::Vertical},
                               {"Radial360", Image::FillMethod::Radial360}});
    // The nine names combine three heights with three sides, the height first: text at the bottom
    // right is "LowerRight".
    r.Enum<Text::Alignment>({{"UpperLeft", Text::Alignment::UpperLeft},
                             {"UpperCenter", Text::Alignment::UpperCenter},
                             {"UpperRight", Text::Alignment::UpperRight},
                             {"MiddleLeft", Text::Alignment::MiddleLeft},
                             {"MiddleCenter", Text::Alignment::MiddleCenter},
                             {"MiddleRight", Text::Alignment::MiddleRight},
                             {"LowerLeft", Text::Alignment::LowerLeft},
                             {"LowerCenter", Text::Alignment::LowerCenter},
                             {"LowerRight", Text::Alignment::LowerRight}});

    r.Register<RectTransform>("RectTransform")
        .Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta);
    r.Register<Canvas>("Canvas")
        .Field("renderMode", &Canvas::renderMode)
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Field("referenceResolution", &Canvas::referenceResolution);
    // Uses the same five keys as RectTransform, but on members of its own. The component type
    // named in content decides which of the two a value such as pivot goes to.
    r.Register<LandscapeRect>("LandscapeRect")
        .Field("anchorMin", &LandscapeRect::anchorMin)
        .Field("anchorMax", &LandscapeRect::anchorMax)
        .Field("pivot", &LandscapeRect::pivot)
        .Field("anchoredPosition", &LandscapeRect::anchoredPosition)
        .Field("sizeDelta", &LandscapeRect::sizeDelta);
    r.Enum<LayoutGroup::Direction>({{"Vertical", LayoutGroup::Direction::Vertical},
                                    {"Horizontal", LayoutGroup::Direction::Horizontal}});
    r.Register<LayoutGroup>("LayoutGroup")
        .Field("direction", &LayoutGroup::direction)
        .Field("spacing", &LayoutGroup::spacing);
    r.Register<CanvasGroup>("CanvasGroup")
        .Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
    // "type" names the component type in content, so the image's own type is "imageType".
    r.Register<Image>("Image")
        .Field("color", &Image::color)
        .Field("raycastTarget", &Image::raycastTarget)
        .Field("sprite", &Image::sprite)
        .Field("imageType", &Image::type)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("preserveAspect", &Image::preserveAspect)
        .Field("fillAmount", &Image::fillAmount);
    // color and raycastTarget are listed again although Image has them too, because nothing is
    // shared between the two registrations.
    r.Register<Text>("Text")
        .Field("color", &Text::color)
        .Field("raycastTarget", &Text::raycastTarget)
        .Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment)
        .Field("richText", &Text::richText);
    // Set in this order whatever the order in content: the range before the value.
    r.Register<Slider>("Slider")
        .Field("interactable", &Slider::interactable)
        .Property("wholeNumbers", &Slider::SetWholeNumbers)
        .Property("minValue", &Slider::SetMinValue)
        .Property("maxValue", &Slider::SetMaxValue)
        .Property("value", &Slider::SetValueWithoutNotify);
    // None has a name so that content can state it outright: an object using a template can write
    // "None" to replace a role the template set, since its values override the template's.
    r.Enum<Button::Role>({{"None", Button::Role::None},
                          {"Close", Button::Role::Close},
                          {"Primary", Button::Role::Primary}});
    r.Register<Button>("Button")
        .Field("interactable", &Button::interactable)
        .Field("role", &Button::role);
    // Width and height have separate keys for the minimum, preferred and flexible sizes, so
    // content can constrain an element along one axis and leave the other at the component's
    // defaults.
    r.Register<LayoutElement>("LayoutElement")
        .Field("ignoreLayout", &LayoutElement::ignoreLayout)
        .Field("minWidth", &LayoutElement::minWidth)
        .Field("minHeight", &LayoutElement::minHeight)
        .Field("preferredWidth", &LayoutElement::preferredWidth)
        .Field("preferredHeight", &LayoutElement::preferredHeight)
        .Field("flexibleWidth", &LayoutElement::flexibleWidth)
        .Field("flexibleHeight", &LayoutElement::flexibleHeight)
        .Field("layoutPriority", &LayoutElement::layoutPriority);
}

}  // namespace

// Has to run before content is read, since the files are checked against the registered types.
// GameAssets keeps that order by registering in its constructor and reading files later, in
// LoadContent.
void RegisterEngineContent(ComponentRegistry& registry) {
    // No group uses an enumeration that another group names, so each helper can be changed without
    // looking into the others.
    RegisterPhysics(registry);
    RegisterRender(registry);
    RegisterInterface(registry);
    // Registered without keys: content can put an Animator on an object but has no values to set
    // on it here.
    registry.Register<Animator>("Animator");
    registry.Register<StrideCycle>("StrideCycle")
        .Field("animator", &StrideCycle::animator)
        .Field("speedParameter", &StrideCycle::speedParameter)
        .Field("limbs", &StrideCycle::limbs)
        .Field("liftHeight", &StrideCycle::liftHeight)
        .Field("stepsPerSecond", &StrideCycle::stepsPerSecond)
        .Field("swingDegrees", &StrideCycle::swingDegrees)
        .Field("minSpeed", &StrideCycle::minSpeed);
    // deadZone is the one value content can set; the rest of the joystick's state has no key.
    registry.Register<Joystick>("Joystick").Field("deadZone", &Joystick::deadZone);
}
