// Every code that the engine throws as a recalculation error, reports or warns with names a text of the
// message window's string table: a code without one shows only its detail, or an empty line.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "analysis/AuxiliaryOutputs.h"
#include "analysis/FrequencyAnalysis.h"
#include "analysis/FrequencyPass.h"
#include "analysis/PLLSweepAnalysis.h"
#include "analysis/ReportFigures.h"
#include "analysis/TimeDomainSettings.h"
#include "analysis/TimeSimulationRun.h"
#include "dataflow/RecalcMessageTexts.h"
#include "design/PLLSpecifications.h"
#include "loopfilter/LF_CPP_P3CLDesigner.h"
#include "loopfilter/LoopFilter.h"
#include "loopfilter/LoopFilterA_CP.h"
#include "loopfilter/LoopFilterManager.h"
#include "loopfilter/LoopFilterP2C.h"
#include "loopfilter/LoopFilterP3C.h"
#include "loopfilter/LoopFilterP4C.h"
#include "loopfilter/PassiveLoopFilter.h"
#include "loopfilter/YAOpAmp.h"
#include "models/IntegrationContext.h"
#include "models/LockDetectCircuit.h"
#include "models/OscillatorPhaseNoise.h"
#include "models/PLLSynthChip.h"
#include "models/Prescaler.h"
#include "models/ReferenceOscillator.h"
#include "models/VCO.h"

namespace {

// Looks up each listed message code with RecalcMessageText and requires a text that is neither
// null nor empty. Both lists at the end feed the same single check; splitting them into thrown and
// reported codes changes only the names of the test instances. The lists are kept by hand, so a
// new code is covered only once it has an entry here. Entries built from named constants follow a
// change of the constant, while those written as plain numbers have to be updated along with the
// place that throws them.
struct CodeCase {
  // A label for the test output only; the lookup never sees it. The pointer is not owned, which
  // suits the string literals used below.
  const char* where;
  // Need not be unique: 1600 is listed twice under different labels, and each entry becomes a test
  // instance of its own.
  int code;
  // GoogleTest finds this friend through argument-dependent lookup and uses it to print the
  // parameter, for example "loop-filter design, zero loop gain 1505". Without it a failure would
  // show the raw bytes of the struct, which do not tell which code lacks its text.
  friend void PrintTo(const CodeCase& c, std::ostream* os) { *os << c.where << " " << c.code; }
};

// Holds no state, so the cases are independent of each other and of their order, and one missing
// text does not hide another.
class MessageCode : public ::testing::TestWithParam<CodeCase> {};

TEST_P(MessageCode, HasItsText) {
  const char* text = RecalcMessageText(GetParam().code);
  // Has to be the fatal form: the next line builds a std::string from the pointer, which is
  // undefined for null.
  ASSERT_NE(nullptr, text);
  // The conversion to std::string makes this compare characters; with two plain character pointers
  // it would compare addresses and could pass on an empty text.
  EXPECT_NE("", std::string(text));
}

// The named constants, and the codes that are thrown as numbers (named here by where they are thrown).
// clang-format off
INSTANTIATE_TEST_SUITE_P(Thrown, MessageCode, ::testing::Values(
  CodeCase{"LoopFilter::kRecalcCode", LoopFilter::kRecalcCode},
  CodeCase{"LoopFilterManager::kInternalErrorCode", LoopFilterManager::kInternalErrorCode},
  CodeCase{"LoopFilterManager::kPolarityErrorCode", LoopFilterManager::kPolarityErrorCode},
  CodeCase{"LoopFilterA_CP::kErrorZeroLoopGain", LoopFilterA_CP::kErrorZeroLoopGain},
  CodeCase{"LoopFilterA_CP::kErrorInternal", LoopFilterA_CP::kErrorInternal},
  CodeCase{"LoopFilterA_CP::kErrorVCOCapacitance", LoopFilterA_CP::kErrorVCOCapacitance},
  CodeCase{"LoopFilterA_CP::kErrorPDCapacitance", LoopFilterA_CP::kErrorPDCapacitance},
  CodeCase{"LoopFilterA_CP::kErrorSwitch1", LoopFilterA_CP::kErrorSwitch1},
  CodeCase{"LoopFilterA_CP::kErrorSwitch3", LoopFilterA_CP::kErrorSwitch3},
  CodeCase{"PassiveLoopFilter::kErrorVCOCapacitance", PassiveLoopFilter::kErrorVCOCapacitance},
  CodeCase{"PassiveLoopFilter::kErrorPDCapacitance", PassiveLoopFilter::kErrorPDCapacitance},
  CodeCase{"PassiveLoopFilter::kErrorBothCapacitances", PassiveLoopFilter::kErrorBothCapacitances},
  CodeCase{"PassiveLoopFilter::kErrorZeroLoopGain", PassiveLoopFilter::kErrorZeroLoopGain},
  CodeCase{"PassiveLoopFilter::kErrorInternal", PassiveLoopFilter::kErrorInternal},
  CodeCase{"LoopFilterP2C::kErrorRxTooLarge", LoopFilterP2C::kErrorRxTooLarge},
  CodeCase{"LoopFilterP3C::kErrorUnrealisable", LoopFilterP3C::kErrorUnrealisable},
  CodeCase{"LoopFilterP4C::kErrorUnrealisable", LoopFilterP4C::kErrorUnrealisable},
  CodeCase{"LF_CPP_P3CL::Designer::kUnableToSynthesise", LF_CPP_P3CL::Designer::kUnableToSynthesise},
  CodeCase{"YAOpAmp::kRecalcCode", YAOpAmp::kRecalcCode},
  CodeCase{"YAOpAmp::kErrorOutOfRange", YAOpAmp::kErrorOutOfRange},
  CodeCase{"IntegrationContext::kErrorStartOutOfRange", IntegrationContext::kErrorStartOutOfRange},
  CodeCase{"VCO::kReportCode", VCO::kReportCode},
  CodeCase{"VCO::kStartFrequencyCode", VCO::kStartFrequencyCode},
  CodeCase{"OscillatorPhaseNoise::kLevelBelowFloorCode", OscillatorPhaseNoise::kLevelBelowFloorCode},
  CodeCase{"PLLSynthChip::kCodeOutOfSpec", PLLSynthChip::kCodeOutOfSpec},
  CodeCase{"FrequencyPass::kErrorCode", FrequencyPass::kErrorCode},
  CodeCase{"FrequencyAnalysis::kErrorCode", FrequencyAnalysis::kErrorCode},
  CodeCase{"FigureWarnings::kNotImplemented", FigureWarnings::kNotImplemented},
  CodeCase{"TimeSimulationRun::kErrorOutOfMemory", TimeSimulationRun::kErrorOutOfMemory},
  CodeCase{"TimeSimulationRun::kErrorInternal", TimeSimulationRun::kErrorInternal},
  CodeCase{"TimeSimulationRun::kErrorSimulation", TimeSimulationRun::kErrorSimulation},
  CodeCase{"loop-filter design, bandwidth search", 1600},
  CodeCase{"loop-filter design, zero loop gain", 1505},
  CodeCase{"active filters' time steps, singular system", 1600},
  CodeCase{"filters' time steps, integration method", 2002}
));

// The prefix must differ from the one above, because both instantiate the same suite. A class can
// have codes in both lists: PLLSynthChip::kCodeOutOfSpec and FigureWarnings::kNotImplemented stand
// among the thrown ones, their other codes here. A code that moves from one kind to the other
// should move between the lists, though the check itself would pass either way.
INSTANTIATE_TEST_SUITE_P(ReportedOrWarned, MessageCode, ::testing::Values(
  CodeCase{"loop-filter design, bandwidth not found", 1601},
  CodeCase{"PLLSpecifications::kReportCode", PLLSpecifications::kReportCode},
  CodeCase{"PLLSynthChip::kCodeError", PLLSynthChip::kCodeError},
  CodeCase{"PLLSynthChip::kCodeCSR", PLLSynthChip::kCodeCSR},
  CodeCase{"PLLSynthChip::kCodeFastlockIcp", PLLSynthChip::kCodeFastlockIcp},
  CodeCase{"PLLSynthChip::kCodeContiguous", PLLSynthChip::kCodeContiguous},
  CodeCase{"ReferenceOscillator::kReportCode", ReferenceOscillator::kReportCode},
  CodeCase{"Prescaler::kReportCode", Prescaler::kReportCode},
  CodeCase{"LockDetectCircuit::kReportCode", LockDetectCircuit::kReportCode},
  CodeCase{"AuxiliaryOutputs::kErrorCode", AuxiliaryOutputs::kErrorCode},
  CodeCase{"AuxiliaryOutputs::kWarningCode", AuxiliaryOutputs::kWarningCode},
  CodeCase{"PLLSweepAnalysis::kMessageCode", PLLSweepAnalysis::kMessageCode},
  CodeCase{"TimeDomainSettings::kMessageCode", TimeDomainSettings::kMessageCode},
  CodeCase{"FigureWarnings::kResidualFm", FigureWarnings::kResidualFm},
  CodeCase{"FigureWarnings::kBrickWallJitter", FigureWarnings::kBrickWallJitter},
  CodeCase{"FigureWarnings::kCarrierRecovery", FigureWarnings::kCarrierRecovery},
  CodeCase{"FigureWarnings::kAdjacentChannel", FigureWarnings::kAdjacentChannel}
));
// clang-format on

}  // namespace
