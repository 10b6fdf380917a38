/*
 * Counts drawing operations and wakes the registered sleepers at the next one.
 */
#include "platform/Pacing.h"

#include <algorithm>
#include <vector>

namespace {

unsigned long drawings = 0;
std::vector<Sleeper*> sleepers;

}  // namespace

void NoteDrawing()
{
    ++drawings;
    if (sleepers.empty())
        return;
    // The list is emptied before the calls, so a sleeper that registers again from DrawingResumed
    // waits for the following drawing.
    const std::vector<Sleeper*> waking = std::move(sleepers);
    sleepers.clear();
    for (Sleeper* sleeper : waking)
        sleeper->DrawingResumed();
}

unsigned long DrawingCount()
{
    return drawings;
}

void WakeOnDrawing(Sleeper& sleeper)
{
    if (std::find(sleepers.begin(), sleepers.end(), &sleeper) == sleepers.end())
        sleepers.push_back(&sleeper);
}

void ForgetSleeper(Sleeper& sleeper)
{
    std::erase(sleepers, &sleeper);
}
