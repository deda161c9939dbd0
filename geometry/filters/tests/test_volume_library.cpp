// Distance volumes back to meshes: the offset round trip of a sphere, the piece a seed picks, the
// decimation budget and an iso value the volume never reaches.

#include "xDistanceMapOperations.h"
#include "xGeometryLog.h"
#include "xIsoSurface.h"
#include "xSignedVolume.h"
#include "xVolumeLibrary.h"
#include "../../mesh/tests/xTestMeshes.h"

#include <gtest/gtest.h>

#include <vtkAppendPolyData.h>
#include <vtkCellArray.h>
#include <vtkIdList.h>
#include <vtkImageData.h>
#include <vtkMath.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Returns a moved copy and leaves the given mesh alone. The smart pointer takes its own reference
// to the output, so the mesh outlives the filter that made it.
vtkSmartPointer<vtkPolyData> Moved(vtkPolyData* mesh, double x, double y, double z) {
  vtkNew<vtkTransform> t;
  t->Translate(x, y, z);
  vtkNew<vtkTransformPolyDataFilter> f;
  f->SetInputData(mesh);
  f->SetTransform(t);
  f->Update();
  return f->GetOutput();
}

// Collects the geometry log for as long as it lives. The logger holds this object's address, so it
// must not be copied or moved while in use. The destructor puts in an empty logger, not the
// earlier one, so two of these must not overlap.
struct LogLines {
  std::vector<std::string> lines;
  LogLines() {
    SetGeometryLogger([this](const std::string& l) { lines.push_back(l); });
  }
  ~LogLines() { SetGeometryLogger({}); }
};

}  // namespace

TEST(VolumeLibrary, OffsetGrowsAndShrinksASphereInItsOwnPlace) {
  const double r = 5.0;
  struct Case {
    float d;
    double radius;
  };
  // The expected radius is r + d: 5 + 1 = 6 when growing, 5 - 1.5 = 3.5 when shrinking.
  for (const Case c : {Case{1.0f, 6.0}, Case{-1.5f, 3.5}}) {
    auto sphere = Moved(xtest::Sphere(r, 64), 10.0, -3.0, 2.0);
    ASSERT_TRUE(OffsetMeshByDistanceMap(sphere, c.d, true, 1.0f, false, 90, QString()));
    // The volume is signed, so this also tests the facing of the triangles: an inside-out sphere
    // would give a negative value. Two percent of volume is about 0.7 percent of radius, or 0.04
    // at radius 6.
    const double exact = 4.0 / 3.0 * vtkMath::Pi() * std::pow(c.radius, 3);
    EXPECT_NEAR(SignedVolume(sphere), exact, 0.02 * exact) << "d " << c.d << ": outward and of the offset size";
    double centre[3];
    sphere->GetCenter(centre);
    EXPECT_NEAR(centre[0], 10.0, 0.05);
    EXPECT_NEAR(centre[1], -3.0, 0.05);
    EXPECT_NEAR(centre[2], 2.0, 0.05);
  }
  // Shrinking beyond the thickness finds no surface: the mesh stays as it was.
  auto sphere = xtest::Sphere(r, 32);
  const vtkIdType cells = sphere->GetNumberOfPolys();
  double before[3];
  sphere->GetPoint(7, before);
  EXPECT_FALSE(OffsetMeshByDistanceMap(sphere, -7.0f, true, 1.0f, false, 40, QString()));
  EXPECT_EQ(sphere->GetNumberOfPolys(), cells);
  double after[3];
  sphere->GetPoint(7, after);
  for (int a = 0; a < 3; ++a) EXPECT_NEAR(after[a], before[a], 1e-4);
  vtkNew<vtkPolyData> empty;
  EXPECT_FALSE(OffsetMeshByDistanceMap(empty, 1.0f, true, 1.0f, false, 40, QString()));
}

TEST(VolumeLibrary, KeepsTheLargestPieceOrTheSeededOneAndDecimatesToTheBudget) {
  vtkNew<vtkAppendPolyData> both;
  both->AddInputData(xtest::Sphere(5.0, 40));
  // The surfaces are 5 apart, from x = 5 to x = 10, so the 0.5 level gives two separate pieces.
  both->AddInputData(Moved(xtest::Sphere(2.0, 24), 12.0, 0.0, 0.0));
  both->Update();
  vtkNew<vtkImageData> volume;
  const float margins[6] = {1, 1, 1, 1, 1, 1};
  ComputeDistanceMap(both->GetOutput(), volume, 1.0f, true, margins, 80, QString());

  // Installed after the volume is built, so the line counts below cover the reconstruction calls
  // alone.
  LogLines log;
  vtkNew<vtkPolyData> large;
  ASSERT_TRUE(xVolumeLibrary::MeshVolumeReconstruct(large, volume, 0.5, false, nullptr));
  EXPECT_NEAR(large->GetCenter()[0], 0.0, 0.1) << "the bigger sphere";
  EXPECT_TRUE(log.lines.empty()) << "no decimation, no line";
  // The seed need not touch a piece: it is 3 above the top of the small sphere, but 13 - 5 = 8
  // from the large one.
  const double seed[3] = {12.0, 0.0, 5.0};
  vtkNew<vtkPolyData> small;
  ASSERT_TRUE(xVolumeLibrary::MeshVolumeReconstruct(small, volume, 0.5, false, seed));
  EXPECT_NEAR(small->GetCenter()[0], 12.0, 0.1);
  EXPECT_GT(SignedVolume(small), 0.0);

  // A mesh of many triangles as the budget: nothing to remove, the ratio 0 is still logged.
  vtkNew<vtkPolyData> rich;
  // The mesh passed in is both the triangle budget and the output, so it has to be filled before
  // the call and its own triangles are gone afterwards.
  rich->DeepCopy(xtest::Sphere(5.0, 300));
  ASSERT_TRUE(xVolumeLibrary::MeshVolumeReconstruct(rich, volume, 0.5, true, nullptr));
  EXPECT_EQ(rich->GetNumberOfPolys(), large->GetNumberOfPolys());
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines.back(), "xVolumeLibrary::MeshVolumeReconstruct::QuadricDecimate::0");
  // A mesh of few triangles: at most three quarters go.
  vtkNew<vtkPolyData> poor;
  poor->DeepCopy(xtest::Sphere(5.0, 8));
  ASSERT_TRUE(xVolumeLibrary::MeshVolumeReconstruct(poor, volume, 0.5, true, nullptr));
  EXPECT_EQ(log.lines.back(), "xVolumeLibrary::MeshVolumeReconstruct::QuadricDecimate::0.75");
  EXPECT_NEAR(static_cast<double>(poor->GetNumberOfPolys()), 0.25 * large->GetNumberOfPolys(),
              0.02 * large->GetNumberOfPolys());

  // An iso value beyond every voxel: false, the caller's mesh kept.
  const vtkIdType kept = large->GetNumberOfPolys();
  // The mesh still holds the earlier piece, so an unchanged count shows that neither call cleared
  // it before failing.
  EXPECT_FALSE(xVolumeLibrary::MeshVolumeReconstruct(large, volume, 1e6, true, nullptr));
  EXPECT_FALSE(ExtractIsoSurface(volume, 1e6f, large));
  EXPECT_EQ(large->GetNumberOfPolys(), kept);
}
