// KeptLibraryPart: the library part a re-configured design came with (library file, model and the model's
// record), given back when its page is left without the user choosing another.
#pragma once

#include <QComboBox>
#include <memory>
#include <string>
#include <utility>

// A library page fills its lists from the design's names, shows (and writes) the first entries where the
// design's are not among them, and loads the shown model into the design's record. For a design being
// re-configured that is no choice of the user's: the page works on a record of its own, and leaving it
// forward puts the design's names and record back unless the user chose a library or a model there, or
// switched the part to a library it did not come from.
template <class Record>
class KeptLibraryPart {
 public:
  KeptLibraryPart(std::string& file, std::string& model, std::shared_ptr<Record>& record)
      : file_(file), model_(model), record_(record) {}

  // Each visit, before the page fills its lists: the first takes the design's part as it came, a later
  // one after a put-back hands the page its own record again.
  void Enter(bool reconfiguring, bool fromLibrary) {
    if (!arrived_) {
      arrived_ = true;
      keeping_ = reconfiguring;
      if (!keeping_) return;
      fromLibrary_ = fromLibrary;
      file0_ = file_;
      model0_ = model_;
      record0_ = std::move(record_);
    } else if (putBack_) {
      putBack_ = false;
      record_ = std::move(working_);
    }
  }
  // The user picked a library or a model in the lists.
  void Chosen() { keeping_ = false; }
  // Takes the user's picks in the page's two lists as Chosen.
  void Watch(QComboBox* library, QComboBox* model) {
    for (QComboBox* list : {library, model})
      QObject::connect(list, &QComboBox::activated, list, [this] { Chosen(); });
  }
  // Leaving forward, the part now taken from a library or not. The page's own record stays alive here, so
  // the page may go on reading it until its next visit.
  void PutBack(bool fromLibrary) {
    if (!keeping_ || (fromLibrary && !fromLibrary_)) return;
    if (!putBack_) {
      putBack_ = true;
      working_ = std::move(record_);
      record_ = record0_;
    }
    file_ = file0_;
    model_ = model0_;
  }

 private:
  std::string& file_;
  std::string& model_;
  std::shared_ptr<Record>& record_;
  bool arrived_ = false;
  bool keeping_ = false;
  bool fromLibrary_ = false;
  bool putBack_ = false;
  std::string file0_;
  std::string model0_;
  std::shared_ptr<Record> record0_;
  std::shared_ptr<Record> working_;
};
