#pragma once

// The cursor shown over every window of the program.
enum TCursor {
    crDefault = 0,
    crArrow = -2,
    crHourGlass = -11,
};

namespace ScreenCursor {

TCursor current();
void set(TCursor cursor);

} // namespace ScreenCursor
