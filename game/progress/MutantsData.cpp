/*
 * Keeps mutant kinds in a list searched linearly: GetMutantData adds a kind on a miss, the const
 * queries leave the list alone.
 */
#include "game/progress/MutantsData.h"

MutantData& MutantsData::GetMutantData(MutantType type) {
    for (auto& mutant : mutantDatas) {
        if (mutant->MutantType == type)
            return *mutant;
    }
    mutantDatas.push_back(std::make_unique<MutantData>(type, 1));
    // Taken before the event, so the result stays this record even if a listener appends another.
    MutantData& added = *mutantDatas.back();
    MutantDataAdded.Invoke();
    return added;
}

int32_t MutantsData::Count() const {
    int32_t n = 0;
    for (const auto& mutant : mutantDatas)
        n += mutant->Avialable ? 1 : 0;
    return n;
}

bool MutantsData::AvialableData(MutantType type) const {
    for (const auto& mutant : mutantDatas) {
        if (mutant->MutantType == type)
            return mutant->Avialable;
    }
    return false;
}
