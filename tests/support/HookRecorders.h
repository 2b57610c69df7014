#pragma once

#include "support/ScopedHook.h"

#include "platform/ui/HelpEngine.h"
#include "platform/ui/Shell.h"

// Recorders of the requests that would reach the desktop or the help viewer. Each takes the
// requests while it lives and answers them with a fixed result; recorders nest.

namespace Shell {

class Recorder : public HookRecorder<Request>
{
public:
    explicit Recorder(bool answer = true) : HookRecorder(&hook, &setHook, answer) {}
};

} // namespace Shell

namespace HelpEngine {

class Recorder : public HookRecorder<Request>
{
public:
    explicit Recorder(bool answer = true) : HookRecorder(&hook, &setHook, answer) {}
};

} // namespace HelpEngine
