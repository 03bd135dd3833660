#include "base/Exceptions.h"

#include "base/Format.h"

void RaiseListIndexError(int index) {
  throw EListError(Format("List index out of bounds (%d)", index));
}
