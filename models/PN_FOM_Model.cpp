// Mode caching and the archive factory of the figure-of-merit noise models.
#include "models/PN_FOM_Model.h"

#include "models/PN_FOM_Basic.h"
#include "models/PN_FOM_Orlane.h"
#include "platform/core/Archive.h"

// Caches the divider mode for the noise models and restores stored ones. SetMode calls the
// subclass's Rebuild only if an input changed, no valid build exists or force is set;
// CreateFromArchive picks the subclass by its stored type code.
int PN_FOM_Model::SetMode(int isInt, int frac, int hik, bool force) {
  if (isInt == isInteger && frac == fracMode && hik == hiK && updated && !force) return 1;
  isInteger = isInt;
  fracMode = frac;
  hiK = hik;
  updated = Rebuild();
  return updated;
}

void PN_FOM_Model::WriteHeader(platform::Archive& ar) const {
  ar.WriteInt16(kVersion);
  ar.WriteInt32(GetType());
}

PN_FOM_Model* PN_FOM_Model::CreateFromArchive(platform::Archive& ar) {
  ar.ReadInt16();  // every version reads alike
  const int type = ar.ReadInt32();
  PN_FOM_Model* model = nullptr;
  if (type == kTypeOrlane)
    model = new PN_FOM_Orlane();
  else if (type == kTypeBasic)
    model = new PN_FOM_Basic();
  else
    return nullptr;
  try {
    model->Serialize(ar);
  } catch (...) {
    // Nobody else holds the half-loaded model yet, so it is freed before the exception travels on.
    delete model;
    throw;
  }
  return model;
}
