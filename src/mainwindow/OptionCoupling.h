#pragma once

// Switches "Delete Unmatched" as a loader does (the settings file, a batch item): without the
// Replicate Notice, every other effect of the switch taking place, and then keeps the stored
// warning delay. A stored delay below 0 is applied as 0: a delay of -2 left in place would
// keep the notice from every later switch-on by the user.
void SetDeleteUnmatchedWithoutNotice(bool on, int storedDelay);

// What the warning delay of "Delete Unmatched" holds while a loader switches it.
constexpr int kNoNoticeMarker = -2;
