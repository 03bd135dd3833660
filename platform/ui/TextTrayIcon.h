#pragma once

// The tray icon that shows a line of text over a background picture on its 16 x 16 image, with a
// tooltip, a pop-up menu, progress images from an image list, and minimise-to-tray of the main
// window. Where the desktop has no tray everything works the same and nothing is shown.

#include <QElapsedTimer>
#include <QFont>
#include <QImage>
#include <QMenu>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>

class QSystemTrayIcon;
class QWidget;
class TImageList;

// The width in pixels of text (8-bit text) drawn in font on the tray image: its advance in the
// form the image draws it (without smoothing), the w of the placement rule below.
int TrayTextWidth(const QFont& font, const std::string& text);

class TTextTrayIcon : public QObject {
  Q_OBJECT

 public:
  // Where the text sits: OffsetX and OffsetY move it from its centred place on the image.
  class TOptions {
   public:
    int OffsetX() const { return offsetX_; }
    // Redraws the image, unless offset is the current one.
    void SetOffsetX(int offset);
    int OffsetY() const { return offsetY_; }
    void SetOffsetY(int offset);
    // The space between lines; the tray text is one line, so this moves nothing.
    int LineDistance() const { return lineDistance_; }
    void SetLineDistance(int distance) { lineDistance_ = distance; }

   private:
    friend class TTextTrayIcon;
    explicit TOptions(TTextTrayIcon& owner) : owner_(owner) {}

    TTextTrayIcon& owner_;
    int offsetX_ = 0;
    int offsetY_ = 0;
    int lineDistance_ = 0;
  };

  // mainWindow: the window that minimise-to-tray hides and Restore brings back; not owned, and it
  // may go before the tray icon does (nullptr: none).
  explicit TTextTrayIcon(QWidget* mainWindow, QObject* parent = nullptr);
  ~TTextTrayIcon() override;

  // Setting the text redraws the image: BackgroundIcon (when not empty), then the text in Font, in
  // black, its left edge at OffsetX + (15 - width) / 2 and its top at OffsetY + (15 - height) / 2
  // (division truncated toward zero), cut at the image's edges. An empty text draws the background
  // alone.
  const std::string& Text() const { return text_; }
  void SetText(const std::string& text);
  // The tooltip.
  const std::string& Hint() const { return hint_; }
  void SetHint(const std::string& hint);
  // The application's font at first. Setting it redraws the image once a text has been set.
  const QFont& Font() const { return font_; }
  void SetFont(const QFont& font);
  // Offset changes redraw the image once a text has been set; before that the shown image stays.
  TOptions& Options() { return options_; }
  const TOptions& Options() const { return options_; }
  // The picture under the text, 16 x 16, empty at first. Filled in place by the owner; that draws
  // nothing by itself: the next redraw uses it.
  QPixmap& BackgroundIcon();
  // The image shown from the start until a text or an IconIndex is set; setting it shows it.
  const QPixmap& Icon() const { return icon_; }
  void SetIcon(const QPixmap& icon);
  // The progress images; not owned, must outlive the tray icon or be replaced first (nullptr:
  // none).
  TImageList* IconList() const { return iconList_; }
  void SetIconList(TImageList* list) { iconList_ = list; }
  // Setting it shows that image of IconList at once, the text not drawn over it; an index beyond
  // the list shows the last image, one below 0 the first; without images nothing changes. The
  // index is kept as set.
  int IconIndex() const { return iconIndex_; }
  void SetIconIndex(int index);
  // Whether the icon is in the tray (false at first).
  bool IconVisible() const { return iconVisible_; }
  void SetIconVisible(bool visible);
  // Milliseconds between steps through IconList (each step shows the next image, after the last
  // the first); 0, the start value, for none.
  int CycleInterval() const { return cycleInterval_; }
  void SetCycleInterval(int milliseconds);
  // When true, minimising the main window hides it and leaves only the tray icon. Where the
  // desktop has no tray the window stays minimised instead, so that it can still be reached.
  bool MinimizeToTray() const { return minimizeToTray_; }
  void SetMinimizeToTray(bool minimize) { minimizeToTray_ = minimize; }
  // The menu of the icon; not owned (nullptr: none).
  QMenu* PopupMenu() const { return popupMenu_; }
  void SetPopupMenu(QMenu* menu);

  // Brings the main window back: a minimised window becomes normal, a hidden one visible, and the
  // window comes to the front.
  void Restore();

  // The image the tray shows now (where no tray shows the icon: the one it would show).
  const QImage& CurrentImage();

  // A double click on the icon.
  std::function<void()> OnDblClick;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void layOutText();
  void redrawText();
  // Draws the text's image into CurrentImage; false when it came out as the image already there.
  bool drawText();
  // Draws a text image not drawn yet, for the tray to take when it can show it.
  void drawPendingText();
  // Gives the tray the text's image, drawn if need be, where a tray shows the icon.
  void updateTray();
  bool trayAvailable();
  void show(const QImage& image);
  void hideMinimizedWindow();
  void cycleStep();

  QPointer<QWidget> mainWindow_;
  std::unique_ptr<QSystemTrayIcon> tray_;
  TOptions options_;
  std::string text_;
  std::string hint_;
  QFont font_;
  QPixmap backgroundIcon_;
  QPixmap icon_;
  TImageList* iconList_ = nullptr;
  int iconIndex_ = 0;
  bool iconVisible_ = false;
  int cycleInterval_ = 0;
  bool minimizeToTray_ = false;
  QPointer<QMenu> popupMenu_;
  bool textSet_ = false;
  // The text's image is not drawn yet since the last change, and the tray was not given it.
  bool textStale_ = false;
  bool trayBehind_ = false;
  QElapsedTimer trayCheck_;  // since the desktop was last asked for a tray
  bool trayAvailable_ = false;
  // The text as drawn, laid out again after a change of text, font or OffsetY.
  struct TTextLayout {
    QString text;
    int width = 0;     // its advance, the w of the placement rule
    int baseline = 0;  // the y of its baseline on the image
    int margin = 0;    // room in the strip on either side of the text
    QImage strip;      // the text in black on transparent at x = margin; null for a very long text
  } layout_;
  bool textLaidOut_ = false;
  QImage frame_;  // the image being drawn, kept from one redraw to the next
  QImage currentImage_;
  QTimer cycleTimer_;
};
