#pragma once

// The main window: playlist, playback panel, menus and the start-up and close sequences.

#include <QMainWindow>

class TfrmMain : public QMainWindow {
  Q_OBJECT

 public:
  explicit TfrmMain(QWidget* parent = nullptr);
  ~TfrmMain() override;
};
