#include "ui/MessageBox.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

// The error box shows at most 1,000 characters of a message, cut between characters, also for a
// message of megabytes; a shorter message is shown whole.
TEST(MessageBox, ErrorBoxShowsAThousandCharactersAtMost) {
  std::vector<std::string> shown;
  SetMessageBoxHook([&](TMessageBoxKind, const std::string& text) {
    shown.push_back(text);
    return int(mrOk);
  });
  const std::string euro = "\xE2\x82\xAC";
  std::string euros;
  for (int i = 0; i < 1001; ++i) euros += euro;
  ShowErrorBox(std::string(1000, 'a'));
  ShowErrorBox(euros);
  ShowErrorBox(std::string(20 << 20, 'b'));
  SetMessageBoxHook(nullptr);

  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0], std::string(1000, 'a'));
  EXPECT_EQ(shown[1], euros.substr(0, 1000 * euro.size()) + "...");
  EXPECT_EQ(shown[2], std::string(1000, 'b') + "...");
}

// The real box gets the cut text too.
TEST(MessageBox, RealErrorBoxHoldsTheCutText) {
  qsizetype length = -1;
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      length = box->text().size();
      box->close();
    }
  });
  closer.start(10);
  ShowErrorBox(std::string(5000, 'c'));
  EXPECT_EQ(length, 1003);
}
