/*
 * Counts drawings and wakes each waiting sleeper once.
 */
#include "common/Pacing.h"

#include <algorithm>

void Pacing::NoteDrawing()
{
    ++drawings_;
    if (sleepers_.empty())
        return;
    // The list is emptied before the calls, so a sleeper that registers again while being woken
    // waits for the next drawing.
    const std::vector<Sleeper*> waking = std::move(sleepers_);
    sleepers_.clear();
    for (Sleeper* sleeper : waking)
        sleeper->DrawingResumed();
}

void Pacing::WakeOnDrawing(Sleeper& sleeper)
{
    if (std::find(sleepers_.begin(), sleepers_.end(), &sleeper) == sleepers_.end())
        sleepers_.push_back(&sleeper);
}

void Pacing::ForgetSleeper(Sleeper& sleeper) { std::erase(sleepers_, &sleeper); }
