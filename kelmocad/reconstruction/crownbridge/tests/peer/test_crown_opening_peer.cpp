// Opening crowns on the patch near each contour against cutting the whole crown as one piece
// (the strip pre-split on the whole crown, then the cut): the same triangles, the same area by
// vtkMassProperties, the same rims.  Balls in a row with shaped connectors between them give the
// contours: an end crown with one opening, the middle crown with two at once, the middle crown
// opened one contour at a time (the second on an open crown).

#include "../../../../core/tests/CADRuntimeFixture.h"
#include "MeshChecks.h"
#include "MeshFixtures.h"
#include "TestSupport.h"
#include "xArchivedMeshes.h"
#include "xCrownConnector.h"
#include "xCrownOpening.h"
#include "xCutSelection.h"
#include "xDocument.h"
#include "xMeshCleaning.h"
#include "xMeshLabel.h"
#include "xMeshRegions.h"
#include "xPointSequences.h"

#include <gtest/gtest.h>

#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataConnectivityFilter.h>
#include <vtkSTLReader.h>
#include <vtkSmartPointer.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double kRadius = 5.0;
constexpr double kGap = 0.6;

// The whole-crown cut of one opening, as the unit bridge made it before it worked on patches.
bool OpenWhole(vtkPolyData* crown, const xCrownOpening& opening, vtkPoints* rim) {
  vtkNew<vtkPoints> loop;
  loop->SetDataTypeToFloat();
  loop->DeepCopy(opening.contour);
  ClosePointLoop(loop);
  vtkNew<vtkPolyData> contact;
  xCutSelection::StripRequested = true;
  xCutSelection::StripOffset = 0.0f;
  xCutSelection cut(crown, contact, crown, loop, 1);
  cut.SetSeedPoint(opening.reference[0], opening.reference[1], opening.reference[2]);
  cut.SetDirection(opening.reference[0], opening.reference[1], opening.reference[2]);
  if (!cut.CutMeshInsideLoop(false)) return false;
  ExtractLargestRegion(crown, crown);
  CleanMesh(crown, crown, false, false, false, std::string());
  double start[3];
  opening.contour->GetPoint(0, start);
  return NearestBoundaryLoop(crown, start, rim);
}

double Area(vtkPolyData* mesh) { return vltest::MeasureMesh(mesh).area; }

}  // namespace

TEST(CrownOpeningPeer, PatchCutsMatchTheWholeCrownCut) {
  vltest::App();
  CADRuntimeFixture runtime;
  const double step = 2 * kRadius + kGap;
  std::vector<std::shared_ptr<xMeshLabel>> balls;
  for (int k = 0; k < 3; ++k) {
    const double centre[3] = {k * step, 0, 0};
    balls.push_back(std::make_shared<xMeshLabel>(QString::number(11 + k), 5, 10 + k,
                                                 vltest::SphereMesh(120, 60, kRadius, centre), false));
    runtime.document->AddObject(balls.back(), false);
  }
  std::vector<std::unique_ptr<xCrownConnector>> connectors;
  for (int k = 1; k < 3; ++k) {
    connectors.push_back(std::make_unique<xCrownConnector>(balls[k - 1].get(), balls[k].get()));
    const float left = float((k - 1) * step + kRadius);
    connectors.back()->ConnectionPoints = {{left, 0, 0}, {left + float(kGap / 2), 0, 0}, {left + float(kGap), 0, 0}};
    connectors.back()->CenterNormal = {1, 0, 0};
    ASSERT_TRUE(connectors.back()->Build(1.2f, 1.0f));
  }
  // The middle crown's openings: its left side (connector 0's right end), then its right side.
  const xCrownOpening left{connectors[0]->RightContour->GetPoints(), connectors[0]->ConnectionPoints[2]};
  const xCrownOpening right{connectors[1]->LeftContour->GetPoints(), connectors[1]->ConnectionPoints[0]};
  const struct {
    const char* name;
    int crown;
    std::vector<std::vector<xCrownOpening>> calls;  // one OpenCrownAlongContours per entry
  } cases[] = {
      {"end crown, one opening", 0, {{{connectors[0]->LeftContour->GetPoints(), connectors[0]->ConnectionPoints[0]}}}},
      {"middle crown, two openings at once", 1, {{left, right}}},
      {"middle crown, one opening at a time", 1, {{left}, {right}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    vtkNew<vtkPolyData> patched, whole;
    balls[size_t(c.crown)]->GetWorldMesh(patched);
    balls[size_t(c.crown)]->GetWorldMesh(whole);
    std::vector<vtkSmartPointer<vtkPoints>> rims, wholeRims;
    for (const auto& call : c.calls) {
      std::vector<vtkSmartPointer<vtkPoints>> opened;
      size_t failed = 0;
      ASSERT_EQ(OpenCrownAlongContours(patched, call, opened, failed), xCrownOpeningResult::Opened);
      ASSERT_EQ(opened.size(), call.size());
      rims.insert(rims.end(), opened.begin(), opened.end());
      for (const xCrownOpening& opening : call) {
        wholeRims.push_back(vtkSmartPointer<vtkPoints>::New());
        ASSERT_TRUE(OpenWhole(whole, opening, wholeRims.back()));
      }
    }
    EXPECT_EQ(patched->GetNumberOfPolys(), whole->GetNumberOfPolys());
    EXPECT_EQ(patched->GetNumberOfPoints(), whole->GetNumberOfPoints());
    EXPECT_NEAR(Area(patched), Area(whole), 1e-6 * Area(whole));
    ASSERT_EQ(rims.size(), wholeRims.size());
    for (size_t i = 0; i < rims.size(); ++i) {
      ASSERT_TRUE(rims[i]);
      EXPECT_EQ(rims[i]->GetNumberOfPoints(), wholeRims[i]->GetNumberOfPoints()) << "rim " << i;
      EXPECT_NEAR(PolylineLength(rims[i], true), PolylineLength(wholeRims[i], true), 1e-4) << "rim " << i;
    }
  }
}

// A natural crown of a walked bridge (35, merged onto its die) with the contour of its connector
// to the pontic: the patch openings refuse it and the whole-crown cut used to leave a small hole
// beside the new rim, so the unit bridge built on it was open.  The opened crown must have the
// opening's rim as its only open edges (vtkFeatureEdges), in one piece.
TEST(CrownOpeningPeer, ANaturalCrownOpensWithItsOneRimAndNoHoleBesideIt) {
  const std::string data = std::string(VL_SOURCE_DIR) + "/kelmocad/reconstruction/crownbridge/tests/data/";
  vtkNew<vtkSTLReader> reader;
  reader->SetFileName((data + "natural_crown_35.stl").c_str());
  reader->Update();
  vtkNew<vtkPolyData> crown;
  crown->DeepCopy(reader->GetOutput());
  ASSERT_GT(crown->GetNumberOfPolys(), 0);
  ASSERT_EQ(vltest::BoundaryEdges(crown, vltest::kWithNonManifold)->GetNumberOfLines(), 0);  // closed before

  // The reference point (the connector's end on the crown), then the contour's points.
  std::ifstream text(data + "natural_crown_35_contour.txt");
  xCrownOpening opening;
  ASSERT_TRUE(text >> opening.reference[0] >> opening.reference[1] >> opening.reference[2]);
  vtkNew<vtkPoints> contour;
  contour->SetDataTypeToFloat();
  for (float x, y, z; text >> x >> y >> z;) contour->InsertNextPoint(x, y, z);
  ASSERT_EQ(contour->GetNumberOfPoints(), xCrownConnector::ContourResolution);
  opening.contour = contour;

  std::vector<vtkSmartPointer<vtkPoints>> rims;
  size_t failed = 0;
  ASSERT_EQ(OpenCrownAlongContours(crown, {opening}, rims, failed), xCrownOpeningResult::Opened);
  ASSERT_EQ(rims.size(), 1u);
  ASSERT_TRUE(rims[0]);
  EXPECT_GT(rims[0]->GetNumberOfPoints(), 100);  // the opening itself stays open
  // Only the rim is open: as many open edges as rim points, no non-manifold edge.
  EXPECT_EQ(vltest::BoundaryEdges(crown, vltest::kWithNonManifold)->GetNumberOfLines(), rims[0]->GetNumberOfPoints());
  vtkNew<vtkPolyDataConnectivityFilter> parts;
  parts->SetInputData(crown);
  parts->SetExtractionModeToAllRegions();
  parts->Update();
  EXPECT_EQ(parts->GetNumberOfExtractedRegions(), 1);
}
