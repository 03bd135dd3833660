#pragma once

// The application's style: the desktop's own, except that the pictures of the overflow buttons of
// menu bars and tool bars are read when first drawn. Every menu bar makes such a button, which
// shows only when its menus do not fit, and reading its picture makes Qt load every image-format
// plugin before the first window is shown.

#include <QProxyStyle>

class TFirstUseIconStyle : public QProxyStyle {
 public:
  TFirstUseIconStyle() = default;

  QIcon standardIcon(StandardPixmap pixmap, const QStyleOption* option = nullptr,
                     const QWidget* widget = nullptr) const override;
};
