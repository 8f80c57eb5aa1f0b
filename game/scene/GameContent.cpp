#include "game/scene/GameContent.h"

#include "game/hero/HeroContent.h"
#include "game/resources/ResourcesContent.h"
#include "game/scene/ComponentRegistry.h"
#include "game/scene/EngineContent.h"
#include "game/scene/FrameContent.h"

void RegisterGameContent(ComponentRegistry& registry) {
    RegisterEngineContent(registry);
    RegisterFrameContent(registry);
    RegisterHeroContent(registry);
    RegisterResourcesContent(registry);
}
