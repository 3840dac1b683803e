// Stored form of a numeric parameter.
#include <cmath>

#include "dataflow/ELDouble.h"
#include "platform/core/Archive.h"

using namespace ELDoubleFlags;

void ELDouble::Serialize(platform::Archive& ar) {
  if (ar.IsStoring()) {
    ar.WriteUInt16(kArchiveVersion);
    ar.WriteString(GetName());
    ar.WriteUInt32(format_);
    ar.WriteDouble(value_);
    ar.WriteFloat(ratio_);
    ar.WriteDouble(reference_);
    ar.WriteFloat(increment_);
    ar.WriteDouble(savedOn_);
    ar.WriteDouble(offValue_);
    ar.WriteInt32(stepMode_);
    ar.WriteUInt32(flags_);
    ar.WriteString(units_);
    ar.WriteInt32(helpId_);
    if (Has(HasChoices)) allowed_.Serialize(ar);
    if (Has(MinInclusive)) ar.WriteDouble(minimum_);
    if (Has(MaxInclusive)) ar.WriteDouble(maximum_);
    ar.WriteString(GetLabel());
    return;
  }

  // Everything is read before anything is taken, so a short or damaged record
  // leaves the parameter as it was.
  const int version = ar.ReadUInt16() & 0xFF;
  if (version < 1 || version > 3)
    ar.Fail("numeric parameter record: unknown version " + std::to_string(version));
  const std::string name = ar.ReadString();
  const std::uint32_t format = ar.ReadUInt32();
  const double value = ar.ReadDouble();
  const float ratio = ar.ReadFloat();
  const double reference = ar.ReadDouble();
  const float increment = ar.ReadFloat();
  const double savedOn = ar.ReadDouble();
  const double offValue = ar.ReadDouble();
  const std::int32_t stepMode = ar.ReadInt32();
  std::uint32_t flags = ar.ReadUInt32();
  const std::string units = ar.ReadString();
  const std::int32_t helpId = ar.ReadInt32();
  Vector<double> allowed;
  if (flags & HasChoices) allowed.Serialize(ar);
  double minimum = minimum_;
  double maximum = maximum_;
  bool finite = true;
  if (version >= 2 && (flags & MinInclusive)) finite = std::isfinite(minimum = ar.ReadDouble());
  if (version >= 2 && (flags & MaxInclusive)) finite = std::isfinite(maximum = ar.ReadDouble()) && finite;
  std::string label;
  if (version >= 3) label = ar.ReadString();
  // A NaN or an infinity is no value a user could have typed or a design computed: it would flow into
  // every result as "nan", so the file is damaged.
  for (double x :
       {value, static_cast<double>(ratio), reference, static_cast<double>(increment), savedOn, offValue})
    finite = finite && std::isfinite(x);
  for (int i = 0; i < allowed.n; ++i) finite = finite && std::isfinite(allowed[i]);
  if (!finite) ar.Fail("numeric parameter \"" + name + "\": a stored number is not finite");
  // A choice flag without entries would leave the parameter nothing to pick.
  if (allowed.n <= 0) flags &= ~HasChoices;

  SetName(name.c_str());
  format_ = format;
  value_ = value;
  ratio_ = ratio;
  reference_ = reference;
  increment_ = increment;
  savedOn_ = savedOn;
  offValue_ = offValue;
  stepMode_ = stepMode;
  flags_ = flags;
  units_ = units;
  helpId_ = helpId;
  allowed_.Swap(allowed);
  minimum_ = minimum;
  maximum_ = maximum;
  SetLabel(label.c_str());

  if (!Has(NotUsed)) {
    if (Has(SwitchedOff)) {
      // SetValue would put the stored off value over the saved on value.
      flags_ |= Valid;
      Refresh();
    } else {
      SetValue(value_, 1);
    }
  }
  if (Has(OmitAllowed)) SetUnused(Has(NotUsed) ? 1 : 0, 0, 0);
}
