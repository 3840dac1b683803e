// One open library file, indexed by model name with the byte range of every model.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "foundation/Vector.h"

class PLLContext;
class SymbolParser;
namespace platform {
class Archive;
}

class YALibraryManager {
 public:
  YALibraryManager();
  YALibraryManager(const YALibraryManager&) = delete;
  YALibraryManager& operator=(const YALibraryManager&) = delete;

  // Copies model `index` (see FindModel) and a NUL into `buffer`; false, with
  // the buffer untouched, for a bad index, a buffer below GetModelSize or a
  // library that cannot be read again.
  virtual bool ReadModel(int index, char* buffer, int size);
  virtual void LoadFromContext(PLLContext& record);
  virtual void SaveToContext(PLLContext& record);
  virtual ~YALibraryManager();
  virtual void PrepareName();
  // The folder of this kind of library, ending in '/'; empty in the base.
  virtual std::string GetFolder();
  virtual int Index();

  // 1 when the library is indexed. The same name as the open library returns
  // at once without reading the file again.
  int Open(const std::string& name, int kind, int format);

  // Position of `name` in the name list (exact comparison), or -1. The
  // position is the index that GetModelSize and ReadModel take.
  int FindModel(const std::string& name) const;
  const std::vector<std::string>& GetModelNames() const { return names_; }
  int CopyModelNames(std::vector<std::string>& list) const;
  int GetModelSize(int index) const;
  int GetMaxModelSize() const;
  bool ReadModelText(int index, std::string& text);

  // Adds a model to the end of a library opened by file name (one that did not
  // exist yet is created and indexed), or with `replace` puts it in place of
  // the model of that name (after a backup). A name the library cannot hold is
  // refused. Every failure after the arguments are checked is shown.
  bool AppendModel(const std::string& name, const std::string& body, bool replace);
  // Keeps a ".bak" copy of the library beside it (a ".lib" extension, in any
  // case, becomes ".bak"; other names gain ".bak") and removes the model `name`
  // from the library. False, with the failure shown, when the backup or the
  // rewrite fails; false and quiet for a name that is not listed.
  bool BackupLibrary(const std::string& name);

  // CRC-32 of the text without surrounding white space; 0 only for no text.
  static std::uint32_t ModelChecksum(const char* text);

  void SetModelKeyword(const std::string& word);
  std::string GetDataSheetPath();
  bool HasDataSheet();
  bool IsScrambled() const;
  void Serialize(platform::Archive& ar);
  void SetReopenOnLoad(int flag) { reopenOnLoad_ = flag; }

  int GetOpenResult() const { return openResult_; }
  int GetModelCount() const { return modelCount_; }
  const std::string& GetLibraryName() const { return libraryName_; }
  const std::string& GetLibraryPath() const { return libraryPath_; }
  int GetLibraryKind() const { return libraryKind_; }
  // Byte offset of a model's opening control line in the file; -1 for a bad index.
  int GetModelStart(int index) const;

 protected:
  // Path the library stream reports (the resolved file for a library kind).
  std::string ResolvedPath() const;
  // Shows the library-file error dialog; "Edit File" opens the editor at `position`.
  void ShowFileError(const std::string& text, int position);
  // For the per-kind readers: a syntax error at `positionInModel` of the text
  // of model `name` (-1: no position). Quiet mode shows nothing; otherwise
  // "Edit File" opens the editor at the model's start plus that position (the
  // start alone for -1, 0 for a model that is not listed).
  void ReportModelError(const std::string& name, const std::string& text, int positionInModel, int quiet);
  // The steps the per-kind readers share once their record is reset:
  // `modelName` takes `name`, the model's text is read (false when it is not
  // listed, is empty or cannot be read) and its checksum goes to `stamp`; the
  // model frame then sets `modelName` and `readKeys` reads the body. With
  // `truthNames` the body knows TRUE and FALSE; `blankBeforeDetail` is the
  // form of the syntax-error text. A syntax error is reported as above and
  // gives false.
  bool LoadModelText(const std::string& name, std::string& modelName, std::uint32_t& stamp, int quiet,
                     bool truthNames, bool blankBeforeDetail,
                     const std::function<void(SymbolParser&)>& readKeys);

  std::string modelWord_ = "model";
  std::string endWord_ = "endmodel";
  int reopenOnLoad_ = 1;
  int openResult_ = 0;
  int libraryKind_ = -1;
  int libraryFormat_ = 0;
  std::string libraryName_;
  std::string libraryPath_;
  int modelCount_ = 0;
  std::vector<std::string> names_;
  Vector<int> starts_;
  Vector<int> ends_;

 private:
  std::string pathName_;  // the name libraryPath_ was formed from, kept when the open fails

  bool CheckWritable();
  bool CanWriteName(const std::string& name);
  void ShowReadFailure();
  bool WriteBackup();
  bool RewriteWithout(const std::string& name, const std::string& appended);
  void Reindex();
};
