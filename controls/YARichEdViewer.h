// A pane that shows a rich-text page inside a dialog (welcome pages, the information box).
#pragma once

#include <QFrame>

class YARichEditDoc;
class YARichEditView;

class YARichEdViewer : public QFrame {
 public:
  explicit YARichEdViewer(QWidget* parent = nullptr);
  ~YARichEdViewer() override;

  // The document belongs to the dialog and must outlive the view.
  void SetDocument(YARichEditDoc* document) { document_ = document; }
  // Makes the view over the whole pane; nothing without a document or when the view exists.
  void CreateView();
  YARichEditView* GetView() const { return view_; }

 private:
  YARichEditDoc* document_ = nullptr;
  YARichEditView* view_ = nullptr;
};
