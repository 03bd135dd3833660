#pragma once

// The playlist grid's six columns, in their order. A ".brl" file holds the same six fields per row.

enum TPlaylistColumn : int {
  pcNumber = 0,  // 1-based row number
  pcTitle = 1,   // display title
  pcLength = 2,  // "mm:ss", "--:--" when not measured, "00:00" when unreadable
  pcPlay = 3,    // play icon, image index 0
  pcDelete = 4,  // delete icon, image index 1
  pcPath = 5,    // full path, hidden
};
