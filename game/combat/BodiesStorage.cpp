/*
 * Scans the list in order, skipping empty entries, so with duplicates the earlier one wins.
 */
#include "game/combat/BodiesStorage.h"

#include "game/combat/BodyRenderer.h"

BodyRenderer* BodiesStorage::GetBody(MutantType type) const {
    for (BodyRenderer* body : bodyRenderers) {
        if (body && body->MutantType == type)
            return body;
    }
    return nullptr;
}
