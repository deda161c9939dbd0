// The outline of an object in a CAD slice view on a real X server: the cut in the object's own
// frame against stock vtkCutter on the placed mesh, the sphere's cut radius, the overlay pixels
// against vtkCoordinate, an empty cut, camera events of other views, the cut modes, and the
// panoramic view's volume samples with and without reslice data.

#include "../../../core/tests/CADRuntimeFixture.h"
#include "../MeshLabelFixtures.h"
#include "../ResliceFixtures.h"
#include "TestSupport.h"
#include "ViewShots.h"
#include "vlPlaneCutter.h"
#include "x2DRepresentation.h"
#include "x2DViewWidget.h"
#include "xResliceData.h"
#include "xCADRuntime.h"
#include "xRenderProperty.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QImage>

#include <vtkActor2D.h>
#include <vtkCamera.h>
#include <vtkCellArray.h>
#include <vtkCoordinate.h>
#include <vtkCutter.h>
#include <vtkDoubleArray.h>
#include <vtkImageData.h>
#include <vtkMath.h>
#include <vtkPlane.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>

#include <cmath>
#include <memory>


namespace {

struct Placement {
  vtkNew<vtkTransform> transform, inverse;
  Placement(double angle, const double axis[3], const double shift[3]) {
    transform->Translate(shift);
    transform->RotateWXYZ(angle, axis);
    inverse->SetMatrix(transform->GetMatrix());
    inverse->Inverse();
  }
};

void ShowView(x2DViewWidget& view) {
  view.resize(320, 300);
  view.show();
  vltest::Settle();
}

// Largest distance of a point of `points` (world) from the nearest point of `reference`.
double FarthestFrom(vtkPoints* points, vtkPoints* reference) {
  double worst = 0;
  for (vtkIdType i = 0; i < points->GetNumberOfPoints(); ++i) {
    double best = 1e300, p[3], q[3];
    points->GetPoint(i, p);
    for (vtkIdType j = 0; j < reference->GetNumberOfPoints(); ++j) {
      reference->GetPoint(j, q);
      best = std::min(best, vtkMath::Distance2BetweenPoints(p, q));
    }
    worst = std::max(worst, std::sqrt(best));
  }
  return worst;
}

}  // namespace

// A turned and shifted sphere: the cut in its frame, placed in the world, lies on stock
// vtkCutter's cut of the placed mesh, and on the circle of radius sqrt(R^2 - d^2).
TEST(TwoDRepresentation, PlaneCutMatchesStockCutterAndTheSphereCircle) {
  vltest::App();
  CADRuntimeFixture runtime;
  const double axis[3] = {1, 2, 0.5}, shift[3] = {3, -2, 1.5};
  Placement placement(37, axis, shift);
  const double radius = 5;
  auto mesh = SphereMesh(radius, 48);
  x2DViewWidget view(1);
  for (const double d : {0.0, 2.0, -3.5, 4.5}) {
    SCOPED_TRACE(d);
    view.GetSlicePlane()->SetNormal(0, 0.6, 0.8);
    view.GetSlicePlane()->SetOrigin(shift[0], shift[1] + 0.6 * d, shift[2] + 0.8 * d);
    x2DRepresentation drawing(&view, mesh, placement.transform, placement.inverse);
    ShowView(view);
    drawing.OnViewEvent(xRenderProperty::kViewShown, false);
    vtkPolyData* lines = drawing.GetLines();
    ASSERT_GT(lines->GetNumberOfPoints(), 20);
    ASSERT_GT(lines->GetNumberOfLines(), 20);
    vtkNew<vtkPoints> world;
    placement.transform->TransformPoints(lines->GetPoints(), world);
    const double expected = std::sqrt(radius * radius - d * d);
    double worst = 0;
    for (vtkIdType i = 0; i < world->GetNumberOfPoints(); ++i) {
      double p[3];
      world->GetPoint(i, p);
      const double off[3] = {p[0] - shift[0], p[1] - shift[1], p[2] - shift[2]};
      EXPECT_NEAR(0.6 * off[1] + 0.8 * off[2], d, 1e-4) << "on the view plane";
      // The mesh's chords lie inside the sphere, a little short of the circle.
      worst = std::max(worst, std::fabs(vtkMath::Norm(off) - radius));
    }
    EXPECT_LT(worst, 0.05) << "on the circle of radius " << expected;

    vtkNew<vtkTransformPolyDataFilter> placed;
    placed->SetInputData(mesh);
    placed->SetTransform(placement.transform);
    vtkNew<vtkCutter> stock;
    stock->SetInputConnection(placed->GetOutputPort());
    stock->SetCutFunction(view.GetSlicePlane());
    stock->Update();
    EXPECT_LT(FarthestFrom(world, stock->GetOutput()->GetPoints()), 1e-4);
    EXPECT_LT(FarthestFrom(stock->GetOutput()->GetPoints(), world), 1e-4);
    view.hide();
  }
}

// The overlay holds the lines in display pixels as vtkCoordinate computes them, follows a zoom
// without cutting again, ignores another view's camera event, and is emptied by an empty cut.
TEST(TwoDRepresentation, OverlayPixelsFollowTheCameraAndAnEmptyCutClearsThem) {
  vltest::App();
  CADRuntimeFixture runtime;
  const double axis[3] = {0, 0, 1}, shift[3] = {1, 2, 0};
  Placement placement(20, axis, shift);
  auto mesh = SphereMesh(4, 32);
  x2DViewWidget view(1), other(2);
  view.GetSlicePlane()->SetNormal(0, 0, 1);
  view.GetSlicePlane()->SetOrigin(0, 0, 1);
  x2DRepresentation drawing(&view, mesh, placement.transform, placement.inverse);
  ShowView(view);
  drawing.OnViewEvent(xRenderProperty::kViewShown, false);
  view.GetCamera()->SetPosition(1, 2, 50);
  view.GetCamera()->SetFocalPoint(1, 2, 0);
  view.GetCamera()->SetParallelScale(8);
  view.GetRenderWindow()->Render();

  auto expectPixels = [&](const char* when) {
    SCOPED_TRACE(when);
    vtkPolyData* overlay = drawing.GetOverlay();
    vtkPolyData* lines = drawing.GetLines();
    ASSERT_EQ(overlay->GetNumberOfPoints(), lines->GetNumberOfPoints());
    ASSERT_GT(overlay->GetNumberOfPoints(), 0);
    vtkNew<vtkCoordinate> coordinate;
    coordinate->SetCoordinateSystemToWorld();
    for (vtkIdType i = 0; i < lines->GetNumberOfPoints(); i += 5) {
      double world[3];
      placement.transform->TransformPoint(lines->GetPoint(i), world);
      coordinate->SetValue(world);
      const double* pixel = coordinate->GetComputedDoubleDisplayValue(view.GetRenderer());
      EXPECT_NEAR(overlay->GetPoint(i)[0], pixel[0], 1e-3);
      EXPECT_NEAR(overlay->GetPoint(i)[1], pixel[1], 1e-3);
      EXPECT_EQ(overlay->GetPoint(i)[2], 0.0);
    }
  };
  expectPixels("first render");
  const vtkIdType cuts = drawing.GetCutCount();
  // The view reports its camera change itself: the overlay follows the zoom at once.
  view.GetCamera()->Zoom(1.7);
  expectPixels("after a zoom");
  EXPECT_EQ(drawing.GetCutCount(), cuts) << "a camera change only projects again";

  const vtkMTimeType before = drawing.GetOverlay()->GetMTime();
  drawing.OnActiveCameraChanged(nullptr, &other);
  EXPECT_EQ(drawing.GetOverlay()->GetMTime(), before) << "another view's camera is ignored";
  drawing.OnActiveCameraChanged(nullptr, &view);
  EXPECT_GT(drawing.GetOverlay()->GetMTime(), before);

  view.GetSlicePlane()->SetOrigin(0, 0, 30);
  view.GetRenderWindow()->Render();
  EXPECT_EQ(drawing.GetLines()->GetNumberOfPoints(), 0);
  EXPECT_EQ(drawing.GetOverlay()->GetNumberOfPoints(), 0) << "no stale lines after an empty cut";
  EXPECT_EQ(drawing.GetOverlay()->GetNumberOfLines(), 0);
}

// Mode 2 leaves the lines as they are while the plane moves; mode 1 keeps the cutter's sphere
// tree while the mesh is edited; mode 0 drops it and cuts again at once; a hidden overlay is not cut, and showing it cuts.
TEST(TwoDRepresentation, CutModesSuspendKeepAndRebuild) {
  vltest::App();
  CADRuntimeFixture runtime;
  const double axis[3] = {0, 0, 1}, shift[3] = {0, 0, 0};
  Placement placement(0, axis, shift);
  auto mesh = SphereMesh(4, 32);
  x2DViewWidget view(1);
  view.GetSlicePlane()->SetNormal(0, 0, 1);
  view.GetSlicePlane()->SetOrigin(0, 0, 0);
  x2DRepresentation drawing(&view, mesh, placement.transform, placement.inverse);
  ShowView(view);
  drawing.OnViewEvent(xRenderProperty::kViewShown, false);
  const vtkIdType atCentre = drawing.GetLines()->GetNumberOfPoints();
  ASSERT_GT(atCentre, 0);

  drawing.SetCutMode(2);
  view.GetSlicePlane()->SetOrigin(0, 0, 30);
  view.GetRenderWindow()->Render();
  drawing.UpdateCut();
  EXPECT_EQ(drawing.GetLines()->GetNumberOfPoints(), atCentre) << "suspended: the last lines stay";

  view.GetSlicePlane()->SetOrigin(0, 0, 1);
  drawing.SetCutMode(1);
  drawing.UpdateCut();
  ASSERT_GT(drawing.GetLines()->GetNumberOfPoints(), 0);
  EXPECT_NEAR(drawing.GetLines()->GetPoint(0)[2], 1.0, 1e-5) << "leaving the suspension cuts the mesh again";
  vl::vtkPlaneCutter* cutter = drawing.GetPlaneCutter();
  ASSERT_EQ(cutter->GetNumberOfSphereTrees(), 1u);
  const vtkMTimeType built = cutter->GetSphereTree(0)->GetBuildTime();
  // An edit moves the mesh's points: the next render cuts the edited mesh on the kept tree.
  const double before = drawing.GetLines()->GetBounds()[1];
  for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) {
    double p[3];
    mesh->GetPoint(i, p);
    mesh->GetPoints()->SetPoint(i, 1.25 * p[0], 1.25 * p[1], p[2]);
  }
  mesh->GetPoints()->Modified();
  mesh->Modified();
  const vtkIdType cutsBefore = drawing.GetCutCount();
  view.GetRenderWindow()->Render();
  EXPECT_EQ(drawing.GetCutCount(), cutsBefore + 1);
  EXPECT_NEAR(drawing.GetLines()->GetBounds()[1], 1.25 * before, 0.02) << "the edited mesh is cut";
  EXPECT_EQ(cutter->GetSphereTree(0)->GetBuildTime(), built) << "mode 1 keeps the tree of the edited mesh";
  view.GetSlicePlane()->SetOrigin(0, 0, 2);
  drawing.UpdateCut();
  EXPECT_EQ(cutter->GetSphereTree(0)->GetBuildTime(), built);

  drawing.SetCutMode(0);
  EXPECT_NE(cutter->GetSphereTree(0)->GetBuildTime(), built) << "mode 0 builds it again";

  drawing.SetVisibility(false);
  const vtkIdType cuts = drawing.GetCutCount();
  view.GetSlicePlane()->SetOrigin(0, 0, -1);
  drawing.UpdateCut();
  EXPECT_EQ(drawing.GetCutCount(), cuts) << "a hidden outline is not cut";
  drawing.SetVisibility(true);
  EXPECT_EQ(drawing.GetCutCount(), cuts + 1) << "showing it cuts at once";
}

namespace {

// A straight dental curve along x through the origin (41 samples, 1 mm apart), up z, and a curve
// volume of 41 x 20 x 30 voxels of 1 mm, at mid depth and height of sample 20.
std::unique_ptr<xResliceData> StraightResliceData() {
  const double position[3] = {20, 10, 15};
  return reslicefixtures::StraightCurve(41, 1.0, 20, 30, 0, position);
}

// A ball of radius r at the origin: value r - |p| on a grid of n^3 voxels of 0.5 mm.
vtkSmartPointer<vtkImageData> BallVolume(int n, double r) {
  auto image = vtkSmartPointer<vtkImageData>::New();
  image->SetDimensions(n, n, n);
  image->SetSpacing(0.5, 0.5, 0.5);
  const double half = 0.25 * (n - 1);
  image->SetOrigin(-half, -half, -half);
  image->AllocateScalars(VTK_DOUBLE, 1);
  auto* v = static_cast<double*>(image->GetScalarPointer());
  for (int k = 0; k < n; ++k)
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < n; ++i) {
        const double p[3] = {-half + 0.5 * i, -half + 0.5 * j, -half + 0.5 * k};
        v[i + n * (j + n * k)] = r - vtkMath::Norm(p);
      }
  return image;
}

}  // namespace

// A ball on the straight curve: the panoramic samples inside it are positive, those outside the
// volume take its minimum, and its outline in the panoramic view is a closed curve; placed, it is
// sampled where its placement puts it.  Without
// reslice data neither a volume nor a mesh gives lines, and nothing fails.
TEST(TwoDRepresentation, PanoramicSamplesTakeTheMinimumOutsideAndNeedResliceData) {
  vltest::App();
  CADRuntimeFixture runtime;
  vtkNew<vtkTransform> identity, inverse;
  auto ball = BallVolume(25, 4.0);
  double range[2];
  ball->GetScalarRange(range);
  {
    x2DViewWidget bare(5);
    x2DRepresentation volume(&bare, ball, identity, inverse);
    x2DRepresentation mesh(&bare, SphereMesh(4, 24), identity, inverse);
    ShowView(bare);
    volume.OnViewEvent(xRenderProperty::kViewShown, false);
    mesh.OnViewEvent(xRenderProperty::kViewShown, false);
    bare.GetRenderWindow()->Render();
    EXPECT_EQ(volume.GetPanoramicSamples()->GetNumberOfPoints(), 0) << "the sample image stays unsized";
    EXPECT_EQ(volume.GetOverlay()->GetNumberOfPoints(), 0);
    EXPECT_EQ(mesh.GetOverlay()->GetNumberOfPoints(), 0);
  }

  auto reslice = StraightResliceData();
  *GetResliceDataSlot() = reslice.get();
  {
    x2DViewWidget view(5);
    x2DRepresentation volume(&view, ball, identity, inverse);
    ShowView(view);
    volume.OnViewEvent(xRenderProperty::kViewShown, false);
    vtkImageData* samples = volume.GetPanoramicSamples();
    int dims[3];
    samples->GetDimensions(dims);
    ASSERT_EQ(dims[0], 41);
    ASSERT_EQ(dims[1], 1);
    ASSERT_EQ(dims[2], 30);
    auto value = [&](int c, int r) { return samples->GetPointData()->GetScalars()->GetTuple1(c + dims[0] * r); };
    EXPECT_EQ(value(0, 15), range[0]) << "20 mm along the curve lies outside the volume";
    EXPECT_EQ(value(40, 0), range[0]);
    // The ball's centre: sample 20 at mid height, on the layer of the current depth.
    EXPECT_GT(value(20, 15), 0.0);
    EXPECT_LT(value(20, 15), 4.0 + 1e-9);
    EXPECT_GT(volume.GetLines()->GetNumberOfPoints(), 10) << "the ball's outline";
    EXPECT_EQ(volume.GetOverlay()->GetNumberOfPoints(), volume.GetLines()->GetNumberOfPoints());

    // The ball placed 5 mm along the curve and 2 mm up (and turned, which a ball does not show):
    // it is sampled where it lies, about sample 25 two rows above the middle.
    const double axis[3] = {0, 0, 1}, shift[3] = {5, 0, 2};
    Placement placement(40, axis, shift);
    x2DRepresentation placed(&view, ball, placement.transform, placement.inverse);
    placed.OnViewEvent(xRenderProperty::kViewShown, false);
    vtkImageData* moved = placed.GetPanoramicSamples();
    auto at = [&](int c, int r) { return moved->GetPointData()->GetScalars()->GetTuple1(c + dims[0] * r); };
    EXPECT_NEAR(at(25, 17), 4.0, 0.1) << "the placed centre";
    EXPECT_LT(at(20, 15), 0.0) << "the unplaced centre lies outside it now";
    EXPECT_GT(placed.GetLines()->GetNumberOfPoints(), 10);
  }
  *GetResliceDataSlot() = nullptr;
}

// What the slice view shows: a green mesh outline and a blue volume outline drawn over the
// slice as pixels (saved as "outline_slice_view.png" in the working folder).
TEST(TwoDRepresentation, SliceViewShowsTheOutlinesAsPixels) {
  vltest::App();
  CADRuntimeFixture runtime;
  const double axis[3] = {0, 0, 1}, shift[3] = {-3.5, 0, 0};
  Placement placement(0, axis, shift);
  vtkNew<vtkTransform> identity, inverse;
  x2DViewWidget view(1);
  view.SetBackgroundColors(Qt::black, Qt::black);
  view.GetSlicePlane()->SetNormal(0, 0, 1);
  view.GetSlicePlane()->SetOrigin(0, 0, 0.5);
  x2DRepresentation mesh(&view, SphereMesh(3, 40), placement.transform, placement.inverse);
  x2DRepresentation volume(&view, BallVolume(25, 2.5), identity, inverse);
  const float green[3] = {0, 1, 0}, blue[3] = {0.2f, 0.4f, 1};
  mesh.SetColor(green);
  volume.SetColor(blue);
  ShowView(view);
  mesh.OnViewEvent(xRenderProperty::kViewShown, false);
  volume.OnViewEvent(xRenderProperty::kViewShown, true);
  view.GetCamera()->SetPosition(0, 0, 50);
  view.GetCamera()->SetFocalPoint(0, 0, 0);
  view.GetCamera()->SetViewUp(0, 1, 0);
  view.GetCamera()->SetParallelScale(7);
  view.GetRenderWindow()->Render();
  const QImage shot = view.grabFramebuffer();
  shot.save(QDir::current().filePath("outline_slice_view.png"));
  int greenPixels = 0, bluePixels = 0;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x) {
      const QColor c = shot.pixelColor(x, y);
      greenPixels += c.green() > 150 && c.red() < 80 && c.blue() < 80;
      bluePixels += c.blue() > 150 && c.red() < 120;
    }
  EXPECT_GT(greenPixels, 100) << "the mesh outline";
  EXPECT_GT(bluePixels, 100) << "the volume outline";
  // The mesh's circle (centre x = -3.5) and the ball's (centre 0) both pass the middle by.
  const QColor middle = shot.pixelColor(shot.width() / 2, shot.height() / 2);
  EXPECT_LT(middle.green() + middle.blue(), 60) << "the inside stays the background";
}
