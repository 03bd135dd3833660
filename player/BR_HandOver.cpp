#include "BR_HandOver.h"

#include <algorithm>
#include <vector>

#include "BR_Main.h"
#include "winapi/AtomTable.h"
#include "winapi/GlobalAtoms.h"

std::string HandedOverText(const TMessage& message) {
  const auto atom = static_cast<ATOM>(message.LParam);
  if (message.LParam == 0 || atom == 0) return {};
  // An atom's name is never longer; WParam comes from another process and is not trusted further.
  std::vector<char> buffer(std::min<WPARAM>(message.WParam, kMaxAtomNameLength) + 1, '\0');
  const UINT copied = GlobalGetAtomNameA(atom, buffer.data(), static_cast<int>(buffer.size()));
  std::string text(buffer.data(), copied);
  if (!text.empty() && text.front() == ' ') text.erase(0, 1);
  return text;
}

void TfrmMain::WMACTIVATEQMBR(TMessage& message) {
  const std::string path = HandedOverText(message);
  if (path.empty()) return;
  // A tag error still completes the row; it is shown once the row is in view.
  try {
    AppendTrack(path);
  } catch (...) {
    gvPlaylist->ScrollRowIntoView(gvPlaylist->RowCount() - 1);
    throw;
  }
  gvPlaylist->ScrollRowIntoView(gvPlaylist->RowCount() - 1);
}
