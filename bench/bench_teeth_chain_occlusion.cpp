// The teeth chain tool's occlusion search on 2 x 14 teeth: the upper chain starts 1 mm clear of
// the lower one and is lowered in steps of 0.01 until the chains touch, then raised one step, as
// "Keep opposing arch in occlusion" does after a drag (the progress job included).  Reference:
// the same search on a bare Bullet collision world holding the same teeth as GImpact meshes, its
// objects moved by their world transforms alone.  `steps` counts the contact tests of one search.

#include <benchmark/benchmark.h>
#include <vtkCellArray.h>
#include <vtkMatrix4x4.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>

#include <BulletCollision/Gimpact/btGImpactCollisionAlgorithm.h>
#include <BulletCollision/Gimpact/btGImpactShape.h>
#include <btBulletCollisionCommon.h>

#include <memory>
#include <vector>

#include "BenchMeshes.h"
#include "BenchQt.h"
#include "BenchTiming.h"
#include "xCADRuntime.h"
#include "xDocument.h"
#include "xDocumentState.h"
#include "xInputMode.h"
#include "xMeshLabel.h"
#include "xObject.h"
#include "xReconstructionParam.h"
#include "xTeethChain.h"
#include "xTeethChainWidget.h"

namespace {

using benchtiming::Clock;
using benchtiming::Seconds;

constexpr int kTeeth = 14;
constexpr double kGap = 1.0, kRadius = 4.0, kStep = 0.01;

// The same search on Bullet alone: the teeth as GImpact meshes in one world, chain 1 moved by
// its objects' transforms.
struct BareWorld {
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btCollisionWorld world{&dispatcher, &broadphase, &configuration};
  std::vector<std::unique_ptr<btTriangleIndexVertexArray>> arrays;
  std::vector<std::vector<int>> indices;
  std::vector<std::vector<btScalar>> vertices;
  std::vector<std::unique_ptr<btGImpactMeshShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  std::vector<btVector3> origins;

  BareWorld() { btGImpactCollisionAlgorithm::registerAlgorithm(&dispatcher); }
  ~BareWorld() {
    for (auto& object : objects) world.removeCollisionObject(object.get());
  }
  void Add(vtkPolyData* mesh, const btVector3& origin, int chain) {
    vertices.emplace_back();
    indices.emplace_back();
    for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) {
      double p[3];
      mesh->GetPoint(i, p);
      for (double v : p) vertices.back().push_back(btScalar(v));
    }
    vtkCellArray* polys = mesh->GetPolys();
    vtkIdType n = 0;
    const vtkIdType* ids = nullptr;
    for (polys->InitTraversal(); polys->GetNextCell(n, ids);)
      if (n == 3)
        for (int k = 0; k < 3; ++k) indices.back().push_back(int(ids[k]));
    arrays.push_back(std::make_unique<btTriangleIndexVertexArray>(
        int(indices.back().size() / 3), indices.back().data(), int(3 * sizeof(int)), int(vertices.back().size() / 3),
        vertices.back().data(), int(3 * sizeof(btScalar))));
    shapes.push_back(std::make_unique<btGImpactMeshShape>(arrays.back().get()));
    shapes.back()->setMargin(0);
    shapes.back()->updateBound();
    objects.push_back(std::make_unique<btCollisionObject>());
    objects.back()->setCollisionShape(shapes.back().get());
    objects.back()->setUserIndex(chain);
    btTransform placement;
    placement.setIdentity();
    placement.setOrigin(origin);
    objects.back()->setWorldTransform(placement);
    origins.push_back(origin);
    world.addCollisionObject(objects.back().get(), 1, -1);
  }
  bool ChainsTouch() {
    world.performDiscreteCollisionDetection();
    for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
      const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
      if (manifold->getBody0()->getUserIndex() == manifold->getBody1()->getUserIndex()) continue;
      for (int c = 0; c < manifold->getNumContacts(); ++c)
        if (manifold->getContactPoint(c).getDistance() <= 0) return true;
    }
    return false;
  }
  bool At(int n) {
    for (size_t i = 0; i < objects.size(); ++i)
      if (objects[i]->getUserIndex() == 1) {
        btTransform placement;
        placement.setIdentity();
        placement.setOrigin(origins[i] + btVector3(0, 0, btScalar(n * kStep)));
        objects[i]->setWorldTransform(placement);
      }
    return ChainsTouch();
  }
  // The offset in steps and the contact tests made.
  int Search(int& tests) {
    tests = 1;
    int steps = 0;
    if (At(0)) {
      while (At(steps) && steps < 5000) ++steps, ++tests;
    } else {
      while (!At(steps) && steps > -5000) --steps, ++tests;
      ++steps;
    }
    At(0);
    return steps;
  }
};

void BM_TeethChainOcclusionSearch(benchmark::State& state) {
  xDocument document;
  xDocumentState documentState;
  xInputMode mode;
  *GetDocumentSlot() = &document;
  *GetDocumentStateSlot() = &documentState;
  *GetInputModeSlot() = &mode;
  document.CreateObservable();
  {
    const int resolution = benchtiming::Sized(60, 10);
    xTeethChain chain;
    std::vector<std::shared_ptr<xMeshLabel>> teeth;
    std::vector<vtkSmartPointer<vtkMatrix4x4>> start;
    BareWorld bare;
    for (int c = 0; c < 2; ++c)
      for (int k = 0; k < kTeeth; ++k) {
        const int id = 1 + kTeeth * c + k;
        vtkSmartPointer<vtkPolyData> mesh = benchmeshes::SphereMesh(resolution, resolution).Radius(kRadius).Build();
        auto tooth = std::make_shared<xMeshLabel>(QString::number(id), 2, id, mesh, false);
        const double z = c == 0 ? 0.0 : 2 * kRadius + kGap;
        vtkNew<vtkTransform> place;
        place->Translate(2 * kRadius * k, 0, z);
        tooth->SetTransform(place->GetMatrix());
        document.GetObjects().push_back(tooth);
        tooth->SetListPosition(id - 1);
        chain.AddId(id, c);
        teeth.push_back(tooth);
      }
    xObject params;
    params.SetProperty("TeethChain", vl::cad::AddressParam(&chain));
    // Opening the tool closes each chain up: its teeth touch their neighbours from then on, in
    // both worlds.
    xTeethChainWidget tool(&params);
    for (size_t i = 0; i < teeth.size(); ++i) {
      start.push_back(vtkSmartPointer<vtkMatrix4x4>::New());
      start.back()->DeepCopy(teeth[i]->GetTransform()->GetMatrix());
      const double* m = start.back()->GetData();
      bare.Add(teeth[i]->GetMesh(), btVector3(btScalar(m[3]), btScalar(m[7]), btScalar(m[11])), i < size_t(kTeeth) ? 0 : 1);
    }
    const auto reset = [&] {
      for (size_t i = 0; i < teeth.size(); ++i) teeth[i]->SetTransform(start[i]);
    };
    int tests = 0;
    double lowered = 0;
    std::vector<double> oursTimes, referenceTimes;
    benchtiming::RunAlternating(
        state,
        [&] {
          reset();
          tool.SetActiveTooth(0, 0);
          const double before = teeth[kTeeth]->GetTransform()->GetMatrix()->GetElement(2, 3);
          const auto begin = Clock::now();
          tool.BringIntoOcclusion();
          const double seconds = Seconds(begin, Clock::now());
          lowered = before - teeth[kTeeth]->GetTransform()->GetMatrix()->GetElement(2, 3);
          return seconds;
        },
        [&] {
          const auto begin = Clock::now();
          const int steps = bare.Search(tests);
          const double seconds = Seconds(begin, Clock::now());
          benchmark::DoNotOptimize(steps);
          return seconds;
        },
        oursTimes, referenceTimes);
    benchtiming::ReportRatio(state, oursTimes, referenceTimes);
    state.counters["steps"] = double(tests);
    state.counters["lowered_mm"] = lowered;
    state.counters["tooth_triangles"] = double(teeth[0]->GetMesh()->GetNumberOfPolys());
  }
  document.GetObjects().clear();
  *GetInputModeSlot() = nullptr;
  *GetDocumentStateSlot() = nullptr;
  *GetDocumentSlot() = nullptr;
}

BENCHMARK(BM_TeethChainOcclusionSearch)->UseManualTime()->Iterations(benchtiming::Iterations(5))->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return benchqt::RunOffscreenBenchmarks(argc, argv); }
