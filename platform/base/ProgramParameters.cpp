/*
 * Keeps one process-wide parameter list, which SetProgramParameters replaces whole and the other
 * two functions read.
 */
#include "base/ProgramParameters.h"

namespace {
std::vector<std::string>& parameters() {
  static std::vector<std::string> recorded;
  return recorded;
}
}  // namespace

void SetProgramParameters(std::vector<std::string> recorded) { parameters() = std::move(recorded); }

int ParamCount() { return static_cast<int>(parameters().size()); }

std::string ParamStr(int index) {
  if (index < 1 || index > ParamCount()) return {};
  // Index 1 is element 0.
  return parameters()[static_cast<size_t>(index - 1)];
}
