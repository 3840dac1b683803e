// VCOShortformSource: the VCO catalogue as the design record sees it; library/ provides it.
#pragma once

#include <memory>

class PLLContext;
class VCOShortformSelList;

// The catalogue lives above the design records, so it registers a builder here.
class VCOShortformSource {
 public:
  virtual ~VCOShortformSource() = default;

  // The catalogue rows that suit the design (filter arguments 1, 0, 1, the
  // selection cleared, library kind 1), or null when no row suits it. A list
  // that fails half-built is released by the builder before it throws.
  virtual std::shared_ptr<VCOShortformSelList> BuildList(PLLContext& design) = 0;
  // The maker's own VCO modules among the installed libraries that suit the
  // design, or null; a catalogue without such modules offers none.
  virtual std::shared_ptr<VCOShortformSelList> BuildVantoList(PLLContext&) { return nullptr; }

  // The registered source, null before the catalogue registers one.
  static VCOShortformSource* Current();
  // Registers a source (null withdraws it) and returns the one it replaces.
  static VCOShortformSource* SetCurrent(VCOShortformSource* source);
};
