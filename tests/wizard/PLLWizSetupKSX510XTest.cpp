// Tests of the two-amplifier chips' reference set-up page: typed signals reach the FOM radios, the
// fields follow the specify choice, the product link opens as https, and the page's renders.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QTest>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "controls/CXHyperLink.h"
#include "controls/ELDblEdit.h"
#include "design/PLLChipData.h"
#include "design/PLLContext.h"
#include "loopfilter/LoopFilterTypeRegistration.h"
#include "platform/core/WebLink.h"
#include "tests/platform/gui/GuiTestSupport.h"
#include "tests/wizard/WizardTestSupport.h"
#include "wizard/DialogItems.h"
#include "wizard/PLLWizSetupKSX510X.h"

namespace {

// Collects the addresses handed to the platform's link sink instead of opening them. The list
// keeps them in click order, so an empty list after a click shows that the link refused its
// address.
class RecordingLinks : public platform::WebLinkSink {
 public:
  void OpenUrl(const std::string& address) override { opened.push_back(address); }
  std::vector<std::string> opened;
};

struct KSX510XPage : ::testing::Test, wizardtest::PageItems<KSX510XPage> {
  // The filter types are registered before CPP_3C is looked up by name, and the link sink is
  // installed before a test can open a page. The chip and the 100 MHz reference go into the design
  // here because the page takes its first values from them.
  KSX510XPage() {
    RegisterLoopFilterTypes();
    platform::SetWebLinkSink(&links);
    design.chipKind = 0;
    design.libraryChipData = std::make_shared<PLLChipData>();
    design.libraryChipData->modelName = "KSX5104";
    design.libraryChipData->OnlineDatasheet = "quellin.example/ksx5104";
    Vector<double> table(5);
    // The largest amplitude in Vp-p comes first, then noise floor and corner slew rate of the DMA,
    // then the same pair for the LNA.
    const double entries[] = {2.6, -220, 1.8e8, -227, 1.3e9};
    for (int i = 0; i < 5; ++i) table[i] = entries[i];
    design.libraryChipData->RefInJitterData.SetTable(table);
    design.referenceFrequency = 100e6;
    // This is neither amplifier's recommended filter (CPP_3CR for the DMA, CPP_3CLR for the LNA),
    // so the page starts with a recommendation to offer.
    design.loopFilterType = FindLoopFilterType("CPP_3C");
  }
  // The sink is taken out before the members are destroyed, so the platform is not left with a
  // pointer to a dead recorder.
  ~KSX510XPage() override { platform::SetWebLinkSink(nullptr); }
  PLLWizSetupKSX510X& Open() {
    page = std::make_unique<PLLWizSetupKSX510X>(design, &state);
    return wizardtest::Opened(*page);
  }
  void Type(int id, const char* text) { wizardtest::TypeAndReturn(Item<ELDblEdit>(id), text); }
  // Qt emits activated for a user's pick but not for setCurrentIndex, so the signal is emitted by
  // hand after the index is set. A text missing from the list ends the helper with a failure that
  // names it.
  void Pick(const char* choice) {
    auto* box = Item<QComboBox>(3538);
    const int at = box->findText(QString::fromLatin1(choice));
    ASSERT_GE(at, 0) << choice;
    box->setFocus();
    box->setCurrentIndex(at);
    box->activated(at);
  }

  wizardtest::DataFolderShell shell;
  RecordingLinks links;
  PLLContext design;
  WizardState state;
  // Declared last and so destroyed first, while the design and wizard state it was built on still
  // exist.
  std::unique_ptr<PLLWizSetupKSX510X> page;
};

TEST_F(KSX510XPage, ATypedSineAmplitudeIsCutAndReachesTheFomRadios) {
  Open();
  EXPECT_EQ(page->windowTitle(), "KSX5104 Custom Setup");
  EXPECT_EQ(Item<QLabel>(3672)->text(), "You have chosen a reference frequency of 100MHz");
  // A new design starts from the slew-rate choice, which needs no amplitude, so the field stays
  // hidden until a signal is picked.
  EXPECT_FALSE(Item<QWidget>(3673)->isVisible());
  Pick("Sine Amp");
  ASSERT_EQ(page->Rules().SpecifyChoice(), PLLWizSetupKSX510XRules::kSineAmp);
  EXPECT_TRUE(Item<QWidget>(3673)->isVisible());
  EXPECT_FALSE(Item<QWidget>(3683)->isVisible());
  EXPECT_TRUE(Item<ELDblEdit>(3684)->isReadOnly());
  Type(3673, "3");
  EXPECT_DOUBLE_EQ(page->Rules().Amplitude().Value(), 2.6);
  // The peak is half of the cut 2.6 Vp-p, so the steepest slope is 1.3 V x 2 pi x 100 MHz, about
  // 8.17e8 V/s. Had the typed 3 Vp-p got through, it would be about 9.42e8.
  const double slew = 2.6 * 0.5 * 2 * 3.14159265358979323846 * 100e6;
  EXPECT_NEAR(page->Rules().SlewRate().Value(), slew, 1);
  EXPECT_EQ(Item<QRadioButton>(3676)->text().toStdString(), page->Rules().AmplifierText(0));
  EXPECT_NE(Item<QRadioButton>(3676)->text().indexOf(QStringLiteral("DMA, FOM = ")), -1);

  Pick("Sine Power");
  EXPECT_EQ(Item<QLabel>(3685)->text(), "Power");
  EXPECT_EQ(Item<QLabel>(3678)->text(), "dBm into 50 ohms");
  // The 2.6 Vp-p limit is 20 log10(2.6) + 3.98 = 12.28 dBm, so 20 dBm is cut to that.
  Type(3673, "20");
  EXPECT_NEAR(page->Rules().Amplitude().Value(), 12.3, 0.05);
}

// A reference of no volts has no slope: such an amplitude is refused and the slew rate kept, while a
// power below 0 dBm is an ordinary one.
TEST_F(KSX510XPage, AnAmplitudeOfNoVoltsIsRefusedAndAPowerBelow0DBmTaken) {
  Open();
  const double w = 2 * 3.14159265358979323846 * 100e6;
  for (const char* choice : {"Sine Amp", "10%-90% rise/fall"}) {
    SCOPED_TRACE(choice);
    Pick(choice);
    // Taken after the pick, since each choice gives its own slope for 1 Vp-p: about 3.14e8 V/s for
    // the sine and 0.8 V / 1 ns = 8e8 V/s for the edge.
    const double slew = page->Rules().SlewRate().Value();
    for (const char* typed : {"-1", "0"}) {
      Type(3673, typed);
      EXPECT_EQ(page->Rules().Amplitude().Value(), 1) << typed;
      EXPECT_EQ(page->Rules().SlewRate().Value(), slew) << typed;
    }
  }
  Pick("Sine Power");
  Type(3673, "-6");
  EXPECT_EQ(page->Rules().Amplitude().Value(), -6);
  // 10^(-6/20) x 0.31623 V x 2 pi x 100 MHz is about 9.96e7 V/s: a negative dBm figure is a
  // smaller voltage, not a negative one.
  EXPECT_NEAR(page->Rules().SlewRate().Value(), std::pow(10.0, -0.3) * 0.31623 * w, 1);
  page->Validate();
  EXPECT_EQ(design.libraryChipData->refInput.amplitude, -6);
}

TEST_F(KSX510XPage, ChoosingTheLnaOffersItsFilterAndLeavingStoresTheSetUp) {
  Open();
  auto* check = Item<QCheckBox>(3687);
  EXPECT_TRUE(check->isEnabled());
  auto* lna = Item<QRadioButton>(3677);
  // A radio button takes clicks on its indicator and label but not on the blank space after them,
  // so the click goes near the left edge rather than to the centre.
  QTest::mouseClick(lna, Qt::LeftButton, {}, QPoint(6, lna->height() / 2));
  EXPECT_EQ(page->Rules().RecommendedLoopFilter(), "CPP_3CLR");
  check->setChecked(true);
  // The page is left in two steps, and the design is looked at after both have succeeded. The
  // ticked box is what lets the recommended filter replace CPP_3C.
  ASSERT_EQ(page->Validate(), 1);
  ASSERT_TRUE(page->DoDataExchange(true));
  EXPECT_EQ(design.loopFilterType.name, "CPP_3CLR");
  EXPECT_EQ(design.libraryChipData->refAmpIndex, 1);
  EXPECT_EQ(design.libraryChipData->refInput.specifyId, PLLWizSetupKSX510XRules::kSlewRate);
  // The slew field was not touched, so the page's starting 2e9 V/s is what gets stored.
  EXPECT_EQ(design.libraryChipData->refInput.slewRate, 2e9);
  // The design now holds the recommended filter, so a refresh leaves nothing to offer: the text
  // changes and the box is disabled.
  page->UpdateControls();
  EXPECT_EQ(check->text(), "Optimum loop filter chosen");
  EXPECT_FALSE(check->isEnabled());
  EXPECT_EQ(page->GetNextPageId(), 299);
}

TEST_F(KSX510XPage, ADatasheetAddressWithoutASchemeOpensAsHttps) {
  Open();
  CXHyperLink* link = page->Link();
  EXPECT_EQ(link->text(), "quellin.example/ksx5104");
  QTest::mouseClick(link, Qt::LeftButton);
  // The label shows the address as the chip data has it; the scheme is added for the opened
  // address alone.
  EXPECT_EQ(links.opened, (std::vector<std::string>{"https://quellin.example/ksx5104"}));

  // Another scheme is kept as written and so refused by the link.
  links.opened.clear();
  design.libraryChipData->OnlineDatasheet = "file:///etc/passwd";
  page->LoadFromDesign();
  page->UpdateControls();
  QTest::mouseClick(link, Qt::LeftButton);
  EXPECT_TRUE(links.opened.empty());

  // Without an address the maker's product page of the chip.
  design.libraryChipData->OnlineDatasheet.clear();
  // Refreshing the controls is enough for the link to pick up the cleared address, without loading
  // the design again.
  page->UpdateControls();
  EXPECT_EQ(link->text().toStdString(), PLLWizSetupKSX510XRules::MakerWebHost() + "/KSX5104");
  QTest::mouseClick(link, Qt::LeftButton);
  EXPECT_EQ(links.opened,
            (std::vector<std::string>{"https://" + PLLWizSetupKSX510XRules::MakerWebHost() + "/KSX5104"}));
}

TEST_F(KSX510XPage, SetupKSX510XPageRender) {
  Open();
  // The page is sized to its contents and pending events are handled first, so the picture shows
  // the finished layout.
  page->adjustSize();
  QApplication::processEvents();
  EXPECT_TRUE(guitest::SaveRenders(page.get(), "wizard-ksx510x-setup"));
}

TEST_F(KSX510XPage, SetupKSX510XRiseFallRender) {
  Open();
  // This choice shows both the amplitude and the rise-time field, which the render of the starting
  // page leaves out.
  Pick("10%-90% rise/fall");
  page->adjustSize();
  QApplication::processEvents();
  EXPECT_TRUE(guitest::SaveRenders(page.get(), "wizard-ksx510x-setup-risefall"));
}

}  // namespace
