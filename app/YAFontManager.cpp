// Font roles, the stored font description and "fonts.sav".
#include "app/YAFontManager.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/core/Archive.h"
#include "platform/core/MessageSink.h"
#include "platform/core/SaveFile.h"

namespace {

// Keeps a list of fonts by role and name, converts their stored description to and from the
// platform's font, and saves and loads the list through an archive. The constructor fills in
// defaults from the table below, and a lookup takes the first entry that matches, so entries added
// later, at the front, win. Loading builds a separate list and swaps it in only when it was read
// whole; a damaged file puts the defaults back. Reading and writing must keep the same field
// order.
struct RoleDefault {
  const char* name;
  int height;
};

// clang-format off
constexpr RoleDefault kRoles[YAFontManager::kRoleCount] = {
    {"Text1", 20}, {"Text2", 25}, {"Text3", 30}, {"Text4", 40}, {"Text5", 50},
    {"Component RefDes", 30}, {"Cpt Value / Part No", 30}, {"Chip Pin Label", 30},
    {"Chip Pin Number", 30}, {"Watermark", 200},
};
// clang-format on

// Heights beyond a metre are no font anyone stored.
constexpr std::int32_t kMaxHeight = 10000;

// Gives a x b / c rounded to nearest, halves away from zero: 5 x 1 / 2 gives (10 + 2) / 4 = 3, and
// -5 gives -3. The product is formed in 64 bits so that it cannot overflow.
int MulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  const long long p = static_cast<long long>(a) * b;
  const long long q = (std::llabs(p) * 2 + std::llabs(c)) / (2 * std::llabs(static_cast<long long>(c)));
  return static_cast<int>((p < 0) != (c < 0) ? -q : q);
}

}  // namespace

// Logical units are tenths of a millimetre, 254 to the inch: 30 at 96 pixels per inch is 11.3, so
// 11 pixels.
int LogicalToPixels(int logical, int pixelsPerInch) { return MulDiv(logical, pixelsPerInch, 254); }
// The sign is dropped. Rounding means a size may not survive both ways: 30 units become 11 pixels,
// which come back as 29.
int PixelsToLogical(int pixels, int pixelsPerInch) { return std::abs(MulDiv(pixels, 254, pixelsPerInch)); }

platform::Font FontDescription::ToFont() const {
  platform::Font f;
  f.family = faceName == "Segoe UI" || faceName == "Arial" || faceName.empty() ? YAFontManager::kDefaultFace
                                                                               : faceName;
  f.height = std::abs(height);
  // Only bold or not survives: a weight of 600 becomes bold here and returns from FromFont as 700.
  f.bold = weight >= 600;
  f.italic = italic != 0;
  f.underline = underline != 0;
  // The description keeps the angle in tenths of a degree; whole division drops the rest, so 905
  // gives 90.
  f.angle = escapement / 10;
  return f;
}

FontDescription FontDescription::FromFont(const platform::Font& font) {
  FontDescription d;
  d.height = static_cast<std::int32_t>(std::lround(font.height));
  d.weight = font.bold ? 700 : 400;
  d.italic = font.italic ? 1 : 0;
  d.underline = font.underline ? 1 : 0;
  d.escapement = d.orientation = font.angle * 10;
  d.faceName = font.family.empty() ? YAFontManager::kDefaultFace : font.family;
  // One byte stays free for the closing zero that Serialize demands when it reads the name back.
  if (d.faceName.size() >= kFaceSize) d.faceName.resize(kFaceSize - 1);
  return d;
}

// Underline, strike-out, angle and the remaining fields are not compared.
bool FontDescription::SameLook(const FontDescription& o) const {
  return height == o.height && italic == o.italic && weight == o.weight && faceName == o.faceName;
}

void FontDescription::Serialize(platform::Archive& ar) {
  if (ar.IsStoring()) {
    for (std::int32_t v : {height, width, escapement, orientation, weight}) ar.WriteInt32(v);
    for (std::uint8_t v :
         {italic, underline, strikeOut, charSet, outPrecision, clipPrecision, quality, pitchAndFamily})
      ar.WriteUInt8(v);
    // Zero-filled, so the name is always terminated and the unused bytes are written as zeros.
    char face[kFaceSize] = {};
    std::memcpy(face, faceName.data(), std::min(faceName.size(), kFaceSize - 1));
    ar.WriteRaw(face, kFaceSize);
    return;
  }
  // Read into a local first, so that a failed check leaves this description as it was.
  FontDescription d;
  for (std::int32_t* v : {&d.height, &d.width, &d.escapement, &d.orientation, &d.weight}) *v = ar.ReadInt32();
  for (std::uint8_t* v : {&d.italic, &d.underline, &d.strikeOut, &d.charSet, &d.outPrecision,
                          &d.clipPrecision, &d.quality, &d.pitchAndFamily})
    *v = ar.ReadUInt8();
  char face[kFaceSize];
  ar.ReadRaw(face, kFaceSize);
  const void* end = std::memchr(face, 0, kFaceSize);
  // The code below relies on Fail not returning, since end is null here and is used for the name's
  // length.
  if (!end) ar.Fail("a font's face name has no end");
  // Negative heights are accepted, because ToFont takes the absolute value; zero is refused.
  if (d.height == 0 || d.height < -kMaxHeight || d.height > kMaxHeight)
    ar.Fail("a font's height is out of range");
  if (d.weight < 0 || d.weight > 1000) ar.Fail("a font's weight is out of range");
  d.faceName.assign(face, static_cast<std::size_t>(static_cast<const char*>(end) - face));
  *this = d;
}

YAFontManager::YAFontManager(int roleCount) : roleCount_(roleCount) { AddDefaults(0); }

std::string YAFontManager::DefaultRoleName(int role) {
  return role >= 0 && role < kRoleCount ? kRoles[role].name : std::string();
}

FontDescription YAFontManager::DefaultFont(int role) {
  FontDescription d;
  // An unknown role gets the height of the first one, 20.
  d.height = role >= 0 && role < kRoleCount ? kRoles[role].height : kRoles[0].height;
  d.faceName = kDefaultFace;
  return d;
}

void YAFontManager::AddDefaults(int from) {
  // The role indexes kRoles directly, so roleCount_ may be at most kRoleCount.
  for (int role = std::max(from, 0); role < roleCount_; ++role) AddFont(role, kRoles[role].name);
}

void YAFontManager::AddFont(int role, const std::string& name, const FontDescription* font) {
  // An older entry of the same role stays in the list but is hidden from GetFont. The insertion
  // moves the entries, so pointers obtained from GetFont before it are no longer valid.
  entries_.insert(entries_.begin(), Entry{role, name, font ? *font : DefaultFont(role)});
}

const FontDescription* YAFontManager::GetFont(int role) const {
  for (const Entry& e : entries_)
    if (e.role == role) return &e.font;
  return nullptr;
}

YAFontManager::Entry* YAFontManager::FindByName(const std::string& name) {
  for (Entry& e : entries_)
    if (e.name == name) return &e;
  return nullptr;
}

void YAFontManager::Store(platform::Archive& ar) const {
  ar.WriteInt32(static_cast<std::int32_t>(entries_.size()));
  for (const Entry& e : entries_) {
    ar.WriteInt32(e.role);
    ar.WriteString(e.name);
    // Serialize is not const, as it also reads, so a copy is written.
    FontDescription copy = e.font;
    copy.Serialize(ar);
  }
}

void YAFontManager::Serialize(platform::Archive& ar) {
  if (ar.IsStoring()) {
    Store(ar);
    return;
  }
  const std::int32_t count = ar.ReadInt32();
  // A role, an empty name and the description at the least.
  ar.CheckCount(count, 4 + 1 + FontDescription::kStoredSize);
  std::vector<Entry> read;
  for (std::int32_t i = 0; i < count; ++i) {
    Entry e;
    e.role = ar.ReadInt32();
    e.name = ar.ReadString();
    e.font.Serialize(ar);
    read.push_back(std::move(e));
  }
  entries_ = std::move(read);
  // Counts on the file holding roles 0 to count - 1: with 8 entries read and 10 roles wanted,
  // defaults are added for 8 and 9.
  AddDefaults(count);
}

bool YAFontManager::LoadFile(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return false;  // no file: the fonts stay as they are
  try {
    platform::Archive ar = platform::Archive::FromFile(path);
    // A separate manager with the same role count takes the data, so an error midway cannot leave
    // a mixed list here.
    YAFontManager read(roleCount_);
    read.Serialize(ar);
    entries_ = std::move(read.entries_);
    return true;
  } catch (const platform::ArchiveError& e) {
    // Fonts set before the load are dropped too, unlike the case of no file, though both return
    // false.
    entries_.clear();
    AddDefaults(0);
    platform::ShowMessageBox("The fonts file " + path + " is damaged (" + e.Message() +
                             "); the default fonts are used.");
    return false;
  }
}

bool YAFontManager::SaveFile(const std::string& path) const {
  platform::Archive ar = platform::Archive::ForStoring(path);
  // Store is used directly because Serialize is not const.
  Store(ar);
  const platform::SaveResult saved = platform::SaveArchive(path, ar);
  if (!saved) platform::ShowMessageBox(saved.message);
  return saved.ok;
}
