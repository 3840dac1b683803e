// The value texts of the loop's drawing that component parameters show themselves in.
#pragma once

class ELStringView;

// The drawing implements it; a model attaches its parameters to the texts it finds here.
// Every lookup answers null when the drawing has no such text.
class SchematicValueViews {
 public:
  virtual ~SchematicValueViews() = default;
  // "Reference".
  virtual ELStringView* GetReferenceValueView() = 0;
  // "Prescaler" and "divide by".
  virtual ELStringView* GetPrescalerValueView(const char* name) = 0;
  // "R20", "R21" and "C20".
  virtual ELStringView* GetLockDetectValueView(const char* name) = 0;
  // "VCO", "Ct", "L1", "L2", "Lext", "Lm1", "Lm2", "Rm1", "Rm2", "Cm1" and "Cm2".
  virtual ELStringView* GetVCOValueView(const char* name) = 0;
  virtual void ShowValueLabel(const char* name, bool show) = 0;
  // The chip's own texts: "Rset", and for an integrated VCO its external parts; shown or hidden as asked.
  virtual ELStringView* GetChipValueView(const char*, bool) { return nullptr; }
  // The drawing of the open-drain circuit differs between its two filters.
  virtual void SetLockDetectFilterVariant(int filter) = 0;
};
