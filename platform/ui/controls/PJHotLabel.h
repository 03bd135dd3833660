#pragma once

// A link label: a hand cursor over it, and a click hands its URL to the desktop to open. When the
// desktop refuses the link the click raises an Exception naming it.

#include <QLabel>
#include <string>

class TPJHotLabel : public QLabel {
  Q_OBJECT

 public:
  explicit TPJHotLabel(QWidget* parent = nullptr);

  const std::string& URL() const { return url_; }
  void SetURL(const std::string& url) { url_ = url; }

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  std::string url_;
};
