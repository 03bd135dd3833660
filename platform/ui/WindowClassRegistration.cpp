#include "ui/WindowClassRegistration.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QObject>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>

#include "base/FileDescriptor.h"
#include "ui/Application.h"
#include "winapi/WindowClassSocket.h"
#include "winapi/WindowMessageCodec.h"

namespace {
// A sender writes its whole request at once; one that is slower than this is dropped.
constexpr int kRequestTimeoutMs = 1000;
}  // namespace

class TWindowClassRegistration::Listener : public QObject {
 public:
  Listener(const std::string& className, QWidget* window, std::function<void(TMessage&)> handler)
      : window_(window), handler_(std::move(handler)) {
    const char* problem = startListening(className);
    if (problem == nullptr) {
      registered_ = true;
    } else {
      std::fprintf(stderr, "qm-brindle: window class %s not registered: %s\n", className.c_str(),
                   problem);
    }
  }

  ~Listener() override {
    // The notifiers die with this object after the descriptors are closed: stop them first.
    if (listenNotifier_ != nullptr) listenNotifier_->setEnabled(false);
    for (auto& entry : connections_) entry.second.Notifier->setEnabled(false);
    // The socket file goes while the lock is still held, so no new registration loses its own.
    if (!socketPath_.empty()) unlink(socketPath_.c_str());
  }

  bool registered() const { return registered_; }

 private:
  struct Connection {
    FileDescriptor Fd;
    std::string Received;
    QSocketNotifier* Notifier;  // owned by the listener (Qt parent)
    QTimer* Deadline;           // owned by the listener (Qt parent)
  };

  // Binds the class's socket and serves it; the reason when that fails, else null.
  const char* startListening(const std::string& className) {
    const WindowClassPaths paths = WindowClassPathsFor(className);
    if (paths.Socket.empty()) return "no usable per-user folder";
    lockFd_.reset(open(paths.Lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!lockFd_.valid()) return std::strerror(errno);
    if (flock(lockFd_.get(), LOCK_EX | LOCK_NB) != 0)
      return "a window of this class is registered already";
    const std::string token = NewWindowToken();
    if (token.empty() || ftruncate(lockFd_.get(), 0) != 0 ||
        pwrite(lockFd_.get(), token.data(), token.size(), 0) != ssize_t(token.size()))
      return "cannot write the registration token";
    // Holding the lock, any socket file left here belongs to an ended process.
    unlink(paths.Socket.c_str());
    sockaddr_un address;
    MakeSocketAddress(paths.Socket, address);
    listenFd_.reset(socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!listenFd_.valid() ||
        bind(listenFd_.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
      return std::strerror(errno);
    socketPath_ = paths.Socket;
    if (listen(listenFd_.get(), SOMAXCONN) != 0) return std::strerror(errno);
    listenNotifier_ = new QSocketNotifier(listenFd_.get(), QSocketNotifier::Read, this);
    connect(listenNotifier_, &QSocketNotifier::activated, this, [this] { acceptAll(); });
    return nullptr;
  }

  void acceptAll() {
    for (;;) {
      FileDescriptor accepted(
          accept4(listenFd_.get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
      if (!accepted.valid()) {
        if (errno == EINTR || errno == ECONNABORTED) continue;
        return;
      }
      if (!IsPeerThisUser(accepted.get())) continue;
      const int id = nextId_++;
      Connection& connection = connections_[id];
      connection.Fd = std::move(accepted);
      connection.Notifier = new QSocketNotifier(connection.Fd.get(), QSocketNotifier::Read, this);
      connect(connection.Notifier, &QSocketNotifier::activated, this, [this, id] { receive(id); });
      connection.Deadline = new QTimer(this);
      connection.Deadline->setSingleShot(true);
      connect(connection.Deadline, &QTimer::timeout, this, [this, id] { drop(id); });
      connection.Deadline->start(kRequestTimeoutMs);
    }
  }

  void receive(int id) {
    const auto found = connections_.find(id);
    if (found == connections_.end()) return;
    Connection& connection = found->second;
    for (;;) {
      // One byte more than a request, so that an oversized one shows itself.
      char chunk[kWindowRequestSize + 1];
      const ssize_t count =
          recv(connection.Fd.get(), chunk, sizeof chunk - connection.Received.size(), MSG_DONTWAIT);
      if (count < 0 && errno == EINTR) continue;
      if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
      if (count <= 0) return drop(id);
      connection.Received.append(chunk, static_cast<size_t>(count));
      const TDecodedRequest decoded =
          DecodeWindowRequest(connection.Received.data(), connection.Received.size());
      if (decoded.Status == TDecodeStatus::Invalid) return drop(id);
      if (decoded.Status == TDecodeStatus::Complete) return serve(id, decoded.Request);
    }
  }

  void serve(int id, const TWindowRequest& request) {
    {
      Connection& connection = connections_.at(id);
      connection.Notifier->setEnabled(false);
      connection.Deadline->stop();
    }
    QPointer<Listener> alive(this);
    const LRESULT result = handle(request);
    // The handler may have run a nested event loop in which this registration was destroyed.
    if (!alive) return;
    const auto found = connections_.find(id);
    if (found == connections_.end()) return;
    const std::string reply = EncodeWindowReply(result);
    // The reply fits an empty socket buffer; a peer that has gone away is simply dropped.
    send(found->second.Fd.get(), reply.data(), reply.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
    drop(id);
  }

  LRESULT handle(const TWindowRequest& request) {
    switch (request.Kind) {
      case TWindowRequestKind::ShowWindow: {
        if (window_.isNull() || request.Msg != SW_SHOWNORMAL) return FALSE;
        const bool wasVisible = window_->isVisible();
        window_->showNormal();
        return wasVisible ? TRUE : FALSE;
      }
      case TWindowRequestKind::SetForegroundWindow:
        if (window_.isNull()) return FALSE;
        window_->raise();
        window_->activateWindow();
        return TRUE;
      case TWindowRequestKind::Message:
        break;
    }
    TMessage message{request.Msg, request.WParam, request.LParam, 0};
    try {
      handler_(message);
    } catch (const std::exception& error) {
      ShowException(error);
    } catch (...) {
      ShowUnknownException();
    }
    return message.Result;
  }

  void drop(int id) {
    const auto found = connections_.find(id);
    if (found == connections_.end()) return;
    Connection& connection = found->second;
    // Called from the notifier's and the timer's own signals: they go after the signal returns.
    connection.Notifier->setEnabled(false);
    connection.Notifier->deleteLater();
    connection.Deadline->stop();
    connection.Deadline->deleteLater();
    connections_.erase(found);
  }

  QPointer<QWidget> window_;
  std::function<void(TMessage&)> handler_;
  FileDescriptor lockFd_;
  FileDescriptor listenFd_;
  QSocketNotifier* listenNotifier_ = nullptr;  // owned by this object (Qt parent)
  std::string socketPath_;
  bool registered_ = false;
  int nextId_ = 0;
  std::map<int, Connection> connections_;
};

TWindowClassRegistration::TWindowClassRegistration(const std::string& className, QWidget* window,
                                                   std::function<void(TMessage&)> handler)
    : listener_(std::make_unique<Listener>(className, window, std::move(handler))) {}

TWindowClassRegistration::~TWindowClassRegistration() = default;

bool TWindowClassRegistration::Registered() const { return listener_->registered(); }
