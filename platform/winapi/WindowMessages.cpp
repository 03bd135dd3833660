#include "winapi/WindowMessages.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/FileDescriptor.h"
#include "winapi/WindowClassSocket.h"
#include "winapi/WindowMessageCodec.h"

namespace {

// A window as found: its class's files and the token of the registration that served it.
struct WindowRecord {
  WindowClassPaths Paths;
  std::string Token;
};

struct WindowTable {
  std::mutex lock;
  std::vector<std::unique_ptr<WindowRecord>> windows;
};

WindowTable& windowTable() {
  static WindowTable table;
  return table;
}

HWND handleFor(const WindowRecord& found) {
  WindowTable& table = windowTable();
  std::lock_guard<std::mutex> guard(table.lock);
  for (const auto& window : table.windows)
    if (window->Paths.Socket == found.Paths.Socket && window->Token == found.Token)
      return reinterpret_cast<HWND>(window.get());
  table.windows.push_back(std::make_unique<WindowRecord>(found));
  return reinterpret_cast<HWND>(table.windows.back().get());
}

std::optional<WindowRecord> recordOf(HWND window) {
  WindowTable& table = windowTable();
  std::lock_guard<std::mutex> guard(table.lock);
  for (const auto& known : table.windows)
    if (reinterpret_cast<HWND>(known.get()) == window) return *known;
  return std::nullopt;
}

class Connection {
 public:
  // Connects to the class's socket when it is this user's socket file and its server runs as this
  // user; the token of the registration reached goes to found.
  bool open(const WindowClassPaths& paths, WindowRecord& found) {
    struct stat info;
    if (lstat(paths.Socket.c_str(), &info) != 0 || !S_ISSOCK(info.st_mode) ||
        info.st_uid != geteuid())
      return false;
    sockaddr_un address;
    if (!MakeSocketAddress(paths.Socket, address)) return false;
    fd_.reset(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!fd_.valid() ||
        connect(fd_.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        !IsPeerThisUser(fd_.get()))
      return false;
    found = {paths, ReadWindowToken(paths.Lock)};
    return !found.Token.empty();
  }

  bool sendAll(const std::string& bytes) { return SendAll(fd_.get(), bytes) == 0; }

  // Reads until the peer closes, keeping at most limit + 1 bytes.
  std::string receiveAll(size_t limit) {
    std::string bytes;
    char chunk[64];
    for (;;) {
      const ssize_t count = recv(fd_.get(), chunk, sizeof chunk, 0);
      if (count < 0 && errno == EINTR) continue;
      if (count <= 0) return bytes;
      bytes.append(chunk, std::min(static_cast<size_t>(count), limit + 1 - bytes.size()));
    }
  }

 private:
  FileDescriptor fd_;
};

// Carries one request to the window and returns its reply; nullopt when the window is gone.
std::optional<LRESULT> request(HWND window, const TWindowRequest& message) {
  const std::optional<WindowRecord> target = recordOf(window);
  if (!target) return std::nullopt;
  Connection connection;
  WindowRecord reached;
  if (!connection.open(target->Paths, reached) || reached.Token != target->Token ||
      !connection.sendAll(EncodeWindowRequest(message)))
    return std::nullopt;
  const std::string reply = connection.receiveAll(kWindowReplySize);
  LRESULT result;
  if (!DecodeWindowReply(reply.data(), reply.size(), result)) return std::nullopt;
  return result;
}

}  // namespace

HWND FindWindowExA(HWND hWndParent, HWND hWndChildAfter, LPCSTR lpszClass, LPCSTR lpszWindow) {
  if (hWndParent != nullptr || hWndChildAfter != nullptr || lpszWindow != nullptr ||
      lpszClass == nullptr)
    return nullptr;
  const WindowClassPaths paths = WindowClassPathsFor(lpszClass);
  if (paths.Socket.empty()) return nullptr;
  Connection probe;
  WindowRecord found;
  if (!probe.open(paths, found)) return nullptr;
  return handleFor(found);
}

BOOL ShowWindow(HWND hWnd, int nCmdShow) {
  if (nCmdShow != SW_SHOWNORMAL) return FALSE;
  const auto result =
      request(hWnd, {TWindowRequestKind::ShowWindow, static_cast<UINT>(nCmdShow), 0, 0});
  return result && *result != 0 ? TRUE : FALSE;
}

BOOL SetForegroundWindow(HWND hWnd) {
  const auto result = request(hWnd, {TWindowRequestKind::SetForegroundWindow, 0, 0, 0});
  return result && *result != 0 ? TRUE : FALSE;
}

LRESULT SendMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  return request(hWnd, {TWindowRequestKind::Message, Msg, wParam, lParam}).value_or(0);
}
