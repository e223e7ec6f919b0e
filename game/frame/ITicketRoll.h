#pragma once
// The ticket roll as the day state reaches it: at the start of a day it reads the stock.

namespace Player {

class ITicketRoll {
public:
    virtual ~ITicketRoll() = default;
    /// Reads the stored stock (or the initial amount) once.
    virtual void Initialize() = 0;
};

}  // namespace Player
