/*
 * Counts failures directly in RunState, so ResetRunState clears them as well.
 */
#include "core/engine/RunFailures.h"

#include "core/engine/RunState.h"

namespace {

int &g_failures = RunState.Failures;

} // namespace

void NoteRunFailure()
{
    ++g_failures;
}

bool RunHadFailures()
{
    return g_failures > 0;
}

void ResetRunFailures()
{
    g_failures = 0;
}
