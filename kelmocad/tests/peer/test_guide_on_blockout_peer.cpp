// The guide drawn on the undercut the block-out tool computes on an open scan (a dome), as a user
// outlines it: four clicks round the dome's top, on the block-out's outer face.  The guide is
// one piece (vtkPolyDataConnectivityFilter on vtkFlyingEdges3D's surface of it) with material
// over the whole outline and none beyond it, its volume by vtkMassProperties.  A scan open at its
// top (a hole under the outline) leaves a ring the outline runs round, so the outline does not
// cut it in two; the guide must come out as over the closed scan, less the hole.
#include "../../core/tests/GuideShellSamples.h"
#include "MeshFixtures.h"
#include "TestSupport.h"
#include "xDocument.h"
#include "xDrawSurgicalGuideWidget.h"
#include "xKelmoCAD.h"
#include "xMeshLabel.h"
#include "xUndercutPreview.h"
#include "xVolumeLabel.h"

#include <QWidget>

#include <vtkCellArray.h>
#include <vtkFlyingEdges3D.h>
#include <vtkIdList.h>
#include <vtkMassProperties.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataConnectivityFilter.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

constexpr double kRadius = 30.0;
constexpr double kOutlinePolar = 37.0;  // degrees from the top

// The upper half of a sphere as triangles; with `holeDegrees` the triangles within that polar
// angle of the top are taken out.
vtkSmartPointer<vtkPolyData> Dome(double holeDegrees) {
  vtkSmartPointer<vtkPolyData> mesh = vltest::DomeMesh(64, 33, kRadius);
  if (holeDegrees <= 0) return mesh;
  const double limit = kRadius * std::cos(holeDegrees * M_PI / 180);
  vtkNew<vtkCellArray> kept;
  vtkNew<vtkIdList> cell;
  for (vtkIdType c = 0; c < mesh->GetNumberOfPolys(); ++c) {
    mesh->GetCellPoints(c, cell);
    bool inHole = false;
    for (vtkIdType k = 0; k < cell->GetNumberOfIds(); ++k) inHole = inHole || mesh->GetPoint(cell->GetId(k))[2] > limit;
    if (!inHole) kept->InsertNextCell(cell);
  }
  auto holed = vtkSmartPointer<vtkPolyData>::New();
  holed->SetPoints(mesh->GetPoints());
  holed->SetPolys(kept);
  return holed;
}

// The point at `radius` from the centre, `polar` degrees from the top, `azimuth` degrees round.
void At(double radius, double polar, double azimuth, double out[3]) {
  const double p = polar * M_PI / 180, a = azimuth * M_PI / 180;
  out[0] = radius * std::sin(p) * std::cos(a);
  out[1] = radius * std::sin(p) * std::sin(a);
  out[2] = radius * std::cos(p);
}

struct Guide {
  int parts = 0;
  double volume = 0;
  int missingInside = 0;  // samples over the outline without material
  int foundOutside = 0;   // samples beyond it with material
};

class GuideOnBlockOutPeer : public ::testing::Test {
 protected:
  void SetUp() override {
    vltest::App();
    window = std::make_unique<QWidget>();
    ASSERT_NE(xKelmoCAD::Instance().StartModule(nullptr, window.get(), 28), nullptr);
  }
  void TearDown() override { xKelmoCAD::Instance().StopModule(); }

  // The guide outlined by four clicks round the top of the block-out computed on `scan`, inserted along
  // `insertion`.
  Guide Outline(vtkPolyData* scan, const double insertion[3]) {
    xDocument& document = *xKelmoCAD::Instance().GetDocument();
    // Blocked out as tool 31 does it: 0.2 mm offset, no retention, smoothing or repair.
    auto model = std::make_shared<xMeshLabel>(QStringLiteral("Model"), 0, document.NextObjectId(), scan, false);
    document.AddObject(model, false);
    auto undercut = std::make_shared<xVolumeLabel>(QStringLiteral("Model - Undercut"), 25, document.NextObjectId());
    xUndercutPreview computing(model.get(), insertion, false, false);
    computing.SetSampleCount(200);  // 0.3 mm voxels over the dome: fine enough, and quick
    const float margins[6] = {1, 0, 1, 1, 1, 1};
    EXPECT_TRUE(computing.ComputeUndercutVolume(model.get(), undercut.get(), 0.2f, 0.0f, 0.0f, 0, margins, false));
    if (!undercut->GetMesh() || undercut->GetMesh()->GetNumberOfPolys() == 0) return {};
    undercut->SetUndercutDir(insertion);
    undercut->SetProperty("ModelId", model->GetId());
    document.AddObject(undercut, false);
    vtkNew<vtkPoints> outline;
    for (const double azimuth : {0.0, 90.0, 180.0, 270.0}) {
      double p[3];
      At(kRadius + 0.2, kOutlinePolar, azimuth, p);  // on the block-out's outer face, where a click lands
      outline->InsertNextPoint(p);
    }
    xDrawSurgicalGuideParams params;
    params.MainOffset.Set(0.1f);
    EXPECT_TRUE(xDrawSurgicalGuideWidget::GenerateGuideFrom(undercut.get(), outline, &params, 27, false));
    auto* body = dynamic_cast<xVolumeLabel*>(document.GetObjects().back().get());
    EXPECT_TRUE(body && body->GetKind() == 27);
    if (!body || body->GetKind() != 27) return {};

    Guide guide;
    vtkNew<vtkFlyingEdges3D> surface;
    surface->SetInputData(body->GetVolume());
    surface->SetValue(0, 0.0);
    vtkNew<vtkPolyDataConnectivityFilter> parts;
    parts->SetInputConnection(surface->GetOutputPort());
    parts->SetExtractionModeToAllRegions();
    parts->Update();
    guide.parts = parts->GetNumberOfExtractedRegions();
    vtkNew<vtkMassProperties> mass;
    mass->SetInputConnection(surface->GetOutputPort());
    mass->Update();
    guide.volume = mass->GetVolume();
    // The guide stands 0.1 + (0.2) to about 2 mm over the undercut: samples at 1.2 mm over it,
    // within the outline's corners (the outline's sides run about 28 degrees from the top) but
    // clear of a hole of 6 degrees, and beyond the outline.
    for (int azimuth = 0; azimuth < 360; azimuth += 15) {
      for (const double polar : {10.0, 16.0, 22.0}) {
        double p[3], value = -1;
        At(kRadius + 1.4, polar, azimuth, p);
        body->SampleAt(p, value);
        guide.missingInside += value > 0 ? 0 : 1;
      }
      for (const double polar : {48.0, 60.0, 75.0}) {
        double p[3], value = -1;
        At(kRadius + 1.4, polar, azimuth, p);
        body->SampleAt(p, value);
        guide.foundOutside += value > 0 ? 1 : 0;
      }
    }
    return guide;
  }

  std::unique_ptr<QWidget> window;
  // About 0.35 mm guide voxels over the dome: the guide's 2 mm still spans several, and the
  // samples at 1.4 mm over the dome stand a voxel and more from either face.
  const GuideShellSamples coarse{250};
};

}  // namespace

TEST_F(GuideOnBlockOutPeer, AnOutlineRoundTheTopGivesOnePieceOverItEvenRoundAHole) {
  const double axis[3] = {0, 0, 1}, tilted[3] = {0.5, 0, 1};
  const Guide closed = Outline(Dome(0), axis);
  EXPECT_GT(closed.volume, 0.0);
  const struct {
    const char* name;
    const Guide guide;
  } cases[] = {{"closed scan", closed},
               {"scan open at its top", Outline(Dome(6), axis)},
               {"scan open at its top, inserted at a tilt", Outline(Dome(6), tilted)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.guide.parts, 1);
    EXPECT_EQ(c.guide.missingInside, 0);
    EXPECT_EQ(c.guide.foundOutside, 0);
    // The hole (6 degrees, about 31 mm2 of the some 800 under the outline) takes nothing from it:
    // seen along the insertion the dome's inside shows through the hole, so the block-out leaves
    // a pit there, which the guide fills.
    EXPECT_GT(c.guide.volume / closed.volume, 0.85) << c.guide.volume << " against " << closed.volume;
  }
}
