// One readable, seekable stream over a plain (".lib") or scrambled (".ldr") library file.
#pragma once

#include <cstddef>
#include <istream>
#include <memory>
#include <string>

// Library formats.
enum LibraryFormat {
  kLibraryPlain = 0,       // ".lib" in the main folder
  kLibraryScrambled = 1,   // ".ldr" in the main folder
  kLibraryPlainInAlt = 2,  // ".lib" in the alternative folder
};

// Scrambled files are read whole into memory; longer files are refused.
constexpr std::size_t kMaxScrambledLibrarySize = 100000;

// Scrambles or unscrambles (the operation is its own inverse) `count` bytes in
// place with the keystream of `scrambleKind`. The ".ldr" writer of tools/ uses
// this too, so that reader and writer cannot drift apart.
void ScrambleLibraryBytes(char* data, std::size_t count, int scrambleKind);

class LibraryInputStream {
 public:
  // kind -1: `name` is the path of a plain file. Otherwise `kind` is a library
  // location kind and `format` a LibraryFormat, -1 for the location's default.
  LibraryInputStream(const std::string& name, int kind, int format);
  ~LibraryInputStream();

  LibraryInputStream(const LibraryInputStream&) = delete;
  LibraryInputStream& operator=(const LibraryInputStream&) = delete;

  // The file a stream made with these arguments reads, without opening it.
  static std::string ResolvePath(const std::string& name, int kind, int format);

  bool IsOpen() const { return open_; }
  // Positions are byte offsets of the stored file in both forms.
  std::istream* GetStream() { return stream_.get(); }
  const std::string& GetPath() const { return path_; }

  // Reads the scrambled file at the path, unscrambles it and makes the memory
  // stream; false when the file cannot be read or is too long (that is reported).
  bool LoadScrambled();

 private:
  void OpenPlain();

  int bufferSize_ = 0;
  std::unique_ptr<char[]> buffer_;
  unsigned length_ = 0;
  std::string path_;
  std::unique_ptr<std::istream> stream_;
  bool open_ = false;
  int scrambleKind_ = 0;
  int format_ = 0;
};
