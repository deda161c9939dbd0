// The tooth marker: drawn and picked only in panoramic views (after the view selected its sample
// nearest the marker), the label centred above the disc, dragging with any button but the right
// one, one 3D marker at a time, and its project key.

#include "Item2DTestSupport.h"
#include "TBitmap.h"
#include "TRenderWindow.h"
#include "TToothMarker.h"
#include "xMarker.h"

#include <QImage>

#include <vtkActor2DCollection.h>
#include <vtkActorCollection.h>
#include <vtkRenderer.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using scenetest::SpacedVolume;
using scenetest::WithApp;

// A plane provider that records the points a panoramic view would select its sample for.
class RecordingProvider : public TMPRProvider {
 public:
  using TMPRProvider::TMPRProvider;
  int SnapToCurve(const double* point) override {
    selected.push_back({point[0], point[1], point[2]});
    return -1;
  }
  std::vector<std::array<double, 3>> selected;
};

// A shown view of the image type through the origin: 4 pixels per model unit, the origin at the
// view's centre pixel (100, 80).
class Pane {
 public:
  Pane(TRawData* volume, int imageType, const std::array<double, 3>& origin) {
    window = std::make_unique<TPresenterWindow>();
    window->resize(200, 160);
    auto recording = std::make_unique<RecordingProvider>(volume, imageType);
    provider = recording.get();
    widget = window->AddWidget2D(std::make_unique<TPresenter2D>(std::move(recording)));
    window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    provider->SetOrigin(origin.data());
    widget->GetPresenter()->SetZoom(0.25);
    double image[2];
    widget->GetPresenter()->WorldToImage(origin.data(), image);
    widget->GetPresenter()->SetPan(image[0], image[1]);
    widget->GetPresenter()->Render();
    widget->Draw(0);
  }

  QPointF At(const double world[3]) const {
    double s[2];
    widget->WorldToScreen(world, s);
    return QPointF(s[0], s[1]);
  }

  std::unique_ptr<TPresenterWindow> window;
  TWidget2D* widget = nullptr;
  RecordingProvider* provider = nullptr;
};

bool Yellowish(QRgb p) { return qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) < 80; }

// Draws the marker alone on a grey surface and returns the surface.
QImage DrawAlone(TToothMarker& marker, TWidget2D* widget) {
  TBitmap* bitmap = widget->GetBitmap();
  bitmap->FillRect(0, 0, widget->width(), widget->height(), QColor(128, 128, 128));
  marker.Draw(widget);
  return bitmap->toImage().convertToFormat(QImage::Format_ARGB32);
}

QRect YellowBox(const QImage& image, int belowRow) {
  QRect box;
  for (int y = 0; y < std::min(belowRow, image.height()); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (Yellowish(image.pixel(x, y))) box |= QRect(x, y, 1, 1);
  return box;
}

void Send(TToothMarker& marker, TWidget2D* widget, QEvent::Type type, QPointF at,
          Qt::MouseButton button) {
  QMouseEvent event(type, at, button, type == QEvent::MouseButtonRelease ? Qt::NoButton : button,
                    Qt::NoModifier);
  if (type == QEvent::MouseButtonPress) {
    marker.MousePress(&event, widget);
  } else if (type == QEvent::MouseMove) {
    marker.MouseMove(&event, widget);
  } else {
    EXPECT_EQ(marker.MouseUp(&event, widget), 0);  // a release is never taken
  }
}

class ToothMarkerTest : public ::testing::Test {
 protected:
  ToothMarkerTest() { services.renderWindow = &renderWindow; }

  std::array<double, 3> Origin() const { return volume.Model({10, 10, 6}); }

  WithApp app;
  SpacedVolume volume{{0.2, 0.2, 0.3}};
  scenetest::FakePlannerServices services;
  TRenderWindow renderWindow;
};

TEST_F(ToothMarkerTest, DrawnAndPickedOnlyInPanoramicViews) {
  const auto origin = Origin();
  for (const int imageType : {AXIAL, CORONAL, SAGITTAL, CPR}) {
    SCOPED_TRACE(imageType);
    Pane pane(volume.Get(), imageType, origin);
    TToothMarker marker;
    marker.SetMarker(origin.data(), "31");
    pane.provider->selected.clear();

    const QImage image = DrawAlone(marker, pane.widget);
    const QPointF at = pane.At(origin.data());
    const double pos[2] = {at.x() + 5, at.y() - 5};
    const bool panoramic = imageType == CPR;
    EXPECT_EQ(Yellowish(image.pixel(at.toPoint())), panoramic);
    EXPECT_EQ(marker.FindPoint(pos, pane.widget), panoramic ? TToothMarker::kMarkerHit : -1);
    EXPECT_EQ(marker.IsShownIn(pane.widget), panoramic ? 1 : 0);
    if (panoramic) {
      // The view selected its sample nearest the marker before mapping it, for drawing and picking.
      ASSERT_EQ(pane.provider->selected.size(), 2u);
      for (const auto& p : pane.provider->selected) EXPECT_EQ(p, origin);
      const double beside[2] = {at.x() + 8, at.y()};
      EXPECT_EQ(marker.FindPoint(beside, pane.widget), -1);

      marker.SetVisible(0);
      EXPECT_FALSE(Yellowish(DrawAlone(marker, pane.widget).pixel(at.toPoint())));
      EXPECT_EQ(marker.FindPoint(pos, pane.widget), -1);
    }
  }
}

TEST_F(ToothMarkerTest, TheLabelIsCentredAboveTheDiscOnItsBaseline) {
  Pane pane(volume.Get(), CPR, Origin());
  services.overlayFont = QFont("Sans", 11);  // the label font
  TToothMarker marker;
  // A point between pixels, so both truncations show.
  const std::array<double, 3> point{Origin()[0] + 0.4, Origin()[1] + 0.15, Origin()[2]};
  marker.SetMarker(point.data(), "48");
  const QImage image = DrawAlone(marker, pane.widget);

  const QPointF centre = pane.At(point.data());
  const int width = pane.widget->GetBitmap()->TextWidth("48");
  ASSERT_GT(width, 8);
  EXPECT_EQ(pane.widget->GetBitmap()->Painter().font().pointSize(), 11);
  const int left = static_cast<int>(centre.x() - width / 2);
  const int baseline = static_cast<int>(centre.y() - 13.333333333333334);
  // The label's ink (its own colour is drawn one pixel right of and below its shadow) above the
  // disc, whose top lies 10 pixels above the centre.
  const QRect label = YellowBox(image, static_cast<int>(centre.y()) - 11);
  ASSERT_FALSE(label.isEmpty());
  EXPECT_GE(label.left(), left + 1);
  EXPECT_LE(label.right(), left + 1 + width);
  EXPECT_NEAR((label.left() + label.right() + 1) / 2.0, centre.x() + 1, 2.0);
  // Digits end on the baseline: their lowest ink row is the one above it, moved down by one.
  EXPECT_NEAR(label.bottom(), baseline, 1);
  EXPECT_TRUE(Yellowish(image.pixel(centre.toPoint())));
}

TEST_F(ToothMarkerTest, AnyButtonButTheRightOneDragsTheMarker) {
  Pane pane(volume.Get(), CPR, Origin());
  const auto origin = Origin();
  const QPointF at = pane.At(origin.data());
  for (const Qt::MouseButton button : {Qt::LeftButton, Qt::MiddleButton, Qt::RightButton}) {
    SCOPED_TRACE(button);
    TToothMarker marker;
    marker.SetMarker(origin.data(), "11");
    services.status.clear();

    Send(marker, pane.widget, QEvent::MouseButtonPress, at, button);
    Send(marker, pane.widget, QEvent::MouseMove, at + QPointF(8, 4), button);
    Send(marker, pane.widget, QEvent::MouseButtonRelease, at + QPointF(8, 4), button);
    EXPECT_EQ(marker.GetInteractionMode(), 0);

    double moved[3];
    marker.GetPosition(moved);
    const bool drags = button != Qt::RightButton;
    // 4 pixels per model unit on the view's plane.
    EXPECT_NEAR(moved[0], origin[0] + (drags ? 2 : 0), 1e-9);
    EXPECT_NEAR(moved[1], origin[1] + (drags ? 1 : 0), 1e-9);
    EXPECT_NEAR(moved[2], origin[2], 1e-9);
    EXPECT_EQ(services.status.contains("Move Object"), drags);
  }
}

TEST_F(ToothMarkerTest, SetMarkerTwiceLeavesOneMarkerWithTheSecondLabel) {
  vtkRenderer* renderer = renderWindow.GetRenderer();
  TToothMarker marker;
  const double first[3] = {1, 2, 3};
  const double second[3] = {4, 5, 6};
  marker.SetMarker(first, "21");
  marker.SetMarker(second, "22");
  EXPECT_EQ(renderer->GetActors()->GetNumberOfItems(), 2);  // point and halo spheres
  EXPECT_EQ(renderer->GetActors2D()->GetNumberOfItems(), 1);
  ASSERT_NE(marker.GetMarker(), nullptr);
  EXPECT_EQ(marker.GetMarker()->GetText(), "22");
  EXPECT_EQ(marker.GetName(), "22");
  EXPECT_EQ(marker.GetMarker()->GetOwner(), &renderWindow);
  double at[3];
  marker.GetPosition(at);
  for (int c = 0; c < 3; ++c) EXPECT_EQ(at[c], second[c]);

  marker.SetVisible(0);
  EXPECT_EQ(marker.GetMarker()->GetVisible(), 0);
  marker.SetVisible(1);
  EXPECT_EQ(marker.GetMarker()->GetVisible(), 1);
}

TEST_F(ToothMarkerTest, LoadingMakesAHiddenMarkerAtTheStoredOrigin) {
  struct Case {
    const char* name;
    const char* origin;  // null: the key as saved; "": no key at all
    std::array<double, 3> expected;
  };
  const Case cases[] = {
      {"saved", nullptr, {12.5, -3.25, 40}},
      {"missing", "", {0, 0, 0}},
      {"short", "1 2", {0, 0, 0}},
      {"not a number", "nan 1 2", {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TToothMarker saved;
    const double point[3] = {12.5, -3.25, 40};
    if (c.origin && !*c.origin) {
      saved.SetName("37");  // a marker-less object writes no "ORIGIN"
    } else {
      saved.SetMarker(point, "37");
    }
    CXml store;
    saved.SaveToXML(&store, "OBJECT_3::");
    if (c.origin && *c.origin) store.SetStringData("OBJECT_3::ORIGIN", c.origin);
    ASSERT_EQ(store.HasTag("OBJECT_3::ORIGIN"), !(c.origin && !*c.origin));

    TToothMarker loaded;
    loaded.LoadFromXML(&store, "OBJECT_3::");
    ASSERT_NE(loaded.GetMarker(), nullptr);
    EXPECT_EQ(loaded.GetName(), "37");
    EXPECT_EQ(loaded.GetMarker()->GetText(), "37");
    EXPECT_EQ(loaded.GetMarker()->GetVisible(), 0);
    double at[3];
    loaded.GetPosition(at);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(at[k], c.expected[size_t(k)]);
  }
}

TEST_F(ToothMarkerTest, AMarkerlessToothMarkerSaysSoAndChangesNothing) {
  vltest::MessageRecorder messages;
  Pane pane(volume.Get(), CPR, Origin());
  TToothMarker marker;
  double out[3] = {7, 8, 9};
  marker.GetPosition(out);
  EXPECT_EQ(out[0], 7);
  EXPECT_EQ(out[1], 8);
  EXPECT_EQ(out[2], 9);
  ASSERT_EQ(messages.Messages().size(), 1u);
  EXPECT_EQ(messages.Messages()[0].title, "Information");
  EXPECT_EQ(messages.Messages()[0].text, "Invalid toothHandle");

  const double pos[2] = {100, 80};
  EXPECT_EQ(marker.FindPoint(pos, pane.widget), -1);
  EXPECT_FALSE(Yellowish(DrawAlone(marker, pane.widget).pixel(100, 80)));
  CXml store;
  marker.SaveToXML(&store, "T::");
  double origin[3];
  EXPECT_NE(store.GetDoubleArrayData("T::ORIGIN", origin, 3), 0);
}

}  // namespace
