#pragma once

#include <string>

// Configuration of the minions: the object template a hired minion is built from. The run's
// instance is the content asset "$MinionStorage"; its template must exist in the content.
class MinionStorage {
public:
    std::string MinionTemplate = "Minion";
};
