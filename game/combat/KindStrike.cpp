/*
 * Plays a mutant's attack effect and sound, then damages whoever its attack detector finds
 * nearest; effect and sound come even when nobody is hit.
 */
#include "game/combat/KindStrike.h"

#include "engine/core/Transform.h"
#include "game/combat/EnemiesDetector.h"
#include "game/combat/HeroStats.h"
#include "game/combat/IPerson.h"
#include "game/combat/Mutant.h"
#include "game/presentation/SoundsStorage.h"

void KindStrike::Strike(Mutant& mutant, int damage) {
    mutant.Attack();
    // Any kind other than Angel and Storm, None included, gets the Wolverine sound.
    const SoundType sound = mutant.Type == MutantType::Angel   ? SoundType::AngelStrike
                            : mutant.Type == MutantType::Storm ? SoundType::StormStrike
                                                               : SoundType::WolverineStrike;
    SoundsStorage::SomeSoundPlayAt(sound, mutant.transform().position());
    if (!mutant.EnemiesDetector)
        return;
    IPerson* victim = mutant.EnemiesDetector->GetNearPerson(mutant.transform().position());
    // A victim without stats takes no damage.
    if (victim && victim->HeroStats())
        victim->HeroStats()->Damage(mutant.HeroStats(), damage);
}
