#pragma once

// A file size limit for this process while the object lives, so that the system refuses a write
// beyond it the way a full disk does (EFBIG, with SIGXFSZ ignored).

#include <signal.h>
#include <sys/resource.h>

class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) : oldHandler_(signal(SIGXFSZ, SIG_IGN)) {
    getrlimit(RLIMIT_FSIZE, &old_);
    rlimit small = old_;
    small.rlim_cur = bytes;
    set_ = setrlimit(RLIMIT_FSIZE, &small) == 0;
  }
  ~FileSizeLimit() { lift(); }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  // Whether the limit took effect.
  bool set() const { return set_; }
  // Ends the limit before the object dies.
  void lift() {
    if (!set_) return;
    setrlimit(RLIMIT_FSIZE, &old_);
    signal(SIGXFSZ, oldHandler_);
    set_ = false;
  }

 private:
  rlimit old_{};
  sighandler_t oldHandler_;
  bool set_ = false;
};
