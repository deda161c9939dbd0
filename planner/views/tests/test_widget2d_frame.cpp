// What a 2D view composes around its slice, checked in screenshots of the offscreen widget: the
// scale bar and the panoramic millimetre ruler, the orientation letters, the view names of the
// coloured layouts, the focus frame of a zoom drag; and the slice range, the zero-size widget and
// the widget without presenter.

#include "TBitmap.h"
#include "TMPRProvider.h"
#include "TPresenter2D.h"
#include "TViewServices.h"
#include "TWidget2D.h"
#include "TWidget2DClient.h"
#include "TestSupport.h"
#include "ViewTestVolume.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPolygonF>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace {

using vltest::ViewVolume;

// A shown view of the image type, zoom image pixels per widget pixel, image point (cx, cy) at the
// view centre.
std::unique_ptr<TWidget2D> MakeView(int type, int width, int height, double zoom, double cx, double cy) {
  vltest::App();
  auto view = std::make_unique<TWidget2D>();
  view->resize(width, height);
  view->SetPresenter(std::make_unique<TPresenter2D>(std::make_unique<TMPRProvider>(nullptr, type)));
  view->GetPresenter()->SetZoom(zoom);
  view->GetPresenter()->SetPan(cx, cy);
  view->show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
  view->Draw(0);
  return view;
}

int Brightness(const QImage& shot, int x, int y) {
  if (x < 0 || y < 0 || x >= shot.width() || y >= shot.height()) return 0;
  return qGray(shot.pixel(x, y));
}

// The brightest of the pixels x - 1 .. x + 1 of the row (an antialiased line at a whole
// coordinate shares itself between two columns).
int BrightnessNear(const QImage& shot, double x, int y) {
  const int c = static_cast<int>(std::floor(x));
  return std::max({Brightness(shot, c - 1, y), Brightness(shot, c, y), Brightness(shot, c + 1, y)});
}

int CountBright(const QImage& shot, const QRect& area, int threshold = 128) {
  int count = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (Brightness(shot, x, y) >= threshold) ++count;
  return count;
}

// Pixels that are mostly green: the test's view colour, also where antialiasing blends it.
int CountGreenish(const QImage& shot, const QRect& area) {
  int count = 0;
  for (int y = std::max(0, area.top()); y <= std::min(shot.height() - 1, area.bottom()); ++y)
    for (int x = std::max(0, area.left()); x <= std::min(shot.width() - 1, area.right()); ++x) {
      const QColor c(shot.pixel(x, y));
      if (c.green() - c.red() > 60 && c.green() - c.blue() > 40) ++count;
    }
  return count;
}

int CountColour(const QImage& shot, const QRect& area, const QColor& colour) {
  int count = 0;
  for (int y = std::max(0, area.top()); y <= std::min(shot.height() - 1, area.bottom()); ++y)
    for (int x = std::max(0, area.left()); x <= std::min(shot.width() - 1, area.right()); ++x)
      if (QColor(shot.pixel(x, y)).rgb() == colour.rgb()) ++count;
  return count;
}

// Services that report a layout type.
class LayoutServices : public TViewServices {
 public:
  explicit LayoutServices(int type) : type(type) { SetViewServices(this); }
  ~LayoutServices() override { SetViewServices(nullptr); }
  LayoutServices(const LayoutServices&) = delete;
  LayoutServices& operator=(const LayoutServices&) = delete;
  int GetLayoutType() override { return type; }

 private:
  int type;
};

TEST(TWidget2DFrame, ScaleBarTicksSitAtTheMillimetresOfTheZoom) {
  ViewVolume volume;  // smallest spacing 0.2 mm: 5 / zoom widget pixels a millimetre
  constexpr int kWidth = 300, kHeight = 200;
  constexpr int kBase = kHeight - 10;  // the bar's row
  struct Case {
    double zoom;
    double middle, right;  // tick positions: 10, 10 + bar / 2, 10 + int(bar)
  } cases[] = {
      {1.0, 35, 60},      // 5 px/mm, a fifth of the width is 12 mm: a 10 mm bar of 50 px
      {0.8, 25.625, 41},  // 6.25 px/mm, 9.6 mm: a 5 mm bar of 31.25 px
      {0.25, 30, 50},     // 20 px/mm, 3 mm: a 2 mm bar of 40 px
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "zoom " << c.zoom);
    auto view = MakeView(AXIAL, kWidth, kHeight, c.zoom, 12, 10);
    EXPECT_NEAR(view->GetPresenter()->GetPixelsPerMm(), 5 / c.zoom, 1e-9);
    const QImage shot = view->grab().toImage();
    for (double tick : {10.0, c.middle, c.right}) {
      SCOPED_TRACE(testing::Message() << "tick " << tick);
      EXPECT_GT(BrightnessNear(shot, tick, kBase), 100);
      EXPECT_GT(BrightnessNear(shot, tick, kBase - 2), 100);
    }
    // Between the ticks, just above the bar, the view stays dark; the bar ends at its last tick.
    EXPECT_LT(BrightnessNear(shot, (10 + c.middle) / 2, kBase - 2), 40);
    EXPECT_LT(BrightnessNear(shot, (c.middle + c.right) / 2, kBase - 2), 40);
    EXPECT_LT(BrightnessNear(shot, c.right + 6, kBase), 40);
    // The length is written above the bar.
    EXPECT_GT(CountBright(shot, QRect(5, kBase - 45, static_cast<int>(c.right) + 40, 38)), 10);
  }
}

TEST(TWidget2DFrame, PanoramicRulerTicksEveryMillimetreAndLabelsEveryTen) {
  ViewVolume volume;
  // One image pixel per widget pixel, image x 0 at widget x 20; 5 image pixels a millimetre.
  auto view = MakeView(AXIAL, 300, 200, 1.0, 130, 10);
  const int y0 = 200 - 10;
  view->GetBitmap()->FillRect(0, 0, 300, 200, Qt::black);
  view->DrawCPRRuler(5.0, QRectF(0, 0, 175, 20));  // a 35 mm wide image
  QImage shot;
  view->CaptureImage(shot);
  ASSERT_EQ(shot.size(), QSize(300, 200));

  std::vector<int> majors, ticks;
  for (int x = 0; x < 300; ++x) {
    if (Brightness(shot, x, y0 - 15) > 200) majors.push_back(x);  // only the long ticks reach
    if (Brightness(shot, x, y0 - 5) > 200) ticks.push_back(x);
  }
  EXPECT_EQ(majors, (std::vector<int>{20, 70, 120, 170}));
  ASSERT_EQ(ticks.size(), 35u);
  for (size_t k = 0; k < ticks.size(); ++k) EXPECT_EQ(ticks[k], 20 + 5 * static_cast<int>(k));
  // Nine short ticks between two labelled ones.
  const auto between = std::count_if(ticks.begin(), ticks.end(), [](int x) { return x > 20 && x < 70; });
  EXPECT_EQ(between, 9);
  // The base line under the whole image, and a label over each long tick only.
  EXPECT_EQ(CountBright(shot, QRect(20, y0, 176, 1), 200), 176);
  for (int x : {20, 70, 120, 170}) {
    SCOPED_TRACE(testing::Message() << "label at " << x);
    EXPECT_GT(CountBright(shot, QRect(x - 12, y0 - 60, 25, 39)), 3);
  }
  EXPECT_EQ(CountBright(shot, QRect(200, 0, 100, y0 - 21)), 0);  // no label "40"

  // A scale too fine to show draws nothing instead of spinning.
  view->GetBitmap()->FillRect(0, 0, 300, 200, Qt::black);
  view->DrawCPRRuler(1e-12, QRectF(0, 0, 175, 20));
  view->DrawCPRRuler(std::nan(""), QRectF(0, 0, 175, 20));
  view->CaptureImage(shot);
  EXPECT_EQ(CountBright(shot, shot.rect(), 1), 0);
}

// The letter boxes the view must show, drawn as the view draws them into a reference surface.
QImage ReferenceLetters(const QString& letters, const QFont& font, int width, int height,
                        std::vector<QRect>* boxes, const QColor& face = Qt::white) {
  TBitmap reference(width, height);
  reference.FillRect(0, 0, width, height, Qt::black);
  reference.SetFont(font);
  const int flags[4] = {Qt::AlignTop | Qt::AlignHCenter, Qt::AlignBottom | Qt::AlignHCenter,
                        Qt::AlignLeft | Qt::AlignVCenter, Qt::AlignRight | Qt::AlignVCenter};
  const QRectF area(0, 0, width, height);
  for (int i = 0; i < 4; ++i) {
    boxes->push_back(reference.Painter().boundingRect(area, flags[i], QStringLiteral("M")).toAlignedRect());
    reference.Painter().save();
    reference.Painter().setPen(Qt::black);
    reference.DrawTextBox(QString(letters.at(i)), area, flags[i], face, Qt::black);
    reference.Painter().restore();
  }
  reference.Painter().end();
  return reference.toImage();
}

TEST(TWidget2DFrame, OrientationLettersSitAtTheFourEdges) {
  ViewVolume volume;
  constexpr int kWidth = 240, kHeight = 180;
  struct Case {
    int type;
    const char* letters;  // top, bottom, left, right
  } cases[] = {{AXIAL, "APRL"}, {CORONAL, "SIRL"}, {SAGITTAL, "SIAP"}};  // sagittal x runs along +y
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type);
    auto view = MakeView(c.type, kWidth, kHeight, 1.0, 10, 8);
    EXPECT_EQ(view->GetOrientationLabels(), QString::fromLatin1(c.letters));
    const QImage shot = view->grab().toImage();
    std::vector<QRect> boxes;
    const QImage expected = ReferenceLetters(QString::fromLatin1(c.letters), view->font(), kWidth, kHeight, &boxes);
    for (size_t i = 0; i < boxes.size(); ++i) {
      SCOPED_TRACE(testing::Message() << "letter " << i);
      const QRect box = boxes[i].intersected(shot.rect());
      ASSERT_FALSE(box.isEmpty());
      int differing = 0;
      for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
          if ((shot.pixel(x, y) & 0xFFFFFFu) != (expected.pixel(x, y) & 0xFFFFFFu)) ++differing;
      EXPECT_EQ(differing, 0);
      EXPECT_GT(CountBright(shot, box), 3);  // the letter itself, white
    }
    // Plain layouts name no view.
    EXPECT_EQ(CountBright(shot, QRect(0, 0, 80, 25)), 0);
  }
}

// Services of a layout that may show a panoramic view.
class PanoramicLayoutServices : public LayoutServices {
 public:
  PanoramicLayoutServices(int type, bool panoramic) : LayoutServices(type), panoramic(panoramic) {}
  bool HasCPRView() override { return panoramic; }

 private:
  bool panoramic;
};

TEST(TWidget2DFrame, CrossSectionsOfADentalCurveAreLabelledByToothSides) {
  ViewVolume volume;
  constexpr int kWidth = 240, kHeight = 180;
  // A dental arch in front of the plane origin (5, 5, 6): its ends towards +x, its middle towards -y.
  TWidget2D::TCurveInfo arch;
  arch.subType = 25;
  arch.pointCount = 9;
  const double first[3] = {20, 0, 6}, last[3] = {20, 15, 6}, middle[3] = {8, 0, 6};
  std::copy(first, first + 3, arch.first);
  std::copy(last, last + 3, arch.last);
  std::copy(middle, middle + 3, arch.middle);
  struct Case {
    int layout;
    bool panoramic;
    int type;
    int subType;
    int points;
    const char* letters;  // empty: the plain letters
  } cases[] = {
      {21, false, CORONAL, 25, 9, "  BL"},   // the curve's ends lie along +x
      {5, true, CORONAL, 25, 9, "  BL"},
      {5, true, SAGITTAL, 25, 9, "  PD"},    // its middle lies against the sagittal +y
      {10, true, CORONAL, 25, 9, ""},        // the implant layout keeps the plain letters
      {5, false, CORONAL, 25, 9, ""},        // no panoramic view shown
      {21, false, AXIAL, 25, 9, ""},
      {21, false, CORONAL, 7, 9, ""},        // not a dental curve
      {21, false, CORONAL, 25, 2, ""},       // too short
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "layout " << c.layout << " type " << c.type << " sub type "
                                    << c.subType << " points " << c.points);
    PanoramicLayoutServices services(c.layout, c.panoramic);
    auto view = MakeView(c.type, kWidth, kHeight, 1.0, 10, 8);
    const double origin[3] = {5, 5, 6};
    view->SetOrigin(origin);
    TWidget2D::TCurveInfo info = arch;
    info.subType = c.subType;
    info.pointCount = c.points;
    view->SetCurveQuery([info](TWidget2D::TCurveInfo& out) {
      out = info;
      return true;
    });
    view->Draw(0);
    const bool dental = *c.letters != 0;
    EXPECT_EQ(view->IsDentalLabelMode(), dental);
    const QString letters = dental ? QString::fromLatin1(c.letters) : view->GetOrientationLabels();
    const QImage shot = view->grab().toImage();
    std::vector<QRect> boxes;
    // Layout 10 letters its views in their own colour.
    const QImage expected = ReferenceLetters(letters, view->font(), kWidth, kHeight, &boxes,
                                             c.layout == 10 ? view->GetFrameColour() : QColor(Qt::white));
    for (size_t i = 0; i < boxes.size(); ++i) {
      SCOPED_TRACE(testing::Message() << "letter " << i);
      const QRect box = boxes[i].intersected(shot.rect());
      int differing = 0;
      for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
          if ((shot.pixel(x, y) & 0xFFFFFFu) != (expected.pixel(x, y) & 0xFFFFFFu)) ++differing;
      EXPECT_EQ(differing, 0);
    }
  }
}

TEST(TWidget2DFrame, ColouredLayoutsNameTheViewInItsColour) {
  ViewVolume volume;
  const QColor own(40, 200, 90);
  struct Case {
    int layout;
    bool coloured;
  } cases[] = {{0, false}, {6, false}, {10, true}, {19, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "layout " << c.layout);
    LayoutServices services(c.layout);
    auto view = MakeView(SAGITTAL, 240, 180, 1.0, 10, 8);
    view->SetFrameColour(own);
    EXPECT_EQ(view->GetFrameColour(), c.coloured ? own : QColor(246, 170, 51));
    view->Draw(0);
    const QImage shot = view->grab().toImage();
    // "  SAGITTAL" at the top left, and the letters in the view's colour instead of white.
    const int named = CountGreenish(shot, QRect(0, 0, 100, 25));
    const int letters = CountGreenish(shot, QRect(100, 0, 40, 25));
    if (c.coloured) {
      EXPECT_GT(named, 20);
      EXPECT_GT(letters, 3);
    } else {
      EXPECT_EQ(named + letters, 0);
    }
  }
  EXPECT_EQ(TWidget2D::GetViewName(AXIAL), "  AXIAL");
  EXPECT_EQ(TWidget2D::GetViewName(CORONAL), "  CORONAL");
  EXPECT_EQ(TWidget2D::GetViewName(CROSS_SECTION), "");
}

TEST(TWidget2DFrame, FocusFrameOfAZoomDragIsAFifthOfTheWidth) {
  ViewVolume volume;
  auto view = MakeView(AXIAL, 500, 400, 0.05, 12, 10);
  const QColor colour = view->GetPresenter()->GetColour();
  double anchor[2];
  const double centre[2] = {260, 190};
  view->GetPresenter()->ScreenToImage(centre, anchor);
  view->SetAnchor(anchor[0], anchor[1]);
  view->SetDragState(1);
  view->Draw(0);
  QImage shot = view->grab().toImage();
  double at[2];
  view->GetPresenter()->ImageToScreen(anchor, at);
  const int left = static_cast<int>(at[0] - 50), top = static_cast<int>(at[1] - 50);
  const int right = left + 99, bottom = top + 99;
  auto is = [&](int x, int y) { return QColor(shot.pixel(x, y)).rgb() == colour.rgb(); };
  // Corners with arms of 25 pixels along the edges of a 100 pixel square.
  for (const QPoint& p : {QPoint(left, top), QPoint(left + 25, top), QPoint(left, top + 25), QPoint(right, top),
                          QPoint(right - 25, top), QPoint(right, bottom), QPoint(right, bottom - 25),
                          QPoint(left, bottom), QPoint(left + 25, bottom)}) {
    SCOPED_TRACE(testing::Message() << p.x() << "," << p.y());
    EXPECT_TRUE(is(p.x(), p.y()));
  }
  for (const QPoint& p : {QPoint(left + 27, top), QPoint(left, top + 27), QPoint(left + 50, bottom),
                          QPoint(right, top + 50)}) {
    SCOPED_TRACE(testing::Message() << p.x() << "," << p.y());
    EXPECT_FALSE(is(p.x(), p.y()));
  }
  EXPECT_EQ(CountColour(shot, shot.rect(), colour), 8 * 26 - 4);

  view->EndInteraction();  // the drag ends: no frame
  shot = view->grab().toImage();
  EXPECT_EQ(CountColour(shot, shot.rect(), colour), 0);
  EXPECT_EQ(view->GetDragState(), 0);
}

TEST(TWidget2DFrame, SliceRangeIsTheVolumeAlongTheNormal) {
  ViewVolume volume;  // model extent: x 0..23, y 0..19, z 0..16.5
  struct Case {
    int type;
    double origin[3];
    double range, position;
  } cases[] = {{AXIAL, {5, 5, 6}, 16.5, 6},
               {CORONAL, {5, 7, 6}, 19, 7},
               {SAGITTAL, {4, 5, 6}, 23, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type);
    auto view = MakeView(c.type, 200, 160, 0.25, 12, 10);
    view->SetOrigin(c.origin);
    EXPECT_NEAR(view->GetSliceRange(), c.range, 1e-9);
    EXPECT_NEAR(view->GetSlicePosition(), c.position, 1e-9);
  }
  // An oblique normal spans the projection of the box diagonal.
  auto view = MakeView(AXIAL, 200, 160, 0.25, 12, 10);
  const double o[3] = {0, 0, 0}, n[3] = {1, 1, 0}, x[3] = {1, -1, 0}, y[3] = {0, 0, -1};
  view->SetFrame(o, n, y, x);
  EXPECT_NEAR(view->GetSliceRange(), (23 + 19) / std::sqrt(2.0), 1e-9);
  EXPECT_NEAR(view->GetSlicePosition(), 0, 1e-9);
  TWidget2D bare;
  EXPECT_EQ(bare.GetSliceRange(), 0);
}

TEST(TWidget2DFrame, ZeroSizeAndMissingPresenterAreSafe) {
  ViewVolume volume;
  vltest::App();
  TWidget2D view;
  // Without presenter: a black frame, no letters, and the view operations do nothing.
  view.SetGeometry(0, 0, 120, 90);
  EXPECT_EQ(view.GetBitmap()->size(), QSize(120, 90));
  view.Draw(0);
  QImage shot;
  view.CaptureImage(shot);
  EXPECT_EQ(CountBright(shot, shot.rect(), 1), 0);
  const double p[3] = {1, 2, 3}, axis[3] = {0, 0, 1};
  view.SetFrame(p, axis, axis, axis);
  view.SetOrigin(p);
  view.RotateFrame(0.5, axis);
  view.SetZoom(2);
  view.FitToWindow();
  view.PanBy(3, 4);
  view.SetFilterMode(1, 5);
  view.SetThickness(3);
  view.AdjustWindowLevel(1, 1);
  view.EndInteraction();
  EXPECT_EQ(view.GetFilterMode(), 0);
  EXPECT_TRUE(view.GetOrientationLabels().isEmpty());

  // Width and height 0 move the widget and keep its size; a single 0 makes an empty surface on
  // which the drawing operations draw nothing.
  view.SetGeometry(7, 8, 0, 0);
  EXPECT_EQ(view.geometry(), QRect(7, 8, 120, 90));
  EXPECT_EQ(view.GetBitmap()->size(), QSize(120, 90));
  view.SetGeometry(0, 0, 0, 50);
  EXPECT_EQ(view.GetBitmap()->width(), 0);
  view.SetImageType(AXIAL);
  ASSERT_NE(view.GetPresenter(), nullptr);
  view.Draw(0);
  view.DrawLine(p, p, Qt::red, 3);
  view.DrawCircle(p, 5, Qt::red, Qt::blue, false);
  view.DrawPolygon(QPolygonF({QPointF(0, 0), QPointF(5, 5), QPointF(0, 5)}), 1, true, true, Qt::red, false);
  view.DrawCPRRuler(5, QRectF(0, 0, 50, 10));
  view.CaptureImage(shot);
  EXPECT_TRUE(shot.isNull());

  // A real size afterwards fits and shows the slice.
  view.SetGeometry(0, 0, 120, 90);
  view.Draw(0);
  EXPECT_TRUE(view.HasImage());
  EXPECT_NEAR(view.GetPresenter()->GetZoom(), view.GetPresenter()->GetFitZoom(), 1e-9);
  view.CaptureImage(shot);
  EXPECT_GT(CountBright(shot, shot.rect(), 1), 100);
}

TEST(TWidget2DFrame, SetImageTypeMakesThePresenterOfTheType) {
  ViewVolume volume;
  vltest::App();
  TWidget2D view(nullptr, Qt::WindowFlags(), volume.Get());
  view.SetGeometry(0, 0, 160, 120);
  for (int type : {AXIAL, CORONAL, SAGITTAL, CROSS_SECTION}) {
    SCOPED_TRACE(testing::Message() << "type " << type);
    view.SetImageType(type);
    ASSERT_NE(view.GetPresenter(), nullptr);
    EXPECT_EQ(view.GetImageType(), type);
    EXPECT_EQ(view.GetProvider()->GetVolume(), volume.Get());
  }
  view.SetImageType(AXIAL);
  EXPECT_TRUE(view.HasImage());
  EXPECT_NEAR(view.GetPresenter()->GetZoom(), view.GetPresenter()->GetFitZoom(), 1e-9);
  // A panoramic view without a curve has no image yet: a black frame, without letters or ruler.
  view.SetImageType(CPR);
  ASSERT_NE(view.GetPresenter(), nullptr);
  EXPECT_EQ(view.GetImageType(), CPR);
  EXPECT_FALSE(view.HasImage());
  view.Draw(0);
  QImage shot;
  view.CaptureImage(shot);
  EXPECT_EQ(CountBright(shot, shot.rect(), 1), 0);
}

}  // namespace

// A view keeps its slice scaled between frames: after pans, and after a change of what the slice
// shows or how large it is drawn, its frame is the frame a view drawn for the first time in that
// state gives, pixel for pixel.  At a zoom of one tenth the scaled slice is kept; at a twentieth
// it is larger than the view allows and the view scales the part in sight each frame.
TEST(TWidget2DFrame, AFrameAfterPansAndChangesIsTheFrameOfAFreshView) {
  ViewVolume volume;
  vltest::App();
  using Change = std::function<void(TWidget2D&)>;
  // Pans of 25 widget pixels: the slice moves by whole image pixels (1.25 or 2.5 of them).
  const Change left = [](TWidget2D& v) { v.GetPresenter()->Pan(-25, 0); };
  const Change up = [](TWidget2D& v) { v.GetPresenter()->Pan(0, -25); };
  const Change window = [](TWidget2D& v) { v.GetProvider()->SetWindow(900, 200); };
  const Change slice = [](TWidget2D& v) {
    const double origin[3] = {0, 0, 9};
    v.GetProvider()->SetOrigin(origin);
  };
  const Change tint = [](TWidget2D& v) { v.GetProvider()->SetThresholdOverlay(1, 0, 600); };
  const Change zoom = [](TWidget2D& v) { v.GetPresenter()->SetZoom(v.GetPresenter()->GetZoom() * 0.9); };
  const Change size = [](TWidget2D& v) { v.resize(280, 230); };
  struct Case {
    const char* name;
    std::vector<Change> changes;
  } cases[] = {{"pans", {left, left, up, left}},
               {"window after a pan", {left, window}},
               {"slice after a pan", {up, slice, left}},
               {"threshold tint after a pan", {left, tint, left}},
               {"zoom after a pan", {left, zoom, up}},
               {"view size after a pan", {left, size, left}}};
  for (double scale : {0.1, 0.05}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.name << " at zoom " << scale);
      auto make = [&] {
        auto view = std::make_unique<TWidget2D>();
        view->resize(300, 220);
        view->SetPresenter(std::make_unique<TPresenter2D>(std::make_unique<TMPRProvider>(nullptr, AXIAL)));
        const double origin[3] = {0, 0, 4.5};
        view->GetProvider()->SetOrigin(origin);
        view->GetPresenter()->SetZoom(scale);
        view->GetPresenter()->SetPan(10.3, 9.6);
        return view;
      };
      auto stepped = make();
      stepped->show();
      stepped->Draw(0);
      QImage first, after;
      stepped->CaptureImage(first);
      for (const Change& change : c.changes) {
        change(*stepped);
        stepped->Draw(0);
      }
      stepped->CaptureImage(after);
      // The same changes on a view not drawn before them (shown first, so that a new size
      // reaches the presenter where it did for the other).
      auto fresh = make();
      fresh->show();
      for (const Change& change : c.changes) change(*fresh);
      fresh->Draw(0);
      QImage expected;
      fresh->CaptureImage(expected);
      ASSERT_EQ(after.size(), expected.size());
      EXPECT_NE(after, first) << "the steps change the picture";
      int differing = 0;
      for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x) differing += after.pixel(x, y) != expected.pixel(x, y);
      EXPECT_EQ(differing, 0);
    }
  }
}

// At one image pixel per widget pixel the windowing writes the slice's rows straight into the
// view's surface, and the next frame does not copy the slice again.  Whatever happens between two
// window steps (a pan, a tint, a new size, a paint without a frame, a slice partly off the view),
// the frame is the frame of a view drawn once in that state, pixel for pixel.
TEST(TWidget2DFrame, AWindowStepAtOnePixelPerPixelIsTheFrameOfAFreshView) {
  ViewVolume volume;
  vltest::App();
  using Change = std::function<void(TWidget2D&)>;
  double level = 300;  // the level of the last window step
  // A window step as the contrast control makes it: the new window, the windowing, the frame.
  const auto step = [&level](double to) {
    return [&level, to](TWidget2D& v) {
      level = to;
      v.SetWindowLevel(900, level);
      v.GetPresenter()->RenderWindow();
      v.Draw(0);
    };
  };
  const Change brighter = step(250), darker = step(350);
  // The windowing without a frame: the next paint must show the whole frame of the new window.
  const Change unframed = [&level](TWidget2D& v) {
    level = 150;
    v.SetWindowLevel(900, level);
    v.GetPresenter()->RenderWindow();
    v.grab();
  };
  const Change pan = [](TWidget2D& v) {
    v.GetPresenter()->Pan(-7, 5);
    v.Draw(0);
  };
  // The windowing alone: a capture must still be a whole frame (the line over the new slice).
  const Change windowingOnly = [&level](TWidget2D& v) {
    level = 200;
    v.SetWindowLevel(900, level);
    v.GetPresenter()->RenderWindow();
  };
  // The windowing writes at the slice's place, then the slice moves before the frame.
  const Change movedBeforeTheFrame = [&level](TWidget2D& v) {
    level = 200;
    v.SetWindowLevel(900, level);
    v.GetPresenter()->RenderWindow();
    v.GetPresenter()->Pan(3, -4);
    v.Draw(0);
  };
  const Change tint = [](TWidget2D& v) {
    v.GetProvider()->SetThresholdOverlay(1, 0, 600);
    v.Render();
  };
  const Change size = [](TWidget2D& v) {
    v.resize(132, 108);  // which fits the slice to the view again
    v.GetPresenter()->SetZoom(1);
    v.GetPresenter()->SetPan(12, 10);
    v.Draw(0);
  };
  struct Case {
    const char* name;
    double panX, panY;  // the image point at the view's centre
    std::vector<Change> changes;
  } cases[] = {{"window steps", 12, 10, {brighter, darker, brighter}},
               {"a slice off the right and bottom edges", -50, -35, {brighter, darker}},
               {"a slice off the left and top edges", 62, 48, {darker, brighter}},
               {"a pan between steps", 12, 10, {brighter, pan, darker}},
               {"a pan right after a step", 12, 10, {brighter, darker, pan}},
               {"a pan between the windowing and its frame", 12, 10, {brighter, movedBeforeTheFrame}},
               {"steps under a threshold tint", 12, 10, {tint, brighter, darker}},
               {"a tint between steps", 12, 10, {brighter, tint, darker}},
               {"a new view size between steps", 12, 10, {brighter, size, darker}},
               {"a paint without a frame", 12, 10, {brighter, unframed}},
               {"a step after a paint without a frame", 12, 10, {brighter, unframed, darker}},
               {"a windowing without a frame", 12, 10, {brighter, windowingOnly}}};
  // An overlay across the view's middle row, over the slice.
  struct LineClient : TWidget2DClient {
    void DrawOverlays(TWidget2D* widget) override {
      const double y = widget->height() / 2 + 0.5;
      widget->GetBitmap()->DrawLine(0, y, widget->width(), y, Qt::red, false, 1, Qt::SolidLine);
    }
  } line;
  // Large enough that the slice (24 x 20) shows beside the letters and the scale bar, which the
  // offscreen platform draws larger than a screen does.
  const QSize kViewSize(120, 90);
  const auto shot = [](TWidget2D& v) { return v.grab().toImage().convertToFormat(QImage::Format_RGB32); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto make = [&](QSize viewSize, double x, double y, int tintMode) {
      auto view = std::make_unique<TWidget2D>();
      view->resize(viewSize);
      view->SetPresenter(std::make_unique<TPresenter2D>(std::make_unique<TMPRProvider>(nullptr, AXIAL)));
      const double origin[3] = {0, 0, 4.5};
      view->GetProvider()->SetOrigin(origin);
      view->GetProvider()->SetThresholdOverlay(tintMode, 0, 600);
      view->GetPresenter()->SetZoom(1);
      view->GetPresenter()->SetPan(x, y);
      view->SetWindowLevel(900, level);
      view->AddClient(&line);
      view->show();
      view->Render();
      return view;
    };
    level = 300;
    auto stepped = make(kViewSize, c.panX, c.panY, 0);
    const QImage first = shot(*stepped);
    for (const Change& change : c.changes) change(*stepped);
    QImage captured;
    stepped->CaptureImage(captured);
    const QImage after = shot(*stepped);
    ASSERT_DOUBLE_EQ(stepped->GetPresenter()->GetZoom(), 1) << "one image pixel per widget pixel";
    double centre[2];
    stepped->GetPresenter()->GetPan(centre);
    auto fresh = make(kViewSize, centre[0], centre[1], stepped->GetProvider()->GetThresholdOverlayMode());
    if (fresh->size() != stepped->size()) {
      // Sized as the stepped view was: shown first, then resized, then placed.
      fresh->resize(stepped->size());
      fresh->GetPresenter()->SetZoom(1);
      fresh->GetPresenter()->SetPan(centre[0], centre[1]);
      fresh->Render();
    }
    const QImage expected = shot(*fresh);
    ASSERT_EQ(after.size(), expected.size());
    EXPECT_NE(after, first) << "the steps change the picture";
    int differing = 0;
    for (int y = 0; y < after.height(); ++y)
      for (int x = 0; x < after.width(); ++x) differing += after.pixel(x, y) != expected.pixel(x, y);
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(captured, expected) << "the capture is the frame the view shows";
  }
}

// A contrast step as the contrast control makes it (the new window, the windowing, the frame)
// shows each slice pixel in the grey the new window gives its raw value, step after step.
TEST(TWidget2DFrame, AContrastStepShowsEachSlicePixelInTheGreyOfTheNewWindow) {
  ViewVolume volume;
  // One image pixel per widget pixel, image point (-16, 52) at the centre: the slice (24 x 20)
  // in the upper right part, clear of the letters at the edges' middles and of the scale bar.
  auto view = MakeView(AXIAL, 160, 120, 1, -16, 52);
  TPresenter2D* presenter = view->GetPresenter();
  T2DProvider* provider = view->GetProvider();
  QSize size;
  QPoint topLeft;
  ASSERT_TRUE(presenter->GetImagePlacement(size, topLeft));
  ASSERT_EQ(size, QSize(24, 20));
  ASSERT_EQ(topLeft, QPoint(96, 8));
  constexpr double kWidth = 900;
  // The window of the slice views: truncated bounds, truncated greys.
  const auto grey = [](int value, double level) {
    const int low = static_cast<int>(level - kWidth / 2), high = static_cast<int>(level + kWidth / 2);
    if (value < low) return 0;
    if (value > high) return 255;
    return static_cast<int>((value - low) * (255.0 / (high - low)));
  };
  double previous = 0;
  for (const double level : {250.0, 350.0, 250.0, 1000.0}) {
    SCOPED_TRACE(testing::Message() << "level " << level);
    view->SetWindowLevel(kWidth, level);
    presenter->RenderWindow();
    view->Draw(0);
    const QImage shot = view->grab().toImage();
    int wrong = 0, changed = 0;
    for (int v = 0; v < size.height(); ++v)
      for (int u = 0; u < size.width(); ++u) {
        const double at[2] = {double(u), double(v)};
        const int value = static_cast<int>(provider->GetPixelValue(at));
        const int shown = qGray(shot.pixel(topLeft.x() + u, topLeft.y() + v));
        wrong += shown != grey(value, level);
        changed += previous != 0 && grey(value, level) != grey(value, previous);
      }
    EXPECT_EQ(wrong, 0);
    if (previous != 0) {
      EXPECT_GT(changed, 100) << "the step changes most greys";
    }
    previous = level;
  }
}
