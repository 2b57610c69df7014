/*
 * Resets the shared run state by assigning defaults in place, so references to its members stay
 * valid.
 */
#include "core/engine/RunState.h"

TRunState RunState;

void ResetRunState()
{
    RunState = TRunState();
}
