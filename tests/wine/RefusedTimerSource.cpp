// Test build only: a timer source the system refuses, in place before the
// entry routine builds the window.
#include "platform/TimerSource.h"

namespace {

std::unique_ptr<TimerSource> OpenRefusedTimerSource(unsigned, std::function<void()>, Pacing*) { return nullptr; }

const bool installed = (SetTimerSourceFactory(OpenRefusedTimerSource), true);

}  // namespace
