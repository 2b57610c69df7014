#include "core/engine/RunFailures.h"

namespace {

int g_failures = 0;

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
