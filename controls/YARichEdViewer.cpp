// The pane's view fills it and follows its size.
#include "controls/YARichEdViewer.h"

#include <QVBoxLayout>

#include "controls/YARichEditView.h"

YARichEdViewer::YARichEdViewer(QWidget* parent) : QFrame(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
}

YARichEdViewer::~YARichEdViewer() = default;

void YARichEdViewer::CreateView() {
  // SetDocument() has to come first. Once a view exists, setting another document does not change
  // what it shows.
  if (!document_ || view_) return;
  view_ = new YARichEditView(*document_, this);
  view_->setObjectName(QString::number(YARichEditDoc::kViewControlId));
  layout()->addWidget(view_);
  // A child added to an already visible parent stays hidden until shown.
  view_->show();
}
