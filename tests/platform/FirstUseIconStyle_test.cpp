#include "ui/FirstUseIconStyle.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QMenuBar>
#include <QToolButton>

namespace {

bool imagePluginLoaded() {
  QFile maps("/proc/self/maps");
  return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/imageformats/");
}

}  // namespace

// The application's menu bar reads no picture, so no image-format plugin is loaded; its overflow
// button still has the desktop style's picture once it is drawn.
TEST(FirstUseIconStyle, MenuBarOverflowPictureIsReadWhenDrawn) {
  auto* style = dynamic_cast<TFirstUseIconStyle*>(QApplication::style());
  ASSERT_NE(style, nullptr);
  QMenuBar bar;
  bar.addMenu("&File");
  auto* overflow = bar.findChild<QToolButton*>("qt_menubar_ext_button");
  ASSERT_NE(overflow, nullptr);
  EXPECT_FALSE(overflow->icon().isNull());
  EXPECT_FALSE(imagePluginLoaded());

  const QImage drawn = overflow->icon().pixmap(16, 16).toImage();
  const QImage own =
      style->baseStyle()->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton).pixmap(16, 16)
          .toImage();
  EXPECT_FALSE(drawn.isNull());
  EXPECT_EQ(drawn, own);
  // Every other picture is the desktop style's own.
  EXPECT_EQ(style->standardIcon(QStyle::SP_ArrowUp).pixmap(16, 16).toImage(),
            style->baseStyle()->standardIcon(QStyle::SP_ArrowUp).pixmap(16, 16).toImage());
}
