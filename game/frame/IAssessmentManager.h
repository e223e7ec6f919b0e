#pragma once
// The grading of a shift, reached through its socket.

#include "engine/core/Socket.h"

namespace Routes::Assessment {

class IAssessmentManager {
public:
    virtual ~IAssessmentManager() = default;
    virtual bool IsEndless() const = 0;
    virtual bool IsNight() const = 0;
    /// Current score over maximum score.
    virtual float ScorePercentage() const = 0;
    /// The grade letter.
    virtual char Note() const = 0;
    /// True once the shift has been graded.
    virtual bool IsAssessed() const = 0;
    virtual void IncreaseMaxScoreWithoutMoneyGoal(float score) = 0;
    virtual void IncreaseCurrentScoreWithoutMoneyGoal(float score) = 0;
    virtual void DeductRuleViolatorsPenalty() = 0;
    /// Grades the shift.
    virtual void InitializeAssessment(bool isGameWon, bool artificialMaxScore) = 0;
    virtual void ShowPeriodicAssessmentBarAfterTime() = 0;
    virtual void SetMaxScore() = 0;
};

using AssessmentManagerSocket = engine::Socket<IAssessmentManager>;

}  // namespace Routes::Assessment
