// The STL file of the render window's surface generation read by CGAL: a ball in the volume
// gives a closed, outward-oriented mesh whose volume is the ball's, within a tenth of a voxel
// over its surface.

#include "../../../tests/GeneratedVolume.h"
#include "TRenderWindow.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/IO/polygon_mesh_io.h>
#include <CGAL/Polygon_mesh_processing/measure.h>
#include <CGAL/Polygon_mesh_processing/orientation.h>
#include <CGAL/Surface_mesh.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Mesh = CGAL::Surface_mesh<Kernel::Point_3>;
namespace PMP = CGAL::Polygon_mesh_processing;

constexpr double kPi = 3.14159265358979323846;

TEST(SurfaceGenerationPeer, BallStlIsClosedWithTheBallsVolume) {
  vltest::App();
  struct Case {
    std::array<double, 3> spacing;
    std::array<int, 3> dims;
    std::array<int, 3> reduction;
    double tolerance;
  };
  const Case cases[] = {
      {{0.5, 0.5, 0.5}, {48, 48, 48}, {1, 1, 1}, 0.01},
      {{0.5, 0.5, 0.5}, {48, 48, 48}, {2, 2, 1}, 0.03},
      {{0.3, 0.3, 0.6}, {80, 80, 40}, {2, 2, 2}, 0.03},
  };
  const double radius = 9.0;  // mm
  const double expected = 4.0 / 3.0 * kPi * radius * radius * radius;
  TRenderWindow view;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "spacing " << c.spacing[0] << " reduction " << c.reduction[0]
                                    << c.reduction[1] << c.reduction[2]);
    std::array<double, 3> centre{};
    for (int a = 0; a < 3; ++a) centre[a] = (c.dims[a] - 1) * c.spacing[a] / 2.0;
    const auto spacing = c.spacing;
    vltest::GeneratedVolume volume(
        c.dims, c.spacing,
        [&](int i, int j, int k) {
          const double d = std::sqrt(std::pow(i * spacing[0] - centre[0], 2) +
                                     std::pow(j * spacing[1] - centre[1], 2) +
                                     std::pow(k * spacing[2] - centre[2], 2));
          return static_cast<short>(std::clamp(1000.0 + 100.0 * (radius - d), -1000.0, 3000.0));
        },
        true);
    const QString path = view.GenerateSurface(1000.0, c.reduction.data());

    Mesh mesh;
    ASSERT_TRUE(PMP::IO::read_polygon_mesh(QFile::encodeName(path).toStdString(), mesh));
    ASSERT_GT(mesh.number_of_faces(), 0u);
    EXPECT_TRUE(CGAL::is_closed(mesh));
    EXPECT_TRUE(PMP::is_outward_oriented(mesh));
    EXPECT_NEAR(PMP::volume(mesh), expected, c.tolerance * expected);
    QFile::remove(path);
  }
}

}  // namespace
