// Font roles: the defaults, "fonts.sav" read from bytes written by hand, a damaged file, height conversion.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "app/YAFontManager.h"
#include "platform/core/Archive.h"
#include "platform/core/RecordingSinks.h"
#include "tests/app/AppTestSupport.h"

namespace {

// One stored entry: role, name (length byte and characters), then the 60-byte description.
void PutEntry(std::vector<std::uint8_t>& b, int role, const std::string& name, int height, int weight,
              bool italic, const std::string& face) {
  // Writes the low byte first. The cast to unsigned comes before the shift so that a negative
  // value gives its two's-complement bytes: -25 becomes E7 FF FF FF.
  const auto put32 = [&b](std::int32_t v) {
    for (int i = 0; i < 4; ++i)
      b.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
  };
  put32(role);
  // One byte holds the length, so a name passed here has to stay short; the longest in these
  // tests, "Cpt Value / Part No", has 19 characters.
  b.push_back(static_cast<std::uint8_t>(name.size()));
  b.insert(b.end(), name.begin(), name.end());
  // Five 32-bit fields, 20 bytes: height first, weight last, and three zeros between them.
  for (std::int32_t v : {height, 0, 0, 0, weight}) put32(v);
  // Eight single-byte fields, the italic flag first. With the 20 bytes before and the 32 of the
  // face name they make up the 60 bytes: 20 + 8 + 32.
  for (std::uint8_t v : {std::uint8_t(italic ? 1 : 0), std::uint8_t(0), std::uint8_t(0), std::uint8_t(1),
                         std::uint8_t(0), std::uint8_t(0), std::uint8_t(0), std::uint8_t(0)})
    b.push_back(v);
  // The field starts out zeroed, so a shorter face name ends in zeros. A name of 32 characters or
  // more fills it with no closing zero, which the damaged-file test makes use of.
  std::uint8_t faceBytes[32] = {};
  std::memcpy(faceBytes, face.data(), std::min<std::size_t>(face.size(), 32));
  b.insert(b.end(), faceBytes, faceBytes + 32);
}

// The entry count that opens the file, four bytes with the low one first. Only that low byte is
// filled from n, so n has to lie between 0 and 255.
std::vector<std::uint8_t> Count(std::int32_t n) { return {static_cast<std::uint8_t>(n), 0, 0, 0}; }

// Keeps the list's own order, so comparing the result checks the order and any duplicates as well
// as which roles are present.
std::vector<int> Roles(const YAFontManager& m) {
  std::vector<int> roles;
  for (const auto& e : m.Entries()) roles.push_back(e.role);
  return roles;
}

TEST(YAFontManager, ANewManagerHoldsTheTenDefaultRolesLastFirst) {
  YAFontManager fonts;
  EXPECT_EQ(Roles(fonts), (std::vector<int>{9, 8, 7, 6, 5, 4, 3, 2, 1, 0}));
  const FontDescription* watermark = fonts.GetFont(9);
  // Stops the test here on null, before the pointer is read below.
  ASSERT_NE(watermark, nullptr);
  EXPECT_EQ(watermark->height, 200);
  EXPECT_EQ(watermark->faceName, "Liberation Sans");
  EXPECT_EQ(watermark->weight, 400);
  EXPECT_EQ(fonts.GetFont(10), nullptr);
  // Entries are indexed by position, not by role: position 3 in a list that starts at role 9 is
  // role 6.
  EXPECT_EQ(fonts.Entries()[3].name, "Cpt Value / Part No");
  EXPECT_EQ(fonts.GetFont(0)->height, 20);
  EXPECT_EQ(fonts.GetFont(4)->height, 50);

  // With the editor's smaller count the list starts at role 8, and asking for role 9 gives null
  // instead of a substitute.
  YAFontManager editor(YAFontManager::kEditorRoleCount);
  EXPECT_EQ(Roles(editor), (std::vector<int>{8, 7, 6, 5, 4, 3, 2, 1, 0}));
  EXPECT_EQ(editor.GetFont(9), nullptr);
}

TEST(YAFontManager, FourStoredRolesComeAtTheEndWithTheDefaultsOfRolesFourToNineInFront) {
  // The bytes hold roles 3 to 0 only, each with values unlike its default, so the checks can tell
  // a stored entry from one that was filled in.
  std::vector<std::uint8_t> bytes = Count(4);
  PutEntry(bytes, 3, "Text4", 44, 700, false, "Segoe UI");
  PutEntry(bytes, 2, "Text3", 33, 400, true, "DejaVu Serif");
  PutEntry(bytes, 1, "Text2", -25, 400, false, "Arial");
  PutEntry(bytes, 0, "Text1", 21, 400, false, "Liberation Mono");
  platform::Archive ar = platform::Archive::FromBytes(bytes, "fonts.sav");
  YAFontManager fonts;
  // An archive made from bytes is in reading mode, so this same call loads here and stores in the
  // next test.
  fonts.Serialize(ar);
  // Shows that the reader took exactly the size of each entry; a wrong field width would leave
  // bytes over or run short.
  EXPECT_TRUE(ar.AtEnd());
  EXPECT_EQ(Roles(fonts), (std::vector<int>{9, 8, 7, 6, 5, 4, 3, 2, 1, 0}));
  EXPECT_EQ(fonts.GetFont(3)->height, 44);
  EXPECT_EQ(fonts.GetFont(2)->faceName, "DejaVu Serif");
  // The file has no role 9, so this 200 can only come from the defaults.
  EXPECT_EQ(fonts.GetFont(9)->height, 200);

  // The faces of the old desktop are drawn with the shipped one.
  const platform::Font bold = fonts.GetFont(3)->ToFont();
  EXPECT_EQ(bold.family, "Liberation Sans");
  EXPECT_TRUE(bold.bold);
  EXPECT_EQ(bold.height, 44);
  EXPECT_EQ(fonts.GetFont(1)->ToFont().height, 25);  // a negative stored height is the cell height too
  EXPECT_TRUE(fonts.GetFont(2)->ToFont().italic);
  // This face name is kept as stored, so the substitution above does not apply to every name.
  EXPECT_EQ(fonts.GetFont(0)->ToFont().family, "Liberation Mono");
}

TEST(YAFontManager, TenRolesAreStoredInListOrderAsTheyAreRead) {
  YAFontManager fonts;
  platform::Archive out = platform::Archive::ForStoring();
  fonts.Serialize(out);
  // Built by the same helper that feeds the reading test, so the stored and the read layout are
  // held to one description.
  std::vector<std::uint8_t> expected = Count(10);
  const char* names[] = {"Text1",
                         "Text2",
                         "Text3",
                         "Text4",
                         "Text5",
                         "Component RefDes",
                         "Cpt Value / Part No",
                         "Chip Pin Label",
                         "Chip Pin Number",
                         "Watermark"};
  // Indexed by role like the names above; the loop below then writes role 9 first, the order the
  // manager lists them in.
  const int heights[] = {20, 25, 30, 40, 50, 30, 30, 30, 30, 200};
  for (int role = 9; role >= 0; --role)
    PutEntry(expected, role, names[role], heights[role], 400, false, "Liberation Sans");
  EXPECT_EQ(out.Bytes(), expected);
  // Checks the helper's own output: 4 bytes of count, 40 of roles, 600 of descriptions, and 108
  // for the names (98 characters and ten length bytes), 752 in all.
  EXPECT_EQ(
      expected.size(), 4u + 10u * 4u + 10u * 60u + [&] {
        std::size_t n = 0;
        for (const char* s : names) n += 1 + std::strlen(s);
        return n;
      }());
}

TEST(YAFontManager, ADamagedFileIsReportedOnceAndTheDefaultsAreUsed) {
  apptest::IsolatedFolders dirs;
  std::vector<std::uint8_t> good = Count(1);
  PutEntry(good, 0, "Text1", 21, 400, false, "Liberation Mono");
  // Thirty-two characters take up the whole face field and leave no room for a closing zero.
  std::vector<std::uint8_t> noFaceEnd = Count(1);
  PutEntry(noFaceEnd, 0, "Text1", 21, 400, false, std::string(32, 'x'));
  // Well formed in its layout; only the height of 0 makes this entry unacceptable.
  std::vector<std::uint8_t> zeroHeight = Count(1);
  PutEntry(zeroHeight, 0, "Text1", 0, 400, false, "Liberation Sans");
  // Announces 100 entries where a single one follows.
  std::vector<std::uint8_t> hugeCount = Count(100);
  PutEntry(hugeCount, 0, "Text1", 21, 400, false, "Liberation Sans");
  // Seven bytes less still leaves the role, the name and the numbers whole: the cut falls inside
  // the 32-byte face field.
  const std::vector<std::uint8_t> truncated(good.begin(), good.end() - 7);

  for (const auto& [name, bytes] : std::vector<std::pair<std::string, std::vector<std::uint8_t>>>{
           {"truncated", truncated}, {"face", noFaceEnd}, {"height", zeroHeight}, {"count", hugeCount}}) {
    const std::string path = dirs.Path(name + "-fonts.sav");
    // The stream is a temporary, destroyed at the end of this statement, so the file is written
    // out and closed before LoadFile opens it.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A new sink for each case, so the count of one below is per file. It is declared before the
    // scope object, which is destroyed first and so never refers to a dead sink.
    platform::RecordingMessageSink boxes;
    platform::ScopedMessageSink scoped(boxes);
    YAFontManager fonts;
    // Role 4 is given the watermark's description, 200 high; the height of 50 expected after the
    // failed load shows the defaults were put back.
    fonts.AddFont(4, "Mine", &*fonts.GetFont(9));  // something the damaged file must not leave behind
    EXPECT_FALSE(fonts.LoadFile(path)) << name;
    ASSERT_EQ(boxes.Texts().size(), 1u) << name;
    EXPECT_NE(boxes.Texts()[0].find(path), std::string::npos) << name;
    EXPECT_EQ(Roles(fonts), (std::vector<int>{9, 8, 7, 6, 5, 4, 3, 2, 1, 0})) << name;
    EXPECT_EQ(fonts.GetFont(0)->faceName, "Liberation Sans") << name;
    EXPECT_EQ(fonts.GetFont(4)->height, 50) << name;
  }

  // A missing file reads nothing and says nothing; a good one replaces the list.
  platform::RecordingMessageSink boxes;
  // Stays in force to the end of the test, so the later check for no messages covers both the
  // missing file and the good one.
  platform::ScopedMessageSink scoped(boxes);
  YAFontManager fonts;
  EXPECT_FALSE(fonts.LoadFile(dirs.Path("none/fonts.sav")));
  const std::string path = dirs.Path("fonts.sav");
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(good.data()), static_cast<std::streamsize>(good.size()));
  EXPECT_TRUE(fonts.LoadFile(path));
  EXPECT_EQ(fonts.GetFont(0)->faceName, "Liberation Mono");
  // The good file holds one entry; the other nine roles are filled from the defaults.
  EXPECT_EQ(fonts.Entries().size(), 10u);
  EXPECT_TRUE(boxes.Texts().empty());

  // Saved and read again: the same bytes.
  ASSERT_TRUE(fonts.SaveFile(dirs.Path("again.sav")));
  YAFontManager again;
  ASSERT_TRUE(again.LoadFile(dirs.Path("again.sav")));
  platform::Archive a = platform::Archive::ForStoring(), b = platform::Archive::ForStoring();
  // Comparing two stored images covers every stored field of every entry without naming them one
  // by one.
  fonts.Serialize(a);
  again.Serialize(b);
  EXPECT_EQ(a.Bytes(), b.Bytes());
}

// height x pixels per inch / 254, rounded half away from zero as the desktop's multiply-divide.
TEST(YAFontManager, HeightsConvertBetweenLogicalUnitsAndPixels) {
  EXPECT_EQ(LogicalToPixels(30, 96), 11);    // 11.34
  EXPECT_EQ(LogicalToPixels(200, 96), 76);   // 75.59
  EXPECT_EQ(LogicalToPixels(127, 96), 48);   // exactly 48
  EXPECT_EQ(LogicalToPixels(381, 1), 2);     // 1.5 rounds up
  EXPECT_EQ(LogicalToPixels(-381, 1), -2);   // and away from zero below it
  // The way back is not exact: 30 units give 11 pixels, and 11 pixels give 29 units, because each
  // direction rounds on its own.
  EXPECT_EQ(PixelsToLogical(11, 96), 29);    // 29.10
  EXPECT_EQ(PixelsToLogical(-76, 96), 201);  // 201.08, made positive
}

}  // namespace
