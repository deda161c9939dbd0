#pragma once
// The CGAL surface mesh the peer tests and benchmarks judge our meshes with: points of the
// inexact-constructions kernel.  Cheap to include: no algorithm comes with it.

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Surface_mesh.h>

namespace vltest {

using CgalKernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using CgalMesh = CGAL::Surface_mesh<CgalKernel::Point_3>;

}  // namespace vltest
