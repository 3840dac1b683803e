// The link tree that mirrors an object template for one object: value, row and case blocks per member.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class EdListRow;
class EdListRows;
class ELObject;
class ELObjTemplate;
class ELTemplate;
class ELTemplateBlockLink;
class ELVariable;
class LibraryObject;
class LibVariable;
class SymbolParser;

// The link of one member: the value that stands for it and the row that shows it.
class ELTemplateLink {
 public:
  // Bits of flags; kSwitch and kCasesDeeper steer the walks, the others record how the link was made.
  static constexpr std::int32_t kLibraryValue = 0x1;
  static constexpr std::int32_t kParameter = 0x2;
  static constexpr std::int32_t kSwitch = 0x4;
  static constexpr std::int32_t kCasesDeeper = 0x8;
  static constexpr std::int32_t kHidden = 0x10;
  static constexpr std::int32_t kLibraryEditable = 0x20;

  ELTemplateLink();
  ELTemplateLink(const ELTemplateLink&) = delete;
  ELTemplateLink& operator=(const ELTemplateLink&) = delete;
  virtual ~ELTemplateLink();

  // Value and parameter may be null (a child of the member's name whose type does not fit).
  void SetVariable(ELVariable* variable, ELTemplate* member);
  void SetLibVariable(LibVariable* value, ELTemplate* member);
  void SetSwitchVariable(ELVariable* variable, ELTemplate* member);
  void SetSwitchLibVariable(LibVariable* value, ELTemplate* member);
  void MarkLibraryEditable() { flags |= kLibraryEditable; }

  // A switch's case blocks, one block link each.
  void BuildCases(ELObject* object);
  void BuildLibraryCases(LibraryObject* object);

  void CreateRows(EdListRows* view);
  void RemoveRows(EdListRows* view);
  void ShowRows(int show);
  void Resolve(SymbolParser& parser, std::string& errors);
  // Marks the library value, and those of a switch's case blocks, as held by no model.
  void Omit();

  bool IsSwitch() const { return (flags & kSwitch) != 0; }

  std::int32_t flags = 0;
  LibVariable* libraryValue = nullptr;  // not owned
  ELVariable* parameter = nullptr;      // not owned
  EdListRow* row = nullptr;             // not owned: the list view's
  ELTemplate* member = nullptr;         // not owned
  std::vector<std::unique_ptr<ELTemplateBlockLink>> cases;

 private:
  template <class Object>
  void BuildCaseBlocks(Object* object, void (ELTemplateBlockLink::*build)(ELObjTemplate*, Object*, int));

  int rowId_ = -1;  // ids are never reused, so a row that went with its parent is not found
};

// The links of one object template or case block, one per member in member order.
class ELTemplateBlockLink {
 public:
  ELTemplateBlockLink();
  ELTemplateBlockLink(const ELTemplateBlockLink&) = delete;
  ELTemplateBlockLink& operator=(const ELTemplateBlockLink&) = delete;
  virtual ~ELTemplateBlockLink();

  // Links the object's editable parameters (made or adopted by member name).
  // `index` is the block's position among its siblings, -1 for the top; not stored.
  void BuildForObject(ELObjTemplate* block, ELObject* object, int index);
  // Links the object's library values (made or adopted by library name).
  void BuildForLibraryObject(ELObjTemplate* block, LibraryObject* object, int index);

  // Rows go into the view's level stack, which the caller has begun.
  void CreateRows(EdListRows* view);
  // Rows below others go first, so that no row is removed twice.
  void RemoveRows(EdListRows* view);
  // Shows the rows (case blocks follow their switch's current choice) and
  // binds each shown row to its parameter.
  void ShowRows(int show);
  // Resolves the library values of the blocks the parsed model selects.
  void Resolve(SymbolParser& parser, std::string& errors);
  // Marks every library value of the block, nested case blocks included, as held by no model.
  void Omit();

  ELObjTemplate* block = nullptr;  // not owned
  std::int32_t caseIdentifier = -1;
  std::vector<std::unique_ptr<ELTemplateLink>> links;
};
