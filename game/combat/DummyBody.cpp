/*
 * Gives the component's own game object as the one to render.
 */
#include "game/combat/DummyBody.h"

engine::GameObject* DummyBody::Object() {
    return &gameObject();
}
