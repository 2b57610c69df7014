#pragma once

// The system beep.
namespace Beep {

void messageBeep();

// Counts beeps instead of sounding them while it lives.
class Counter
{
public:
    Counter();
    ~Counter();
    Counter(const Counter &) = delete;
    Counter &operator=(const Counter &) = delete;

    int count() const { return m_count; }

private:
    friend void messageBeep();

    int m_count = 0;
    Counter *m_previous = nullptr;
};

} // namespace Beep
