#pragma once

// Tiny, valid pictures of every format the picture objects read, for tests.

#include <string>

// A baseline colour JPEG of 6 x 4 pixels (309 bytes).
std::string TinyColourJpeg();
// A grey-level JPEG of 5 x 3 pixels (166 bytes).
std::string TinyGreyJpeg();
// An uncompressed 24-bit Windows bitmap of 3 x 2 pixels.
std::string TinyBitmap();
// A Windows icon with one 32-bit image of 2 x 2 pixels.
std::string TinyIcon();
// An enhanced metafile whose frame is 1 x 0.5 inch (96 x 48 pixels), header and end record only.
std::string TinyEnhancedMetafile();
// A placeable Windows metafile whose box is 1 x 0.5 inch (96 x 48 pixels), no drawing records.
std::string TinyWindowsMetafile();
