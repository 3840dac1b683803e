// The full System's data flow: each analysis-layer part hears its sources once, the auxiliary
// outputs included, so that an edit reaches every part exactly once per recalculation.
#include <gtest/gtest.h>

#include <string>

#include "analysis/AuxiliaryOutputs.h"
#include "dataflow/YADataLink.h"
#include "models/VCO.h"
#include "presentation/FullSystem.h"
#include "presentation/PLLReport.h"
#include "tests/presentation/TutorialWorld.h"

namespace {

int LinksTo(const YADataSource& source, const YADataUser* user) {
  int n = 0;
  for (YADataLink* l = source.FirstUserLink(); l; l = l->next)
    if (l->user == user) ++n;
  return n;
}

TEST(FullSystemWiring, EveryAnalysisPartHearsItsSourceOnce) {
  TutorialWorld world;
  ASSERT_TRUE(world.Complete());
  auto* aux = dynamic_cast<AuxiliaryOutputs*>(world.system->FindChild("AuxOutputs"));
  ASSERT_NE(nullptr, aux);
  auto* timeDomain = dynamic_cast<YADataSource*>(world.system->FindChild("TimeDomain"));
  ASSERT_NE(nullptr, timeDomain);
  struct Case {
    const char* what;
    const YADataSource* source;
    const YADataUser* user;
  };
  const Case cases[] = {
      {"analysis from the VCO", world.system->GetVCO(), world.analysis},
      {"analysis from its settings", world.analysis->GetSettingsSource(), world.analysis},
      {"auxiliary outputs from the analysis settings", world.analysis->GetSettingsSource(), aux},
      {"sweep from the analysis", world.analysis, world.sweep},
      {"report from the analysis", world.analysis, world.report},
      {"report from the time simulation", timeDomain, world.report},
  };
  for (const Case& c : cases) EXPECT_EQ(1, LinksTo(*c.source, c.user)) << c.what;
}

// The System wires its report itself, so a System made from the parts alone, as a document that
// reads its body builds one, has a report that hears both analyses.
TEST(FullSystemWiring, TheSystemWiresItsReportWithTheOtherParts) {
  ShippedDataHost libraries;
  RegisterLoopFilterTypes();
  CYAWorkbookDoc doc{"Workbook"};
  PLLManager system("System", &doc, FullSystemParts({}));
  system.ConnectDataSources();
  auto* report = dynamic_cast<PLLReport*>(system.FindChild(PLLReport::kName));
  auto* analysis = dynamic_cast<YADataSource*>(system.FindChild("FreqDomain"));
  auto* timeDomain = dynamic_cast<YADataSource*>(system.FindChild("TimeDomain"));
  ASSERT_TRUE(report && analysis && timeDomain);
  EXPECT_EQ(1, LinksTo(*analysis, report));
  EXPECT_EQ(1, LinksTo(*timeDomain, report));
}

}  // namespace
