// PLLWorkbookFile: the ".pll" envelope written and read item by item in file order.
#include "app/PLLWorkbookFile.h"

#include <cstdio>
#include <string_view>

#include "design/TagRecord.h"
#include "platform/core/Archive.h"
#include "platform/core/MessageSink.h"
#include "platform/core/NumberText.h"

namespace {

void WriteTag(platform::Archive& ar, const char* name, int version, int subVersion) {
  TagRecord tag(name, static_cast<short>(version), static_cast<short>(subVersion), 0);
  tag.Serialize(ar);
}

// Serialize fills the blank tag from the archive, and a wrong name ends the read through Fail. The
// versions are returned unjudged: Load examines those of the header and ignores those of the
// format and footer records.
TagRecord ReadTag(platform::Archive& ar, const char* name, const char* what) {
  TagRecord tag(nullptr, 0, 0, 0);
  tag.Serialize(ar);
  if (!tag.CheckName(name)) ar.Fail(std::string("not a design file: the ") + what + " record is not ours");
  return tag;
}

// The leading decimal digits of a text from `pos` on, and where they end; 0 without digits.
int LeadingNumber(const std::string& text, std::size_t& pos) {
  long long value = 0;
  while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
    if (value < 1000000000) value = value * 10 + (text[pos] - '0');
    // The position moves past the whole run of digits, even those no longer added to the value,
    // because MajorMinor looks for the dot right after it.
    ++pos;
  }
  return static_cast<int>(value);
}

// "7.12.3" gives 7 and 12, "7" gives 7 and 0, and a text that does not start with a digit gives 0
// and 0. What follows the second number is not looked at.
void MajorMinor(const std::string& text, int& major, int& minor) {
  std::size_t pos = 0;
  major = LeadingNumber(text, pos);
  minor = 0;
  if (pos < text.size() && text[pos] == '.') {
    ++pos;
    minor = LeadingNumber(text, pos);
  }
}

}  // namespace

bool PLLWorkbookFile::AcceptsHeaderVersion(int version, int subVersion) {
  if (version == 0 || version == 2) return true;
  // Version 5 with sub-version 256 passes and with 255 does not, while versions 0 and 2 pass with
  // any sub-version. Version 1 is refused.
  if (version >= 3 && version <= kHeaderVersion) return subVersion >= kHeaderSubVersion;
  return false;
}

bool PLLWorkbookFile::IsNewerProgram(const std::string& fileVersion, const std::string& ourVersion) {
  int fileMajor = 0, fileMinor = 0, ourMajor = 0, ourMinor = 0;
  MajorMinor(fileVersion, fileMajor, fileMinor);
  MajorMinor(ourVersion, ourMajor, ourMinor);
  // The parts are compared as numbers, so 3.10 is newer than 3.9, which a comparison of texts
  // would get wrong.
  return fileMajor > ourMajor || (fileMajor == ourMajor && fileMinor > ourMinor);
}

// Items carry no names in the file, so this order is the format and Load must read the same
// sequence. An item added here needs a higher header version and a matching version test in Load.
void PLLWorkbookFile::Store(platform::Archive& ar, PLLWorkbookFileParts& parts) {
  WriteTag(ar, kHeaderTag, kHeaderVersion, kHeaderSubVersion);
  ar.WriteString(header.programVersion);
  // Load reads this number and drops it, as it does the zero before the time. Both must stay, or
  // every later item shifts.
  ar.WriteInt32(0);
  ar.WriteInt32(header.tutorialMode);
  // Notes that are present but empty still store 1 here and a length of 0 later, so they come back
  // as present.
  ar.WriteInt32(notes ? 1 : 0);
  ar.WriteInt32(header.chipPageShown);
  ar.WriteString(header.chipPageKey);
  ar.WriteString(header.chipPageCaption);
  ar.WriteInt32(0);
  ar.WriteUInt32(header.timeSaved);
  parts.SerializeSystem(ar);
  WriteTag(ar, kFormatTag, kTagVersion, 0);
  const int count = parts.SheetCount();
  ar.WriteInt32(count);
  for (int i = 0; i < count; ++i) {
    ar.WriteString(parts.SheetTitle(i));
    parts.StoreSheet(ar, i);
  }
  // Load decides by the tutorial mode read from the header whether a list follows, so both sides
  // must test the same value.
  if (header.tutorialMode) ar.WriteStringList(tutorialList);
  if (notes) {
    ar.WriteInt32(static_cast<std::int32_t>(notes->size()));
    ar.WriteBytes(*notes);
  }
  WriteTag(ar, kFooterTag, kTagVersion, 0);
}

void PLLWorkbookFile::Load(platform::Archive& ar, PLLWorkbookFileParts& parts,
                           const std::string& programVersion) {
  // Results of an earlier Load are cleared first, since items an older file lacks are not assigned
  // below and would otherwise keep their previous values.
  header = {};
  tutorialList.clear();
  notes.reset();
  sheetCount = 0;

  const TagRecord head = ReadTag(ar, kHeaderTag, "header");
  header.headerVersion = head.version;
  if (!AcceptsHeaderVersion(head.version, head.subVersion))
    ar.Fail("design file header version " + std::to_string(head.version) + "." +
            std::to_string(head.subVersion) + " is not one this program reads");
  const int v = head.version;
  // The layout grew by version: the notes flag came with 4, the chip page with 5, one unused
  // number with 6 and the program version with 7. A version 5 file thus starts with a number, the
  // tutorial mode, the notes flag, the three chip page items and the time.
  if (v >= 7) {
    header.programVersion = ar.ReadString();
    // This check comes before the parts read anything, so a refused newer file leaves them
    // untouched.
    if (IsNewerProgram(header.programVersion, programVersion)) {
      platform::MessageBox box;
      box.text = platform::FormatC(kNewerFileMessage, header.programVersion.c_str());
      box.icon = platform::MessageIcon::Error;
      platform::ShowMessageBox(box);
      ar.Fail("the file was written by a newer program, version " + header.programVersion);
    }
  }
  ar.ReadInt32();
  header.tutorialMode = ar.ReadInt32();
  const int notesPresent = v >= 4 ? ar.ReadInt32() : 0;
  if (v >= 5) {
    header.chipPageShown = ar.ReadInt32();
    header.chipPageKey = ar.ReadString();
    header.chipPageCaption = ar.ReadString();
  }
  if (v >= 6) ar.ReadInt32();
  header.timeSaved = ar.ReadUInt32();

  parts.SerializeSystem(ar);

  ReadTag(ar, kFormatTag, "format");
  // A sheet takes at least its title's length byte.
  sheetCount = static_cast<int>(ar.CheckCount(ar.ReadInt32(), 1));
  for (int i = 0; i < sheetCount; ++i) {
    const std::string title = ar.ReadString();
    parts.LoadSheet(ar, title);
  }
  if (header.tutorialMode) tutorialList = ar.ReadStringList();
  if (notesPresent) {
    const std::int32_t length = ar.ReadInt32();
    if (length < 0) ar.Fail("the notes have a negative length");
    const std::size_t footer = TagRecord::kFixedBytes;
    // The footer's bytes are held back from the notes. The comparison keeps the unsigned
    // subtraction from wrapping to a huge room when fewer bytes than that remain.
    const std::size_t room = ar.Remaining() >= footer ? ar.Remaining() - footer : 0;
    if (static_cast<std::size_t>(length) <= room) {
      notes = ar.ReadBytes(static_cast<std::size_t>(length));
    } else if (ar.Remaining() >= footer) {
      // A notes block shorter than its length: the notes are dropped and the footer after them read.
      ar.ReadBytes(room);
    }
  }
  ReadTag(ar, kFooterTag, "footer");
}
