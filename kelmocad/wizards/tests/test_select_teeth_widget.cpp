// The tooth chart: ISO 3950's 32 permanent teeth as boxes named and labelled with their two
// digits, a choice written and read back ordered 11 ... 48 whatever order it was made in.

#include "TSelectTeethWidget.h"
#include "TestSupport.h"
#include "xISelection.h"
#include "xTeethLibrary.h"
#include "xToothInfo.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QColor>
#include <QImage>
#include <QWidget>

#include <vector>

namespace {

// Keeps the order of the records, so a comparison with its result checks order as well as content;
// quadrant 2, number 6 gives 26.
std::vector<int> Codes(const TSelectTeethWidget::Teeth& teeth) {
  std::vector<int> codes;
  for (const auto& tooth : teeth) codes.push_back(tooth->GetQuadrant() * 10 + tooth->GetNumber());
  return codes;
}

// Passes on duplicates and pairs outside the chart unchanged, so a test can see how the chart
// itself treats them.
TSelectTeethWidget::Teeth Records(std::initializer_list<std::pair<int, int>> teeth) {
  TSelectTeethWidget::Teeth records;
  for (const auto& [quadrant, number] : teeth) records.push_back(std::make_unique<xToothInfo>(quadrant, number, "", 0));
  return records;
}

}  // namespace

TEST(SelectTeethWidget, EachOfTheThirtyTwoCodesIsOneBoxReadBackAlone) {
  vltest::App();
  TSelectTeethWidget chart;
  EXPECT_EQ(chart.objectName(), "SelectTeethWidget");
  EXPECT_EQ(chart.findChildren<QCheckBox*>().size(), 32);
  EXPECT_TRUE(chart.GetSelectedTeeth(nullptr).empty()) << "a new chart has nothing checked";
  for (int quadrant = 1; quadrant <= 4; ++quadrant)
    for (int number = 1; number <= 8; ++number) {
      const int code = quadrant * 10 + number;
      SCOPED_TRACE(code);
      QCheckBox* box = chart.findChild<QCheckBox*>(QStringLiteral("cb%1").arg(code));
      ASSERT_NE(box, nullptr);
      EXPECT_EQ(box->text(), QString::number(code));
      // Right-to-left layout puts the indicator to the right of its number, so quadrants 1 and 4
      // mirror 2 and 3.
      EXPECT_EQ(box->layoutDirection(), quadrant == 1 || quadrant == 4 ? Qt::RightToLeft : Qt::LeftToRight);
      // The same chart serves all the passes, so a box left checked by the pass before would add a
      // second code to the list read back.
      chart.SetSelectedTeeth(Records({{quadrant, number}}));
      EXPECT_EQ(Codes(chart.GetSelectedTeeth(nullptr)), std::vector<int>{code});
    }
  // Just past either range: 19 has number 9 in a valid quadrant, 51 a valid number in quadrant 5.
  // Both look-ups give null.
  EXPECT_EQ(chart.GetToothBox(19), nullptr);
  EXPECT_EQ(chart.GetToothBox(51), nullptr);
}

TEST(SelectTeethWidget, SetReplacesTheChoiceAndReadingIsOrderedAlongTheQuadrants) {
  vltest::App();
  TSelectTeethWidget chart;
  chart.GetToothBox(48)->click();
  chart.GetToothBox(11)->click();
  chart.GetToothBox(26)->click();
  EXPECT_EQ(Codes(chart.GetSelectedTeeth(nullptr)), (std::vector<int>{11, 26, 48})) << "not in click order";

  // As codes the input is 34, 16, 51, 29, 16. The clicked 11, 26 and 48 must go, 51 and 29 match
  // no box, and the repeated 16 must not toggle its box off again, which leaves 16 and 34.
  chart.SetSelectedTeeth(Records({{3, 4}, {1, 6}, {5, 1}, {2, 9}, {1, 6}}));
  EXPECT_EQ(Codes(chart.GetSelectedTeeth(nullptr)), (std::vector<int>{16, 34}))
      << "cleared first; quadrant 5 and tooth 9 skipped; a tooth given twice once";
  // The library given at reading time stamps its GUID on the records; the chart's choice stays the
  // same with or without one.
  xTeethLibrary library;
  for (const auto& tooth : chart.GetSelectedTeeth(&library)) {
    EXPECT_EQ(tooth->GetLibraryGuid(), library.GetGuid());
    EXPECT_EQ(tooth->GetType(), 0);
  }
  for (const auto& tooth : chart.GetSelectedTeeth(nullptr)) EXPECT_TRUE(tooth->GetLibraryGuid().isEmpty());
  chart.SetSelectedTeeth(TSelectTeethWidget::Teeth{});
  EXPECT_TRUE(chart.GetSelectedTeeth(nullptr).empty());
}

// Under the wizards' sheet (white captions, orange indicators) a disabled chart paints neither
// colour, so that it does not look like one to click; the enabled chart does.
TEST(SelectTeethWidget, ADisabledChartDoesNotPaintLikeALiveOne) {
  vltest::App();
  QWidget page;
  page.setStyleSheet(QStringLiteral("QWidget { background: black; color: white; }"
                                    "QCheckBox { background: transparent; border: none; }"
                                    "QCheckBox::indicator { width: 9px; height: 9px; border: 1px solid #ff8c3c; }"
                                    "QCheckBox::indicator:unchecked { image: none; }"));
  auto* chart = new TSelectTeethWidget(&page);
  page.resize(220, 260);
  chart->resize(page.size());
  // Counts exact matches only: the mask drops the alpha byte, and blended pixels at the edges of
  // glyphs do not count.
  const auto count = [chart](QRgb colour) {
    const QImage shot = chart->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int n = 0;
    for (int y = 0; y < shot.height(); ++y)
      for (int x = 0; x < shot.width(); ++x) n += (shot.pixel(x, y) & 0xffffff) == (colour & 0xffffff);
    return n;
  };
  const QRgb white = qRgb(255, 255, 255), orange = qRgb(0xff, 0x8c, 0x3c);
  // These two checks give the zeros below their meaning: a chart that painted nothing at all would
  // pass those as well.
  ASSERT_GT(count(white), 0) << "a live chart's numbers are white";
  ASSERT_GT(count(orange), 0) << "a live chart's boxes are orange";
  chart->setEnabled(false);
  EXPECT_EQ(count(white), 0);
  EXPECT_EQ(count(orange), 0);
}

TEST(ISelection, SelectingMovesAnEntryToTheEndAndIgnoresNull) {
  int a = 0, b = 0, c = 0;
  xISelection<int> selection;
  EXPECT_GE(selection.Capacity(), 1000u);
  // Selecting a, b, c gives that order; the second a leaves the front for the end, giving b, c, a,
  // and the null adds no entry.
  for (int* entry : {&a, &b, &c, &a, static_cast<int*>(nullptr)}) selection.Select(entry);
  EXPECT_EQ(selection.Entries(), (std::vector<int*>{&b, &c, &a}));
}
