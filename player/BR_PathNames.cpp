#include "BR_PathNames.h"

#include "base/FileUtils.h"

std::string FileNameWithoutExtension(const std::string& path) {
  std::string name = ExtractFileName(path);
  const size_t dot = name.rfind('.');
  if (dot != std::string::npos) name.erase(dot);
  return name;
}
