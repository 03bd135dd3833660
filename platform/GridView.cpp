#include "GridView.h"

TGridView::TGridView(QWidget* parent) : QTableView(parent) {}
