#include "ui/Application.h"

#include <gtest/gtest.h>

#include <QTimer>
#include <QWidget>

#include "base/Exceptions.h"
#include "ui/MessageBox.h"

// An exception escaping an event handler is shown in the error box and the event loop goes on.
TEST(Application, EscapingExceptionIsShownAndTheProgramGoesOn) {
  std::vector<std::string> shown;
  SetMessageBoxHook([&](TMessageBoxKind kind, const std::string& text) {
    if (kind == TMessageBoxKind::Error) shown.push_back(text);
    return int(mrOk);
  });
  bool later = false;
  QTimer::singleShot(0, [] { throw EConvertError("'x' is not a valid integer value"); });
  QTimer::singleShot(0, [] { throw 42; });
  QTimer::singleShot(0, [&] { later = true; });
  QTimer::singleShot(10, [] { QCoreApplication::quit(); });
  QCoreApplication::exec();
  SetMessageBoxHook(nullptr);

  EXPECT_EQ(shown, std::vector<std::string>({"'x' is not a valid integer value", "Unknown error"}));
  EXPECT_TRUE(later);
}

// Closing a box while no window is shown (the main window in the tray) does not end the loop.
TEST(Application, ClosingABoxWithNoWindowShownKeepsTheLoopRunning) {
  bool stillRunning = false;
  QTimer::singleShot(0, [] { ShowErrorBox("No MCI device open"); });
  QTimer::singleShot(100, [] {
    if (QWidget* box = QApplication::activeModalWidget()) box->close();
  });
  QTimer::singleShot(300, [&] {
    stillRunning = true;
    QCoreApplication::quit();
  });
  QCoreApplication::exec();
  EXPECT_TRUE(stillRunning);
}
