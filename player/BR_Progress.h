#pragma once

// How far a track has played, as the time display and the tray's progress image show it.

// The position as a whole percentage of the length: 100 * position / length rounded to the
// nearest integer, halves to the even neighbour (12.5 gives 12, 13.5 gives 14). A length of 0 or
// less gives 0.
int ProgressPercent(int positionMs, int lengthMs);

// The progress image for a percentage: 0 gives image 0, 1..10 image 1, 11..20 image 2, ...,
// 91..100 image 10; any other value (negative, above 100) image 0.
int ProgressImageIndex(int percent);
