// The drawing operations of the 2D view: each case clears the view's surface, draws, and checks
// the pixels that must and must not carry the colour.

#include "TBitmap.h"
#include "TMPRProvider.h"
#include "TPresenter2D.h"
#include "TWidget2D.h"
#include "TestSupport.h"
#include "ViewTestVolume.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPolygonF>
#include <QTest>

#include <vtkCellArray.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

using vltest::ViewVolume;

constexpr int kWidth = 300;
constexpr int kHeight = 200;

class Widget2DDrawing : public ::testing::Test {
 protected:
  Widget2DDrawing() {
    vltest::App();
    view = std::make_unique<TWidget2D>();
    view->resize(kWidth, kHeight);
    view->SetPresenter(std::make_unique<TPresenter2D>(std::make_unique<TMPRProvider>(nullptr, AXIAL)));
    view->GetPresenter()->SetZoom(0.25);  // 4 widget pixels per model unit
    view->GetPresenter()->SetPan(12, 10);
    view->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    view->Draw(0);
  }

  // The model point under a widget position (on the axial slice).
  std::vector<double> World(double x, double y) const {
    std::vector<double> w(3);
    view->ScreenToWorld(x, y, w.data());
    return w;
  }

  // Clears the surface, draws, and returns the frame.
  QImage Drawn(const std::function<void()>& draw) {
    view->GetBitmap()->FillRect(0, 0, kWidth, kHeight, Qt::black);
    draw();
    QImage shot;
    view->CaptureImage(shot);
    return shot;
  }

  ViewVolume volume;
  std::unique_ptr<TWidget2D> view;
};

// A pixel of that colour's hue: its strongest channels at least `strength`, the others dark.
bool Lit(const QImage& shot, const QPoint& p, const QColor& colour, int strength = 100) {
  const QColor c(shot.pixel(p));
  auto channel = [&](int want, int got) { return want > 0 ? got >= strength * want / 255 : got < 40; };
  return channel(colour.red(), c.red()) && channel(colour.green(), c.green()) && channel(colour.blue(), c.blue());
}

bool Dark(const QImage& shot, const QPoint& p) { return qGray(shot.pixel(p)) < 25; }

struct Expectation {
  std::vector<QPoint> lit;
  std::vector<QPoint> dark;
  QColor colour;
  int strength = 100;
};

void Check(const QImage& shot, const Expectation& e) {
  for (const QPoint& p : e.lit) {
    SCOPED_TRACE(testing::Message() << "lit " << p.x() << "," << p.y());
    EXPECT_TRUE(Lit(shot, p, e.colour, e.strength)) << QColor(shot.pixel(p)).name().toStdString();
  }
  for (const QPoint& p : e.dark) {
    SCOPED_TRACE(testing::Message() << "dark " << p.x() << "," << p.y());
    EXPECT_TRUE(Dark(shot, p)) << QColor(shot.pixel(p)).name().toStdString();
  }
}

TEST_F(Widget2DDrawing, LinesMarksAndAreasLightTheExpectedPixels) {
  const QColor red(Qt::red), green(Qt::green), blue(Qt::blue), cyan(Qt::cyan);
  struct Case {
    const char* name;
    std::function<void()> draw;
    Expectation expect;
  };
  // Points on pixel centres so that 1-pixel lines fall on whole pixels.
  const auto a = World(20.5, 20.5), b = World(80.5, 20.5);
  const auto s = World(100.5, 100.5), e = World(160.5, 100.5);
  const auto tip = World(100.5, 150.5), tail = World(160.5, 150.5);
  const auto nearTail = World(105.5, 150.5), centre = World(60.5, 150.5);
  const std::vector<Case> cases = {
      {"screen line", [&] { view->DrawScreenLine(20.5, 20.5, 80.5, 20.5, red, 1); },
       {{{20, 20}, {50, 20}, {80, 20}}, {{50, 23}, {85, 20}, {15, 20}}, red}},
      {"world line of width 3", [&] { view->DrawLine(a.data(), b.data(), green, 3); },
       {{{50, 19}, {50, 20}, {50, 21}}, {{50, 24}, {50, 16}, {90, 20}}, green}},
      {"projected line", [&] { view->DrawProjectedLine(a.data(), b.data(), blue); },
       {{{30, 20}, {70, 20}}, {{50, 22}}, blue}},
      {"translucent line", [&] { view->DrawTranslucentLine(a.data(), b.data(), red, Qt::SolidLine); },
       {{{50, 20}}, {{50, 23}}, red, 20}},
      // The head's base lies 1.8 x 10 = 18 pixels behind the end, outside the segment.
      {"dimension end", [&] { view->DrawDimensionEnd(s.data(), e.data(), cyan, 10); },
       {{{130, 100}, {100, 92}, {100, 108}, {88, 100}, {85, 96}}, {{80, 100}, {92, 106}, {100, 113}}, cyan}},
      {"arrow", [&] { view->DrawArrow(tip.data(), tail.data(), green); },
       {{{103, 150}, {110, 150}, {112, 145}, {140, 150}, {159, 150}}, {{97, 150}, {165, 150}, {110, 140}}, green}},
      // 5 pixels apart: the head alone, past the tail.
      {"short arrow", [&] { view->DrawArrow(tip.data(), nearTail.data(), green); },
       {{{104, 150}, {110, 150}}, {{97, 150}, {120, 150}}, green}},
      {"arrow of one point", [&] { view->DrawArrow(tip.data(), tip.data(), green); },
       {{}, {{100, 150}, {106, 150}}, green}},
      {"filled circle", [&] { view->DrawCircle(centre.data(), 10, red, blue, false); },
       {{{60, 150}, {55, 145}}, {{60, 135}, {75, 150}}, blue}},
      {"circle outline", [&] { view->DrawCircle(centre.data(), 10, red, blue, false); },
       {{{70, 150}, {60, 160}}, {}, red, 60}},
      {"arc", [&] { view->DrawArc(40, 40, 40, 40, 0, 90 * 16, red); },
       {{{79, 59}, {60, 40}}, {{40, 60}, {60, 79}}, red}},
      {"polygon", [&] {
         view->DrawPolygon(QPolygonF({QPointF(200, 20), QPointF(240, 20), QPointF(240, 60), QPointF(200, 60)}), 1,
                           true, false, green, false);
       },
       {{{220, 40}, {201, 21}}, {{250, 40}, {220, 70}, {10, 10}}, green}},
      {"area outside a polygon", [&] {
         view->DrawPolygon(QPolygonF({QPointF(200, 20), QPointF(240, 20), QPointF(240, 60), QPointF(200, 60)}), 1,
                           true, true, green, false);
       },
       {{{250, 40}, {10, 10}, {290, 190}, {220, 70}}, {{220, 40}, {205, 25}}, green}},
      {"text", [&] { view->DrawTextAt(20, 180, QStringLiteral("WWWW"), red); }, {{}, {{20, 190}, {150, 180}}, red}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Check(Drawn(c.draw), c.expect);
  }
  // The text: red pixels above its baseline.
  const QImage text = Drawn([&] { view->DrawTextAt(20, 180, QStringLiteral("WWWW"), red); });
  int redPixels = 0;
  for (int y = 160; y <= 180; ++y)
    for (int x = 20; x < 20 + view->TextWidth(QStringLiteral("WWWW")); ++x)
      if (Lit(text, QPoint(x, y), red)) ++redPixels;
  EXPECT_GT(redPixels, 10);
}

TEST_F(Widget2DDrawing, AngleSectorsSweepFromTheFirstRayToTheSecond) {
  const QColor yellow(255, 255, 0, 255);
  const double c[2] = {100.5, 100.5}, right[2] = {140.5, 100.5};
  const double up[2] = {100.5, 60.5}, down[2] = {100.5, 140.5};
  vltest::MessageRecorder messages;
  // A quarter of a 40 pixel disc at a quarter of the colour's alpha, towards the second ray.
  QImage shot = Drawn([&] { view->DrawAngleArc(c, right, up, yellow, 1); });
  Check(shot, {{{120, 85}, {105, 65}, {135, 97}}, {{120, 115}, {80, 85}, {150, 80}}, yellow, 50});
  shot = Drawn([&] { view->DrawAngleArc(c, right, down, yellow, 1); });
  Check(shot, {{{120, 115}, {125, 110}}, {{120, 85}, {80, 115}}, yellow, 50});
  // The divisor shrinks the radius.
  shot = Drawn([&] { view->DrawAngleArc(c, right, up, yellow, 2); });
  Check(shot, {{{108, 92}}, {{125, 100}, {110, 110}}, yellow, 50});
  // The rotation sector: rays of half the second ray's length (20 pixels) and a sector of half
  // their length between them.
  shot = Drawn([&] { view->DrawRotateAngle(c, right, up, yellow); });
  Check(shot, {{{115, 100}, {100, 85}, {105, 96}}, {{125, 100}, {108, 92}, {110, 110}}, yellow, 50});
  EXPECT_TRUE(messages.Messages().empty());

  // Degenerate rays: the messages, and nothing drawn at NaN.
  shot = Drawn([&] { view->DrawRotateAngle(c, right, c, yellow); });
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(messages.Messages()[0].text, "DrawRotateAngle fail!");
  shot = Drawn([&] { view->DrawAngleArc(c, c, up, yellow, 1); });
  ASSERT_EQ(messages.Messages().size(), 2u);
  EXPECT_EQ(messages.Messages()[1].text, "Degenerative filledArch");
  EXPECT_TRUE(Dark(shot, QPoint(100, 90)));
}

TEST_F(Widget2DDrawing, SegmentsAndMeshCutsAreDrawnInTheirPixels) {
  const QColor red(Qt::red), green(Qt::green);
  auto screen = [&](const QPointF& image) {
    const double in[2] = {image.x(), image.y()};
    double out[2];
    view->GetPresenter()->ImageToScreen(in, out);
    return QPoint(static_cast<int>(out[0]), static_cast<int>(out[1]));
  };
  // Open: point pairs; an odd count draws (count + 1) / 2 pairs but never reads past the array.
  const std::vector<QPointF> pairs = {{2, 2}, {10, 2}, {2, 12}, {10, 12}};
  QImage shot = Drawn([&] { view->DrawSegments(pairs, false, 3, red, 1); });
  Check(shot, {{screen({6, 2}), screen({6, 12})}, {screen({6, 7})}, red});
  shot = Drawn([&] { view->DrawSegments(pairs, false, 9, red, 1); });
  Check(shot, {{screen({6, 2}), screen({6, 12})}, {}, red});
  // Closed: groups of five, the first entry the group's point count.
  const std::vector<QPointF> groups = {{3, 0}, {2, 2}, {12, 2}, {2, 12}, {0, 0}};
  shot = Drawn([&] { view->DrawSegments(groups, true, 5, green, 1); });
  Check(shot, {{screen({7, 2}), screen({2, 7}), screen({7, 7})}, {screen({10, 10})}, green});

  // A mesh cut of lines, and one of polygons; a polygon of more than 256 points is skipped.
  vtkNew<vtkPolyData> lines;
  vtkNew<vtkPoints> points;
  const auto p0 = World(40.5, 40.5), p1 = World(120.5, 40.5), p2 = World(120.5, 80.5);
  points->InsertNextPoint(p0.data());
  points->InsertNextPoint(p1.data());
  points->InsertNextPoint(p2.data());
  vtkNew<vtkCellArray> cells;
  const vtkIdType polyline[3] = {0, 1, 2};
  cells->InsertNextCell(3, polyline);
  lines->SetPoints(points);
  lines->SetLines(cells);
  shot = Drawn([&] { view->DrawPolyDataSlice(lines, red, 1); });
  Check(shot, {{{80, 40}, {120, 60}}, {{80, 60}}, red});

  vtkNew<vtkPolyData> polys;
  vtkNew<vtkCellArray> polyCells;
  const vtkIdType triangle[3] = {0, 1, 2};
  polyCells->InsertNextCell(3, triangle);
  polys->SetPoints(points);
  polys->SetPolys(polyCells);
  shot = Drawn([&] { view->DrawPolyDataSlice(polys, green, 1); });
  Check(shot, {{{80, 40}, {120, 60}, {80, 60}}, {{110, 50}}, green});

  vtkNew<vtkPoints> ring;
  for (int i = 0; i < 300; ++i) {
    const auto p = World(150 + 40 * std::cos(i * 0.021), 100 + 40 * std::sin(i * 0.021));
    ring->InsertNextPoint(p.data());
  }
  vtkNew<vtkPolyData> dense;
  vtkNew<vtkCellArray> denseCells;
  std::vector<vtkIdType> ids(300);
  for (int i = 0; i < 300; ++i) ids[static_cast<size_t>(i)] = i;
  denseCells->InsertNextCell(300, ids.data());
  dense->SetPoints(ring);
  dense->SetPolys(denseCells);
  shot = Drawn([&] { view->DrawPolyDataSlice(dense, green, 1); });
  int any = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) any += Dark(shot, QPoint(x, y)) ? 0 : 1;
  EXPECT_EQ(any, 0);
  view->DrawPolyDataSlice(nullptr, green, 1);  // nothing to draw
}

TEST_F(Widget2DDrawing, ReportModeAndOverlayImage) {
  EXPECT_EQ(view->IsReportMode(), 0);
  view->SetReportMode(1);
  EXPECT_EQ(view->GetTextSizeOverrideOn(), 1);
  // Report lines are reportScale / 60 = 3 pixels wide, whatever the caller asks.
  const std::vector<QPointF> pairs = {{2, 2}, {10, 2}};
  double mid[2];
  const double image[2] = {6, 2};
  view->GetPresenter()->ImageToScreen(image, mid);
  const int x = static_cast<int>(mid[0]), y = static_cast<int>(mid[1]);
  QImage shot = Drawn([&] { view->DrawSegments(pairs, false, 2, Qt::red, 1); });
  Check(shot, {{{x, y - 1}, {x, y}, {x, y + 1}}, {{x, y + 4}}, Qt::red});
  view->SetReportMode(0);

  view->PrepareOverlayImage();
  ASSERT_NE(view->GetOverlayImage(), nullptr);
  EXPECT_EQ(view->GetOverlayImage()->size(), QSize(25, 21));
  view->GetOverlayImage()->setPixel(5, 5, qRgba(0, 0, 255, 255));
  view->Draw(0);
  QImage frame;
  view->CaptureImage(frame);
  const double overlay[2] = {5.5, 5.5};  // the middle of image pixel (5, 5)
  double at[2];
  view->GetPresenter()->ImageToScreen(overlay, at);
  // Magnified smoothly: blue, nearly pure.
  Check(frame, {{QPoint(static_cast<int>(at[0]), static_cast<int>(at[1]))}, {}, Qt::blue, 180});
  view->ReleaseOverlayImage();
  EXPECT_EQ(view->GetOverlayImage(), nullptr);
}

}  // namespace
