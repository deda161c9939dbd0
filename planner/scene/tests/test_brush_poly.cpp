// The sculpting brush: dabs, erasing, the inside mask (fully covered pixels, in any colour) and
// painting over the 3D view with the mouse through the 2D collection.

#include <QImage>

#include <cmath>

#include "Item2DTestSupport.h"
#include "TBitmap.h"
#include "TBrushPoly.h"

namespace {

using scenetest::Item2DScene;
using scenetest::MeasurePane;

constexpr int kWidth = 200;
constexpr int kHeight = 160;

// Pixel (x, y) of the coverage: its alpha.
int CoverageAlpha(const TBrushPoly& brush, int x, int y) {
  return qAlpha(brush.GetCoverage().pixel(x, y));
}

double CentreDistance(int x, int y, double cx, double cy) {
  return std::hypot(x + 0.5 - cx, y + 0.5 - cy);
}

TEST(BrushMask, ADabSelectsItsFullyCoveredPixelsInAnyColour) {
  vltest::App();
  const QColor colours[] = {QColor(246, 170, 51), QColor(Qt::yellow), QColor(Qt::red),
                            QColor(0, 0, 255), QColor(20, 200, 90, 128)};
  for (const QColor& colour : colours) {
    SCOPED_TRACE(colour.name(QColor::HexArgb).toStdString());
    TBrushPoly brush;
    brush.SetColor(colour);
    brush.EnsureCanvas(QSize(kWidth, kHeight));
    brush.Dab(100, 100);  // diameter 30: the square 85..115
    brush.UpdateMask();
    ASSERT_EQ(brush.GetMaskWidth(), kWidth);
    ASSERT_EQ(brush.GetMaskHeight(), kHeight);

    const QImage canvas = brush.GetCanvas()->toImage();
    int inside = 0;
    int rim = 0;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const double d = CentreDistance(x, y, 100, 100);
        const bool selected = brush.IsInside(x, y);
        const int alpha = CoverageAlpha(brush, x, y);
        // Selected exactly where the dab covers the whole pixel.
        EXPECT_EQ(selected, alpha == 255) << x << ", " << y;
        if (d < 14) {
          EXPECT_TRUE(selected) << x << ", " << y;
        }
        if (d > 15.5) {
          EXPECT_FALSE(selected) << x << ", " << y;
        }
        if (d > 16.5) {
          EXPECT_EQ(qAlpha(canvas.pixel(x, y)), 0) << x << ", " << y;
        }
        if (selected) {
          ++inside;
          EXPECT_TRUE(x >= 85 && x < 115 && y >= 85 && y < 115) << x << ", " << y;
        }
        if (alpha > 0 && alpha < 255) ++rim;
      }
    }
    // About the disc's area, and a rim of partly covered pixels that is left out.
    EXPECT_NEAR(inside, 3.14159 * 15 * 15, 3.14159 * 2 * 15);
    EXPECT_GT(rim, 0);
    // The shown canvas carries the colour.
    const QColor shown = canvas.pixelColor(100, 100);
    EXPECT_EQ(shown.alpha(), colour.alpha());
    if (colour.alpha() == 255) {
      EXPECT_EQ(shown.rgb(), colour.rgb());
    }
  }
}

TEST(BrushMask, ErasingPunchesAHoleAfterTheNextUpdate) {
  vltest::App();
  TBrushPoly brush;
  brush.EnsureCanvas(QSize(kWidth, kHeight));
  brush.Dab(100, 80);
  brush.SetErasing(true);
  brush.SetBrushDiameter(10);
  brush.Dab(100, 80);
  EXPECT_EQ(qAlpha(brush.GetCanvas()->toImage().pixel(100, 80)), 0);
  // The mask follows only with UpdateMask.
  EXPECT_FALSE(brush.IsInside(100, 80));  // no mask yet
  brush.UpdateMask();
  EXPECT_FALSE(brush.IsInside(100, 80));
  EXPECT_FALSE(brush.IsInside(103, 80));
  EXPECT_TRUE(brush.IsInside(110, 80));
  EXPECT_TRUE(brush.IsInside(100, 70));
  // Painting again fills the hole.
  brush.SetErasing(false);
  brush.SetBrushDiameter(30);
  brush.Dab(100, 80);
  brush.UpdateMask();
  EXPECT_TRUE(brush.IsInside(100, 80));
}

TEST(BrushMask, PositionsOffTheCanvasAndResetSelectNothing) {
  vltest::App();
  TBrushPoly brush;
  EXPECT_FALSE(brush.IsInside(10, 10));  // no canvas
  brush.UpdateMask();                     // nothing to build
  brush.Dab(10, 10);                      // nothing to paint on
  brush.EnsureCanvas(QSize(kWidth, kHeight));
  brush.SetBrushDiameter(400);  // covers the whole canvas
  brush.Dab(100, 80);
  brush.UpdateMask();
  EXPECT_TRUE(brush.IsInside(0, 0));
  EXPECT_TRUE(brush.IsInside(199.9, 159.9));
  for (const auto& p : {std::array<double, 2>{-0.5, 10}, {10, -0.5}, {200, 10}, {10, 160},
                        {NAN, 10}, {1e300, 1e300}}) {
    SCOPED_TRACE(testing::Message() << p[0] << ", " << p[1]);
    EXPECT_FALSE(brush.IsInside(p[0], p[1]));
  }
  // The inverted flag plays no part.
  brush.SetInverted(1);
  EXPECT_TRUE(brush.IsInside(50, 50));
  const double pos[2] = {100, 80};
  EXPECT_EQ(brush.FindPoint(pos, nullptr), -1);

  brush.Reset();
  EXPECT_EQ(brush.GetCanvas(), nullptr);
  EXPECT_FALSE(brush.IsInside(50, 50));
  EXPECT_EQ(brush.GetBrushDiameter(), TBrushPoly::kDefaultDiameter);
  EXPECT_EQ(brush.IsErasing(), 0);
  EXPECT_EQ(brush.GetType(), _POLYGON);
}

// ---- painting with the mouse --------------------------------------------------------------------

class BrushPainting : public ::testing::Test {
 protected:
  BrushPainting() : view3D(scene.Pane(IMAGE_3D)) {
    scene.services.window3D = view3D.window.get();
    scene.services.brushSize = 20;
  }

  void Press(const QPoint& p, Qt::MouseButton button, Qt::KeyboardModifiers keys = {}) {
    QTest::mousePress(view3D.widget, button, keys, p);
  }
  void Release(const QPoint& p, Qt::MouseButton button) {
    QTest::mouseRelease(view3D.widget, button, Qt::NoModifier, p);
  }
  void Drag(const QPoint& to, Qt::KeyboardModifiers keys = Qt::NoModifier) {
    QMouseEvent move(QEvent::MouseMove, QPointF(to), Qt::NoButton, Qt::LeftButton, keys);
    QApplication::sendEvent(view3D.widget, &move);
  }
  TBrushPoly* Brush() const { return qobject_cast<TBrushPoly*>(scene.collection.GetItem(0)); }

  Item2DScene scene{{0.2, 0.2, 0.3}, {8, 10, 6}};
  MeasurePane& view3D;
};

TEST_F(BrushPainting, PaintsErasesAndFinishesIntoAPendingCut) {
  scene.collection.SetMode(TObject3DCollection::kModeSculptingBrush);
  Press(QPoint(60, 80), Qt::LeftButton);
  TBrushPoly* brush = Brush();
  ASSERT_NE(brush, nullptr);
  EXPECT_EQ(brush->GetType(), _SCULPTING_POLYGON);
  EXPECT_EQ(brush->GetName(), "Sculpting");
  EXPECT_EQ(brush->GetInteractionMode(), TItem2D::kModePlacing);
  EXPECT_EQ(brush->GetBrushDiameter(), 20);
  ASSERT_NE(brush->GetCanvas(), nullptr);
  EXPECT_EQ(brush->GetCanvas()->size(), view3D.widget->GetBitmap()->size());
  EXPECT_EQ(CoverageAlpha(*brush, 60, 80), 255);

  // A stroke to the right paints a band; with Shift held it erases.
  for (int x = 61; x <= 140; ++x) Drag(QPoint(x, 80));
  EXPECT_EQ(CoverageAlpha(*brush, 100, 80), 255);
  for (int x = 95; x <= 105; ++x) Drag(QPoint(x, 80), Qt::ShiftModifier);
  EXPECT_EQ(brush->IsErasing(), 1);
  EXPECT_EQ(CoverageAlpha(*brush, 100, 80), 0);
  Release(QPoint(105, 80), Qt::LeftButton);
  EXPECT_EQ(scene.collection.GetActiveItem(), brush);

  // A press with the right button alone paints nothing.
  Press(QPoint(60, 40), Qt::RightButton);
  Release(QPoint(60, 40), Qt::RightButton);
  EXPECT_EQ(CoverageAlpha(*brush, 60, 40), 0);

  // The middle button alone finishes sculpting through the main window.
  int finished = 0;
  QObject::connect(brush, &TPolygon::sculptingFinish, [&](TObjectType type) {
    EXPECT_EQ(type, _SCULPTING_POLYGON);
    ++finished;
  });
  Press(QPoint(60, 40), Qt::MiddleButton);
  Release(QPoint(60, 40), Qt::MiddleButton);
  EXPECT_EQ(scene.services.finishSculptingCalls, 1);
  // The cut's first step, FinishDrawing, builds the mask and leaves the cut pending.
  brush->FinishDrawing();
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(brush->GetInteractionMode(), TPolygon::kModeSculptPending);
  EXPECT_EQ(brush->IsDrawing(), 0);
  EXPECT_TRUE(brush->IsInside(60, 80));
  EXPECT_TRUE(brush->IsInside(130, 80));
  EXPECT_FALSE(brush->IsInside(100, 80));
  EXPECT_FALSE(brush->IsInside(60, 40));

  // A left press while the cut is pending cuts (whose first step finishes the brush again).
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(60, 80), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  EXPECT_EQ(brush->MousePress(&press, view3D.widget), 0);
  EXPECT_EQ(finished, 2);
}

TEST_F(BrushPainting, OnlyThe3DViewTakesTheBrush) {
  TBrushPoly brush;
  brush.SetSculpting(1);
  brush.StartDrawing();
  MeasurePane& axial = scene.Pane(AXIAL);
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(50, 50), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  EXPECT_EQ(brush.MousePress(&press, axial.widget), 0);
  EXPECT_EQ(brush.GetCanvas(), nullptr);
  EXPECT_EQ(brush.GetInteractionMode(), TObject3D::kModeDrawing);
  EXPECT_EQ(brush.MousePress(&press, view3D.widget), 1);
  EXPECT_NE(brush.GetCanvas(), nullptr);

  // The collection makes no brush outside the 3D view either, by the mouse or through the main
  // window's sculpting start.
  scene.collection.SetMode(TObject3DCollection::kModeSculptingBrush);
  axial.Click(QPoint(50, 50));
  EXPECT_EQ(scene.collection.StartSculpting(&press, axial.widget), nullptr);
  EXPECT_EQ(scene.collection.GetCount(), 0);

  // In the 3D view the sculpting start makes the brush and paints the first dab.
  auto* started =
      qobject_cast<TBrushPoly*>(scene.collection.StartSculpting(&press, view3D.widget));
  ASSERT_NE(started, nullptr);
  EXPECT_EQ(scene.collection.GetCount(), 1);
  EXPECT_EQ(started->GetType(), _SCULPTING_POLYGON);
  EXPECT_EQ(started->GetInteractionMode(), TItem2D::kModePlacing);
  EXPECT_EQ(CoverageAlpha(*started, 50, 50), 255);
}

}  // namespace
