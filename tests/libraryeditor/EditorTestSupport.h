// What the library editor tests share: a private profile folder and scripted answers to the document's
// questions.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "library/ELObjTemplate.h"
#include "library/LibraryFileErrorDlg.h"
#include "library/LibraryHost.h"
#include "library/ObjectTemplates.h"
#include "libraryeditor/LibraryWBDoc.h"
#include "tools/templatec/TemplateSource.h"

namespace editortest {

// The shipped "VCO" and "REF" templates compiled from their sources and installed while the object lives.
class InstalledEditorTemplates {
 public:
  InstalledEditorTemplates() {
    for (const char* file : {"vco.tpl", "ref.tpl"}) {
      std::ifstream in(std::string(OSTREL_SOURCE_DIR) + "/data/templates/" + file);
      const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      CompileTemplateSource(text, file, templates_);
    }
    // Only the address is handed over, so templates_ has to be complete by now and must live as
    // long as anything looks templates up.
    SetObjectTemplates(&templates_);
  }
  // Clears the global pointer before templates_ is destroyed, so that it does not dangle.
  ~InstalledEditorTemplates() { SetObjectTemplates(nullptr); }
  // The destructor of a copy would uninstall the templates while the first object still needs
  // them.
  InstalledEditorTemplates(const InstalledEditorTemplates&) = delete;
  InstalledEditorTemplates& operator=(const InstalledEditorTemplates&) = delete;

 private:
  ELObjTemplateManager templates_;
};

// Records the library error dialogs and messages instead of showing them.
class RecordingLibraryHost : public LibraryHost {
 public:
  // Answers as if the user had pressed OK, and keeps only the error text.
  int ShowLibraryFileError(LibraryFileErrorDlg& dialog) override {
    errors.push_back(dialog.errorText);
    return LibraryFileErrorDlg::kOk;
  }
  void ShowMessage(const std::string& text, const std::string&) override { messages.push_back(text); }
  std::vector<std::string> errors;
  std::vector<std::string> messages;
};

// XDG_CONFIG_HOME in a fresh folder per test, removed afterwards.
class TempFolder {
 public:
  TempFolder() {
    // The process id separates test programs running at once and the counter separates folders
    // within one: process 4711 starts with kestrane-test-4711-1. A leftover of the same name is
    // removed first.
    root_ = std::filesystem::temp_directory_path() /
            ("kestrane-test-" + std::to_string(::getpid()) + "-" + std::to_string(++counter_));
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "config");
    // The variable belongs to the whole process, so it points at the folder built last. The
    // directory is created before it is announced here.
    setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
  }
  ~TempFolder() {
    unsetenv("XDG_CONFIG_HOME");
    std::error_code ec;
    // The overload with an error code does not report a failed removal by throwing, which matters
    // in a destructor.
    std::filesystem::remove_all(root_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // Only joins the names; nothing is created, so tests also use it for files that must not exist.
  std::string Path(const std::string& relative) const { return (root_ / relative).string(); }
  std::string Write(const std::string& relative, const std::string& bytes) const {
    const std::filesystem::path p = root_ / relative;
    std::filesystem::create_directories(p.parent_path());
    // Binary mode keeps the line ends as given. The temporary stream is closed at the end of this
    // statement, so the file is complete when its path is returned.
    std::ofstream(p, std::ios::binary) << bytes;
    return p.string();
  }
  // A file that cannot be opened reads as an empty string.
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }

 private:
  std::filesystem::path root_;
  static inline int counter_ = 0;
};

// Answers in the order they are queued; a question without a queued answer is refused.
class ScriptedPrompts : public LibraryDocPrompts {
 public:
  bool Confirm(const std::string& text, const std::string& caption, bool) override {
    asked.push_back(caption + "|" + text);
    return Next();
  }
  // The name is recorded before it is replaced, and it is replaced even when the queued answer is
  // a refusal. With no queued name it stays as the caller passed it.
  bool EditName(const std::string& caption, std::string& name, const std::string&,
                const std::vector<std::string>& others) override {
    asked.push_back(caption + "|" + name);
    othersSeen = others;
    if (!names.empty()) {
      name = names.front();
      names.pop_front();
    }
    return Next();
  }
  bool EditText(const std::string& title, std::string& text) override {
    asked.push_back(title);
    if (!texts.empty()) {
      text = texts.front();
      texts.pop_front();
    }
    return Next();
  }
  void Message(const std::string& text) override { messages.push_back(text); }
  bool EditInfo(LibraryModelEditInfoDialog& record) override {
    asked.push_back(record.GetCaption() + "|" + record.modelName + "|" + record.maker);
    if (!makers.empty()) {
      record.maker = makers.front();
      makers.pop_front();
    }
    // existingNames may be null and is then recorded as an empty list.
    othersSeen = record.existingNames ? *record.existingNames : std::vector<std::string>{};
    if (!names.empty()) {
      record.modelName = names.front();
      names.pop_front();
    }
    return Next();
  }

  // One queue serves all four kinds of question, so answers must be queued in the order the
  // questions come. Names, texts and makers have queues of their own.
  std::deque<bool> answers;
  std::deque<std::string> names;
  std::deque<std::string> texts;
  std::deque<std::string> makers;
  std::vector<std::string> asked;
  std::vector<std::string> messages;
  std::vector<std::string> othersSeen;

 private:
  bool Next() {
    if (answers.empty()) return false;
    const bool a = answers.front();
    answers.pop_front();
    return a;
  }
};

}  // namespace editortest
