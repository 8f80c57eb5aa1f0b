#include "game/combat/EnemiesDetector.h"

#include "game/combat/Persons.h"
#include "game/frame/Installer.h"

void EnemiesDetector::Init(IPerson* person) {
    personsController = Installer::Get<Persons>();
    parentPerson = person;
}
