/*
 * Checks the main window as a start without parameters leaves it: size, captions, idle timers,
 * menus, pictures, the about box and the clipboard. The fixture starts the player before each
 * test, and the tests then reach the window and its secondary forms through the shared form names
 * such as frmMain and frmAbout. Naming a secondary form is enough to make it, so a test that
 * counts forms has to count before it names one. Menu actions are triggered directly, while the
 * about box test also sends real mouse clicks to see whether input gets through.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>

#include "BR_About.h"
#include "BR_Forms.h"
#include "BR_Main.h"
#include "BR_OptGen.h"
#include "BR_Search.h"
#include "BR_Shortcuts.h"
#include "BR_Wake.h"
#include "PlayerFixture.h"
#include "ui/Application.h"
#include "ui/DialogForm.h"

namespace {

class MainWindowTest : public PlayerFixture {
 protected:
  void SetUp() override {
    // GoogleTest calls just this override, so the base preparation runs only through this call,
    // and it has to come before the start.
    PlayerFixture::SetUp();
    startPlayer();
  }
};

// Counts hidden windows too, since topLevelWidgets() lists widgets whether shown or not. The cast
// gives null for a widget of another type, so each comparison adds 0 or 1.
int secondaryWindowsMade() {
  int made = 0;
  for (const QWidget* window : QApplication::topLevelWidgets())
    made += qobject_cast<const TDialogForm*>(window) != nullptr;
  return made;
}

// Separators become "-", so a lost or moved one fails the comparison as a wrong entry does. A
// submenu appears as its title alone: "Sort" is one entry of Playlist1, and its own items need a
// separate call.
QStringList captions(const QList<QAction*>& actions) {
  QStringList result;
  for (const QAction* action : actions) result << (action->isSeparator() ? "-" : action->text());
  return result;
}

}  // namespace

// The window has its fixed client area, and start-up step 1 sets caption and application title.
TEST_F(MainWindowTest, FixedSizeWindowWithProgramCaption) {
  EXPECT_EQ(frmMain->QMainWindow::centralWidget()->size(), QSize(432, 363));
  // Equal minimum and maximum sizes are what keep the user from resizing the window.
  EXPECT_EQ(frmMain->minimumSize(), frmMain->maximumSize());
  EXPECT_EQ(frmMain->windowTitle(), "QM-Brindle v. 0.8");
  EXPECT_EQ(ApplicationTitle(), "QM-Brindle v. 0.8");
  EXPECT_FALSE(frmMain->timerTTime->Enabled());
  EXPECT_FALSE(frmMain->timerTrayText->Enabled());
  EXPECT_FALSE(frmMain->timerWake->Enabled());
}

// The start makes the main window alone; each secondary window is made hidden at its first use
// and stays that one window.
TEST_F(MainWindowTest, SecondaryWindowsAreMadeAtFirstUse) {
  // Has to stand above the list below, whose initialisers already make the forms.
  EXPECT_EQ(secondaryWindowsMade(), 0);
  // Each form is named twice, so the two pointers of a pair come from separate uses and differ if
  // the second use made another window.
  const std::vector<std::pair<TDialogForm*, TDialogForm*>> uses = {{frmOptGen, frmOptGen},
                                                                   {frmAbout, frmAbout},
                                                                   {frmWake, frmWake},
                                                                   {frmSearch, frmSearch},
                                                                   {frmShortcuts, frmShortcuts}};
  for (const auto& [first, again] : uses) {
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, again);
    EXPECT_FALSE(first->isVisible());
  }
  // Ten uses, five windows: this also catches a duplicate that is made but not returned.
  EXPECT_EQ(secondaryWindowsMade(), 5);
}

// The menus hold their items in order, and the pop-up menus theirs.
TEST_F(MainWindowTest, MenusInOrder) {
  EXPECT_EQ(captions(frmMain->Menu->actions()),
            QStringList({"File", "Playlist", "Options", "Tools", "?"}));
  EXPECT_EQ(captions(frmMain->File1->actions()),
            QStringList({"New", "Open", "Save", "Save as ...", "Exit"}));
  EXPECT_EQ(captions(frmMain->Playlist1->actions()),
            QStringList({"Add", "Add Dir", "Remove", "Refresh All", "Search", "Sort"}));
  EXPECT_EQ(captions(frmMain->Sort1->actions()), QStringList({"File", "Length", "Path"}));
  EXPECT_EQ(captions(frmMain->N1->actions()), QStringList({"Shortcuts", "-", "About"}));
  EXPECT_EQ(captions(frmMain->pmPlaylist->actions()),
            QStringList({"Refresh", "Refresh All", "Move Up", "Move Down"}));
  EXPECT_EQ(captions(frmMain->pmTray->actions()),
            QStringList({"Open", "-", "Play/Pause", "Stop", "Previous", "Next", "-", "Exit"}));
  EXPECT_EQ(frmMain->pmTray->defaultAction(), frmMain->Open2);
  EXPECT_EQ(captions(frmMain->pmFile->actions()), QStringList({"Copy"}));
}

// Every menu entry with a picture shows its own picture once its menu opens.
TEST_F(MainWindowTest, MenuEntriesShowTheirPictures) {
  // Sort1 is a menu, so its picture sits on its menuAction(). The two "Refresh All" entries are
  // separate actions in different menus and are both listed, with the same picture.
  const struct {
    QMenu* menu;
    QAction* action;
    const char* picture;
  } entries[] = {
      {frmMain->File1, frmMain->New1, "menu_new"},
      {frmMain->File1, frmMain->Open1, "menu_open"},
      {frmMain->File1, frmMain->Save1, "menu_save"},
      {frmMain->File1, frmMain->Saveas1, "menu_saveas"},
      {frmMain->File1, frmMain->Exit1, "menu_exit"},
      {frmMain->Playlist1, frmMain->Add1, "menu_add"},
      {frmMain->Playlist1, frmMain->AddDir1, "menu_adddir"},
      {frmMain->Playlist1, frmMain->Remove1, "menu_remove"},
      {frmMain->Playlist1, frmMain->RefreshAll2, "menu_refreshall"},
      {frmMain->Playlist1, frmMain->Search1, "menu_search"},
      {frmMain->Playlist1, frmMain->Sort1->menuAction(), "menu_sort"},
      {frmMain->Options1, frmMain->General1, "menu_general"},
      {frmMain->ools1, frmMain->Wake1, "menu_wake"},
      {frmMain->N1, frmMain->Shortcuts1, "menu_shortcuts"},
      {frmMain->N1, frmMain->About1, "menu_about"},
      {frmMain->pmPlaylist, frmMain->Refresh1, "menu_refresh"},
      {frmMain->pmPlaylist, frmMain->RefreshAll1, "menu_refreshall"},
      {frmMain->pmPlaylist, frmMain->MoveUp1, "menu_moveup"},
      {frmMain->pmPlaylist, frmMain->MoveDown1, "menu_movedown"},
      {frmMain->pmFile, frmMain->Kopieren1, "menu_copy"},
      {frmMain->pmTray.get(), frmMain->PlayPause1, "play_off"},
      {frmMain->pmTray.get(), frmMain->Stop1, "stop_off"},
      {frmMain->pmTray.get(), frmMain->Prior1, "prior_off"},
      {frmMain->pmTray.get(), frmMain->Next1, "next_off"},
  };
  for (const auto& entry : entries) {
    // popup() returns at once, unlike exec(), and announces the opening before it does, so
    // pictures set only at that moment are in place for the comparison. Hiding the menu keeps it
    // from staying open over the next one.
    entry.menu->popup(frmMain->mapToGlobal(QPoint(0, 0)));
    entry.menu->hide();
    // Both sides are rendered at 16 by 16, because images of different sizes never compare equal.
    const QImage expected = FormPicture(entry.picture, 16, 16).toImage();
    EXPECT_EQ(entry.action->icon().pixmap(16, 16).toImage(), expected) << entry.picture;
  }
}

// While the about box is shown the main window takes no input; closing it gives input back, and
// every opening shows the version again while the other labels keep their contents.
TEST_F(MainWindowTest, AboutBoxFollowsTheDialogPattern) {
  // The spy counts from here through both openings, so the expected total is 0 inside the loop and
  // 1 after the last click.
  QSignalSpy clicks(frmMain->btShuffle, &QAbstractButton::clicked);
  frmAbout->lbAuthor->setText("kept");
  for (int opening = 0; opening < 2; ++opening) {
    // Overwritten in each round, so "0.8" can only come from the opening that follows; "kept" is
    // set once and has to survive both openings.
    frmAbout->lbVersion->setText("[version]");
    // trigger() returns while the box is still shown, which lets the checks below run before it is
    // closed.
    frmMain->About1->trigger();
    EXPECT_TRUE(frmAbout->isVisible());
    EXPECT_EQ(frmAbout->lbVersion->text(), "0.8");
    EXPECT_EQ(frmAbout->lbAuthor->text(), "kept");
    EXPECT_FALSE(frmMain->isEnabled());
    QTest::mouseClick(frmMain->btShuffle, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 0);

    frmAbout->close();
    EXPECT_FALSE(frmAbout->isVisible());
    EXPECT_TRUE(frmMain->isEnabled());
  }
  // The same click on the same button now counts, which shows that the zeros above came from the
  // disabled window and not from a click that missed.
  QTest::mouseClick(frmMain->btShuffle, Qt::LeftButton);
  EXPECT_EQ(clicks.count(), 1);
}

// "Copy" puts the title label's text on the clipboard, also before any track was opened.
TEST_F(MainWindowTest, CopyPutsTheTitleOnTheClipboard) {
  frmMain->Kopieren1->trigger();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "Interpret - Title");
}
