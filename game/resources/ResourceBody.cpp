/*
 * Shows a pooled resource unit on a slot and takes it back, keeping busy flag and active state in
 * step. OnCreate must run while the body is still under its pool, as Reserve returns it to that
 * parent.
 */
#include "game/resources/ResourceBody.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

void ResourceBody::OnCreate() {
    saveParent = transform().parent();
}

void ResourceBody::Config(engine::Vec3 position, engine::Vec3 rotation, engine::Transform* parent) {
    IsBusy = true;
    gameObject().SetActive(true);
    transform().SetPosition(position);
    transform().SetEulerAngles(rotation);
    transform().SetParent(parent, true);
}

void ResourceBody::Reserve() {
    IsBusy = false;
    gameObject().SetActive(false);
    transform().SetParent(saveParent, true);
}
