#include "ui/TextTrayIcon.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QPainter>
#include <QSystemTrayIcon>
#include <QTest>
#include <QWidget>
#include <vector>

#include "ui/ImageList.h"

namespace {
// The tray font of the player's layout: Arial bold, 11 pixels, on this system Liberation Sans.
QFont trayFont() {
  QFont font("Liberation Sans");
  font.setPixelSize(11);
  font.setBold(true);
  return font;
}

// The same font as the tray draws it: without smoothing.
QFont crispTrayFont() {
  QFont font = trayFont();
  font.setStyleStrategy(QFont::NoAntialias);
  return font;
}

QPixmap solid(QColor colour) {
  QPixmap picture(16, 16);
  picture.fill(colour);
  return picture;
}

// A progress-like background: a frame with the left part filled.
QPixmap progressPicture() {
  QPixmap picture(16, 16);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setPen(Qt::black);
  painter.drawRect(0, 3, 15, 9);
  painter.fillRect(1, 4, 6, 8, QColor(160, 160, 160));
  return picture;
}

// The tray image drawn here on its own: background, then the text centred and moved by the
// offsets, without smoothing.
QImage drawExpected(const QPixmap& background, const QString& text, int offsetX, int offsetY) {
  QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.drawPixmap(0, 0, background);
  const QFont font = crispTrayFont();
  const QFontMetrics metrics(font, &image);
  const int width = metrics.horizontalAdvance(text);
  const int height = metrics.height();
  const int left = offsetX + (15 - width) / 2;
  const int top = offsetY + (15 - height) / 2;
  painter.setFont(font);
  painter.setPen(Qt::black);
  painter.drawText(QPoint(left, top + metrics.ascent()), text);
  return image;
}

// Number of pixels in which two 16 x 16 images differ.
int differingPixels(const QImage& a, const QImage& b) {
  int count = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) count += a.pixel(x, y) != b.pixel(x, y);
  return count;
}

QColor colourAt(const QImage& image) { return image.pixelColor(8, 8); }
}  // namespace

// The rendered image equals, pixel by pixel, the text drawn independently over the background.
TEST(TextTrayIcon, RendersTextOverBackground) {
  TTextTrayIcon tray(nullptr);
  tray.SetFont(trayFont());
  tray.Options().SetOffsetY(2);
  tray.BackgroundIcon() = progressPicture();
  tray.SetText("Artist - Title");
  const QImage expected = drawExpected(progressPicture(), "Artist - Title", 0, 2);
  ASSERT_EQ(tray.CurrentImage().size(), QSize(16, 16));
  EXPECT_EQ(differingPixels(tray.CurrentImage(), expected), 0);

  // The text really is there, in opaque black, and only the background elsewhere.
  const QImage background =
      progressPicture().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
  int textPixels = 0;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      const QRgb pixel = tray.CurrentImage().pixel(x, y);
      if (pixel == background.pixel(x, y)) continue;
      EXPECT_EQ(pixel, qRgb(0, 0, 0)) << x << "," << y;
      ++textPixels;
    }
  }
  EXPECT_GT(textPixels, 10);
}

// The offsets move the text by whole pixels from its centred place, and what leaves the image is
// cut off.
TEST(TextTrayIcon, OffsetsMoveAndCutTheText) {
  TTextTrayIcon tray(nullptr);
  tray.SetFont(trayFont());
  tray.SetText("ab");  // narrower than the image
  const QImage centred = tray.CurrentImage();
  EXPECT_EQ(differingPixels(centred, drawExpected(QPixmap(), "ab", 0, 0)), 0);

  tray.Options().SetOffsetX(1);
  tray.Options().SetOffsetY(-1);
  const QImage moved = tray.CurrentImage();
  for (int y = 0; y < 15; ++y)
    for (int x = 0; x < 15; ++x)
      EXPECT_EQ(moved.pixel(x + 1, y), centred.pixel(x, y + 1)) << x << "," << y;

  for (const auto& [x, y] : {std::pair{40, 0}, {-40, 0}, {0, 30}, {0, -30}}) {
    tray.Options().SetOffsetX(x);
    tray.Options().SetOffsetY(y);
    EXPECT_EQ(differingPixels(tray.CurrentImage(), drawExpected(QPixmap(), "", 0, 0)), 0)
        << x << "," << y;
  }

  // A text wider than the image centres by truncating division: (15 - w) / 2 is negative.
  const QString wide = "A long title";
  const int width = TrayTextWidth(trayFont(), wide.toStdString());
  ASSERT_GT(width, 16);
  ASSERT_EQ((15 - width) % 2, -1);  // odd: truncating and flooring division differ
  EXPECT_EQ(width, QFontMetrics(crispTrayFont()).horizontalAdvance(wide));
  tray.Options().SetOffsetY(2);
  for (int x : {0, 1, width / 2, -width / 2}) {
    tray.Options().SetOffsetX(x);
    tray.SetText(wide.toStdString());
    EXPECT_EQ(differingPixels(tray.CurrentImage(), drawExpected(QPixmap(), wide, x, 2)), 0) << x;
  }
  EXPECT_EQ(TrayTextWidth(trayFont(), ""), 0);
}

// Scrolling a title through the image, every offset renders as the text drawn directly over the
// background: a title of usual length and one of more than a thousand characters.
TEST(TextTrayIcon, EveryScrollOffsetRendersAsDrawnDirectly) {
  for (const QString& title :
       {QString("Some Band - A Rather Long Song Title"), QString(1200, 'W')}) {
    TTextTrayIcon tray(nullptr);
    tray.SetFont(trayFont());
    tray.Options().SetOffsetY(2);
    tray.BackgroundIcon() = progressPicture();
    tray.SetText(title.toStdString());
    const int width = TrayTextWidth(trayFont(), title.toStdString());
    std::vector<int> offsets;
    for (int x = width; x >= -width; x -= width > 1000 ? 97 : 1) offsets.push_back(x);
    // Where the text enters at the right edge and leaves at the left one.
    const int centred = (15 - width) / 2;
    for (int left : {17, 16, 15, -width + 1, -width, -width - 1}) offsets.push_back(left - centred);
    for (int x : offsets) {
      tray.Options().SetOffsetX(x);
      ASSERT_EQ(differingPixels(tray.CurrentImage(), drawExpected(progressPicture(), title, x, 2)),
                0)
          << title.size() << " characters at offset " << x;
    }
  }
}

// Filling the background in place draws nothing; an offset set to its current value redraws
// nothing either; a real offset change draws the text over the new background.
TEST(TextTrayIcon, SameOffsetDoesNotRedraw) {
  TTextTrayIcon tray(nullptr);
  tray.SetFont(trayFont());
  tray.Options().SetOffsetX(5);
  tray.SetText("x");
  const QImage before = tray.CurrentImage();

  tray.BackgroundIcon() = solid(Qt::red);
  EXPECT_EQ(tray.CurrentImage(), before);
  tray.Options().SetOffsetX(5);
  tray.Options().SetOffsetY(0);
  EXPECT_EQ(tray.CurrentImage(), before);

  tray.Options().SetOffsetX(4);
  EXPECT_EQ(differingPixels(tray.CurrentImage(), drawExpected(solid(Qt::red), "x", 4, 0)), 0);
}

// The layout's icon stays while the layout sets font and offsets, until the first text.
TEST(TextTrayIcon, IconShownUntilFirstText) {
  TTextTrayIcon tray(nullptr);
  tray.SetIcon(solid(Qt::green));
  tray.SetFont(trayFont());
  tray.Options().SetOffsetY(2);
  EXPECT_EQ(colourAt(tray.CurrentImage()), QColor(Qt::green));
  tray.SetText("");
  EXPECT_EQ(differingPixels(tray.CurrentImage(), drawExpected(QPixmap(), "", 0, 2)), 0);
}

// IconIndex shows that image of the list at once, held to the list's ends, without the text.
TEST(TextTrayIcon, IconIndexShowsImageOfList) {
  TImageList list(16, 16);
  const QColor colours[] = {Qt::red, Qt::green, Qt::blue};
  for (const QColor& colour : colours) list.Add(solid(colour));
  TTextTrayIcon tray(nullptr);
  tray.SetFont(trayFont());
  tray.SetText("Title");

  tray.SetIconIndex(5);  // no list yet: nothing changes
  EXPECT_EQ(differingPixels(tray.CurrentImage(), drawExpected(QPixmap(), "Title", 0, 0)), 0);
  tray.SetIconList(&list);
  const std::pair<int, QColor> cases[] = {{1, colours[1]}, {0, colours[0]},  {2, colours[2]},
                                          {3, colours[2]}, {10, colours[2]}, {-1, colours[0]}};
  for (const auto& [index, colour] : cases) {
    tray.SetIconIndex(index);
    EXPECT_EQ(tray.IconIndex(), index);
    EXPECT_EQ(colourAt(tray.CurrentImage()), colour) << index;
    EXPECT_EQ(tray.CurrentImage().pixelColor(0, 0), colour) << index;  // no text drawn over it
  }
}

// A cycle interval steps through the list and wraps to the first image.
TEST(TextTrayIcon, CycleIntervalStepsThroughList) {
  TImageList list(16, 16);
  for (QColor colour : {QColor(Qt::red), QColor(Qt::green)}) list.Add(solid(colour));
  TTextTrayIcon tray(nullptr);
  tray.SetIconList(&list);
  tray.SetCycleInterval(5);
  EXPECT_TRUE(QTest::qWaitFor([&] { return tray.IconIndex() == 1; }));
  EXPECT_TRUE(QTest::qWaitFor([&] { return tray.IconIndex() == 0; }));
  tray.SetCycleInterval(0);
  const int stopped = tray.IconIndex();
  QTest::qWait(30);
  EXPECT_EQ(tray.IconIndex(), stopped);
}

// Minimising with minimise-to-tray hides the window only where a tray shows the icon (else it
// stays minimised); restore brings a minimised or hidden window back to normal.
TEST(TextTrayIcon, MinimizeToTrayAndRestore) {
  QWidget window;
  TTextTrayIcon tray(&window);
  tray.SetIconVisible(true);
  tray.SetMinimizeToTray(true);
  window.show();
  window.showMinimized();
  QTest::qWait(20);
  EXPECT_TRUE(window.isMinimized());
  EXPECT_EQ(window.isVisible(), !QSystemTrayIcon::isSystemTrayAvailable());

  tray.Restore();
  EXPECT_FALSE(window.isMinimized());
  EXPECT_TRUE(window.isVisible());

  window.hide();
  tray.Restore();
  EXPECT_TRUE(window.isVisible());

  tray.SetMinimizeToTray(false);
  window.showMinimized();
  QTest::qWait(20);
  EXPECT_TRUE(window.isVisible());
}
