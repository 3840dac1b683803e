// Indexing a template model library by name and reading its models into library objects.
#include "library/ELTemplateLibrary.h"

#include <fstream>
#include <sstream>

#include "foundation/Exceptions.h"
#include "library/LibraryBlockIndex.h"
#include "library/LibraryHost.h"
#include "library/LibraryObject.h"
#include "library/YALibraryParser.h"
#include "platform/core/ReadFile.h"

ELTemplateLibrary::ELTemplateLibrary(const char* templateName) {
  // Without a name no prototype is made, and GetPrototype returns null until SetTemplate is
  // called.
  if (templateName && *templateName) SetTemplate(templateName);
}

ELTemplateLibrary::~ELTemplateLibrary() = default;

void ELTemplateLibrary::ReportError(const char*, const char*) {}

std::string ELTemplateLibrary::GetFolder() { return std::string(); }

void ELTemplateLibrary::SetTemplate(const char* name) {
  // A later call with another name keeps the first one but still builds a new prototype, which
  // invalidates a pointer obtained earlier from GetPrototype. The name must be stored first
  // because CreateObject reads it.
  if (templateName_.empty()) templateName_ = name ? name : "";
  prototype_ = CreateObject();
}

// Affects only indexing done afterwards. Open skips a file that is already open under the same
// name, so the word has to be set before the file is opened.
void ELTemplateLibrary::SetBlockKeyword(const char* word) {
  blockKeyword_ = word ? word : "";
  endKeyword_ = "end" + blockKeyword_;
}

int ELTemplateLibrary::Open(const char* fileName) {
  const std::string name = fileName ? fileName : "";
  // Only a successful opening is remembered; after a failure the same name is tried again.
  if (opened_ && name == fileName_) return 1;
  fileName_ = name;
  opened_ = Index();
  if (!opened_) fileName_.clear();
  return opened_;
}

int ELTemplateLibrary::Index() {
  names_.clear();
  modelCount_ = 0;
  if (fileName_.empty()) return 0;
  starts_.dimension(kInitialCapacity);
  ends_.dimension(kInitialCapacity);
  // A '.' anywhere counts, even in a folder part. "parts" becomes the folder followed by
  // "parts.lib", while "parts.txt" is used as given, without the folder.
  path_ = fileName_.find('.') == std::string::npos ? GetFolder() + fileName_ + ".lib" : fileName_;

  std::string bytes;
  const bool read = static_cast<bool>(platform::ReadFileBytes(path_, bytes));
  std::istringstream stream(bytes);
  if (!read) {
    GetLibraryHost().ShowMessage("Unable to open file " + path_);
    return 0;
  }
  try {
    YALibraryParser parser(&stream, nullptr);
    WalkLibraryBlocks(parser, blockKeyword_, endKeyword_, [&](const std::string& name, int start, int end) {
      names_.push_back(name);
      // Names and offsets share one index, so both offset vectors grow together and before the new
      // entry is written. The 65th model takes the room from 64 to 128.
      if (modelCount_ == starts_.n) {
        starts_.Resize(2 * starts_.n);
        ends_.Resize(2 * ends_.n);
      }
      starts_[modelCount_] = start;
      ends_[modelCount_] = end;
      ++modelCount_;
    });
  } catch (const BadSyntax& e) {
    std::string text = e.message;
    if (!e.detail.empty()) text += " " + e.detail;
    ReportError(path_.c_str(), text.c_str());
    // Models found before the syntax error are dropped as well, so a library is either indexed
    // whole or empty.
    names_.clear();
    modelCount_ = 0;
    return 0;
  }
  return 1;
}

int ELTemplateLibrary::FindModel(const char* name) const {
  // A null name is searched for as an empty one.
  const std::string wanted = name ? name : "";
  for (int i = 0; i < modelCount_; ++i)
    if (names_[static_cast<std::size_t>(i)] == wanted) return i;
  return -1;
}

int ELTemplateLibrary::ModelTextSize(int index) const {
  if (index < 0 || index >= modelCount_) return 0;
  // A block from offset 100 to 250 has 150 characters and needs 151 bytes.
  return ends_[index] - starts_[index] + 1;
}

bool ELTemplateLibrary::ReadText(int index, std::string& out) const {
  if (index < 0 || index >= modelCount_) return false;
  const int length = ends_[index] - starts_[index];
  std::string bytes;
  // Only offsets are kept in memory, so each call reads the file again. The offsets fit only as
  // long as the file stays as it was when indexed.
  if (!platform::ReadFileBytes(path_, bytes)) return false;
  std::istringstream stream(bytes);
  if (!stream.seekg(starts_[index])) return false;
  // The string gets its full length first because the stream writes straight into it. After a
  // false result its content means nothing.
  out.assign(static_cast<std::size_t>(length), '\0');
  // A file cut short since it was indexed gives no text rather than part of one.
  return static_cast<bool>(stream.read(out.data(), length));
}

int ELTemplateLibrary::ReadModelText(int index, char* buffer, int size) const {
  const int needed = ModelTextSize(index);
  // The needed size includes the NUL, so the write past the text below stays inside the buffer.
  if (needed == 0 || !buffer || size < needed) return 0;
  std::string text;
  if (!ReadText(index, text)) return 0;
  text.copy(buffer, text.size());
  buffer[text.size()] = '\0';
  return 1;
}

std::unique_ptr<LibraryObject> ELTemplateLibrary::CreateObject() const {
  auto object = std::make_unique<LibraryObject>(templateName_.c_str());
  object->SetTemplate(nullptr);
  return object;
}

int ELTemplateLibrary::LoadModel(LibraryObject* object, const char* name) const {
  const int index = FindModel(name);
  std::string text;
  // The file is read last, so a null object or an unknown name costs no file access.
  if (!object || index < 0 || !ReadText(index, text)) return 0;
  std::string messages;
  object->ParseModel(text.c_str(), "", messages, 1);
  // Says that the text was found and handed to the parser, not that parsing went without messages.
  return 1;
}
