// Construction, on-demand calculation, companions and kind flags of results.
#include "dataflow/YAResult.h"

#include "dataflow/YAResultsSource.h"

// Ties a result to the source that fills it and manages the chain of companions that accompany it.
// Construction has the owner adopt the result and, with a selector, links it as a user, so that a
// change of the owner leads to Calculate, which hands the work back to the owner. Companions are
// owned through nextCompanion and have computes cleared, so their own Calculate does nothing. The
// form setters only rewrite bit groups in flags.
YAResult::YAResult(const char* name, YAResultsSource* owner, int typeCode, int selector, int tag)
    : YADataSource(static_cast<YADataSource*>(owner)),
      YASymbol(name),
      ownerSource(owner),
      typeCode(typeCode) {
  // The parameter hides the member of the same name, so this-> is needed.
  this->tag = tag;
  if (owner != nullptr) {
    owner->AdoptResult(this);
    if (selector != 0) owner->AddUser(this, static_cast<std::uint32_t>(selector), 1);
  }
}

YAResult::~YAResult() { DeleteCompanions(); }

void YAResult::DeleteCompanions() {
  YAResult* c = nextCompanion;
  nextCompanion = nullptr;
  // Each companion is cut from the chain before it is deleted, because its destructor runs
  // DeleteCompanions too and would otherwise delete the rest, leaving following dangling.
  while (c != nullptr) {
    YAResult* following = c->nextCompanion;
    c->nextCompanion = nullptr;
    delete c;
    c = following;
  }
}

void YAResult::Calculate(YARecalcManager*, int) {
  if (computes == 0 || ownerSource == nullptr) return;
  // Cleared first, so that an exception from the owner leaves the result marked as not computed.
  computed = 0;
  computed = ownerSource->CalculateResult(this, 1);
}

int YAResult::HasAttachment() const { return 0; }
// IsPlaceholder relies on this answer, so a derived class that keeps it counts as a placeholder.
int YAResult::GetResultKind() const { return kPlaceholder; }
int YAResult::HasData() const { return 0; }
void YAResult::SetValue(double, int) {}
YARange* YAResult::GetXRange() const { return nullptr; }
std::string YAResult::GetXTitle() const { return {}; }
std::string YAResult::GetXUnits() const { return {}; }
double YAResult::GetXMin() const { return 0.0; }
double YAResult::GetXMax() const { return 0.0; }
Vector<double>* YAResult::GetData() { return nullptr; }
std::string YAResult::GetYTitle() const { return {}; }
std::string YAResult::GetYUnits() const { return {}; }
double YAResult::GetYMin() const { return 0.0; }
double YAResult::GetYMax() const { return 0.0; }
double YAResult::GetExtraValue() const { return 0.0; }
int YAResult::GetIntQuery() const { return 0; }
std::string YAResult::GetTextQuery() const { return {}; }
std::string YAResult::GetY2Title() const { return {}; }

void YAResult::SetCompanion(YAResult* companion) {
  DeleteCompanions();
  nextCompanion = companion;
  companion->parentResult = this;
  companion->computes = 0;
  companionMode = kOneCompanion;
}

// The newest comes first: adding A and then B gives the order B, A, and FindCompanion meets B
// first if both have the same type code.
void YAResult::AddCompanion(YAResult* companion) {
  companion->nextCompanion = nextCompanion;
  nextCompanion = companion;
  companion->parentResult = this;
  companion->computes = 0;
  companionMode = kCompanionChain;
}

YAResult* YAResult::FindCompanion(int code) const {
  for (YAResult* c = nextCompanion; c != nullptr; c = c->nextCompanion)
    if (c->typeCode == code) return c;
  return nullptr;
}

YAResult* YAResult::NextCompanion(const YAResult* r) const {
  if (r == nullptr) return nullptr;
  return r == this ? nextCompanion : r->nextCompanion;
}

// From the initial flags 3, on gives 0x9003 and off returns to 3.
void YAResult::SetTimeDomainForm(int on) {
  if (on) {
    flags = (flags & ~0x6000u) | 0x9000u;
  } else {
    flags &= ~0xF000u;
  }
}

// On switches over from the time form: 0x9003 loses 0x8000 and becomes 0x5003. Off leaves 0x8000
// as it was.
void YAResult::SetFrequencyDomainForm(int on) {
  if (on) {
    flags = (flags & ~0xA000u) | 0x5000u;
  } else {
    flags &= ~0x7000u;
  }
}

void YAResult::SetReportForm(int on) {
  if (on) {
    flags = (flags & ~0xA000u) | 0x11000u;
  } else {
    flags &= ~0x13000u;
  }
}

// The sense is inverted: on clears 0x1000, so 0x9003 becomes 0x8003.
void YAResult::SetMaskForm(int on) {
  if (on) {
    flags &= ~0x1000u;
  } else {
    flags |= 0x1000u;
  }
}
