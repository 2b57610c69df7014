/*
 * Sounds the system beep or, while a Counter lives, counts it in the newest one; nested counters
 * must end in reverse order of creation.
 */
#include "platform/ui/Beep.h"

#include <QApplication>

namespace Beep {
namespace {

Counter *activeCounter = nullptr;

} // namespace

void messageBeep()
{
    if (activeCounter) {
        ++activeCounter->m_count;
        return;
    }
    QApplication::beep();
}

Counter::Counter() : m_previous(activeCounter)
{
    activeCounter = this;
}

Counter::~Counter()
{
    activeCounter = m_previous;
}

} // namespace Beep
