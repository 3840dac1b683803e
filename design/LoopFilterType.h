// LoopFilterType: catalogue entry of a loop-filter topology, and the process-wide catalogue.
#pragma once

#include <string>

#include "platform/core/Archive.h"

// A plain record copied by value.
class LoopFilterType {
 public:
  static constexpr int kVersion = 2;

  // Bits of `flags`.
  static constexpr int kInverting = 0x1;
  static constexpr int kNoInputFiltering = 0x2;
  static constexpr int kComplexPole = 0x4;
  static constexpr int kNotListed = 0x8;

  int IsValid() const { return family >= 0 ? 1 : 0; }
  void SetInverting(int on) { flags = on ? (flags | kInverting) : (flags & ~kInverting); }
  // Switched: the chip must offer one of the capability bits; plain: the topology must be plain.
  int MatchesChip(int chipMask, int switched) const;

  // The capability mask and the help id are not stored: loading keeps them.
  void Serialize(platform::Archive& ar);

  int flags = 0;
  int pdOutputType = -1;
  int speedupType = -1;
  int speedupMask = 0;
  int active = 0;
  int family = -1;
  int subtype = 0;
  int poles = 0;
  int helpId = -1;
  std::string name;
  std::string description;
};

// The catalogue is filled once at start-up and only read afterwards.
struct LoopFilterTypeNode;
using LoopFilterTypePosition = const LoopFilterTypeNode*;

void AppendLoopFilterType(const LoopFilterType& type);
void PrependLoopFilterType(const LoopFilterType& type);
// Entries in catalogue order.
int GetLoopFilterTypeCount();

// The first entry whose name matches exactly (case-sensitive); family -1 when none.
LoopFilterType FindLoopFilterType(const char* name);
// Null when the catalogue is empty.
LoopFilterTypePosition GetFirstLoopFilterTypePosition();
// The entry at pos; pos moves on (null after the last).
LoopFilterType GetNextLoopFilterType(LoopFilterTypePosition& pos);
