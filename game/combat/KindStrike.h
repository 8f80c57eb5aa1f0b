#pragma once

class Mutant;

// The strike every kind shares: the mutant's attack effect, then the damage on the attack
// detector's nearest victim, at once.
class KindStrike {
public:
    static void Strike(Mutant& mutant, int damage);
};
