/*
 * Keeps one process-wide set of hooks, which install() replaces whole and installed() reads.
 */
#include "core/engine/FileCopyFaults.h"

namespace FileCopyFaults {

namespace {

Faults &current()
{
    static Faults faults;
    return faults;
}

} // namespace

void install(Faults faults)
{
    current() = std::move(faults);
}

const Faults &installed()
{
    return current();
}

} // namespace FileCopyFaults
