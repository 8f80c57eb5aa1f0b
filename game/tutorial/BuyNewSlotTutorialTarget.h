#pragma once

#include "game/tutorial/TutorialTarget.h"

// Completed by the mutant upgrade panel when it sells a slot while this step is current.
class BuyNewSlotTutorialTarget : public TutorialTarget {};
