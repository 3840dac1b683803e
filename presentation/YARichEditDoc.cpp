// Loading and streaming of a rich-text page.
#include "presentation/YARichEditDoc.h"

#include <fstream>
#include <iterator>

#include "platform/core/ReadFile.h"

// Fills a rich-text page from a file or a callback stream and tells the attached view about it.
// Both routes collect the bytes first and meet in ReadFrom, which parses them into the content. A
// failed file load ends by emptying the page.
bool YARichEditDoc::LoadFromFile(const char* path) {
  fileData_.clear();
  if (path) {
    std::string data;
    if (platform::ReadFileBytes(path, data)) fileData_ = std::move(data);
  }
  if (!fileData_.empty() && ReadFrom(fileData_)) return true;
  DeleteContents();
  return false;
}

bool YARichEditDoc::ReadFrom(const std::string& bytes) {
  RichTextReader reader;
  const bool read = reader.Read(bytes, content_);
  if (view_) {
    view_->ContentChanged();
    view_->ScrollToFirstLine();
  }
  return read;
}

void YARichEditDoc::StreamIn(RichEditStream& stream) {
  std::string bytes;
  char block[4096];
  if (stream.callback) {
    for (;;) {
      int transferred = 0;
      // A nonzero return or an empty transfer ends the input; whatever arrived before it is still
      // parsed, and only that parse decides the error value.
      if (stream.callback(stream.cookie, block, static_cast<int>(sizeof block), &transferred) != 0) break;
      if (transferred <= 0) break;
      bytes.append(block, static_cast<std::size_t>(transferred));
    }
  }
  stream.error = ReadFrom(bytes) ? 0 : 1;
}

void YARichEditDoc::DeleteContents() {
  content_ = RichTextDocument();
  if (view_) view_->ContentChanged();
}

std::vector<RichTextMenuCommand> YARichEditDoc::ContextMenuCommands() const {
  if (noContextMenu) return {};
  return {{"Select All", kSelectAllCommand}, {"Copy", kCopyCommand}};
}
