#pragma once

// The scrolling of the tray text: the text starts at an offset to the right of its centred place
// on the tray image, moves one pixel to the left per step, and jumps back once it is as far to the
// left of that place.

// The start offset for a text textWidth pixels wide: textWidth - textWidth div 4 (0 gives 0, 3
// gives 3, 100 gives 75, 101 gives 76).
int TrayScrollStartFor(int textWidth);

// The offset after offset in the cycle scrollStart, scrollStart - 1, ..., -scrollStart,
// scrollStart, ...: one pixel to the left while offset > -scrollStart, else back to scrollStart.
int NextTrayScrollOffset(int offset, int scrollStart);
