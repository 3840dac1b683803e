// A library file whose models are read only as values of one object template (wizard defaults, designs).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/Vector.h"

class LibraryObject;

class ELTemplateLibrary {
 public:
  // Offsets are kept for this many models at first; the room doubles as needed.
  static constexpr int kInitialCapacity = 64;

  // With a template name, makes an object of that template as prototype.
  explicit ELTemplateLibrary(const char* templateName = "");
  ELTemplateLibrary(const ELTemplateLibrary&) = delete;
  ELTemplateLibrary& operator=(const ELTemplateLibrary&) = delete;
  virtual ~ELTemplateLibrary();

  // Receives the text of a syntax error found while indexing; nothing here.
  virtual void ReportError(const char* path, const char* text);
  // The folder put before a file name given without an extension; empty here.
  virtual std::string GetFolder();

  // Takes the name when none is set yet, and makes the prototype.
  void SetTemplate(const char* name);
  // The control word that opens a block ("model" by default); "end" and the word closes it.
  void SetBlockKeyword(const char* word);
  // Indexes the file: 1 when indexed. The name opened last is not indexed
  // again. A name without a '.' is looked for in GetFolder with ".lib".
  // A file that cannot be opened is reported; a syntax error is passed to
  // ReportError; both leave the library without models.
  int Open(const char* fileName);

  const std::vector<std::string>& ModelNames() const { return names_; }
  int ModelCount() const { return modelCount_; }
  // Index of the first model of exactly that name, or -1.
  int FindModel(const char* name) const;
  // Room the model's text needs with its terminating NUL; 0 for an index outside.
  int ModelTextSize(int index) const;
  // The model block as the file holds it, from its control line to its
  // closing line; 0 for an index outside or a buffer too small.
  int ReadModelText(int index, char* buffer, int size) const;

  // A new object of the template, linked to it; the caller owns it.
  std::unique_ptr<LibraryObject> CreateObject() const;
  // Parses the named model into the object: 0 when there is no such model (or
  // its text cannot be read again), else 1; the model's messages are dropped.
  int LoadModel(LibraryObject* object, const char* name) const;

  const std::string& GetPath() const { return path_; }
  const std::string& GetTemplateName() const { return templateName_; }
  LibraryObject* GetPrototype() const { return prototype_.get(); }
  int GetIndexCapacity() const { return starts_.n; }

 private:
  int Index();
  bool ReadText(int index, std::string& out) const;

  std::string fileName_;
  std::string path_;
  int opened_ = 0;
  std::string blockKeyword_ = "model";
  std::string endKeyword_ = "endmodel";
  int modelCount_ = 0;
  std::vector<std::string> names_;
  Vector<int> starts_;
  Vector<int> ends_;
  std::string templateName_;
  std::unique_ptr<LibraryObject> prototype_;
};
