// VCOLibWBDoc: the library document of VCO or reference-oscillator libraries, the one the editor registers.
#pragma once

#include <functional>
#include <string>

#include "libraryeditor/LibraryWBDoc.h"

class LibraryTextPage;

class VCOLibWBDoc : public LibraryWBDoc {
 public:
  enum Mode { kVCOMode = 1, kReferenceMode = 2 };

  VCOLibWBDoc(LibraryDocPrompts* prompts, bool referenceMode);

  int Mode() const { return mode_; }
  const std::string& TemplateName() const { return templateName_; }

  // The page that shows the current model's text (not owned; may be null).
  void SetTextPage(LibraryTextPage* page) { textPage_ = page; }
  // Called after every model load and every change the window must show.
  void SetChangeObserver(std::function<void()> observer) { observer_ = std::move(observer); }

  int GetInitialEditedState() override { return 0; }
  int ValidateCurrentModel() override;
  void LoadCurrentModel() override;
  int StoreCurrentModel() override;
  int TextPageModified() const override;
  int EditModelInfo(LibraryModel* model) override;
  void OnInitialised() override;

 private:
  int mode_;
  std::string templateName_;
  LibraryTextPage* textPage_ = nullptr;
  std::function<void()> observer_;
};
