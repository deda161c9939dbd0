// The CAD module's slice views in the running planner window: the module takes the planner's CT
// and its panoramic curve when it starts.  With the CAD view layout switched to the one with the
// 3D view, the panoramic view and the three MPR views, each slice view shows the CT and draws the
// outlines of a jaw-bone volume label, a crown mesh label and an implant pin with its sleeve over
// its slice, the axial view an arc label, and the 3D view an insertion arrow.  The screen is saved
// as "cad_slice_layout.png" and each view as "cad_slice_view_<id>.png" in the folder the test runs
// from.
//
// The test switches the view layout itself once the module runs (in the program the bone
// segmentation workflow's steps do).  Each layout switch aligns the MPR planes to the layout (along the
// curve in the curve layouts).
#include "../../../../kelmocad/scene/tests/gl/ViewShots.h"
#include "Planner3DViewTest.h"
#include "TCPRCurve.h"
#include "TItem3DCollection.h"
#include "TLayoutManager.h"
#include "TRawData.h"
#include "TLayoutType.h"
#include "TestSupport.h"
#include "TfrmMainForm.h"
#include "x2DRepresentation.h"
#include "x2DViewWidget.h"
#include "x3DArrowRepresentation.h"
#include "xArc2DLabel.h"
#include "xCADRuntime.h"
#include "xDocument.h"
#include "xKelmoCAD.h"
#include "xMPRData.h"
#include "xMeshLabel.h"
#include "xPinLabel.h"
#include "xPrimitiveMeshes.h"
#include "xResliceData.h"
#include "xViewLayout.h"
#include "xVolumeLabel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QImage>
#include <QMessageBox>
#include <QScreen>

#include <vtkCamera.h>
#include <vtkRenderer.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkImageData.h>
#include <vtkPlane.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// The jaw: a horseshoe band 8 mm wide about the arch y = 12 - x^2 / 30 (|x| < 25), 16 mm high
// about z = 0.  Positive inside, in millimetres to the nearest face (roughly).
double Bone(double x, double y, double z) {
  const double across = 4.0 - std::abs(y - (12.0 - x * x / 30.0));
  return std::min({across, 8.0 - std::abs(z), 25.0 - std::abs(x)});
}

constexpr int kDims[3] = {120, 90, 64};
constexpr double kSpacing = 0.5;
constexpr double kOrigin[3] = {-29.75, -22.25, -15.75};

// Calls fill(voxel index, Bone at the voxel) for every voxel of the grid.
template <class Fill>
void ForEachVoxel(Fill fill) {
  for (int k = 0; k < kDims[2]; ++k)
    for (int j = 0; j < kDims[1]; ++j)
      for (int i = 0; i < kDims[0]; ++i)
        fill(i + vtkIdType(kDims[0]) * (j + vtkIdType(kDims[1]) * k),
             Bone(kOrigin[0] + i * kSpacing, kOrigin[1] + j * kSpacing, kOrigin[2] + k * kSpacing));
}

// The CT: bone 1200, soft tissue 40 on a 0.5 mm grid whose first voxel lies at kOrigin, windowed
// at 2000 / 600.
vltest::PlannerHost JawHost() {
  vltest::PlannerHost host(kDims[0], kDims[1], kDims[2], kSpacing, [](int i, int j, int k) {
    return Bone(kOrigin[0] + i * kSpacing, kOrigin[1] + j * kSpacing, kOrigin[2] + k * kSpacing) > 0 ? 1200 : 40;
  });
  for (int k = 0; k < kDims[2]; ++k)
    for (int a = 0; a < 3; ++a) host.positions[size_t(a * kDims[2] + k)] = kOrigin[a] + (a == 2 ? k * kSpacing : 0.0);
  host.windowWidth = 2000;
  host.windowLevel = 600;
  return host;
}

// The planner's dental curve along the arch, a control point every 2 mm, in the slice next to
// z = 0, made the current panoramic curve as the user's drawing does.
void DrawArchCurve() {
  TItem3DCollection* items = frmmainform->GetItem3DCollection();
  TCPRCurve* curve = items->CreateCPRCurve("Mandible_CPR");
  ASSERT_NE(curve, nullptr);
  std::vector<int> x, y, z;
  for (double along = -24.0; along <= 24.0; along += 2.0) {
    x.push_back(int(std::lround((along - kOrigin[0]) / kSpacing)));
    y.push_back(int(std::lround((12.0 - along * along / 30.0 - kOrigin[1]) / kSpacing)));
    z.push_back(int(std::lround(-kOrigin[2] / kSpacing)));
  }
  curve->SetPointsFromVoxels(x.data(), y.data(), z.data(), int(x.size()));
  items->SetCurrentCPR(curve);
}

// The slice position of the curve views: the curve's middle sample, on the curve, at its height.
void CentreCurveViews(xResliceData& curve) {
  const int* dims = curve.GetVolumeDims();
  const double* spacing = curve.GetVolumeSpacing();
  const double centre[3] = {(dims[0] - 1) / 2 * spacing[0], dims[1] / 2 * spacing[1], dims[2] / 2 * spacing[2]};
  for (int kind : {4, 5}) curve.GetPlaneForView(kind)->SetOrigin(centre);
}

// The grey a CT value takes in the slice views' window.
QColor Grey(double value, const xMPRData& mpr) {
  const double low = mpr.GetColorLevel() - mpr.GetColorWindow() / 2;
  const int g = int(std::lround(std::clamp((value - low) / mpr.GetColorWindow(), 0.0, 1.0) * 255));
  return QColor(g, g, g);
}

std::shared_ptr<xVolumeLabel> BoneLabel(int id) {
  auto label = std::make_shared<xVolumeLabel>("Jaw bone", 20, id);
  EXPECT_TRUE(label->SetGrid(kDims, std::array<double, 3>{kSpacing, kSpacing, kSpacing}.data(), kOrigin));
  double* values = label->GetVolumeValues();
  ForEachVoxel([values](vtkIdType index, double bone) { values[index] = bone; });
  label->SetColor({1.0f, 0.8f, 0.1f, 1.0f});
  label->UpdatePipeline();
  return label;
}

vtkSmartPointer<vtkPolyData> Sphere(float x, float y, float z, float r) {
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  const float centre[3] = {x, y, z};
  MakeSphereMesh(mesh, centre, r, 48);
  return mesh;
}

vtkSmartPointer<vtkPolyData> Cylinder(float x, float y, float z, float r, float height) {
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  const float centre[3] = {x, y, z};
  MakeCylinderMesh(mesh, centre, r, height, 64, 0);
  return mesh;
}

QColor Colour(const std::array<float, 4>& rgba) { return QColor::fromRgbF(rgba[0], rgba[1], rgba[2]); }

class CADSliceLayout : public vltest::Planner3DViewTest {
 protected:
  void SetUp() override { OpenPlanner(host, 1600, 1000); }
  // Closing the window stops the module, which deletes the two records.
  void TearDown() override {
    delete frmmainform;
    frmmainform = nullptr;
  }

  vltest::PlannerHost host = JawHost();
  // A volume the planner loads while the module runs: the planner borrows it until it closes.
  std::vector<short> otherVoxels;
  vltest::MessageRecorder messages{QMessageBox::No};
};

TEST_F(CADSliceLayout, SliceViewsShowOutlinesPinsArcAndTheArrowIn3D) {
  if (HasFatalFailure()) return;
  ASSERT_TRUE(frmmainform->RawData());
  for (int a = 0; a < 3; ++a) ASSERT_NEAR(frmmainform->RawData()->GetOffset()[a], kOrigin[a], 1e-9) << a;
  DrawArchCurve();
  if (HasFatalFailure()) return;

  // The module takes the planner's CT and curve as it starts.
  frmmainform->tLayoutManager->SetLayoutType(_CAD_PROJECT_SETUP);
  vltest::Settle();
  xKelmoCAD& cad = xKelmoCAD::Instance();
  ASSERT_TRUE(cad.IsCreated());
  xDocument* document = cad.GetDocument();
  xViewLayout* views = cad.GetViewLayout();
  ASSERT_TRUE(document && views);
  xMPRData* mpr = GetMPRData();
  ASSERT_NE(mpr, nullptr);
  ASSERT_NE(GetResliceData(), nullptr);
  EXPECT_EQ(mpr->GetColorWindow(), frmmainform->RawData()->GetWindowWidth());
  EXPECT_EQ(mpr->GetColorLevel(), frmmainform->RawData()->GetWindowLevelValue());
  ASSERT_NE(mpr->GetVolumeProp(), nullptr);
  EXPECT_FALSE(mpr->GetVolumeProp()->GetVisibility()) << "the CT stays out of the CAD 3D view";
  double centre[3] = {0.0, 12.0, 7.5};  // on the arch, just below the bone's top

  document->AddObject(BoneLabel(document->NextObjectId()), false);
  auto crown = std::make_shared<xMeshLabel>("Crown 11", 13, document->NextObjectId(), Sphere(0, 12, 10, 3.5f), false);
  crown->SetColor({0.2f, 0.9f, 0.3f, 1.0f});
  document->AddObject(crown, false);
  auto pin = std::make_shared<xPinLabel>("Implant 11", xPinLabel::kKind, document->NextObjectId(),
                                         Cylinder(0, 12, 1.5f, 1.5f, 15.0f));
  pin->SetColor({0.3f, 0.5f, 1.0f, 1.0f});
  pin->SetPosition({0, 12, 9});
  pin->SetAxis({0, 0, 1});
  xVisualLabel* sleeve = pin->GetOrCreateSubLabel(35, Cylinder(0, 12, -3.0f, 2.6f, 3.0f));
  sleeve->SetColor({1.0f, 0.3f, 1.0f, 1.0f});
  document->AddObject(pin, false);

  // The insertion arrow above the crown, the arc around the implant in the axial slice.
  // Twice as thick as a tool's, so it shows at the size of the whole jaw.
  x3DArrowRepresentation arrow(true, 10, 2);
  const double from[3] = {0, 12, 15}, to[3] = {0, 12, 24};
  arrow.SetArrow(from, to);
  xArc2DLabel arc;
  for (const float p : {-4.5f, 4.5f}) {
    const float point[3] = {p, 12.0f, 7.5f};
    arc.AddPoint(point);
  }
  const float lingual[3] = {0.0f, 7.5f, 7.5f};
  arc.AddPoint(lingual);
  auto* axial = [&]() -> x2DViewWidget* {
    for (int id : {1, 2, 3}) {
      auto* view = dynamic_cast<x2DViewWidget*>(views->GetView(id));
      if (view && view->GetSlicePlane() && std::abs(view->GetSlicePlane()->GetNormal()[2]) > 0.9) return view;
    }
    return nullptr;
  }();
  ASSERT_NE(axial, nullptr);

  // The layout with the 3D view, the panoramic view and the three MPR views: the curve's record
  // starts again at the middle of its volume, and the MPR planes meet there, the axial plane
  // facing up and plane 1 against the curve, whose middle runs along x.
  views->SetLayoutType(7, false, nullptr);
  vltest::Settle();
  {
    xResliceData* curve = *GetResliceDataSlot();
    const int* dims = curve->GetVolumeDims();
    const int middle[3] = {int(std::lround((dims[0] - 1) / 2.0)), int(std::lround((dims[1] - 1) / 2.0)),
                           int(std::lround((dims[2] - 1) / 2.0))};
    double expected[3];
    curve->VoxelToWorld(middle, expected);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(mpr->GetCenter()[k], expected[k], 1e-6) << k;
    EXPECT_NEAR(mpr->GetPlane(3)->GetNormal()[2], 1, 1e-6);
    // The curve runs through voxels the user clicked every 2 mm, so its middle turns a few
    // degrees off x.
    EXPECT_NEAR(mpr->GetPlane(2)->GetNormal()[0], -1, 0.01);
  }
  // Back in a layout without the curve the planes stand along the axes again, and in the curve
  // layout once more the user's slice is where this test wants it.
  views->SetLayoutType(0, false, nullptr);
  EXPECT_NEAR(mpr->GetPlane(3)->GetNormal()[2], 1, 1e-6);
  EXPECT_NEAR(std::abs(mpr->GetPlane(2)->GetNormal()[1]), 1, 1e-6);
  views->SetLayoutType(7, false, nullptr);
  vltest::Settle();
  mpr->SetCenter(centre);
  CentreCurveViews(**GetResliceDataSlot());
  arc.OnViewEvent(axial, 2);  // bound to the axial view, the first that tells it of itself
  document->GetRenderProperties().push_back(&arrow);
  document->GetRenderProperties().push_back(&arc);
  views->UpdateViews(true, nullptr);
  for (int id : {1, 2, 3, 5}) views->GetView(id)->FitCamera();
  // The 3D view from the cheek side and above, so the arrow stands up in it.
  xViewWidget* view3D = views->GetView(0);
  view3D->GetCamera()->Elevation(-60);
  view3D->GetCamera()->OrthogonalizeViewUp();
  view3D->GetRenderer()->ResetCamera();
  view3D->GetCamera()->Zoom(0.8);
  vltest::Settle();
  views->RenderViews(nullptr);
  vltest::Settle();

  QApplication::primaryScreen()->grabWindow(0).save(QDir::current().filePath("cad_slice_layout.png"));
  const QColor boneColour = Colour({1.0f, 0.8f, 0.1f, 1.0f}), crownColour = Colour(crown->GetColor()),
               pinColour = Colour(pin->GetColor()), sleeveColour = Colour(sleeve->GetColor());
  const QColor boneGrey = Grey(1200, *mpr), tissueGrey = Grey(40, *mpr);
  for (int id : {1, 2, 3, 5}) {
    SCOPED_TRACE(id);
    xViewWidget* view = views->GetView(id);
    ASSERT_TRUE(view && view->isVisible());
    EXPECT_GT(view->width(), 200);
    const QImage shot = view->grabFramebuffer();
    shot.save(QDir::current().filePath(QString("cad_slice_view_%1.png").arg(id)));
    EXPECT_GT(viewshots::PixelsNear(shot, boneGrey, 12), 2000) << "the CT's bone";
    EXPECT_GT(viewshots::PixelsNear(shot, tissueGrey, 12), 2000) << "the CT's soft tissue";
    EXPECT_GT(viewshots::PixelsNear(shot, boneColour, 60), 100) << "the jaw bone's outline";
    EXPECT_GT(viewshots::PixelsNear(shot, crownColour, 60), 30) << "the crown's outline";
    EXPECT_GT(viewshots::PixelsNear(shot, pinColour, 60), 20) << "the implant's outline";
    const bool sleeveCut = view != axial;  // the sleeve lies below the axial slice
    EXPECT_EQ(viewshots::PixelsNear(shot, sleeveColour, 60) > 20, sleeveCut) << "the sleeve's outline";
    EXPECT_EQ(viewshots::PixelsNear(shot, QColor(180, 250, 249), 60) > 40, view == axial) << "the arc label";
  }
  const QImage shot3D = view3D->grabFramebuffer();
  shot3D.save(QDir::current().filePath("cad_slice_view_0.png"));
  EXPECT_GT(viewshots::PixelsNear(shot3D, crownColour, 60), 100) << "the crown in 3D";
  // The arrow is what changes when it is hidden.
  arrow.SetVisible(false);
  view3D->GetRenderWindow()->Render();
  const QImage without = view3D->grabFramebuffer();
  int changed = 0;
  for (int y = 0; y < std::min(shot3D.height(), without.height()); ++y)
    for (int x = 0; x < std::min(shot3D.width(), without.width()); ++x)
      changed += shot3D.pixel(x, y) != without.pixel(x, y);
  EXPECT_GT(changed, 200) << "the arrow in 3D";

  document->GetRenderProperties().clear();
  arc.OnViewEvent(axial, 3);
}

// Without a panoramic curve the module still shows the CT in the MPR views; the curve layout's
// panoramic view stays empty and inert.  Each start takes the planner's volume as it is then, and
// a volume the planner loads while the module runs leaves the module's copy whole.
TEST_F(CADSliceLayout, WithoutACurveThePanoramicViewStaysEmptyAndEachStartTakesTheVolumeAgain) {
  if (HasFatalFailure()) return;
  frmmainform->tLayoutManager->SetLayoutType(_CAD_PROJECT_SETUP);
  vltest::Settle();
  xKelmoCAD& cad = xKelmoCAD::Instance();
  ASSERT_TRUE(cad.IsCreated());
  ASSERT_NE(GetMPRData(), nullptr);
  EXPECT_EQ(GetResliceData(), nullptr);
  vtkImageData* copy = GetMPRData()->GetImage();
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, frmmainform->RawData()->GetImageData()) << "a copy the module owns";
  EXPECT_NE(copy->GetScalarPointer(), static_cast<void*>(frmmainform->RawData()->GetVoxelBuffer()));
  double origin[3], spacing[3];
  copy->GetOrigin(origin);
  copy->GetSpacing(spacing);
  for (int a = 0; a < 3; ++a) {
    EXPECT_NEAR(origin[a], kOrigin[a], 1e-9) << a;
    EXPECT_NEAR(spacing[a], kSpacing, 1e-12) << a;
  }
  xViewLayout* views = cad.GetViewLayout();
  views->SetLayoutType(7, false, nullptr);
  vltest::Settle();
  views->RenderViews(nullptr);
  vltest::Settle();
  auto* panoramic = dynamic_cast<x2DViewWidget*>(views->GetView(5));
  ASSERT_NE(panoramic, nullptr);
  EXPECT_EQ(panoramic->GetImage(), nullptr);
  const QColor boneGrey = Grey(1200, *GetMPRData());
  for (int id : {1, 2, 3}) {
    SCOPED_TRACE(id);
    xViewWidget* view = views->GetView(id);
    ASSERT_TRUE(view);
    EXPECT_GT(viewshots::PixelsNear(view->grabFramebuffer(), boneGrey, 12), 2000) << "the CT's bone";
  }

  // The planner loads another volume (all bone) while the module runs: the module keeps drawing
  // its own copy, and the next start takes the new one.
  otherVoxels.assign(size_t(kDims[0]) * kDims[1] * kDims[2], 1200);
  const double hostSpacing[3] = {kSpacing, kSpacing, kSpacing}, direction[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  ASSERT_EQ(frmmainform->LoadRawData(otherVoxels.data(), kDims, hostSpacing, direction, host.positions.data(), 600, 2000, 1),
            1);
  views->RenderViews(nullptr);
  vltest::Settle();
  EXPECT_EQ(GetMPRData()->GetImage(), copy);
  // Leaving the CAD layouts stops the module, which deletes both records.
  frmmainform->tLayoutManager->SetLayoutType(_LAYOUT_MPR);
  vltest::Settle();
  ASSERT_FALSE(cad.IsCreated());
  EXPECT_EQ(GetMPRData(), nullptr);
  EXPECT_EQ(GetResliceData(), nullptr);
  frmmainform->tLayoutManager->SetLayoutType(_CAD_PROJECT_SETUP);
  vltest::Settle();
  ASSERT_TRUE(cad.IsCreated());
  ASSERT_NE(GetMPRData(), nullptr);
  vtkImageData* again = GetMPRData()->GetImage();
  ASSERT_NE(again, nullptr);
  const int middle[3] = {kDims[0] / 2, kDims[1] / 2, 2};  // soft tissue in the first volume
  EXPECT_EQ(*static_cast<short*>(again->GetScalarPointer(middle[0], middle[1], middle[2])), 1200);
}

}  // namespace
