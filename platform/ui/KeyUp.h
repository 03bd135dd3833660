#pragma once

// A control's key-release event, as the framework gives it to key-up handlers.

#include <QWidget>
#include <functional>

#include "ui/VirtualKeys.h"

// Calls handler with the virtual-key code of every key released in control; a held key's repeats
// are no releases. A handler that sets the code to 0 keeps the release from going further. The
// hook belongs to control and goes with it.
void SetOnKeyUp(QWidget* control, std::function<void(WORD& key)> handler);
