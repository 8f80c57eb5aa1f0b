/*
 * Looks mutant kinds up by a linear scan in which the first match wins, so a later duplicate is
 * never returned.
 */
#include "game/combat/MutantStorage.h"

const std::string* MutantStorage::Get(MutantType type) const {
    for (const MutantTemplate& entry : mutants) {
        if (entry.Type == type)
            return &entry.Template;
    }
    return nullptr;
}

const std::string& MutantStorage::GetIcon(MutantType type) const {
    // Static, because the caller receives a reference that must outlive this call.
    static const std::string none;
    for (const MutantTemplate& entry : mutants) {
        if (entry.Type == type)
            return entry.Icon;
    }
    return none;
}
