// The viewer: a fitted worksheet view that takes no input.
#include "app/YAViewer.h"

#include "app/CYAView.h"

YAViewer::YAViewer(CYADoc& sheet, QWidget* parent) : QWidget(parent), view_(new CYAView(sheet, this)) {
  view_->setObjectName(QString::number(kViewId));
  view_->setGeometry(rect());
  view_->SetFitMode(true);
  view_->OnInitialUpdate();
  view_->setEnabled(false);
}

void YAViewer::Refit() {
  view_->setGeometry(rect());
  view_->RefitScrollSizes();
}

void YAViewer::resizeEvent(QResizeEvent*) { Refit(); }
