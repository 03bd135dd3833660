#pragma once

// The report grid of the playlist and the search results.

#include <QTableView>

class TGridView : public QTableView {
  Q_OBJECT

 public:
  explicit TGridView(QWidget* parent = nullptr);
};
