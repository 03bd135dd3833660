#pragma once

// A group box drawn once and then repainted from a picture of itself: its children that change
// often (a time display, a seek bar) are repainted alone, and under them the box only puts back its
// picture instead of drawing itself again and having the window under it drawn too.
//
// The picture is the box's own drawing (not its children's) over its window's background colour,
// as the window shows it. It is drawn again when the box's size, title, palette, font, style,
// enabled state or window activation changes. Only for a box that lies straight on its window's
// plain background: the picture stands for everything under the box.

class QGroupBox;

// Installs the cached painting on box, which owns it from then on.
void PaintGroupBoxFromCache(QGroupBox& box);
