// Path resolution, plain-file opening and in-memory unscrambling of library files.
#include "library/LibraryInputStream.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <streambuf>

#include "library/LibraryHost.h"

namespace {

// Keystream of ".ldr" files: a multiplicative congruential generator modulo
// the Mersenne prime 2^31 - 1, one multiplier per scramble kind (the fourth
// serves every kind other than 1 to 3). Changing any of these makes every
// stored ".ldr" file unreadable.
constexpr std::uint64_t kScrambleModulus = 2147483647u;
constexpr std::uint64_t kScrambleStart = 1190494759u;
constexpr std::uint64_t kScrambleMultipliers[4] = {16807u, 48271u, 69621u, 39373u};

std::uint64_t MultiplierFor(int scrambleKind) {
  if (scrambleKind >= 1 && scrambleKind <= 3) return kScrambleMultipliers[scrambleKind - 1];
  return kScrambleMultipliers[3];
}

// Read-only, seekable stream over bytes that the library stream owns.
class MemoryStreamBuf : public std::streambuf {
 public:
  MemoryStreamBuf(char* data, std::size_t size) { setg(data, data, data + size); }

 protected:
  pos_type seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode which) override {
    if (!(which & std::ios_base::in)) return pos_type(off_type(-1));
    off_type base = dir == std::ios_base::beg   ? 0
                    : dir == std::ios_base::cur ? gptr() - eback()
                                                : egptr() - eback();
    return seekpos(pos_type(base + off), which);
  }
  pos_type seekpos(pos_type pos, std::ios_base::openmode which) override {
    off_type p = off_type(pos);
    if (!(which & std::ios_base::in) || p < 0 || p > egptr() - eback()) return pos_type(off_type(-1));
    setg(eback(), eback() + p, egptr());
    return pos;
  }
};

// A folder opens like an empty file on this platform, yet it is no library.
bool IsFile(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

class MemoryStream : public std::istream {
 public:
  MemoryStream(char* data, std::size_t size) : std::istream(nullptr), buf_(data, size) { rdbuf(&buf_); }

 private:
  MemoryStreamBuf buf_;
};

}  // namespace

void ScrambleLibraryBytes(char* data, std::size_t count, int scrambleKind) {
  const std::uint64_t a = MultiplierFor(scrambleKind);
  std::uint64_t state = kScrambleStart;
  for (std::size_t i = 0; i < count; ++i) {
    state = state * a % kScrambleModulus;
    data[i] =
        static_cast<char>(static_cast<unsigned char>(data[i]) ^ static_cast<unsigned char>(state & 0xFF));
  }
}

std::string LibraryInputStream::ResolvePath(const std::string& name, int kind, int format) {
  if (kind == -1) return name;
  LibraryLocation loc = GetLibraryLocation(kind);
  if (format == -1) format = loc.defaultFormat;
  LibraryHost& host = GetLibraryHost();
  if (format == kLibraryPlain) return host.GetAppPath(loc.mainFolderKind) + name + ".lib";
  if (format == kLibraryPlainInAlt) return host.GetAppPath(loc.alternativeFolderKind) + name + ".lib";
  return host.GetAppPath(loc.mainFolderKind) + name + ".ldr";
}

LibraryInputStream::LibraryInputStream(const std::string& name, int kind, int format)
    : path_(ResolvePath(name, kind, format)), format_(format) {
  if (kind != -1) {
    LibraryLocation loc = GetLibraryLocation(kind);
    scrambleKind_ = loc.scrambleKind;
    if (format_ == -1) format_ = loc.defaultFormat;
  }
  if (kind == -1 || format_ == kLibraryPlain || format_ == kLibraryPlainInAlt) {
    OpenPlain();
  } else {
    open_ = LoadScrambled();
  }
}

LibraryInputStream::~LibraryInputStream() = default;

void LibraryInputStream::OpenPlain() {
  // Binary mode keeps the byte offsets of the index exact.
  auto file = std::make_unique<std::ifstream>(path_, std::ios::in | std::ios::binary);
  open_ = IsFile(path_) && file->is_open() && file->good();
  stream_ = std::move(file);
}

bool LibraryInputStream::LoadScrambled() {
  if (!IsFile(path_)) return false;
  std::ifstream file(path_, std::ios::in | std::ios::binary);
  if (!file.is_open()) return false;
  file.seekg(0, std::ios::end);
  std::streamoff size = file.tellg();
  file.seekg(0, std::ios::beg);
  if (size < 0 || !file.good()) return false;
  if (static_cast<std::uint64_t>(size) > kMaxScrambledLibrarySize) {
    // Reading only a part would make a model look complete where it is not.
    char text[64];
    std::snprintf(text, sizeof text, "%zu", kMaxScrambledLibrarySize);
    GetLibraryHost().ShowMessage("The library file \"" + path_ + "\" is longer than " + text +
                                 " bytes and cannot be read.");
    return false;
  }
  length_ = static_cast<unsigned>(size);
  bufferSize_ = static_cast<int>(length_) + 1;
  buffer_ = std::make_unique<char[]>(static_cast<std::size_t>(bufferSize_));
  if (length_ > 0 && !file.read(buffer_.get(), length_)) return false;
  buffer_[length_] = '\0';
  ScrambleLibraryBytes(buffer_.get(), length_, scrambleKind_);
  stream_ = std::make_unique<MemoryStream>(buffer_.get(), length_);
  return true;
}
