// Symbol node whose children sit in a name-keyed hash table, for nodes with many children.
#pragma once

#include "dataflow/YASymbol.h"
#include "foundation/HashTable.h"

class YASymbolEx : public YASymbol {
 public:
  YASymbolEx(const char* name, int bucketCount);
  ~YASymbolEx() override;

  int RemoveChild(YASymbol* child) override;
  // A child named like one already present is not inserted (the first stays
  // findable); its parent is set all the same.
  void AddChild(YASymbol* child) override;
  void AddEmbeddedChild(YASymbol* child) override;
  int HasChildren() const override;
  YASymbol* FindChild(const char* name) const override;
  // Bucket order, and insertion order within a bucket.
  YASymbol* FirstChild() const override;
  YASymbol* NextChild(const YASymbol* child) const override;
  int CountChildren() const override;

 private:
  HashTable<YASymbol> table_;
};
