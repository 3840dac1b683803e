// PLLOptions: stored form and the options dialog's checks.
#include "analysis/PLLOptions.h"

#include <string>
#include <utility>

#include "analysis/InstalledHook.h"
#include "design/RecordVersion.h"
#include "platform/core/Archive.h"
#include "platform/core/HelpSink.h"
#include "platform/core/MessageSink.h"

void PLLOptions::Serialize(platform::Archive& ar) {
  if (ar.IsStoring()) {
    ar.WriteInt16(kVersion);
    ar.WriteInt32(0);
    ar.WriteDouble(0.0);
    ar.WriteInt32(resistorSeries);
    ar.WriteInt32(capacitorSeries);
    ar.WriteInt32(referenceSpurs);
    ar.WriteInt32(sampling);
    ar.WriteInt32(cubicSpline);
    return;
  }
  const int version = ReadRecordVersion(ar, "analysis options", kVersion);
  // Read everything before changing anything, so a short record leaves the options as they were.
  ar.ReadInt32();
  ar.ReadDouble();
  const int resistors = ar.ReadInt32();
  const int capacitors = ar.ReadInt32();
  const int spurs = version >= 2 ? ar.ReadInt32() : referenceSpurs;
  const int sample = version >= 3 ? ar.ReadInt32() : 1;
  const int spline = version >= 4 ? ar.ReadInt32() : 1;
  // The analyses size their spur arrays by the count, so a damaged one must not get in.
  if (spurs < PLLOptions::kMinReferenceSpurs || spurs > PLLOptions::kMaxReferenceSpurs)
    ar.Fail("analysis options record holds " + std::to_string(spurs) + " reference spurs (" +
            std::to_string(PLLOptions::kMinReferenceSpurs) + " to " +
            std::to_string(PLLOptions::kMaxReferenceSpurs) + " are allowed)");
  resistorSeries = resistors;
  capacitorSeries = capacitors;
  referenceSpurs = spurs;
  sampling = sample;
  cubicSpline = spline;
}

PLLOptionsDialogue::Runner PLLOptionsDialogue::SetRunner(Runner runner) {
  return InstalledHook<PLLOptionsDialogue, Runner>::Set(std::move(runner));
}

bool PLLOptionsDialogue::AcceptEnteredValues() const {
  if (referenceSpurs >= PLLOptions::kMinReferenceSpurs && referenceSpurs <= PLLOptions::kMaxReferenceSpurs)
    return true;
  platform::ShowMessageBox(kSpurCountRangeMessage);
  return false;
}

bool PLLOptionsDialogue::OnHelpInfo(int controlHelpId) const {
  if (controlHelpId == 0) return false;
  platform::CurrentHelpSink().ShowHelp(controlHelpId);
  return true;
}

bool PLLOptionsDialogue::DoModal() {
  const Runner& runner = InstalledHook<PLLOptionsDialogue, Runner>::Get();
  if (!runner || !runner(*this)) return false;
  // The window keeps itself open on a bad count; a runner that still answers
  // OK must not get an out-of-range value stored.
  return AcceptEnteredValues();
}

bool EditOptionsInDialog(PLLOptions& options) {
  PLLOptionsDialogue dialog(nullptr);
  dialog.sampling = options.sampling;
  dialog.cubicSpline = options.cubicSpline;
  dialog.resistorSeries = options.resistorSeries;
  dialog.capacitorSeries = options.capacitorSeries;
  dialog.referenceSpurs = options.referenceSpurs;
  if (!dialog.DoModal()) return false;
  options.sampling = dialog.sampling;
  options.cubicSpline = dialog.cubicSpline;
  options.resistorSeries = dialog.resistorSeries;
  options.capacitorSeries = dialog.capacitorSeries;
  options.referenceSpurs = dialog.referenceSpurs;
  return true;
}
