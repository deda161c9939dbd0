// A drag's collision pass: eight implants with sleeves (each with its safety zone) standing in a
// closed surface model of about 500,000 triangles, through the 3D item collection's pass
// (TItem3DCollection::CheckCollisions with the dragged implant: implant, zone and sleeve pairs,
// and each sleeve against the model through the depth probe), against the same pairs through
// CGAL AABB trees in the same run: each mesh's tree built once beforehand (as ours keep their
// box trees), every pair tested with the smaller mesh's triangles against the larger one's tree
// until the first contact, and each probe's touching model triangles all collected.  Counter
// `ratio` is ours / reference of the median times (`ours_ms`, `reference_ms`).

#include "../planner/scene/tests/FakePlannerServices.h"
#include "GlobalSettings.h"
#include "PlannerGlobals.h"
#include "TImplant.h"
#include "TImplantVTK.h"
#include "TItem3DCollection.h"
#include "TObjectType.h"
#include "TRawData.h"

#include "BenchTiming.h"

#include <benchmark/benchmark.h>

#include <CGAL/AABB_face_graph_triangle_primitive.h>
#include <CGAL/AABB_traits.h>
#include <CGAL/AABB_tree.h>
#include <CGAL/Simple_cartesian.h>
#include <CGAL/Surface_mesh.h>

#include <QApplication>

#include <vtkActor.h>
#include <vtkCellArray.h>
#include <vtkLinearExtrusionFilter.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkRegularPolygonSource.h>
#include <vtkAppendPolyData.h>
#include <vtkSphereSource.h>
#include <vtkTransform.h>
#include <vtkTriangleFilter.h>

#include <memory>
#include <vector>

namespace {

using benchtiming::Clock;
using benchtiming::Seconds;
using Kernel = CGAL::Simple_cartesian<double>;
using Mesh = CGAL::Surface_mesh<Kernel::Point_3>;
using Primitive = CGAL::AABB_face_graph_triangle_primitive<Mesh>;
using Tree = CGAL::AABB_tree<CGAL::AABB_traits<Kernel, Primitive>>;

constexpr double kSpacing = 0.5;
constexpr int kImplants = 8;

struct Volume {
  Volume() : voxels(8, 0), positions(6, 0.0) {
    const int dims[3] = {2, 2, 2};
    const double spacing[3] = {kSpacing, kSpacing, kSpacing};
    positions[5] = kSpacing;
    raw = std::make_unique<TRawData>(voxels.data(), dims, spacing, orientation, positions.data(),
                                     500, 2000);
    xRawDataGlobal = raw.get();
  }
  ~Volume() { xRawDataGlobal = nullptr; }
  std::vector<short> voxels;
  std::vector<double> positions;
  double orientation[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  std::unique_ptr<TRawData> raw;
};

class ModelCollection : public TItem3DCollection {
 public:
  using TItem3DCollection::AppendItem;
};

// A mesh's triangles placed in the world, as CGAL's surface mesh.
Mesh Placed(TPolyObjectVTK* part) {
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputData(part->GetPolyData());
  triangles->Update();
  vtkPolyData* mesh = triangles->GetOutput();
  vtkMatrix4x4* matrix = part->GetActor()->GetMatrix();
  Mesh out;
  std::vector<Mesh::Vertex_index> vertices;
  for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) {
    double p[4] = {0, 0, 0, 1}, w[4];
    mesh->GetPoint(i, p);
    p[3] = 1;
    matrix->MultiplyPoint(p, w);
    vertices.push_back(out.add_vertex(Kernel::Point_3(w[0], w[1], w[2])));
  }
  vtkIdType count = 0;
  const vtkIdType* ids = nullptr;
  vtkCellArray* polys = mesh->GetPolys();
  for (polys->InitTraversal(); polys->GetNextCell(count, ids);) {
    if (count == 3) out.add_face(vertices[size_t(ids[0])], vertices[size_t(ids[1])], vertices[size_t(ids[2])]);
  }
  return out;
}

// The probe the sleeve depth uses, placed at the connection point: four prisms, 13 sleeve
// lengths high.
Mesh Probe(TImplant& implant) {
  const double R = implant.GetSleeveOuterRadius(), b = (R - implant.GetSleeveInnerRadius()) / 3;
  const int sides[4] = {13, 11, 7, 5};
  vtkNew<vtkAppendPolyData> append;
  for (int i = 0; i < 4; ++i) {
    vtkNew<vtkRegularPolygonSource> polygon;
    polygon->SetRadius(R - i * b);
    polygon->SetNumberOfSides(sides[i]);
    polygon->Update();
    append->AddInputData(polygon->GetOutput());
  }
  vtkNew<vtkLinearExtrusionFilter> extrusion;
  extrusion->SetInputConnection(append->GetOutputPort());
  extrusion->SetScaleFactor(13 * implant.GetSleeveLength());
  extrusion->SetVector(0, 0, 1);
  extrusion->SetExtrusionTypeToVectorExtrusion();
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(extrusion->GetOutputPort());
  triangles->Update();
  vtkNew<vtkTransform> placement;
  placement->SetMatrix(implant.GetSleeveObject()->GetActor()->GetMatrix());
  placement->Translate(0, 0, -implant.GetSleeveOffset());
  vtkPolyData* mesh = triangles->GetOutput();
  Mesh out;
  std::vector<Mesh::Vertex_index> vertices;
  for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) {
    double w[3];
    placement->TransformPoint(mesh->GetPoint(i), w);
    vertices.push_back(out.add_vertex(Kernel::Point_3(w[0], w[1], w[2])));
  }
  vtkIdType count = 0;
  const vtkIdType* ids = nullptr;
  vtkCellArray* polys = mesh->GetPolys();
  for (polys->InitTraversal(); polys->GetNextCell(count, ids);) {
    if (count == 3) out.add_face(vertices[size_t(ids[0])], vertices[size_t(ids[1])], vertices[size_t(ids[2])]);
  }
  return out;
}

struct Solid {
  Mesh mesh;
  std::unique_ptr<Tree> tree;
};

Solid MakeSolid(Mesh mesh) {
  Solid solid{std::move(mesh), nullptr};
  solid.tree = std::make_unique<Tree>(faces(solid.mesh).first, faces(solid.mesh).second, solid.mesh);
  solid.tree->accelerate_distance_queries();
  return solid;
}

// First contact: the smaller mesh's triangles against the larger one's tree.
bool Touch(const Solid& a, const Solid& b) {
  const Solid& small = a.mesh.number_of_faces() <= b.mesh.number_of_faces() ? a : b;
  const Solid& large = &small == &a ? b : a;
  for (auto f : faces(small.mesh)) {
    auto h = small.mesh.halfedge(f);
    const Kernel::Triangle_3 t(small.mesh.point(small.mesh.source(h)),
                               small.mesh.point(small.mesh.target(h)),
                               small.mesh.point(small.mesh.target(small.mesh.next(h))));
    if (large.tree->do_intersect(t)) return true;
  }
  return false;
}

void BM_ImplantCollisionPass(benchmark::State& state) {
  GlobalSettingsOpen();
  Volume volume;
  scenetest::FakePlannerServices services;
  ModelCollection collection;
  services.item3DCollection = &collection;

  // The model: a sphere of radius 100 whose top lies at z = 0, about 500,000 triangles.
  vtkNew<vtkSphereSource> sphere;
  sphere->SetRadius(100);
  sphere->SetCenter(0, 0, -100);
  sphere->SetThetaResolution(500);
  sphere->SetPhiResolution(502);
  sphere->Update();
  {
    auto model = std::make_unique<TImplant>();
    model->SetGenericMesh(1, 1);
    model->SetType(_MODEL);
    TImplantVTK* body = model->GetImplantMesh();
    body->SetPolyData(sphere->GetOutput());
    vtkActor* actor = body->GetActor();
    actor->SetOrigin(0, 0, 0);
    actor->SetPosition(0, 0, 0);
    actor->SetOrientation(0, 0, 0);
    collection.AppendItem(std::move(model));
  }
  TImplant* modelObject = qobject_cast<TImplant*>(collection.FindItemOfType(_MODEL));
  const double triangles = double(modelObject->GetImplantMesh()->GetPolyData()->GetNumberOfCells());

  // Eight implants in a row, platforms near the top of the model; neighbours' zones overlap.
  std::vector<TImplant*> implants;
  for (int i = 0; i < kImplants; ++i) {
    TImplant* implant = collection.CreateImplant(0, false);
    const double centre[3] = {-42 + 12.0 * i, 0, -12}, axis[3] = {0, 0, 1}, up[3] = {1, 0, 0};
    implant->SetImplantOrientation(centre, axis, up, 20);
    implant->SetSleeveParameters(5, 4, 4, 3, "", 0);
    implant->UpdateSleeve(1, 1);
    implants.push_back(implant);
  }
  TImplant* dragged = implants[3];

  // The reference's solids, their trees built before the timing as ours are.
  std::vector<Solid> bodies, zones, sleeves, probes;
  for (TImplant* implant : implants) {
    bodies.push_back(MakeSolid(Placed(implant->GetImplantMesh())));
    zones.push_back(MakeSolid(Placed(implant->GetSecurityZoneObject())));
    sleeves.push_back(MakeSolid(Placed(implant->GetSleeveObject())));
    probes.push_back(MakeSolid(Probe(*implant)));
  }
  const Solid model = MakeSolid(Placed(modelObject->GetImplantMesh()));
  collection.CheckCollisions(dragged, 1);  // builds our meshes' box trees once

  std::vector<double> ours, reference;
  int ourFlags = 0, referenceFlags = 0;
  const auto oursSide = [&]() {
    const auto start = Clock::now();
    collection.CheckCollisions(dragged, 1);
    const double seconds = Seconds(start, Clock::now());
    ourFlags = 0;
    for (TImplant* implant : implants) ourFlags += implant->GetCollisionStatus() != 1 ? 1 : 0;
    return seconds;
  };
  const auto referenceSide = [&]() {
    const auto start = Clock::now();
    std::vector<int> flagged(kImplants, 0);
    for (int i = 0; i < kImplants; ++i) {
      // The sleeve against the model: every model triangle the probe touches.
      std::vector<Tree::Primitive_id> touched;
      for (auto f : faces(probes[size_t(i)].mesh)) {
        const Mesh& p = probes[size_t(i)].mesh;
        auto h = p.halfedge(f);
        const Kernel::Triangle_3 t(p.point(p.source(h)), p.point(p.target(h)),
                                   p.point(p.target(p.next(h))));
        model.tree->all_intersected_primitives(t, std::back_inserter(touched));
      }
      flagged[size_t(i)] |= touched.empty() ? 0 : 1;
      for (int j = i + 1; j < kImplants; ++j) {
        const auto a = size_t(i), b = size_t(j);
        const bool near = Touch(bodies[a], bodies[b]) || Touch(zones[a], zones[b]) ||
                          Touch(zones[a], bodies[b]) || Touch(zones[b], bodies[a]);
        const bool sleevesTouch = Touch(sleeves[a], sleeves[b]);
        if (near || sleevesTouch) flagged[a] = flagged[b] = 1;
      }
    }
    const double seconds = Seconds(start, Clock::now());
    referenceFlags = 0;
    for (int f : flagged) referenceFlags += f;
    return seconds;
  };
  benchtiming::RunAlternating(state, oursSide, referenceSide, ours, reference);
  benchtiming::ReportRatio(state, ours, reference);
  state.counters["model_triangles"] = triangles;
  state.counters["flagged_ours"] = ourFlags;
  state.counters["flagged_reference"] = referenceFlags;
  services.item3DCollection = nullptr;
  CloseGlobalSettings();
}

}  // namespace

BENCHMARK(BM_ImplantCollisionPass)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(benchtiming::Iterations(5));

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
