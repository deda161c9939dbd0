// The boundary extrusion judged by admesh (closed, nothing to mend) and vtkMassProperties (the
// volume the extrusion adds) on VTK's own hemisphere.
#include "AdmeshReport.h"
#include "xMeshCleaning.h"
#include "xMeshOffsetJob.h"
#include "xPolyData.h"

#include <gtest/gtest.h>

#include <vtkMassProperties.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>
#include <vtkSphereSource.h>

#include <cmath>

namespace {

vtkSmartPointer<vtkPolyData> Dome() {
  vtkNew<vtkSphereSource> sphere;
  sphere->SetRadius(2.0);
  sphere->SetThetaResolution(24);
  sphere->SetPhiResolution(12);
  sphere->SetEndPhi(90);
  sphere->Update();
  auto dome = vtkSmartPointer<vtkPolyData>::New();
  CopyMesh(sphere->GetOutput(), dome, false, false);
  return dome;
}

double Volume(vtkPolyData* mesh) {
  vtkNew<vtkMassProperties> mass;
  mass->SetInputData(mesh);
  mass->Update();
  return mass->GetVolume();
}

}  // namespace

TEST(MeshOffsetJobPeer, CappedExtrusionsOfAHemisphereAreClosedSolids) {
  const float up[3] = {0, 0, 1};
  double translated[2] = {0, 0};
  for (const bool projected : {false, true}) {
    // In the plane a step of the rim's radius would shrink the rim away (Run answers false).
    for (const float distance : {projected ? 0.5f : 1.0f, projected ? 1.0f : 2.0f}) {
      SCOPED_TRACE(testing::Message() << projected << " " << distance);
      auto dome = Dome();
      ASSERT_TRUE(xMeshOffsetJob(dome, up, distance, projected, xMeshOffsetJob::LongestLoop, 4).Run(true));
      const vltest::AdmeshReport report = vltest::RunAdmesh(dome);
      ASSERT_TRUE(report.ran) << "admesh did not run";
      EXPECT_TRUE(report.NothingToMend()) << report.text;
      EXPECT_EQ(report.parts, 1);
      // Wound outward like the dome: a positive volume, the same for both judges.
      EXPECT_GT(report.volume, 0.0);
      EXPECT_NEAR(report.volume, Volume(dome), 1e-3 * report.volume);
      if (!projected) translated[distance > 1.5f ? 1 : 0] = report.volume;
    }
  }
  auto gone = Dome();
  EXPECT_FALSE(xMeshOffsetJob(gone, up, 2.5f, true, xMeshOffsetJob::LongestLoop, 4).Run(true));
  // One more unit down adds a prism of the rim's 24-gon.
  const double rimArea = 0.5 * 24 * 4.0 * std::sin(2.0 * vtkMath::Pi() / 24);
  EXPECT_NEAR(translated[1] - translated[0], rimArea, 1e-3);
}
