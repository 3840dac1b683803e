// Moving a model's text between the library and the "Text" page.
#include "libraryeditor/VCOLibWBDoc.h"

#include <cctype>

#include "libraryeditor/LibraryTextPage.h"

VCOLibWBDoc::VCOLibWBDoc(LibraryDocPrompts* prompts, bool referenceMode)
    : LibraryWBDoc(prompts),
      mode_(referenceMode ? kReferenceMode : kVCOMode),
      templateName_(referenceMode ? "REF" : "VCO") {}

int VCOLibWBDoc::ValidateCurrentModel() { return 1; }

void VCOLibWBDoc::LoadCurrentModel() {
  SetModelObjectInUse(0);
  if (!CurrentModel() || !textPage_) return;
  textPage_->SetPageText(CurrentModel()->text);
  textPage_->SetPageModified(false);
}

int VCOLibWBDoc::StoreCurrentModel() {
  if (CurrentModel() && textPage_ && textPage_->IsPageModified()) {
    CurrentModel()->text = textPage_->PageText();
    textPage_->SetPageModified(false);
  }
  return 1;
}

int VCOLibWBDoc::TextPageModified() const { return textPage_ && textPage_->IsPageModified() ? 1 : 0; }

void VCOLibWBDoc::OnInitialised() {
  if (!CurrentModel() && textPage_) {
    textPage_->SetPageText("");
    textPage_->SetPageModified(false);
  }
  if (observer_) observer_();
}

namespace {

bool IsIdentifier(const std::string& name) {
  if (name.empty() || !(std::isalpha(static_cast<unsigned char>(name[0])) || name[0] == '_')) return false;
  for (char c : name)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
  return true;
}

// The ".model" line of a model shown as text follows its new name, so that reading the library again
// finds the name the user gave.
void RenameModelLine(LibraryModel& model) {
  std::string& text = model.text;
  if (text.compare(0, 6, ".model") != 0) return;
  const std::size_t lf = text.find('\n');
  const std::string name = IsIdentifier(model.name) ? model.name : "\"" + model.name + "\"";
  text = ".model " + name + (lf == std::string::npos ? std::string("\n") : text.substr(lf));
}

}  // namespace

int VCOLibWBDoc::EditModelInfo(LibraryModel* model) {
  if (!model) return 0;
  LibraryModelEditInfoDialog record;
  record.title = mode_ == kVCOMode ? "Edit VCO Model Info" : "Edit Reference Model Info";
  record.modelName = model->name;
  std::vector<std::string> others;
  CollectOtherNames(others, model);
  record.existingNames = &others;
  record.duplicateMessage = kDuplicateNameMessage;
  if (!Prompts().EditInfo(record)) return 0;
  if (record.modelName != model->name) {
    if (model == CurrentModel()) StoreCurrentModel();
    model->name = record.modelName;
    RenameModelLine(*model);
    if (model == CurrentModel()) LoadCurrentModel();
  }
  return 1;
}
