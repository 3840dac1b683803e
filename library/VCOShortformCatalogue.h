// VCOShortformCatalogue: the VCO catalogue that the design record builds its list of suitable VCOs with.
#pragma once

#include <memory>

#include "design/VCOShortformSource.h"

class VCOShortformCatalogue : public VCOShortformSource {
 public:
  // The installed VCO libraries' rows that suit the design: design filter on,
  // tuning check off, ordinary VCOs; null when none suits it.
  std::shared_ptr<VCOShortformSelList> BuildList(PLLContext& design) override;
  // The same rows narrowed to those whose options carry "Vanto_VCO".
  std::shared_ptr<VCOShortformSelList> BuildVantoList(PLLContext& design) override;

  // The program's catalogue; the application registers it at start-up with
  // VCOShortformSource::SetCurrent.
  static VCOShortformCatalogue& Instance();
};
