// A volume label in a CAD 3D view on a real X server, its surface coloured by its thickness to a
// plane below it, beside two overlapping mesh labels coloured by their contact distances (the
// front one translucent, so the penetrated cap of the other shows through); in the slice views
// its outline, resliced from the volume, against VTK's cut of its surface.
#include "../../../core/tests/CADRuntimeFixture.h"
#include "../MeshLabelFixtures.h"
#include "../VolumeLabelFixtures.h"

#include "TestSupport.h"
#include "ViewShots.h"
#include "x2DRepresentation.h"
#include "x2DViewWidget.h"
#include "x3DViewWidget.h"
#include "xMeshLabel.h"
#include "xMeshLabelDistance.h"
#include "xVolumeLabel.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

#include <vtkActor2D.h>
#include <vtkProperty2D.h>
#include <vtkCamera.h>
#include <vtkCellArray.h>
#include <vtkCutter.h>
#include <vtkLine.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkPlane.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkRenderer.h>
#include <vtkTransform.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using viewshots::PixelAt;

vtkSmartPointer<vtkMatrix4x4> Frame(double x, double y, double z, double rotateX = 0) {
  auto t = vtkSmartPointer<vtkTransform>::New();
  t->Translate(x, y, z);
  t->RotateX(rotateX);
  auto m = vtkSmartPointer<vtkMatrix4x4>::New();
  m->DeepCopy(t->GetMatrix());
  return m;
}

}  // namespace

TEST(VolumeLabelView, ThicknessAndContactColoursAsShown) {
  vltest::App();
  CADRuntimeFixture runtime;
  // The ball of radius 4 about (-8, 0, 0) and the plane y = -4.3 under it (not shown): thickness
  // runs from 0.3 (red) at the bottom to blue from 4.3 up.
  std::shared_ptr<xVolumeLabel> volume = volumefixtures::SphereLabel(41, 0.25, 4.0);
  volume->SetTransform(Frame(-8, 0, 0));
  volume->UpdatePipeline();
  auto plane = std::make_shared<xMeshLabel>("plane", 1, 2, GridMesh(30), false);
  plane->SetTransform(Frame(-23, -4.3, -15, 90));  // the grid's xy turned into the xz plane
  volume->SetThicknessTarget(plane, true, 4.0);
  ASSERT_TRUE(volume->GetThicknessRange().has_value());
  EXPECT_NEAR(volume->GetThicknessRange()->first, 0.3, 0.05);

  // Two balls: the back one opaque, the front one translucent through which the back one's
  // penetrated cap shows red.
  const double back[3] = {8, 0, 0};
  auto a = std::make_shared<xMeshLabel>("a", 0, 3, SphereMesh(4, 64, back), false);
  const double front[3] = {8, 0, 5};
  auto b = std::make_shared<xMeshLabel>("b", 0, 4, SphereMesh(2.5, 48, front), false);
  b->SetOpacity(0.25);
  ComputeDistanceTo(*a, b.get(), false);
  ComputeDistanceTo(*b, a.get(), false);
  a->SetComputeContacts(true);
  b->SetComputeContacts(true);
  for (const std::shared_ptr<xVisualObject>& object : std::initializer_list<std::shared_ptr<xVisualObject>>{volume, a, b})
    runtime.document->GetObjects().push_back(object);

  x3DViewWidget view(0);
  const QImage shot = viewshots::ShootView(view, 800, 400, 1.6, "volume_label_view.png");
  vtkRenderer* renderer = view.GetRenderer();

  const QRgb bottom = PixelAt(shot, renderer, -8, -3.3, 2.2);  // 1.0 above the plane, lit obliquely
  EXPECT_GT(qRed(bottom), 100) << "thin: red";
  EXPECT_LT(qGreen(bottom) + qBlue(bottom), 60);
  const QRgb top = PixelAt(shot, renderer, -8, 3.0, 2.6);
  EXPECT_GT(qBlue(top), 150) << "beyond MaxRange: blue";
  EXPECT_LT(qRed(top) + qGreen(top), 100);
  const QRgb far = PixelAt(shot, renderer, 8, -3.0, 2.6);
  EXPECT_GT(qRed(far) + qGreen(far) + qBlue(far), 300) << "far from the other: the label's own (light) colour";
  const QRgb cap = PixelAt(shot, renderer, 8, 0, 6.5);
  EXPECT_GT(qRed(cap), qBlue(cap) + 60) << "the penetrated cap shows red through the front ball";
  EXPECT_GT(qRed(cap), qGreen(cap) + 60);
}

// The slice views draw the zero level of the volume resliced along their plane.
TEST(VolumeLabelView, SliceViewsOutlineTheVolumeAtTheirPlane) {
  vltest::App();
  CADRuntimeFixture runtime;
  std::shared_ptr<xVolumeLabel> volume = volumefixtures::SphereLabel(33, 0.25, 3.0);
  volume->UpdatePipeline();
  runtime.document->GetObjects().push_back(volume);
  x2DViewWidget view(1);
  view.GetSlicePlane()->SetOrigin(0, 0, 1);
  view.GetSlicePlane()->SetNormal(0, 0, 1);
  view.resize(300, 300);
  view.show();
  vltest::Settle();
  x2DRepresentation* drawing = volume->Get2DRepresentation(&view);
  ASSERT_NE(drawing, nullptr);
  // A label drawn in the 3D view alone (its render mask, kept by the project) gets no drawing.
  std::shared_ptr<xVolumeLabel> only3D = volumefixtures::SphereLabel(9, 0.5, 1.0);
  only3D->SetRenderMask(xVisualObject::kRender3D);
  only3D->OnViewEvent(&view, xRenderProperty::kViewUpdated);
  EXPECT_EQ(only3D->Get2DRepresentation(&view), nullptr);
  vtkPolyData* lines = drawing->GetLines();
  ASSERT_GT(lines->GetNumberOfPoints(), 20);
  for (vtkIdType i = 0; i < lines->GetNumberOfPoints(); i += 5)
    EXPECT_NEAR(std::hypot(lines->GetPoint(i)[0], lines->GetPoint(i)[1]), std::sqrt(8.0), 0.05);
  view.hide();
  EXPECT_FALSE(view.GetRenderer()->HasViewProp(drawing->GetActor())) << "a hidden view loses the lines";
}

namespace {

// An ellipsoid of semi-axes (3, 2, 1.5) mm about the origin on a grid of 0.25 mm: value
// 1 - |(x / 3, y / 2, z / 1.5)|, positive inside, its zero level the ellipsoid.
std::shared_ptr<xVolumeLabel> EllipsoidLabel() {
  auto label = std::make_shared<xVolumeLabel>("ellipsoid", 25, 7);
  const int dims[3] = {33, 25, 21};
  const double spacing[3] = {0.25, 0.25, 0.25};
  const double origin[3] = {-4, -3, -2.5};
  EXPECT_TRUE(label->SetGrid(dims, spacing, origin));
  double* values = label->GetVolumeValues();
  for (int k = 0; k < dims[2]; ++k)
    for (int j = 0; j < dims[1]; ++j)
      for (int i = 0; i < dims[0]; ++i) {
        const double x = origin[0] + i * spacing[0], y = origin[1] + j * spacing[1], z = origin[2] + k * spacing[2];
        values[i + dims[0] * (j + dims[1] * k)] = 1.0 - std::sqrt(x * x / 9 + y * y / 4 + z * z / 2.25);
      }
  return label;
}

// The largest distance from a point of `from` to the nearest line segment of `to`.
double FarthestFromLines(vtkPolyData* from, vtkPolyData* to) {
  double worst = 0;
  vtkCellArray* lines = to->GetLines();
  for (vtkIdType i = 0; i < from->GetNumberOfPoints(); ++i) {
    double p[3], best = 1e300;
    from->GetPoint(i, p);
    const vtkIdType* ids = nullptr;
    vtkIdType n = 0;
    for (lines->InitTraversal(); lines->GetNextCell(n, ids);)
      for (vtkIdType k = 0; k + 1 < n; ++k) {
        double a[3], b[3], t, closest[3];
        to->GetPoint(ids[k], a);
        to->GetPoint(ids[k + 1], b);
        best = std::min(best, vtkLine::DistanceToLine(p, a, b, t, closest));
      }
    worst = std::max(worst, std::sqrt(best));
  }
  return worst;
}

// Whether a pixel within two of the display point has the colour.
bool ColourNear(const QImage& shot, const double display[2], const QColor& colour) {
  const int cx = int(std::lround(display[0])), cy = shot.height() - 1 - int(std::lround(display[1]));
  for (int y = cy - 2; y <= cy + 2; ++y)
    for (int x = cx - 2; x <= cx + 2; ++x)
      if (shot.valid(x, y)) {
        const QColor c = shot.pixelColor(x, y);
        if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) + std::abs(c.blue() - colour.blue()) < 90)
          return true;
      }
  return false;
}

}  // namespace

// A placed (turned and shifted) ellipsoid volume in an MPR slice view: the outline the view draws
// lies, pixel for pixel, on VTK's cut of the label's world surface with the view's plane, for a
// tilted plane, the same plane moved along its normal and a plane across the long axes; a plane
// past the volume draws nothing, and a view that closes while shown takes the drawing with it.
// The pictures are saved as "volume_label_slice_<row>.png".
TEST(VolumeLabelView, SliceViewsDrawTheVolumeWhereItIsAndFollowThePlane) {
  vltest::App();
  CADRuntimeFixture runtime;
  std::shared_ptr<xVolumeLabel> label = EllipsoidLabel();
  auto place = vtkSmartPointer<vtkTransform>::New();
  place->Translate(6, -3, 2);
  place->RotateZ(90);
  place->RotateX(25);
  label->SetTransform(place->GetMatrix());
  label->SetColor({1.0f, 0.0f, 1.0f, 1.0f});
  label->UpdatePipeline();
  runtime.document->GetObjects().push_back(label);
  auto world = vtkSmartPointer<vtkPolyData>::New();
  label->GetWorldMesh(world);

  auto slice = std::make_unique<x2DViewWidget>(1);
  x2DViewWidget& view = *slice;
  view.SetBackgroundColors(Qt::black, Qt::black);
  view.resize(300, 300);
  view.show();
  vltest::Settle();
  x2DRepresentation* drawing = label->Get2DRepresentation(&view);
  ASSERT_NE(drawing, nullptr);

  struct Row {
    const char* what;
    double origin[3];
    double normal[3];
    bool cuts;
  };
  const Row rows[] = {
      {"a tilted plane near the centre", {6, -3, 2.3}, {0, 0.3, 1}, true},
      {"the same plane moved along its normal", {6, -2.8, 2.95}, {0, 0.3, 1}, true},
      {"a plane across the long axes", {6.4, -3, 2}, {1, 0, 0.2}, true},
      {"a plane past the volume", {6, -3, 6}, {0, 0.3, 1}, false},
  };
  const QColor magenta(255, 0, 255);
  int index = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    double normal[3] = {row.normal[0], row.normal[1], row.normal[2]};
    vtkMath::Normalize(normal);
    view.GetSlicePlane()->SetOrigin(row.origin);
    view.GetSlicePlane()->SetNormal(normal);
    vtkCamera* camera = view.GetCamera();
    camera->SetFocalPoint(row.origin);
    camera->SetPosition(row.origin[0] + 50 * normal[0], row.origin[1] + 50 * normal[1], row.origin[2] + 50 * normal[2]);
    double up[3], side[3] = {0, 1, 0};
    vtkMath::Cross(normal, side, up);
    camera->SetViewUp(up);
    camera->SetParallelScale(5);
    view.GetRenderer()->ResetCameraClippingRange();
    view.GetRenderWindow()->Render();
    const QImage shot = view.grabFramebuffer();
    shot.save(QDir::current().filePath(QString("volume_label_slice_%1.png").arg(index++)));

    // VTK's cut of the world surface with the same plane.
    vtkNew<vtkPlane> plane;
    plane->SetOrigin(row.origin);
    plane->SetNormal(normal);
    vtkNew<vtkCutter> cutter;
    cutter->SetInputData(world);
    cutter->SetCutFunction(plane);
    cutter->Update();
    vtkPolyData* reference = cutter->GetOutput();
    ASSERT_EQ(reference->GetNumberOfPoints() == 0, !row.cuts);

    // The outline as drawn, from its pixels back onto the plane.
    vtkPolyData* overlay = drawing->GetOverlay();
    vtkNew<vtkPoints> onPlane;
    for (vtkIdType i = 0; i < overlay->GetNumberOfPoints(); ++i) {
      double display[3], w[3], p[3];
      overlay->GetPoint(i, display);
      display[2] = 0;
      view.DisplayToWorld(display, w);
      plane->ProjectPoint(w, p);
      onPlane->InsertNextPoint(p);
    }
    vtkNew<vtkPolyData> drawn;
    drawn->SetPoints(onPlane);
    if (overlay->GetLines()) drawn->SetLines(overlay->GetLines());
    if (!row.cuts) {
      EXPECT_EQ(drawn->GetNumberOfPoints(), 0) << "no outline past the volume";
      EXPECT_EQ(viewshots::PixelsNear(shot, magenta, 90), 0);
      continue;
    }
    ASSERT_GT(drawn->GetNumberOfPoints(), 20);
    EXPECT_LT(FarthestFromLines(drawn, reference), 0.1) << "every drawn point lies on the cut";
    EXPECT_LT(FarthestFromLines(reference, drawn), 0.1) << "the whole cut is drawn";
    // In the picture: the label's colour along the cut, the view's black inside it.
    int hits = 0, tried = 0;
    const vtkIdType count = reference->GetNumberOfPoints();
    for (vtkIdType i = 0; i < count; i += 7, ++tried) {
      double display[3];
      view.WorldToDisplay(reference->GetPoint(i), display);
      hits += ColourNear(shot, display, magenta);
    }
    EXPECT_GE(hits, tried * 9 / 10) << hits << " of " << tried;
    double centre[3] = {0, 0, 0};
    for (vtkIdType i = 0; i < count; ++i)
      for (int a = 0; a < 3; ++a) centre[a] += reference->GetPoint(i)[a] / double(count);
    double display[3];
    view.WorldToDisplay(centre, display);
    EXPECT_FALSE(ColourNear(shot, display, magenta)) << "the inside is not filled";
  }

  // The view closes while the label still draws in it: the drawing goes with it.
  const xViewWidget* closed = slice.get();
  slice.reset();
  EXPECT_EQ(label->Get2DRepresentation(closed), nullptr);
}
