// VCOShortformCatalogue: building the design record's list of suitable VCOs.
#include "library/VCOShortformCatalogue.h"

#include "library/VCOShortformSelList.h"

std::shared_ptr<VCOShortformSelList> VCOShortformCatalogue::BuildList(PLLContext& design) {
  auto list = std::make_shared<VCOShortformSelList>(&design, true, false, 1);
  list->SetLibraryKind(1, false);
  // Callers get null rather than an empty list, so they must test the pointer before using it.
  if (list->count == 0) return nullptr;
  return list;
}

std::shared_ptr<VCOShortformSelList> VCOShortformCatalogue::BuildVantoList(PLLContext& design) {
  auto list = std::make_shared<VCOShortformSelList>(&design, true, false, 1);
  list->SetLibraryKind(1, false);
  for (VCOShortform* row = list->head; row;) {
    // Fetched before the row may be deleted, since the walk cannot rely on a deleted row's link.
    VCOShortform* next = list->Next(row);
    if (!(row->options & VCOShortform::kOptionVanto)) list->Delete(row);
    row = next;
  }
  // Counted after the filter, which may have removed every row.
  if (list->count == 0) return nullptr;
  return list;
}

VCOShortformCatalogue& VCOShortformCatalogue::Instance() {
  static VCOShortformCatalogue catalogue;
  return catalogue;
}
