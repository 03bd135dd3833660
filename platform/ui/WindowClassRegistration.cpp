/*
 * Answers window requests that peers of the same user send over a socket bound to a window class
 * name. The binding is either reserved ahead and parked in a process-wide table or made when the
 * registration is built. The listener then accepts connections, collects one request from each,
 * runs it against the window or the handler, sends one reply and drops the connection. Connections
 * are known by number, and callbacks look the number up again because the entry may be gone by
 * then.
 */
#include "ui/WindowClassRegistration.h"

#include <sys/socket.h>

#include <QObject>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>
#include <cerrno>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>

#include "base/FileDescriptor.h"
#include "ui/Application.h"
#include "winapi/PerUserFolder.h"
#include "winapi/WindowClassSocket.h"
#include "winapi/WindowMessageCodec.h"

namespace {

// A sender writes its whole request at once; one that is slower than this is dropped.
constexpr int kRequestTimeoutMs = 1000;

// Classes bound ahead of their window, by class name, until a registration takes them.
struct Reservations {
  // Held for each access to bindings, so a class may be reserved on one thread and taken on
  // another.
  std::mutex lock;
  std::map<std::string, std::unique_ptr<TWindowClassBinding>> bindings;
};

Reservations& reservations() {
  static Reservations table;
  return table;
}

// Moves the binding out and erases its entry, so one reservation serves one registration; the next
// one for that name gets null and has to bind for itself.
std::unique_ptr<TWindowClassBinding> takeReservation(const std::string& className) {
  Reservations& table = reservations();
  std::lock_guard<std::mutex> guard(table.lock);
  const auto found = table.bindings.find(className);
  if (found == table.bindings.end()) return nullptr;
  std::unique_ptr<TWindowClassBinding> binding = std::move(found->second);
  table.bindings.erase(found);
  return binding;
}

}  // namespace

bool ReserveWindowClass(const std::string& className) {
  // Binding happens before the lock is taken, so the table is held only for the insertion.
  std::unique_ptr<TWindowClassBinding> binding = TWindowClassBinding::Bind(className);
  if (!binding) return false;
  Reservations& table = reservations();
  std::lock_guard<std::mutex> guard(table.lock);
  table.bindings[className] = std::move(binding);
  return true;
}

class TWindowClassRegistration::Listener : public QObject {
 public:
  Listener(const std::string& className, QWidget* window, std::function<void(TMessage&)> handler)
      : window_(window), handler_(std::move(handler)) {
    // A reserved binding has to be tried first, since it already holds the name. With neither a
    // reservation nor a new binding the listener stays idle and registered() is false.
    binding_ = takeReservation(className);
    if (!binding_) binding_ = TWindowClassBinding::Bind(className);
    if (!binding_) {
      std::fprintf(stderr, "qm-brindle: window class %s not registered: %s\n", className.c_str(),
                   PerUserRefusal().c_str());
      return;
    }
    listenNotifier_ = new QSocketNotifier(binding_->ListenSocket(), QSocketNotifier::Read, this);
    connect(listenNotifier_, &QSocketNotifier::activated, this, [this] { acceptAll(); });
  }

  ~Listener() override {
    // The notifiers die with this object after the descriptors are closed: stop them first.
    if (listenNotifier_ != nullptr) listenNotifier_->setEnabled(false);
    for (auto& entry : connections_) entry.second.Notifier->setEnabled(false);
  }

  bool registered() const { return binding_ != nullptr; }

 private:
  struct Connection {
    FileDescriptor Fd;
    std::string Received;
    QSocketNotifier* Notifier;  // owned by the listener (Qt parent)
    QTimer* Deadline;           // owned by the listener (Qt parent)
  };

  void acceptAll() {
    // Takes all waiting connections in one go and ends at the first accept4 error that is not
    // retried, which relies on the listening socket being non-blocking.
    for (;;) {
      FileDescriptor accepted(
          accept4(binding_->ListenSocket(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
      if (!accepted.valid()) {
        if (errno == EINTR || errno == ECONNABORTED) continue;
        return;
      }
      // A peer of another user is turned away before it gets an entry, a timer or a read.
      if (!IsPeerThisUser(accepted.get())) continue;
      // The callbacks capture this number, not the Connection: numbers count up, so a late signal
      // for a dropped connection finds no entry rather than a newer one.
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
      // Asks only for what is left of the limit: with 10 bytes received, at most
      // kWindowRequestSize - 9 more.
      const ssize_t count =
          recv(connection.Fd.get(), chunk, sizeof chunk - connection.Received.size(), MSG_DONTWAIT);
      if (count < 0 && errno == EINTR) continue;
      // Nothing more to read yet: the partial request stays in Received until the notifier fires
      // again or the deadline drops it.
      if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
      if (count <= 0) return drop(id);
      connection.Received.append(chunk, static_cast<size_t>(count));
      const TDecodedRequest decoded =
          DecodeWindowRequest(connection.Received.data(), connection.Received.size());
      if (decoded.Status == TDecodeStatus::Invalid) return drop(id);
      // serve and drop may erase the entry that connection refers to, so the loop must be left
      // right after either call.
      if (decoded.Status == TDecodeStatus::Complete) return serve(id, decoded.Request);
    }
  }

  void serve(int id, const TWindowRequest& request) {
    {
      Connection& connection = connections_.at(id);
      // The handler may run an event loop of its own; without these two steps it could read this
      // socket again or drop it after 1000 ms, before the reply.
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
        // Read before showNormal changes it, because the reply tells whether the window was
        // visible earlier, as ShowWindow does on Windows.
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
    // An exception must not escape into Qt's event loop. It is shown here, and the peer still gets
    // whatever Result held at that point.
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
    // A number already dropped is ignored, so a timeout and a read that both end a connection do
    // no harm.
    const auto found = connections_.find(id);
    if (found == connections_.end()) return;
    Connection& connection = found->second;
    // Called from the notifier's and the timer's own signals: they go after the signal returns.
    connection.Notifier->setEnabled(false);
    connection.Notifier->deleteLater();
    connection.Deadline->stop();
    connection.Deadline->deleteLater();
    // The entry owns the descriptor, so it goes last, after the notifier watching it has been
    // disabled.
    connections_.erase(found);
  }

  // Becomes null when the window is destroyed; requests to show or raise it are then answered
  // FALSE.
  QPointer<QWidget> window_;
  std::function<void(TMessage&)> handler_;
  std::unique_ptr<TWindowClassBinding> binding_;  // null when not registered
  QSocketNotifier* listenNotifier_ = nullptr;     // owned by this object (Qt parent)
  int nextId_ = 0;
  std::map<int, Connection> connections_;
};

TWindowClassRegistration::TWindowClassRegistration(const std::string& className, QWidget* window,
                                                   std::function<void(TMessage&)> handler)
    : listener_(std::make_unique<Listener>(className, window, std::move(handler))) {}

// Defined here because destroying the unique_ptr needs the complete Listener type.
TWindowClassRegistration::~TWindowClassRegistration() = default;

bool TWindowClassRegistration::Registered() const { return listener_->registered(); }
