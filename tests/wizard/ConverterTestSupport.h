// What the converter configuration tests share: a converter chip record with the shipped chips' figures.
#pragma once

#include <initializer_list>
#include <memory>

#include "design/PLLChipData.h"
#include "design/PLLContext.h"
#include "design/VCOContext.h"

namespace convertertest {

inline Vector<double> Table(std::initializer_list<double> values) {
  Vector<double> v;
  v.dimension(static_cast<int>(values.size()));
  int i = 0;
  for (double x : values) v[i++] = x;
  return v;
}

// VCO 8.5 to 12.5 GHz, D 1..3, L 1, 2, 4, 8, PD 25 to 310 MHz, reference 25 MHz to 1.25 GHz, R 1..4,
// N 2..50, a fixed prescaler of 8 or the choice 5, 7, 8, 11, floors -224 and -226 dBc/Hz.
inline void MakeConverterChip(PLLContext& design, const char* name, bool prescalerChoice = false) {
  design.SetChipName(name);
  design.chipKind = 0;
  design.libraryChipData = std::make_shared<PLLChipData>();
  PLLChipData& chip = *design.libraryChipData;
  chip.modelName = name;
  VCOContext& vco = chip.GetOrCreateIntegratedVCO();
  vco.Fmin.SetValue(8.5e9);
  vco.Fmax.SetValue(12.5e9);
  chip.nVCO_Div.SetTable(Table({1, 2, 3}));
  chip.nAuxDiv.SetTable(Table({1, 2, 4, 8}));
  chip.FMin_PD.SetValue(25e6);
  chip.FMax_PD.SetValue(310e6);
  chip.FMin_R.SetValue(25e6);
  chip.FMax_R.SetValue(1.25e9);
  chip.NMin.SetValue(2);
  chip.NMax.SetValue(50);
  chip.RMin.SetValue(1);
  chip.RMax.SetValue(4);
  if (prescalerChoice)
    chip.PrescalerN.SetTable(Table({5, 7, 8, 11}));
  else
    chip.PrescalerN.SetValue(8);
  chip.PDNoiseFloor.SetTable(Table({-224, -226}));
}

}  // namespace convertertest
