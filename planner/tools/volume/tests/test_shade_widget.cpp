// The transfer-function editor: its value and opacity mapping, laying handles out from a function
// and reading it back, the window form, the handles' menu and colour question, and the cached
// background of the window form.

#include "ColourChooser.h"
#include "HoverPoints.h"
#include "ShadeWidget.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalSpy>

#include <cmath>
#include <memory>
#include <vector>

namespace {

TransferFunctionPoint P(int intensity, double alpha, double red, double green, double blue) {
  TransferFunctionPoint p;
  p.intensity = intensity;
  p.alpha = alpha;
  p.red = red;
  p.green = green;
  p.blue = blue;
  return p;
}

// A bone-like curve whose end points lie inside the axis.
std::vector<TransferFunctionPoint> Curve() {
  return {P(-500, 0.0, 0.0, 0.0, 0.0), P(200, 0.0625, 1.0, 0.0, 0.0), P(1200, 1.0, 1.0, 1.0, 1.0),
          P(2500, 1.0, 0.0, 0.0, 1.0)};
}

// Answers the colour question for the life of the object.
struct ChooserGuard {
  explicit ChooserGuard(vl::kit::ColourChooserFn chooser) : previous(vl::kit::SetColourChooser(std::move(chooser))) {}
  ~ChooserGuard() { vl::kit::SetColourChooser(previous); }
  vl::kit::ColourChooserFn previous;
};

class ShadeWidgetTest : public ::testing::Test {
 protected:
  ShadeWidgetTest() {
    vltest::App();
    editor = std::make_unique<ShadeWidget>(0);
    editor->setValueRange(-1024, 3071);
    editor->resize(4095, 400);  // one pixel per value, so positions read back exactly
  }
  void RightClick(QPointF at) {
    QMouseEvent press(QEvent::MouseButtonPress, at, at, at, Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(editor.get(), &press);
  }
  std::unique_ptr<ShadeWidget> editor;
  vltest::MessageRecorder messages;
};

}  // namespace

TEST(ShadeWidgetMapping, HalvesGoUpwardAndOpacityIsTheFourthPower) {
  struct Case {
    double x;
    int value;
  } cases[] = {{2.5, 3}, {-2.5, -2}, {2.49, 2}, {-2.51, -3}, {0.0, 0}};
  // An axis of 10 pixels over -5 .. 5 maps x to x - 5, so these x give the mapped values + 5.
  for (const Case& c : cases) EXPECT_EQ(ShadeWidget::ValueAt(c.x + 5, 10, -5, 5), c.value) << c.x;
  EXPECT_DOUBLE_EQ(ShadeWidget::OpacityOfHeight(0.5), 0.0625);
  EXPECT_DOUBLE_EQ(ShadeWidget::HeightOfOpacity(0.0625), 0.5);
  EXPECT_DOUBLE_EQ(ShadeWidget::XOfValue(3071, 4095, -1024, 3071), 4095);
}

TEST_F(ShadeWidgetTest, CurvePinsItsEndsAndReadsBackItsPoints) {
  editor->setTransferFunction(Curve());
  ASSERT_EQ(editor->pointCount(), 4);
  HoverPoints* handles = editor->hoverPoints();
  // Opacity 0.0625 sits at half the height.
  EXPECT_DOUBLE_EQ(handles->points().at(1).y(), 200.0);
  EXPECT_EQ(handles->pointColors().at(1), QColor(255, 0, 0));
  const std::vector<TransferFunctionPoint> back = editor->transferFunction();
  ASSERT_EQ(back.size(), 4u);
  // The end points are pinned to the ends of the axis whatever their intensity.
  EXPECT_EQ(back.front().intensity, -1024);
  EXPECT_EQ(back.back().intensity, 3071);
  EXPECT_EQ(back[1].intensity, 200);
  EXPECT_DOUBLE_EQ(back[1].alpha, 0.0625);
  EXPECT_EQ(back[2].intensity, 1200);
  EXPECT_DOUBLE_EQ(back[2].alpha, 1.0);
  EXPECT_DOUBLE_EQ(back[3].blue, 1.0);
  // A click on empty space adds a handle, and the function grows by it.
  QSignalSpy changes(editor.get(), &ShadeWidget::colorsChanged);
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(1724, 100), QPointF(1724, 100), QPointF(1724, 100),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(editor.get(), &press);
  EXPECT_EQ(changes.count(), 1);
  EXPECT_EQ(editor->transferFunction().at(2).intensity, 700);
}

TEST_F(ShadeWidgetTest, DeletingKeepsAtLeastFourPoints) {
  editor->setTransferFunction(Curve());
  editor->setSelectedIndex(1);
  editor->deletePoint();
  EXPECT_EQ(editor->pointCount(), 4);
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(messages.Messages()[0].title, "Warning");
  EXPECT_EQ(messages.Messages()[0].text, "Can not delete point: you need to have at least 4 points.");
  std::vector<TransferFunctionPoint> five = Curve();
  five.insert(five.begin() + 2, P(700, 0.5, 0.5, 0.5, 0.5));
  editor->setTransferFunction(five);
  QSignalSpy changes(editor.get(), &ShadeWidget::colorsChanged);
  editor->setSelectedIndex(2);
  editor->deletePoint();
  EXPECT_EQ(editor->pointCount(), 4);
  EXPECT_EQ(changes.count(), 1);
  EXPECT_EQ(editor->transferFunction().at(2).intensity, 1200);
  EXPECT_EQ(messages.Messages().size(), 1u);
}

TEST_F(ShadeWidgetTest, RightClickOnAnEndHandleAsksForTheColourAtOnce) {
  editor->setTransferFunction(Curve());
  int asked = 0;
  QColor answer = QColor(0, 128, 255);
  const ChooserGuard guard([&](const QColor&) {
    ++asked;
    return answer;
  });
  QSignalSpy changes(editor.get(), &ShadeWidget::colorsChanged);
  RightClick(editor->hoverPoints()->points().back());
  EXPECT_EQ(asked, 1);
  EXPECT_FALSE(editor->contextMenu()->isVisible());
  EXPECT_EQ(editor->hoverPoints()->pointColors().back(), answer);
  EXPECT_EQ(changes.count(), 1);
  // A cancelled question keeps the colour but still announces the change.
  answer = QColor();
  RightClick(editor->hoverPoints()->points().front());
  EXPECT_EQ(editor->hoverPoints()->pointColors().front(), QColor(0, 0, 0));
  EXPECT_EQ(changes.count(), 2);
  // An inner handle offers the menu instead.
  RightClick(editor->hoverPoints()->points().at(1));
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(editor->selectedIndex(), 1);
  editor->contextMenu()->hide();
}

TEST_F(ShadeWidgetTest, WindowFormTakesTheInnerSpanOrNothing) {
  editor->setWindowMode();
  editor->setTransferFunction({P(-1024, 0, 0, 0, 0), P(0, 0, 0, 0, 0), P(3071, 1, 1, 1, 1)});
  EXPECT_EQ(editor->pointCount(), 0);
  editor->setTransferFunction(Curve());
  ASSERT_EQ(editor->pointCount(), 2);
  EXPECT_EQ(editor->pointValue(0), 200);
  EXPECT_EQ(editor->pointValue(1), 1200);
  EXPECT_EQ(editor->hoverPoints()->points().at(0).y(), 10.0);
  // Reading back changes only the colours of the base's points 1 and n-2.
  editor->hoverPoints()->setPointColor(0, QColor(0, 255, 0));
  const std::vector<TransferFunctionPoint> back = editor->transferFunction(Curve());
  ASSERT_EQ(back.size(), 4u);
  EXPECT_EQ(back[0].intensity, -500);
  EXPECT_DOUBLE_EQ(back[1].green, 1.0);
  EXPECT_DOUBLE_EQ(back[1].red, 0.0);
  EXPECT_DOUBLE_EQ(back[1].alpha, 0.0625);
}

TEST_F(ShadeWidgetTest, SwappedWindowShowsBlackThenARampThenWhite) {
  editor->setWindowMode();
  editor->resize(410, editor->height());
  editor->setValueRange(0, 410);
  editor->setWindow(300, 100);
  EXPECT_EQ(editor->pointValue(0), 100);
  EXPECT_EQ(editor->pointValue(1), 300);
  EXPECT_EQ(editor->hoverPoints()->pointColors().at(0), QColor(Qt::black));
  QImage shot(editor->size(), QImage::Format_RGB32);
  editor->render(&shot);
  const QImage& ramp = editor->shade();
  ASSERT_FALSE(ramp.isNull());
  const int y = 1;
  EXPECT_EQ(QColor(ramp.pixel(50, y)), QColor(Qt::black));
  EXPECT_EQ(QColor(ramp.pixel(380, y)), QColor(Qt::white));
  const int middle = qGray(ramp.pixel(200, y));
  EXPECT_GT(middle, 100);
  EXPECT_LT(middle, 155);
  // The frame is drawn over the ramp.
  EXPECT_EQ(QColor(shot.pixel(0, editor->height() / 2)), QColor(146, 146, 146));
}

TEST_F(ShadeWidgetTest, CurveBackgroundDarkensToOpaqueBlackAtTheBottom) {
  editor->resize(400, 200);
  editor->setValueRange(0, 400);
  editor->setTransferFunction({P(0, 0, 1, 1, 1), P(100, 0.1, 1, 1, 1), P(300, 0.5, 1, 1, 1), P(400, 1, 1, 1, 1)});
  QImage shot(editor->size(), QImage::Format_RGB32);
  editor->render(&shot);
  const QImage& shade = editor->shade();
  ASSERT_EQ(shade.size(), editor->size());
  // White at the top, black at the bottom, every pixel opaque.
  EXPECT_GT(qGray(shade.pixel(200, 1)), 240);
  EXPECT_LT(qGray(shade.pixel(200, 198)), 10);
  EXPECT_EQ(qAlpha(shade.pixel(200, 198)), 255);
  EXPECT_NEAR(qGray(shade.pixel(200, 100)), 128, 12);
}

TEST_F(ShadeWidgetTest, WindowLabelsLeaveOutTheOnesThatWouldOverlap) {
  editor->setWindowMode();
  editor->resize(1000, editor->height());
  editor->setValueRange(0, 1000);
  const QFontMetrics metrics(editor->font());
  const int L = metrics.horizontalAdvance("1000") + 2;
  const auto values = [&] {
    std::vector<int> out;
    for (const ShadeWidget::ValueLabel& label : editor->windowLabels(metrics)) out.push_back(label.value);
    return out;
  };
  editor->setWindow(300, 700);
  EXPECT_EQ(values(), (std::vector<int>{0, 300, 700, 1000}));
  // Handles closer than a label's width: only the first of the two.
  editor->setWindow(500, 500 + L / 2);
  EXPECT_EQ(values(), (std::vector<int>{0, 500, 1000}));
  // The last handle's label near the right edge hides the maximum.
  editor->setWindow(300, 1000 - L / 2);
  EXPECT_EQ(values(), (std::vector<int>{0, 300, 1000 - L / 2}));
}
