// The notch surface judged by peers: admesh finds the default notch and those of a smaller
// rounding, of a rounding above half the thickness and of ends that meet closed with nothing to
// mend and of the worked-out volume (the prism plus Pappus' ends), vtkMassProperties agrees, and
// CGAL finds the clamped builds closed and free of self-intersections; the world mesh the abutment
// booleans with stays so after its refinement.
#include "../../abutments/tests/NotchExpectations.h"

#include "AdmeshReport.h"
#include "xAbutmentNotch.h"
#include "xCgalMeshes.h"

#include <gtest/gtest.h>

#include <CGAL/Polygon_mesh_processing/self_intersections.h>

#include <vtkMassProperties.h>
#include <vtkNew.h>
#include <vtkPolyData.h>

namespace {

using notchtest::Sizes;

TEST(AbutmentNotchPeer, ClosedSelfIntersectionFreeAndOfItsVolume) {
  const xAbutmentNotchParameters cases[] = {
      Sizes(1, 3, 4, 0.5f), Sizes(1, 3, 4, 0.3f), Sizes(0.1f, 3, 4, 0.5f), Sizes(1, 0.5f, 4, 0.5f)};
  for (const auto& values : cases) {
    SCOPED_TRACE(testing::Message() << values.Thickness << " " << values.Width << " " << values.Roundness);
    xAbutmentNotch notch;
    notch.SetParameters(values);
    const double expected = notchtest::For(values).volume;
    const vltest::AdmeshReport admesh = vltest::RunAdmesh(notch.GetMesh());
    ASSERT_TRUE(admesh.ran) << admesh.text;
    EXPECT_TRUE(admesh.NothingToMend()) << admesh.text;
    EXPECT_EQ(admesh.parts, 1) << admesh.text;
    EXPECT_NEAR(admesh.volume, expected, 0.001 * expected);
    vtkNew<vtkMassProperties> mass;
    mass->SetInputData(notch.GetMesh());
    mass->Update();
    EXPECT_NEAR(mass->GetVolume(), expected, 0.001 * expected);

    vtkNew<vtkPolyData> world;
    notch.GetWorldMesh(world);
    for (vtkPolyData* mesh : {notch.GetMesh(), static_cast<vtkPolyData*>(world)}) {
      const vltest::CgalMesh cgal = vltest::ToCgalMesh(mesh);
      EXPECT_TRUE(CGAL::is_closed(cgal));
      EXPECT_FALSE(CGAL::Polygon_mesh_processing::does_self_intersect(cgal));
    }
  }
}

}  // namespace
