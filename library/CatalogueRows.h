// Lists a catalogue's chained rows in a selector table, in catalogue order.
#pragma once

#include <vector>

#include "platform/core/ListTable.h"

// Each row learns its position and is kept in `rows`, so a table item maps back to its row. The table
// writes each shown column's place into `columns`, which the rows' cells then follow.
template <class Row, class AddRow>
void ListCatalogueRows(platform::ListTable& list, std::vector<platform::ColumnData>& columns, Row* head,
                       std::vector<Row*>& rows, AddRow addRow) {
  list.SetColumns(columns);
  rows.clear();
  int i = 0;
  for (Row* row = head; row; row = row->next, ++i) {
    rows.push_back(row);
    row->listItem = i;
    addRow(*row, i, list, columns);
  }
}
