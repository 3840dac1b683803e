// Named node of the workbook's symbol tree: path names, owned and embedded children, broadcasts.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/SimpleList.h"

class YAResult;

class YASymbol {
 public:
  // Flag bits.
  static constexpr std::uint32_t kEmbedded = 1;  // a member of another object: never deleted by its parent
  static constexpr std::uint32_t kPathRoot = 2;  // descendants' path names stop below this node

  // Kind codes answered by GetSymbolType.
  enum SymbolType {
    kWorkbookDocument = 1,
    kNumericParameter = 2,
    kModelChoice = 3,
    kResult = 4,
    kResultsSource = 5,
    kLibraryNumber = 10,
    kLibraryText = 11,
    kLibraryObject = 12,
  };

  explicit YASymbol(const char* name);
  YASymbol(const YASymbol&) = delete;
  YASymbol& operator=(const YASymbol&) = delete;

  // Builds the real result object for a placeholder's type code; null by default.
  virtual YAResult* CreateResult(int typeCode, int arg);
  virtual int GetSymbolType() const = 0;
  // Unlinks child and clears its parent: 1, or 0 when it is not a child.
  virtual int RemoveChild(YASymbol* child);
  // Deletes the owned children and unlinks the embedded ones, then leaves the parent.
  virtual ~YASymbol();
  virtual std::string GetName() const;
  virtual std::string GetPathName() const;
  virtual std::string Describe() const;
  // Links child in at the head; the child is owned (deleted with this node).
  virtual void AddChild(YASymbol* child);
  // As AddChild, and marks the child embedded (only unlinked with this node).
  virtual void AddEmbeddedChild(YASymbol* child);
  virtual int IsVariable() const;
  virtual int GetValueType() const;
  // Writes a numeric value and answers nonzero; 0 when the node has none.
  virtual int GetValue(double* out) const;
  virtual int HasChildren() const;
  // The direct child of exactly that name (case matters), or null.
  virtual YASymbol* FindChild(const char* name) const;
  virtual YASymbol* FirstChild() const;
  virtual YASymbol* NextChild(const YASymbol* child) const;
  virtual int CountChildren() const;
  virtual int IsResultsSource() const;
  virtual int CountResults() const;
  virtual YAResult* FirstResult() const;
  virtual YAResult* NextResult(const YAResult* result) const;
  // The result child of that name; a placeholder is replaced by CreateResult's answer.
  virtual YAResult* FindResult(const char* name, int arg);
  // Dotted lookup: every component but the last names a direct child.
  virtual YAResult* FindByPath(const char* path, int arg);
  // OnBroadcast here, then Broadcast on every child: depth first over the subtree.
  virtual void Broadcast(int code, int arg);
  virtual void OnBroadcast(int code, int arg);
  virtual int IsResult() const;
  virtual int IsPlaceholder() const;

  // A result answers itself; every other node null. Lets the tree hand out
  // results without knowing the result classes.
  virtual YAResult* AsResult();
  virtual const YAResult* AsResult() const;
  // The type code a result was constructed with (a placeholder's is passed to CreateResult).
  virtual int ResultTypeCode() const;

  void SetName(const char* name);
  YASymbol* GetParent() const { return parent_; }
  std::uint32_t GetFlags() const { return flags_; }
  void SetFlags(std::uint32_t flags) { flags_ = flags; }
  bool IsEmbedded() const { return (flags_ & kEmbedded) != 0; }

  YASymbol* next = nullptr;  // sibling link threading the node into its parent's children

 protected:
  // Step 1 of destruction; also for owners that must empty the tree before
  // their own members go (the document deletes its children before its manager).
  void ReleaseChildren();
  // For derived trees that keep their children elsewhere.
  void AdoptChild(YASymbol* child) { child->parent_ = this; }
  static void ClearParentOf(YASymbol* child) { child->parent_ = nullptr; }
  static void MarkChildEmbedded(YASymbol* child) { child->flags_ |= kEmbedded; }

 private:
  YASymbol* parent_ = nullptr;  // not owned
  std::string name_;
  SimpleNameList<YASymbol> children_;
  std::uint32_t flags_ = 0;
};
