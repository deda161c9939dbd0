// The mesh toolkit judged by CGAL: region labels against connected_components, and the quadric
// decimation against CGAL's edge-collapse simplification by the Hausdorff distance CGAL measures
// to the original surface.

#include "xMeshDecimation.h"
#include "xMeshRegions.h"
#include "xPolyData.h"

#include <gtest/gtest.h>

// GCC misreads the boost::optional placements of CGAL's edge collapse as maybe uninitialised.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <CGAL/Polygon_mesh_processing/connected_components.h>
#include <CGAL/Polygon_mesh_processing/distance.h>
#include <CGAL/Simple_cartesian.h>
#include <CGAL/Surface_mesh.h>
#include <CGAL/Surface_mesh_simplification/edge_collapse.h>
#include <CGAL/Surface_mesh_simplification/Policies/Edge_collapse/Count_ratio_stop_predicate.h>

#include <vtkAppendPolyData.h>
#include <vtkCellArray.h>
#include <vtkCleanPolyData.h>
#include <vtkIdList.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkSphereSource.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>

#include <algorithm>
#include <map>
#include <vector>

namespace {

using Kernel = CGAL::Simple_cartesian<double>;
using Mesh = CGAL::Surface_mesh<Kernel::Point_3>;
namespace PMP = CGAL::Polygon_mesh_processing;

// Points and cells are added in their own order, so vertex i and face c carry the same numbers in
// both meshes. Only three corners of a cell are read, so the input must be all triangles, and it
// must be manifold: add_face refuses a face that breaks this and adds none, which would shift the
// numbers of later faces.
Mesh ToCgal(vtkPolyData* poly) {
  Mesh mesh;
  std::vector<Mesh::Vertex_index> vertices;
  for (vtkIdType i = 0; i < poly->GetNumberOfPoints(); ++i) {
    double p[3];
    poly->GetPoint(i, p);
    vertices.push_back(mesh.add_vertex(Kernel::Point_3(p[0], p[1], p[2])));
  }
  vtkNew<vtkIdList> ids;
  for (vtkIdType c = 0; c < poly->GetNumberOfPolys(); ++c) {
    poly->GetPolys()->GetCellAtId(c, ids);
    mesh.add_face(vertices[ids->GetId(0)], vertices[ids->GetId(1)], vertices[ids->GetId(2)]);
  }
  return mesh;
}

// A resolution of n gives 2n(n-2) triangles, since the two poles are single points: 240 for 12,
// 1680 for 30 and 79200 for 200.
vtkSmartPointer<vtkPolyData> Sphere(double radius, int resolution, double shift) {
  vtkNew<vtkSphereSource> sphere;
  sphere->SetRadius(radius);
  sphere->SetThetaResolution(resolution);
  sphere->SetPhiResolution(resolution);
  vtkNew<vtkTransform> move;
  move->Translate(shift, 0, 0);
  vtkNew<vtkTransformPolyDataFilter> moved;
  moved->SetTransform(move);
  moved->SetInputConnection(sphere->GetOutputPort());
  moved->Update();
  return moved->GetOutput();
}

TEST(MeshToolkitCgalPeer, RegionsMatchConnectedComponents) {
  vtkNew<vtkAppendPolyData> append;
  // Along x the spheres span -1 to 1, 8 to 12 and -11.5 to -8.5, so none touch. They are appended
  // as middle, largest and smallest by neither rising nor falling size, so the size check below
  // also tests the order of the regions.
  append->AddInputData(Sphere(1, 12, 0));
  append->AddInputData(Sphere(2, 30, 10));
  append->AddInputData(Sphere(1.5, 20, -10));
  vtkNew<vtkCleanPolyData> clean;
  clean->SetInputConnection(append->GetOutputPort());
  clean->SetTolerance(0);
  clean->Update();
  auto mesh = vtkSmartPointer<xPolyData>::New();
  mesh->DeepCopy(clean->GetOutput());

  std::vector<std::int64_t> labels(mesh->GetNumberOfCells(), -1);
  std::vector<RegionInfo> regions;
  LabelRegions(mesh, labels, regions, nullptr);

  Mesh cgal = ToCgal(mesh);
  auto component = cgal.add_property_map<Mesh::Face_index, std::size_t>("f:cc", 0).first;
  const std::size_t count = PMP::connected_components(cgal, component);
  // Stops here on a mismatch, because the last loop indexes both lists with one counter.
  ASSERT_EQ(regions.size(), count);
  // The same partition: each of our regions maps onto one CGAL component and vice versa.
  std::map<std::int64_t, std::size_t> ours_to_theirs;
  std::vector<std::int64_t> sizes(count, 0);
  for (vtkIdType c = 0; c < mesh->GetNumberOfCells(); ++c) {
    const std::size_t theirs = component[Mesh::Face_index(static_cast<Mesh::size_type>(c))];
    // emplace keeps the first pairing of a label, so a later cell with that label in another
    // component fails. Each component owns a cell, so with as many labels as components no two
    // labels can share one.
    auto [it, inserted] = ours_to_theirs.emplace(labels[c], theirs);
    EXPECT_EQ(it->second, theirs) << "cell " << c;
    ++sizes[theirs];
  }
  // Sorting through reverse iterators puts the largest first, the order expected of the regions.
  std::sort(sizes.rbegin(), sizes.rend());
  for (std::size_t r = 0; r < regions.size(); ++r) EXPECT_EQ(regions[r].size, sizes[r]);
}

TEST(MeshToolkitCgalPeer, DecimationStaysAsCloseAsCgalEdgeCollapse) {
  auto sphere = Sphere(10, 200, 0);
  auto ours = vtkSmartPointer<xPolyData>::New();
  DecimateMesh(sphere, ours, 0.9f, nullptr, false, "Mesh Simplify", 5.f);

  Mesh original = ToCgal(sphere);
  // edge_collapse works in place, so it gets a copy and the original stays as the reference.
  Mesh theirs = original;
  namespace SMS = CGAL::Surface_mesh_simplification;
  // The ratio counts edges, but a closed triangle mesh has 1.5 edges per face, so a tenth of the
  // faces remains too.
  SMS::Count_ratio_stop_predicate<Mesh> stop(0.1);
  SMS::edge_collapse(theirs, stop);

  const double oursFaces = static_cast<double>(ours->GetNumberOfPolys());
  const double theirFaces = static_cast<double>(theirs.number_of_faces());
  // Both must keep 6336 to 9504 of the 79200 triangles, otherwise the one that removed less would
  // win on distance.
  EXPECT_NEAR(oursFaces / sphere->GetNumberOfPolys(), 0.1, 0.02);
  EXPECT_NEAR(theirFaces / sphere->GetNumberOfPolys(), 0.1, 0.02);

  Mesh oursCgal = ToCgal(ours);
  // The sphere's area is about 1257, so roughly 5000 samples are taken on each simplified mesh and
  // measured one way, to the original.
  const auto samples = PMP::parameters::number_of_points_per_area_unit(4);
  const double oursDistance = PMP::approximate_Hausdorff_distance<CGAL::Sequential_tag>(oursCgal, original, samples);
  const double theirDistance = PMP::approximate_Hausdorff_distance<CGAL::Sequential_tag>(theirs, original, samples);
  EXPECT_LE(oursDistance, 2.0 * theirDistance + 1e-3) << "ours " << oursDistance << ", CGAL " << theirDistance;
}

}  // namespace
