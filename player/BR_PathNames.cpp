/*
 * Cuts the folders off before looking for the dot, so "/a.b/Track" gives "Track", not "/a".
 */
#include "BR_PathNames.h"

std::string FileNameWithoutExtension(const std::string& path) {
  const size_t slash = path.rfind('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const size_t dot = name.rfind('.');
  if (dot != std::string::npos) name.erase(dot);
  return name;
}
