#pragma once

// What a second start hands over with its message.

#include <string>

#include "ui/WindowClassRegistration.h"

// The text of the message's atom less its first blank: empty when the atom is 0, unknown, or holds
// nothing but that blank. At most WParam characters are read, and never more than an atom holds.
std::string HandedOverText(const TMessage& message);
