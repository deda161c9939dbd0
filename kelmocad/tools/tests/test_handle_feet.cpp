// The shipped holder merged into a tray shell over a blocked-out arch whose top slopes down
// towards the arms: placed as the handle tool places it, seen from the front (its feet 10 mm
// and more in front of the flanks) and from above (its feet over a top lower than the picked
// point), the merged tray is one closed part, and no holder material came through the shell
// into the tray's inside.
#include "../../scene/tests/ArchBlock.h"

#include "xStlFiles.h"
#include "xVolumeAddHandleWidget.h"
#include "xVolumeLabel.h"

#include <QFile>

#include <vtkFeatureEdges.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkPolyDataConnectivityFilter.h>
#include <vtkTransform.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

constexpr double kStep = 0.4;
constexpr double kOrigin[3] = {-36, -26, -2};
constexpr int kDims[3] = {181, 151, 61};

// The top falls 0.15 per millimetre towards the arms' ends.
double Top(double y) { return archblock::kTop + 0.15 * y; }

// The blocked-out arch's signed distance (negative inside), a rounded box across the middle line.
double ArchDistance(double x, double y, double z) {
  constexpr double round = 1.5;
  const double top = Top(y);
  const double qx = archblock::FromMiddleLine(x, y) - archblock::kHalfWidth + round;
  const double qz = std::abs(z - top / 2) - top / 2 + round;
  return std::hypot(std::max(qx, 0.0), std::max(qz, 0.0)) + std::min(std::max(qx, qz), 0.0) - round;
}

// The tray: a 3 mm shell standing 2.5 off the arch, above z = 1; positive inside its material.
std::shared_ptr<xVolumeLabel> TrayShell() {
  auto tray = std::make_shared<xVolumeLabel>(QStringLiteral("Temp - Tray"), 28, 1);
  const double spacing[3] = {kStep, kStep, kStep};
  tray->SetGrid(kDims, spacing, kOrigin);
  tray->SetEnableVolumeMask(false);
  double* v = tray->GetVolumeValues();
  for (int k = 0; k < kDims[2]; ++k)
    for (int j = 0; j < kDims[1]; ++j)
      for (int i = 0; i < kDims[0]; ++i) {
        const double x = kOrigin[0] + i * kStep, y = kOrigin[1] + j * kStep, z = kOrigin[2] + k * kStep;
        v[(vtkIdType(k) * kDims[1] + j) * kDims[0] + i] =
            std::min(1.5 - std::abs(ArchDistance(x, y, z) - 4.0), z - 1.0);
      }
  tray->UpdatePipeline();
  return tray;
}

vtkSmartPointer<vtkPolyData> ShippedHolder() {
  QFile file(QStringLiteral(VL_SOURCE_DIR "/Resources/tray_model.stl"));
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  if (file.open(QIODevice::ReadOnly)) ParseStl(file.readAll(), mesh);
  return mesh;
}

int Parts(vtkPolyData* mesh) {
  vtkNew<vtkPolyDataConnectivityFilter> parts;
  parts->SetInputData(mesh);
  parts->SetExtractionModeToAllRegions();
  parts->Update();
  return parts->GetNumberOfExtractedRegions();
}

vtkIdType OpenEdges(vtkPolyData* mesh) {
  vtkNew<vtkFeatureEdges> edges;
  edges->SetInputData(mesh);
  edges->BoundaryEdgesOn();
  edges->NonManifoldEdgesOn();
  edges->FeatureEdgesOff();
  edges->ManifoldEdgesOff();
  edges->Update();
  return edges->GetOutput()->GetNumberOfCells();
}

TEST(HandleFeet, TheMergedHolderIsOnePartWithTheTrayWhereverItIsPlaced) {
  const vtkSmartPointer<vtkPolyData> holder = ShippedHolder();
  ASSERT_GT(holder->GetNumberOfPolys(), 0);
  struct Case {
    const char* view;
    double direction[3], up[3], picked[3];
  };
  // Picked on the shell's outside: on the front wall, and on the top at the front.
  const double front = archblock::kArc + archblock::kHalfWidth + 5.5;
  const Case cases[] = {
      {"front", {0, -1, 0}, {0, 0, 1}, {0, front, 6}},
      {"top", {0, 0, -1}, {0, -1, 0}, {0, archblock::kArc, Top(archblock::kArc) + 5.5}},
  };
  const double up[3] = {0, 1, 0};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.view);
    const std::shared_ptr<xVolumeLabel> tray = TrayShell();
    ASSERT_EQ(Parts(tray->GetMesh()), 1);
    ASSERT_EQ(OpenEdges(tray->GetMesh()), 0);
    vtkNew<vtkTransform> frame;
    xVolumeAddHandleWidget::HandleFrame(c.direction, c.up, c.picked, false, frame);
    ASSERT_TRUE(xVolumeAddHandleWidget::MergeHandleInto(*tray, holder, up, frame->GetMatrix(), QString()));

    EXPECT_EQ(Parts(tray->GetMesh()), 1) << "the holder's feet reach the shell";
    EXPECT_EQ(OpenEdges(tray->GetMesh()), 0) << "the merged tray is closed";
    // The tray's inside (more than half a millimetre into the space between arch and shell) is
    // free of material: the feet stop within the shell.
    int dims[3];
    double spacing[3], origin[3];
    tray->GetDimensions(dims);
    tray->GetSpacing(spacing);
    tray->GetOrigin(origin);
    const double* v = tray->GetVolumeValues();
    int blocked = 0;
    for (int k = 0; k < dims[2]; ++k)
      for (int j = 0; j < dims[1]; ++j)
        for (int i = 0; i < dims[0]; ++i) {
          const double x = origin[0] + i * spacing[0], y = origin[1] + j * spacing[1], z = origin[2] + k * spacing[2];
          if (ArchDistance(x, y, z) < 2.0 && z > 1.5 && v[(vtkIdType(k) * dims[1] + j) * dims[0] + i] > 0) ++blocked;
        }
    EXPECT_EQ(blocked, 0);
  }
}

// What the holder preview shows is what the merge melts in: the holder placed from the front
// stands with its feet lengthened onto the shell in its own frame, and that shape, placed, is the
// merged one point for point; the mesh as loaded keeps its feet.
TEST(HandleFeet, ThePreviewShowsTheFeetTheMergeGives) {
  const vtkSmartPointer<vtkPolyData> holder = ShippedHolder();
  ASSERT_GT(holder->GetNumberOfPolys(), 0);
  const std::shared_ptr<xVolumeLabel> tray = TrayShell();
  const double up[3] = {0, 1, 0};
  const double direction[3] = {0, -1, 0}, viewUp[3] = {0, 0, 1};
  const double picked[3] = {0, archblock::kArc + archblock::kHalfWidth + 5.5, 6};
  vtkNew<vtkTransform> frame;
  xVolumeAddHandleWidget::HandleFrame(direction, viewUp, picked, false, frame);
  const vtkSmartPointer<vtkPolyData> shown =
      xVolumeAddHandleWidget::LengthenedHandle(*tray, holder, up, frame->GetMatrix(), true);
  const vtkSmartPointer<vtkPolyData> merged =
      xVolumeAddHandleWidget::LengthenedHandle(*tray, holder, up, frame->GetMatrix(), false);
  ASSERT_TRUE(shown && merged);
  ASSERT_EQ(shown->GetNumberOfPoints(), holder->GetNumberOfPoints());
  ASSERT_EQ(shown->GetNumberOfPolys(), holder->GetNumberOfPolys());
  double lowestLoaded = 1e9, lowestShown = 1e9, farthest = 0;
  for (vtkIdType i = 0; i < holder->GetNumberOfPoints(); ++i) {
    lowestLoaded = std::min(lowestLoaded, holder->GetPoint(i)[1]);
    lowestShown = std::min(lowestShown, shown->GetPoint(i)[1]);
    double placed[3];
    frame->TransformPoint(shown->GetPoint(i), placed);
    const double* m = merged->GetPoint(i);
    farthest = std::max(farthest, std::hypot(placed[0] - m[0], placed[1] - m[1], placed[2] - m[2]));
  }
  EXPECT_LT(lowestShown, lowestLoaded - 1.0) << "the feet reach down to the shell in the preview";
  EXPECT_LT(farthest, 1e-6) << "the preview placed is the merged holder";
  EXPECT_EQ(xVolumeAddHandleWidget::LengthenedHandle(*tray, holder, up, nullptr, true), nullptr);
}

}  // namespace
