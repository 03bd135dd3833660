#pragma once

// The search window: every key released in its box lists the playlist rows whose title contains
// the text; Enter plays the marked result and closes the window. The text and the results stay
// from one opening to the next.

#include "ui/DialogForm.h"
#include "ui_frmSearch.h"
#include "winapi/WinTypes.h"

// The columns of gvResults.
enum TResultColumn { rcFile, rcID };

class TfrmSearch : public TDialogForm, public Ui::frmSearch {
  Q_OBJECT

 public:
  explicit TfrmSearch(QWidget* mainWindow);

  // Switches the system beep off, then: Enter (Key becomes 0) plays the chosen result, if one is
  // marked, and closes the window; any other key lists the results for the box's text, or keeps
  // the list when the box is empty.
  void edSearchKeyUp(WORD& Key);
  void btCloseClick();

 private:
  void listResults(const std::string& text);
  // The playlist row of the focused result: the row whose index it stored while that row still
  // holds its title, else the first row with exactly that title; -1 when there is none, when no
  // result is marked and when the focus is on no result.
  int chosenPlaylistRow() const;
};
