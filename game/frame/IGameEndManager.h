#pragma once
// Ends a shift once, reached through its socket. On a loss `artificialMaxScore` picks the
// lost-shift panel: true the caught one, false the angry-crowd one; on a win it is unused.

#include "engine/core/Socket.h"

namespace GameEnd {

class IGameEndManager {
public:
    virtual ~IGameEndManager() = default;
    /// The ordinary end of a shift.
    virtual void EndGame(bool isWon, bool artificialMaxScore) = 0;
    /// The end by an angry crowd.
    virtual void EndGameAngry(bool isWon, bool artificialMaxScore) = 0;
    /// The tutorial's end of a shift.
    virtual void EndGameTut(bool isWon, bool artificialMaxScore) = 0;
    /// The end of the tutorial.
    virtual void EndTutorial() = 0;
};

using GameEndManagerSocket = engine::Socket<IGameEndManager>;

}  // namespace GameEnd
