#include <gtest/gtest.h>

#include <QAction>
#include <QFontMetrics>
#include <QPainter>
#include <filesystem>
#include <string>
#include <vector>

#include "BR_Forms.h"
#include "BR_Main.h"
#include "BR_TrayScroll.h"
#include "PlayerFixture.h"

namespace {

class TrayTest : public PlayerFixture {
 protected:
  void SetUp() override {
    PlayerFixture::SetUp();
    startPlayer();
  }

  static int offsetX() { return frmMain->TrayIcon->Options().OffsetX(); }
};

// The tray image drawn here on its own: the background, then the text in the tray's font without
// smoothing, centred and moved by the offsets.
QImage drawExpected(const QPixmap& background, const QString& text, const QFont& trayFont,
                    int offsetX, int offsetY) {
  QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.drawPixmap(0, 0, background);
  QFont font = trayFont;
  font.setStyleStrategy(QFont::NoAntialias);
  const QFontMetrics metrics(font, &image);
  const int left = offsetX + (15 - metrics.horizontalAdvance(text)) / 2;
  const int top = offsetY + (15 - metrics.height()) / 2;
  painter.setFont(font);
  painter.setPen(Qt::black);
  painter.drawText(QPoint(left, top + metrics.ascent()), text);
  return image;
}

}  // namespace

// The scroll starts at the width less its quarter, rounded down.
TEST(TrayScroll, StartForWidth) {
  const std::pair<int, int> cases[] = {{0, 0}, {1, 1}, {3, 3}, {4, 3}, {100, 75}, {101, 76}};
  for (const auto& [width, start] : cases) EXPECT_EQ(TrayScrollStartFor(width), start) << width;
}

// Setting the tray text shows it with the whole title as tooltip, puts the offset at the start
// for its width and switches the marquee on.
TEST_F(TrayTest, SetTrayTextStartsTheMarquee) {
  const std::string title = "Some Band - A Rather Long Song Title";
  frmMain->SetTrayText(title);
  const int width = TrayTextWidth(frmMain->TrayIcon->Font(), title);
  ASSERT_GT(width, 100);
  EXPECT_EQ(frmMain->TrayScrollStart, width - width / 4);
  EXPECT_EQ(offsetX(), frmMain->TrayScrollStart);
  EXPECT_EQ(frmMain->TrayIcon->Text(), title);
  EXPECT_EQ(frmMain->TrayIcon->Hint(), title);
  EXPECT_TRUE(frmMain->timerTrayText->Enabled());
  EXPECT_EQ(frmMain->timerTrayText->Interval(), 100);
}

// The marquee runs start - 1 down to -start, then jumps back to start, and never goes below
// -start; a new text while the offset is negative starts again from its own start at once.
TEST_F(TrayTest, MarqueeCycle) {
  frmMain->SetTrayText("Band - Song");
  const int start = frmMain->TrayScrollStart;
  ASSERT_GT(start, 5);
  std::vector<int> offsets;
  for (int step = 0; step < 2 * start + 2; ++step) {
    frmMain->timerTrayTextTimer();
    offsets.push_back(offsetX());
  }
  std::vector<int> expected;
  for (int x = start - 1; x >= -start; --x) expected.push_back(x);
  expected.push_back(start);
  expected.push_back(start - 1);
  EXPECT_EQ(offsets, expected);

  for (int step = 0; step < start + 3; ++step) frmMain->timerTrayTextTimer();
  ASSERT_LT(offsetX(), 0);
  frmMain->SetTrayText("X");
  EXPECT_EQ(offsetX(), frmMain->TrayScrollStart);
  EXPECT_EQ(frmMain->TrayScrollStart,
            TrayScrollStartFor(TrayTextWidth(frmMain->TrayIcon->Font(), "X")));
}

// An empty title gives start 0, and the marquee steps leave the offset at 0.
TEST_F(TrayTest, EmptyTitleStaysStill) {
  frmMain->SetTrayText("Band - Song");
  frmMain->timerTrayTextTimer();
  frmMain->SetTrayText("");
  EXPECT_EQ(frmMain->TrayScrollStart, 0);
  for (int step = 0; step < 5; ++step) {
    frmMain->timerTrayTextTimer();
    EXPECT_EQ(offsetX(), 0);
  }
  EXPECT_EQ(frmMain->TrayIcon->Hint(), "");
}

// The tray image is the text in the tray font over the progress image, pixel for pixel, at the
// marquee's offset and the layout's vertical offset 2.
TEST_F(TrayTest, RenderedImageMatchesPixelByPixel) {
  const QPixmap background = frmMain->ImageList2.Image(4);
  frmMain->TrayIcon->BackgroundIcon() = background;
  frmMain->SetTrayText("Ab");
  const int start = frmMain->TrayScrollStart;
  for (int step = 0; step < start; ++step) frmMain->timerTrayTextTimer();
  ASSERT_EQ(offsetX(), 0);
  const QImage expected = drawExpected(background, "Ab", frmMain->TrayIcon->Font(), 0, 2);
  const QImage& shown = frmMain->TrayIcon->CurrentImage();
  ASSERT_EQ(shown.size(), QSize(16, 16));
  int textPixels = 0;
  const QImage plain = background.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      EXPECT_EQ(shown.pixel(x, y), expected.pixel(x, y)) << x << "," << y;
      textPixels += shown.pixel(x, y) != plain.pixel(x, y);
    }
  }
  EXPECT_GT(textPixels, 10);
}

// A double click on the icon and the menu's "Open" bring back a minimised or hidden window.
TEST_F(TrayTest, DoubleClickAndOpenRestoreTheWindow) {
  frmMain->showMinimized();
  ASSERT_TRUE(frmMain->isMinimized());
  frmMain->TrayIcon->OnDblClick();
  EXPECT_FALSE(frmMain->isMinimized());
  EXPECT_TRUE(frmMain->isVisible());

  frmMain->hide();
  frmMain->Open2->trigger();
  EXPECT_TRUE(frmMain->isVisible());
  EXPECT_FALSE(frmMain->isMinimized());
}

// "Exit" in the tray menu closes the main window through the close sequence: the settings are
// written.
TEST_F(TrayTest, ExitClosesTheWindow) {
  ASSERT_FALSE(std::filesystem::exists(settingsPath()));
  frmMain->Exit2->trigger();
  EXPECT_FALSE(frmMain->isVisible());
  EXPECT_TRUE(std::filesystem::exists(settingsPath()));
}
