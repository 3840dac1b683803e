// TableSheetView: the list page of one of the model's tables, with the hint below its rows.
#pragma once

#include <QString>

#include "app/CEdListViewWidget.h"
#include "libraryeditor/LibraryTableSheet.h"

class TableSheetView : public CEdListViewWidget, public LibraryTableSheet {
 public:
  explicit TableSheetView(QWidget* parent = nullptr);

  void SetHintText(const std::string& text) override;
  void SetSheetKind(int kind) override;
  const QString& HintText() const { return hint_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString hint_;
};
