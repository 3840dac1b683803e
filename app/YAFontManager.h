// YAFontManager: the fonts of drawing texts by role, and their stored form "fonts.sav".
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/DrawTypes.h"

namespace platform {
class Archive;
}

// A font as the stored form describes it: 60 bytes, heights in logical units
// (0.1 mm), weights 0 to 1000, a face name of at most 31 characters.
struct FontDescription {
  std::int32_t height = 0, width = 0, escapement = 0, orientation = 0, weight = 400;
  std::uint8_t italic = 0, underline = 0, strikeOut = 0, charSet = 1, outPrecision = 0, clipPrecision = 0,
               quality = 0, pitchAndFamily = 0;
  std::string faceName;

  static constexpr std::size_t kStoredSize = 60;
  static constexpr std::size_t kFaceSize = 32;

  // The drawing font it stands for: the faces of the old desktop map to the
  // one the program ships.
  platform::Font ToFont() const;
  static FontDescription FromFont(const platform::Font& font);

  // Reads or writes the 60 bytes; reading throws platform::ArchiveError for
  // a face without its end, a zero or huge height or a weight above 1000.
  void Serialize(platform::Archive& ar);

  bool SameLook(const FontDescription& other) const;
};

class YAFontManager {
 public:
  static constexpr const char* kDefaultFace = "Liberation Sans";
  static constexpr int kRoleCount = 10;
  // Every role but "Watermark", for the library editor.
  static constexpr int kEditorRoleCount = 9;

  struct Entry {
    int role = -1;
    std::string name;
    FontDescription font;
  };

  // The default roles 0 to roleCount - 1, the last added first.
  explicit YAFontManager(int roleCount = kRoleCount);

  static std::string DefaultRoleName(int role);
  static FontDescription DefaultFont(int role);

  // Puts a new entry at the front: the given font, or the role's default.
  void AddFont(int role, const std::string& name, const FontDescription* font = nullptr);
  // The font of the first entry of that role; null when there is none.
  const FontDescription* GetFont(int role) const;
  // The first entry of that name; null when there is none.
  Entry* FindByName(const std::string& name);
  const std::vector<Entry>& Entries() const { return entries_; }

  // The stored form: a count, then per entry in list order the role, the
  // name and the font. Reading replaces the list with the entries read, in
  // file order, and puts the defaults of the roles from the count up to the
  // last role in front of them. A damaged stream throws and changes nothing.
  void Serialize(platform::Archive& ar);

  // "fonts.sav" in a folder: a missing file reads nothing; a damaged one is
  // reported once, naming the file, and the defaults are used. Saving
  // replaces the file whole; false, after a message, when it cannot.
  bool LoadFile(const std::string& path);
  bool SaveFile(const std::string& path) const;

 private:
  void AddDefaults(int from);
  void Store(platform::Archive& ar) const;
  int roleCount_;
  std::vector<Entry> entries_;  // front of the list first
};

// Screen pixels of a height in logical units and back, rounded as the
// desktop's multiply-divide does (half away from zero).
int LogicalToPixels(int logical, int pixelsPerInch);
int PixelsToLogical(int pixels, int pixelsPerInch);
