// The data-converter clock context: archive record and creation from an archive.
#include "design/PLLContext_KDV764x.h"

// Writes the data-converter clock settings to an archive and rebuilds them from it. Store puts the
// type code first; CreateFromArchive consumes that code to choose the class, and Load then reads
// the rest in exactly the order Store wrote it. The caller owns the returned object.
PLLCustomContext* PLLCustomContext::CreateFromArchive(platform::Archive& ar) {
  int type = ar.ReadInt32();
  if (type != kConverterClockType) return nullptr;
  auto* context = new PLLContext_KDV764x;
  try {
    context->Load(ar);
  } catch (...) {
    // A read error part way through must not leak the half-filled context.
    delete context;
    throw;
  }
  return context;
}

void PLLContext_KDV764x::Store(platform::Archive& ar) const {
  ar.WriteInt32(kConverterClockType);
  ar.WriteInt16(kVersion);
  ar.WriteInt32(dividerN);
  ar.WriteInt32(dividerR);
  ar.WriteInt32(dividerM);
  ar.WriteInt32(dividerD);
  ar.WriteInt32(dividerL);
  ar.WriteInt32(choice1);
  ar.WriteInt32(choice2);
  ar.WriteDouble(clockInputFrequency);
  ar.WriteDouble(outputFrequency);
}

void PLLContext_KDV764x::Load(platform::Archive& ar) {
  ar.ReadInt16();  // every version reads alike
  dividerN = ar.ReadInt32();
  dividerR = ar.ReadInt32();
  dividerM = ar.ReadInt32();
  dividerD = ar.ReadInt32();
  dividerL = ar.ReadInt32();
  choice1 = ar.ReadInt32();
  choice2 = ar.ReadInt32();
  clockInputFrequency = ar.ReadDouble();
  outputFrequency = ar.ReadDouble();
}
