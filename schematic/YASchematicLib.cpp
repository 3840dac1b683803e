// Reading, looking up and writing the symbol libraries, and the application's two.
#include "schematic/YASchematicLib.h"

#include <vector>

#include "dataflow/YAShell.h"
#include "platform/core/Archive.h"
#include "platform/core/ReadFile.h"
#include "platform/core/SaveFile.h"

namespace {

// The fewest bytes a record can take: type code, an empty name, a child count.
constexpr std::size_t kMinRecordBytes = 2 + 1 + 4;

std::unique_ptr<YASchematicLib>& Installed(int number) {
  static std::unique_ptr<YASchematicLib> libs[2];
  return libs[number - 1];
}

}  // namespace

YASchematicLib::YASchematicLib(std::string path, CYAWorkbookDoc* owner)
    : owner_(owner), path_(std::move(path)), table_(std::make_unique<HashTable<YASubSchematic>>(kBuckets)) {
  Load(false);
}

YASchematicLib::~YASchematicLib() {
  if (modified_) Save();
}

void YASchematicLib::Load(bool clearFirst) {
  if (clearFirst) table_->DeleteAll();
  // A missing or unreadable file, or a folder of that name, leaves the library empty and says nothing.
  std::string bytes;
  if (!platform::ReadFileBytes(path_, bytes)) {
    loadFailed_ = 1;
    return;
  }
  platform::Archive ar =
      platform::Archive::FromBytes(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), path_);
  auto read = std::make_unique<HashTable<YASubSchematic>>(kBuckets);
  const std::size_t count = ar.CheckCount(ar.ReadUInt32(), kMinRecordBytes);
  for (std::size_t i = 0; i < count; ++i) {
    const short code = ar.ReadInt16();
    if (code != YASubSchematic::kTypeCode)
      ar.Fail("schematic library record of type code " + std::to_string(code));
    auto symbol = std::make_unique<YASubSchematic>();
    symbol->Serialize(ar);
    if (!read->Add(symbol.get())) symbol.release();
  }
  // The earlier of two symbols of one name is kept, here as against the file.
  for (YASubSchematic* s = read->First(); s;) {
    YASubSchematic* following = read->Next(s);
    if (!table_->Find(s->name.c_str())) {
      read->buckets[HashBucket(HashName(s->name.c_str()), kBuckets)].Remove(s);
      --read->count;
      table_->Add(s);
    }
    s = following;
  }
  loadFailed_ = 0;
}

bool YASchematicLib::Save() {
  platform::Archive ar = platform::Archive::ForStoring(path_);
  ar.WriteUInt32(static_cast<std::uint32_t>(table_->count));
  for (YASubSchematic* s = table_->First(); s; s = table_->Next(s)) s->Serialize(ar);
  if (!platform::SaveArchive(path_, ar)) {
    ShowTextMessage("Unable to save SchematicLib");
    return false;
  }
  modified_ = 0;
  return true;
}

YASubSchematic* YASchematicLib::FindSubSchematic(const std::string& name) const {
  return table_->Find(name.c_str());
}

bool YASchematicLib::Add(YASubSchematic* symbol) {
  if (!symbol || table_->Add(symbol)) return false;
  modified_ = 1;
  return true;
}

bool YASchematicLib::Remove(const std::string& name) {
  YASubSchematic* s = table_->Find(name.c_str());
  if (!s) return false;
  table_->buckets[HashBucket(HashName(name.c_str()), kBuckets)].Remove(s);
  --table_->count;
  delete s;
  modified_ = 1;
  return true;
}

void YASchematicLib::GetNames(std::vector<std::string>& names) const {
  for (YASubSchematic* s = table_->First(); s; s = table_->Next(s)) names.push_back(s->name);
}

YASchematicLib* GetSchematicLib(int number) {
  if (number != 1 && number != 2) return nullptr;
  return Installed(number).get();
}

void SetSchematicLib(int number, std::unique_ptr<YASchematicLib> lib) {
  if (number == 1 || number == 2) Installed(number) = std::move(lib);
}

std::unique_ptr<YASchematicLib> LoadSchematicLib(const std::string& path, CYAWorkbookDoc* owner) {
  try {
    return std::make_unique<YASchematicLib>(path, owner);
  } catch (const platform::ArchiveError&) {
    // A damaged library is as good as a missing one: the schematic reports what it lacks.
    return nullptr;
  }
}

void LoadSchematicLibs(const std::string& folder) {
  int number = 1;
  for (const char* file : {kSchematicLibName, kChipSchematicLibName})
    SetSchematicLib(number++, LoadSchematicLib(folder + file, nullptr));
}
