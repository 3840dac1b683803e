// The style with kept pixels: tall elements laid down again are the pixels the style draws, on every
// target format, at 100 % and (in the 200 % pass) at 200 %; an element whose state changes is drawn afresh;
// kept pixels laid down in pieces are the image they were cut from.
#include <gtest/gtest.h>

#include <QFrame>
#include <QImage>
#include <QListWidget>
#include <QPainter>
#include <QScrollBar>
#include <QStyleFactory>
#include <QTextEdit>
#include <functional>
#include <memory>
#include <string>

#include "platform/gui/KeptImage.h"
#include "platform/gui/KeptPixelsStyle.h"
#include "tests/platform/gui/GuiTestSupport.h"

namespace {

using platform::gui::KeptImage;
using platform::gui::KeptPixelsStyle;

// A style set on a widget does not pass to its existing children, so each descendant, scroll bars
// and viewport included, is given it separately. The widgets do not own the style: it must outlive
// them or be replaced first.
void SetStyleAll(QWidget& w, QStyle* style) {
  w.setStyle(style);
  for (QWidget* child : w.findChildren<QWidget*>()) child->setStyle(style);
}

// At the widget's own pixel ratio, as its window shows it.
QImage Render(QWidget& w, QImage::Format format) {
  const double ratio = w.devicePixelRatioF();
  // The size is in device pixels: 260x330 at ratio 2 is an image of 520x660. The ratio set on the
  // image next lets the widget paint in its own units.
  QImage image((w.size() * ratio), format);
  image.setDevicePixelRatio(ratio);
  // A new QImage's pixels are uninitialised; without the fill, places the widget leaves alone
  // could differ between two renders.
  image.fill(Qt::transparent);
  w.render(&image);
  return image;
}

// The number of pixels that differ, and where the first one is.
std::string Differences(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return "sizes differ";
  // The old count is tested, so only the first difference in row order sets the position: with
  // (5,2) and (1,3) differing, n ends at 2 and the place stays 5,2.
  int n = 0, fx = -1, fy = -1;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y) && n++ == 0) fx = x, fy = y;
  return n == 0
             ? ""
             : std::to_string(n) + " pixels, the first at " + std::to_string(fx) + "," + std::to_string(fy);
}

struct Page {
  const char* name;
  // Each call builds a new widget, so no scroll position or style carries over from one test to
  // the next.
  std::function<std::unique_ptr<QWidget>()> make;
};

// clang-format off
const Page kPages[] = {
    {"TextPage", [] {
       auto edit = std::make_unique<QTextEdit>();
       edit->setPlainText(QString("A line of the page\n").repeated(120));
       edit->resize(260, 330);
       return std::unique_ptr<QWidget>(std::move(edit));
     }},
    {"ScrollBarAtItsEnd", [] {
       auto bar = std::make_unique<QScrollBar>(Qt::Vertical);
       bar->setRange(0, 500);
       bar->setPageStep(120);
       // Must follow setRange: a value is clamped to the range, and under the default 0 to 99 the
       // 500 would become 99.
       bar->setValue(500);
       bar->resize(16, 310);
       return std::unique_ptr<QWidget>(std::move(bar));
     }},
    {"SunkenPanel", [] {
       auto frame = std::make_unique<QFrame>();
       frame->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
       frame->setLineWidth(2);
       frame->resize(230, 300);
       return std::unique_ptr<QWidget>(std::move(frame));
     }},
    {"ListWithBothBars", [] {
       auto list = std::make_unique<QListWidget>();
       for (int i = 0; i < 80; ++i) list->addItem(QString("An item wider than the list, number %1").arg(i));
       list->resize(150, 280);
       return std::unique_ptr<QWidget>(std::move(list));
     }},
};
// clang-format on

struct Target {
  const char* name;
  QImage::Format format;
  // Device pixels per unit in the KeptImagePieces cases; Render asks the widget for its own ratio
  // instead.
  double ratio;
};

// clang-format off
const Target kTargets[] = {
    {"Plain100", QImage::Format_ARGB32, 1},
    {"Premultiplied100", QImage::Format_ARGB32_Premultiplied, 1},
    {"Opaque100", QImage::Format_RGB32, 1},
    {"Plain200", QImage::Format_ARGB32, 2},
    {"Premultiplied200", QImage::Format_ARGB32_Premultiplied, 2},
};
// clang-format on

// clang-format off
const Target kFormats[] = {
    {"Plain", QImage::Format_ARGB32, 1},
    {"Premultiplied", QImage::Format_ARGB32_Premultiplied, 1},
    {"Opaque", QImage::Format_RGB32, 1},
};
// clang-format on

class KeptStyleRender : public ::testing::TestWithParam<std::tuple<int, int>> {
 protected:
  const Page& page() const { return kPages[std::get<0>(GetParam())]; }
  const Target& target() const { return kFormats[std::get<1>(GetParam())]; }
  // Both styles are made from the application style's name, so differing pixels come from the
  // keeping and not from another look. As fixture members they outlive the widget, which is local
  // to the test body.
  std::unique_ptr<QStyle> plain_{QStyleFactory::create(QApplication::style()->name())};
  std::unique_ptr<KeptPixelsStyle> kept_ = std::make_unique<KeptPixelsStyle>(QApplication::style()->name());
};

TEST_P(KeptStyleRender, LaysDownThePixelsTheStyleDraws) {
  std::unique_ptr<QWidget> w = page().make();
  SetStyleAll(*w, plain_.get());
  const QImage expected = Render(*w, target().format);
  SetStyleAll(*w, kept_.get());
  const QImage first = Render(*w, target().format);
  // A copy of the counters taken between the two renders. The first render may draw elements; from
  // here on laidDown has to grow and drawn has to stand still.
  const KeptPixelsStyle::Counts before = kept_->GetCounts();
  const QImage again = Render(*w, target().format);
  EXPECT_EQ(Differences(first, expected), "") << "drawn into kept pixels";
  EXPECT_EQ(Differences(again, expected), "") << "laid down from kept pixels";
  // The page's tall elements were laid down, none drawn again.
  EXPECT_GT(kept_->GetCounts().laidDown, before.laidDown);
  EXPECT_EQ(kept_->GetCounts().drawn, before.drawn);
}

// Indexes into the two tables: 4 pages by 3 formats make 12 tests, and a row added to either is
// picked up through std::size. The suite's name needs the word "Render" for the 200 % pass to run
// it.
INSTANTIATE_TEST_SUITE_P(Pages, KeptStyleRender,
                         ::testing::Combine(::testing::Range(0, int(std::size(kPages))),
                                            ::testing::Range(0, int(std::size(kFormats)))));

struct Change {
  const char* name;
  std::function<void(QTextEdit&)> apply;
};

// clang-format off
const Change kChanges[] = {
    {"ScrolledToTheEnd", [](QTextEdit& e) { e.verticalScrollBar()->setValue(e.verticalScrollBar()->maximum()); }},
    {"Disabled", [](QTextEdit& e) { e.setEnabled(false); }},
    {"Taller", [](QTextEdit& e) { e.resize(e.width(), e.height() + 37); }},
    {"ButtonColour", [](QTextEdit& e) {
       QPalette p = e.palette();
       p.setColor(QPalette::Button, QColor(200, 90, 40));
       e.setPalette(p);
       e.verticalScrollBar()->setPalette(p);
     }},
    {"FrameShape", [](QTextEdit& e) { e.setFrameStyle(QFrame::Box | QFrame::Plain); e.setLineWidth(3); }},
};
// clang-format on

class KeptStyleChangeRender : public ::testing::TestWithParam<int> {};

TEST_P(KeptStyleChangeRender, IsDrawnAfreshWhenTheElementChanges) {
  const Change& change = kChanges[GetParam()];
  std::unique_ptr<QStyle> plain(QStyleFactory::create(QApplication::style()->name()));
  // Declared before the widget that uses it, so it is destroyed after it.
  KeptPixelsStyle kept(QApplication::style()->name());
  QTextEdit edit;
  edit.setPlainText(QString("A line of the page\n").repeated(120));
  edit.resize(260, 330);
  SetStyleAll(edit, &kept);
  // Fills the kept pixels with the element as it was. Without this render nothing old would exist
  // to be laid down by mistake after the change.
  Render(edit, QImage::Format_ARGB32_Premultiplied);
  change.apply(edit);
  const QImage shown = Render(edit, QImage::Format_ARGB32_Premultiplied);
  // The expected image comes from the same widget after the change, so both show the same text,
  // size and scroll position.
  SetStyleAll(edit, plain.get());
  const QImage expected = Render(edit, QImage::Format_ARGB32_Premultiplied);
  EXPECT_EQ(Differences(shown, expected), "") << change.name;
}

INSTANTIATE_TEST_SUITE_P(Changes, KeptStyleChangeRender, ::testing::Range(0, int(std::size(kChanges))));

// Images cut into pieces: a frame's ring, a page of one colour, strokes with wide gaps, nothing, one row.
struct Picture {
  const char* name;
  QSize size;
  std::function<void(QPainter&)> draw;
};

// clang-format off
const Picture kPictures[] = {
    {"Ring", {300, 200}, [](QPainter& p) { p.setPen(QColor(40, 40, 40, 180)); p.drawRect(0, 0, 299, 199); }},
    {"Opaque", {120, 150}, [](QPainter& p) { p.fillRect(0, 0, 120, 150, QColor(10, 120, 200)); }},
    {"Strokes", {260, 230}, [](QPainter& p) {
       p.setRenderHint(QPainter::Antialiasing);
       p.setPen(QPen(QColor(200, 0, 0), 1.5));
       p.drawLine(QPointF(3.3, 2), QPointF(40.7, 228));
       p.drawLine(QPointF(120, 100), QPointF(250, 101.5));
       p.drawEllipse(QRectF(200.5, 10.5, 30, 30));
     }},
    {"Nothing", {50, 120}, [](QPainter&) {}},
    {"OneRow", {90, 1}, [](QPainter& p) { p.fillRect(5, 0, 40, 1, QColor(0, 0, 0, 90)); }},
};
// clang-format on

class KeptImagePieces : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(KeptImagePieces, LayDownTheImageTheyWereCutFrom) {
  const Picture& picture = kPictures[std::get<0>(GetParam())];
  const Target& target = kTargets[std::get<1>(GetParam())];
  QImage image(picture.size * target.ratio, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(target.ratio);
  image.fill(Qt::transparent);
  {
    QPainter p(&image);
    picture.draw(p);
  }
  const auto onto = [&](const std::function<void(QPainter&)>& lay) {
    // 20 units larger than the picture each way: laid at (7, 9) it leaves 7 left, 13 right, 9
    // above and 11 below, where a stray piece would show.
    QImage device((picture.size + QSize(20, 20)) * target.ratio, target.format);
    device.setDevicePixelRatio(target.ratio);
    // An opaque ground makes blending count: black at alpha 90 over the red value 250 gives 250 *
    // 165 / 255, about 162, so a translucent piece laid twice or copied unblended would differ.
    device.fill(QColor(250, 245, 230));
    QPainter p(&device);
    lay(p);
    return device;
  };
  const QImage expected = onto([&](QPainter& p) { p.drawImage(QPointF(7, 9), image); });
  const KeptImage kept(image);
  const QImage laid = onto([&](QPainter& p) { kept.LayDown(p, QPointF(7, 9)); });
  EXPECT_EQ(Differences(laid, expected), "") << picture.name;
  // The pieces together may hold no more pixels than the image itself. The cast comes before the
  // product, so it is computed in qsizetype and not in int.
  EXPECT_LE(kept.Pixels(), qsizetype(image.width()) * image.height());
}

INSTANTIATE_TEST_SUITE_P(Pictures, KeptImagePieces,
                         ::testing::Combine(::testing::Range(0, int(std::size(kPictures))),
                                            ::testing::Range(0, int(std::size(kTargets)))));

// A frame's ring keeps its sides, not the page between them.
TEST(KeptImagePieces, LeaveOutWhatHoldsNothing) {
  QImage ring(400, 300, QImage::Format_ARGB32_Premultiplied);
  ring.fill(Qt::transparent);
  {
    QPainter p(&ring);
    p.setPen(Qt::black);
    // The outline reaches one pixel beyond the given width and height, so 399 by 299 covers
    // columns 0 to 399 and rows 0 to 299.
    p.drawRect(0, 0, 399, 299);
  }
  // The bands that hold the top and bottom edges are kept whole, the others only at their sides: well
  // under a quarter of the image.
  EXPECT_LT(KeptImage(ring).Pixels(), 400 * 300 / 4);
  EXPECT_EQ(KeptImage(QImage()).Pixels(), 0);
}

}  // namespace
