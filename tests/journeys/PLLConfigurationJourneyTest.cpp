// PLL > PLL Configuration on the tutorial design: run through without a change it leaves the saved design
// as it was; with one option changed only that option changes.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>

#include "analysis/PLLManager.h"
#include "app/CMainFrame.h"
#include "app/PLLWorkbookDoc.h"
#include "design/PLLContext.h"
#include "platform/core/Archive.h"
#include "tests/journeys/DesignJourney.h"
#include "wizard/DialogItems.h"
#include "wizard/PLLWizSetupFreqDomain.h"
#include "wizard/PLLWizSetupPage.h"
#include "wizard/WizardPage.h"
#include "wizard/WizardPropSheet.h"

namespace {

std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Where the ".pll" file holds its time stamp, read from the file's own layout: the header tag (signature,
// 32-byte name, version, sub-version, a word, extra length and extra bytes), the program version string,
// four 32-bit words, the chip page's key and caption strings and a reserved word come first.
std::size_t TimeStampOffset(const std::string& file) {
  std::size_t at = 0;
  const auto u8 = [&] { return at < file.size() ? static_cast<std::uint8_t>(file[at++]) : 0u; };
  const auto u16 = [&] {
    const unsigned lo = u8();
    return lo | (u8() << 8);
  };
  const auto skipString = [&] {
    std::size_t n = u8();
    if (n == 0xFF) n = u16();
    at += n;
  };
  at = 4 + 32 + 2 + 2 + 4;
  at += u16();
  skipString();
  at += 4 * 4;
  skipString();
  skipString();
  return at + 4;
}

std::uint32_t TimeStamp(const std::string& file) {
  const std::size_t at = TimeStampOffset(file);
  std::uint32_t t = 0;
  if (at + 4 <= file.size()) std::memcpy(&t, file.data() + at, 4);
  return t;
}

std::string WithoutTimeStamp(std::string file) {
  const std::size_t at = TimeStampOffset(file);
  if (at + 4 <= file.size()) std::memset(file.data() + at, 0, 4);
  return file;
}

// Where two files first differ, with the bytes around it, for a failure's message.
std::string FirstDifference(const std::string& a, const std::string& b) {
  std::size_t at = 0;
  while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
  if (at == a.size() && at == b.size()) return "equal";
  std::ostringstream out;
  out << "sizes " << a.size() << " and " << b.size() << ", first difference at byte " << at << ":";
  const std::size_t from = at < 16 ? 0 : at - 16;
  for (const std::string* s : {&a, &b}) {
    out << "\n ";
    for (std::size_t i = from; i < from + 48 && i < s->size(); ++i) {
      const unsigned char c = static_cast<unsigned char>((*s)[i]);
      out << (c >= 32 && c < 127 ? static_cast<char>(c) : '.');
    }
  }
  return out.str();
}

class PLLConfiguration : public DesignJourney {
 protected:
  std::string Stalled() const { return hands.Failures().empty() ? "timed out" : hands.Failures().front(); }
  // File > Save; the file without its time stamp, which must be the moment of the save.
  std::string Save() {
    const auto now = static_cast<std::int64_t>(std::time(nullptr));
    EXPECT_TRUE(journey::ChooseMenu(Frame(), "File", "Save"));
    const std::string file = Bytes(Document()->GetDocumentPath());
    EXPECT_LE(std::abs(static_cast<std::int64_t>(TimeStamp(file)) - now), 60);
    return WithoutTimeStamp(file);
  }
  // The design record the system holds, in its stored form.
  std::string Record() {
    PLLContext design;
    Document()->GetSystem()->FillContext(&design);
    return Stored(design);
  }
  static std::string Stored(PLLContext& design) {
    platform::Archive ar = platform::Archive::ForStoring();
    design.Serialize(ar);
    return std::string(ar.Bytes().begin(), ar.Bytes().end());
  }
  double HighestAnalysisFrequency() {
    PLLContext design;
    Document()->GetSystem()->FillContext(&design);
    return design.freqDomainMaxFrequency;
  }
  // PLL > PLL Configuration, Next on every page; on the setup page `atSetup` acts before Finish.
  void RunThrough(const std::function<void(WizardPropSheet&)>& atSetup = {}) {
    hands.OnDialog<WizardPropSheet>("Next on every page, then Finish", [atSetup](WizardPropSheet& sheet) {
      for (int page = 0;
           page < 30 && !(sheet.FinishButton()->isVisible() && sheet.FinishButton()->isEnabled()); ++page)
        QTest::mouseClick(sheet.NextButton(), Qt::LeftButton);
      ASSERT_NE(dynamic_cast<PLLWizSetupPage*>(sheet.GetActivePage()), nullptr);
      if (atSetup) atSetup(sheet);
      QTest::mouseClick(sheet.FinishButton(), Qt::LeftButton);
    });
    ASSERT_TRUE(journey::ChooseMenu(Frame(), "PLL", "PLL Configuration"));
    ASSERT_TRUE(hands.WaitDone()) << Stalled();
  }
  // On the setup page, "Change" and one click on an arrow of the highest analysis frequency, then OK.
  void StepHighestFrequency(bool up) {
    RunThrough([this, up](WizardPropSheet& sheet) {
      hands.OnDialog<PLLWizSetupFreqDomain>("one step of the highest frequency",
                                            [up](PLLWizSetupFreqDomain& d) {
                                              QTest::mouseClick(d.Arrow(3587, up), Qt::LeftButton);
                                              d.accept();
                                            });
      auto* change = dynamic_cast<QPushButton*>(GetDialogItem(sheet.GetActivePage(), 3605));
      ASSERT_NE(change, nullptr);
      QTest::mouseClick(change, Qt::LeftButton);
    });
  }
};

// Next to Finish without a change: the saved file is the one opened, byte for byte but for its time stamp.
TEST_F(PLLConfiguration, NextToFinishWithoutAChangeKeepsTheSavedBytes) {
  ASSERT_TRUE(OpenTutorialCopy());
  const std::string opened = WithoutTimeStamp(Bytes(Document()->GetDocumentPath()));
  // The save alone keeps the file; otherwise the comparison below would say nothing of the wizard.
  const std::string resaved = Save();
  ASSERT_TRUE(resaved == opened) << FirstDifference(opened, resaved);
  RunThrough();
  const std::string saved = Save();
  EXPECT_EQ(saved.size(), opened.size());
  EXPECT_TRUE(saved == opened) << FirstDifference(opened, saved);
  EXPECT_TRUE(boxes.Texts().empty()) << boxes.All();
}

// One option changed, the highest analysis frequency a decade up: the design record differs from the one
// before in that value alone; stepped back down in a second run, the saved file is the opened one again.
TEST_F(PLLConfiguration, OneOptionChangedChangesThatOptionAlone) {
  ASSERT_TRUE(OpenTutorialCopy());
  const std::string opened = WithoutTimeStamp(Bytes(Document()->GetDocumentPath()));
  PLLContext expected;
  Document()->GetSystem()->FillContext(&expected);
  const double highest = expected.freqDomainMaxFrequency;
  expected.freqDomainMaxFrequency = highest * 10;

  StepHighestFrequency(true);
  EXPECT_DOUBLE_EQ(HighestAnalysisFrequency(), highest * 10);
  EXPECT_TRUE(Record() == Stored(expected)) << FirstDifference(Stored(expected), Record());
  EXPECT_TRUE(Save() != opened);

  StepHighestFrequency(false);
  EXPECT_DOUBLE_EQ(HighestAnalysisFrequency(), highest);
  const std::string saved = Save();
  EXPECT_TRUE(saved == opened) << FirstDifference(opened, saved);
  EXPECT_TRUE(boxes.Texts().empty()) << boxes.All();
}

}  // namespace
