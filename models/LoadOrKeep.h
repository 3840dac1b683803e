// Loading a component's stored record so that one that cannot be read leaves the component as it was.
#pragma once

#include "platform/core/Archive.h"

// store(archive) writes the component's current record, load(archive) reads one. When load throws (a newer
// or damaged record), the record written just before is read back and the error goes on to the caller.
template <class Store, class Load>
void LoadOrKeep(platform::Archive& ar, Store store, Load load) {
  platform::Archive kept = platform::Archive::ForStoring(ar.Name());
  store(kept);
  try {
    load(ar);
  } catch (...) {
    platform::Archive back = platform::Archive::FromBytes(kept.Bytes(), ar.Name());
    load(back);
    throw;
  }
}
