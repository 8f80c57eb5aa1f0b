#pragma once

#include "game/frame/ResourceType.h"
#include "game/resources/PickUpMover.h"

// A flying token of one resource type, handed out by the token pool.
class ResourceMover : public PickUpMover {
public:
    ::ResourceType ResourceType = ::ResourceType::Money;
};
