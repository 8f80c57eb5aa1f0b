#pragma once

class MutantData;
class TrainingSlot;

// One page of the mutant panel: a training slot and the mutant shown for it (a record of the
// save, or a placeholder of kind None that belongs to no save). Built on every show.
struct SlotPreset {
    ::TrainingSlot* TrainingSlot = nullptr;
    MutantData* Mutant = nullptr;
};
