// TMeshBoolean judged by CGAL's Nef polyhedra, which compute a boolean exactly and tell whether
// its result is a two-manifold (is_simple), on two bodies that share their bottom and whose
// differences touch themselves at points of the rim: the boolean must refuse exactly the
// results that are no two-manifold, and what it gives must hold the exact result's volume.

#include "TMeshBoolean.h"
#include "TOffMeshReader.h"
#include "xCgalMeshes.h"

#include <gtest/gtest.h>

#include <vtkPolyData.h>

// GCC misreads the comparisons of the exact kernel's filtered predicates as maybe uninitialised.
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <CGAL/Exact_predicates_exact_constructions_kernel.h>
#include <CGAL/Nef_polyhedron_3.h>
#include <CGAL/Polygon_mesh_processing/measure.h>
#include <CGAL/Polygon_mesh_processing/orientation.h>
#include <CGAL/Surface_mesh.h>
#include <CGAL/boost/graph/convert_nef_polyhedron_to_polygon_mesh.h>

#include <string>

namespace {

using ExactKernel = CGAL::Exact_predicates_exact_constructions_kernel;
using ExactMesh = CGAL::Surface_mesh<ExactKernel::Point_3>;
using NefBody = CGAL::Nef_polyhedron_3<ExactKernel>;

// The closed triangle mesh as an exact surface, facing outwards.
ExactMesh ExactSurface(vtkPolyData* mesh) {
  ExactMesh out = vltest::ToCgalMesh<ExactKernel>(mesh);
  namespace PMP = CGAL::Polygon_mesh_processing;
  if (!PMP::is_outward_oriented(out)) PMP::reverse_face_orientations(out);
  return out;
}

double NefVolume(const NefBody& body) {
  ExactMesh surface;
  CGAL::convert_nef_polyhedron_to_polygon_mesh(body, surface, true);
  return CGAL::to_double(CGAL::Polygon_mesh_processing::volume(surface));
}

}  // namespace

TEST(TMeshBooleanNefPeer, BodiesOnOneBottomAreRefusedExactlyWhereTheExactResultIsNoTwoManifold) {
  const std::string data = std::string(VL_SOURCE_DIR) + "/geometry/cut/tests/data/";
  for (const char* crop : {"rim_pinch_wide", "rim_pinch_narrow"}) {
    SCOPED_TRACE(crop);
    const TOffMeshReader a(QString::fromStdString(data + crop + "_a.off"));
    const TOffMeshReader b(QString::fromStdString(data + crop + "_b.off"));
    ASSERT_TRUE(a.IsValid() && b.IsValid());
    const NefBody nefA(ExactSurface(a.GetPolyData())), nefB(ExactSurface(b.GetPolyData()));
    ASSERT_TRUE(nefA.is_simple() && nefB.is_simple());
    struct Operation {
      int code;
      NefBody exact;
    };
    const Operation operations[] = {{TMeshBoolean::kUnion, nefA + nefB},
                                    {TMeshBoolean::kIntersection, nefA * nefB},
                                    {TMeshBoolean::kDifference, nefA - nefB},
                                    {TMeshBoolean::kReverseDifference, nefB - nefA}};
    for (const Operation& operation : operations) {
      SCOPED_TRACE(::testing::Message() << "operation " << operation.code);
      const TMeshBoolean::Result result = TMeshBoolean::Compute(a.GetPolyData(), b.GetPolyData(), operation.code);
      EXPECT_EQ(result.ok, operation.exact.is_simple()) << result.message;
      if (!result.ok) {
        EXPECT_EQ(result.message, "The result would not be a manifold surface.");
        continue;
      }
      const TMeshBoolean::SurfaceInfo info = TMeshBoolean::Inspect(result.mesh);
      EXPECT_TRUE(info.boundsVolume) << info.message;
      // The slivers mended along the shared bottom move the surface less than they are thin.
      EXPECT_NEAR(info.volume, NefVolume(operation.exact), 1e-6);
    }
  }
}
