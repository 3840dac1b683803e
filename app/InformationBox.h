// InformationBox: a rich-text page of the resource folder in a box, with a placeholder replaced and an
// optional "Visit Website" button.
#pragma once

#include <QDialog>
#include <memory>
#include <string>

class QPushButton;
class YARichEdViewer;
class YARichEditDoc;

// Fields in, modal run; the caller reads OK or Cancel from exec().
class InformationBox : public QDialog {
 public:
  explicit InformationBox(QWidget* parent = nullptr);
  ~InformationBox() override;

  std::string okCaption;
  std::string title;
  std::string fileName;  // in the resource folder
  std::string webCaption;
  std::string webAddress;  // without scheme
  std::string placeholder;
  std::string replacement;

  QPushButton* VisitButton() const { return visit_; }
  QPushButton* OkButton() const { return ok_; }
  // The text as shown, after the replacements.
  QString ShownText() const;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Fill();
  void ReplacePlaceholder();
  std::unique_ptr<YARichEditDoc> document_;
  YARichEdViewer* viewer_;
  QPushButton* visit_;
  QPushButton* ok_;
  bool filled_ = false;
};
