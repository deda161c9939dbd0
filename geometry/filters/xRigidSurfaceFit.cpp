/*
 * Run hands control to the simplex minimiser, which calls Cost through CostOf for the parameter
 * sets it tries. Cost turns the six values into a placement, moves the stored samples with it into
 * `world`, lets QueryAll fill `found` with squared distances, and reduces these to one number for
 * the minimiser. These buffers are members reused by successive costs, so one fit cannot serve two
 * threads. SetInitialTransform belongs before Run, as it changes both the starting matrix and the
 * centre of rotation.
 */
#include "xRigidSurfaceFit.h"

#include "SmpForLaunch.h"
#include "vtkCellLocator2.h"
#include "xPolyData.h"
#include "xThreadSlotPool.h"

#include <vtkAmoebaMinimizer.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>

namespace {

constexpr double kScale = 0.8;
constexpr double kMillimetresPerUnit = 3.0;
constexpr double kDegreesPerUnit = 45.0;
const char* const kNames[6] = {"transX", "transY", "transZ", "rotX", "rotY", "rotZ"};

// The minimiser keeps the raw pointer passed with this callback, so the fit must stay at one
// address.
void CostOf(void* argument) { static_cast<xRigidSurfaceFit*>(argument)->Cost(); }

}  // namespace

xRigidSurfaceFit::xRigidSurfaceFit(const WeightedMeshes& list, const double c[3], xPolyData* targetMesh,
                                   vtkCellLocator2* targetLocator)
    : meshes(list),
      target(targetMesh),
      locator(targetLocator),
      minimizer(vtkSmartPointer<vtkAmoebaMinimizer>::New()),
      initial(vtkSmartPointer<vtkTransform>::New()),
      placement(vtkSmartPointer<vtkTransform>::New()) {
  for (int k = 0; k < 3; ++k) centre[k] = c[k];
  initial->PostMultiply();
  minimizer->SetFunction(&CostOf, this);
  // The value comes first because setting it creates the named parameter, which the scale then
  // looks up. The scale is the first search step: 0.8 stands for 2.4 mm or 36 degrees.
  for (int i = 0; i < 6; ++i) minimizer->SetParameterValue(kNames[i], 0.0), minimizer->SetParameterScale(kNames[i], kScale);
}

// Defined here, where xThreadSlotPool is a complete type, as unique_ptr needs to delete it.
xRigidSurfaceFit::~xRigidSurfaceFit() = default;

void xRigidSurfaceFit::SetInitialTransform(vtkTransform* transform) {
  if (!transform) return;
  initial->SetMatrix(transform->GetMatrix());
  double mapped[3];
  initial->TransformPoint(centre, mapped);
  // The centre now lies in the placed frame, as Placement expects: it subtracts the centre after
  // applying the initial matrix.
  for (int k = 0; k < 3; ++k) centre[k] = mapped[k];
}

void xRigidSurfaceFit::Run(std::int64_t slot) {
  querySlot = slot;
  // Makes the run's first Cost read the meshes again, so changes since the last run are seen.
  samplesRead = -1;
  if (parallelQueries && !pool) pool = std::make_unique<xThreadSlotPool>();
  minimizer->Minimize();
}

double xRigidSurfaceFit::GetCost() const { return minimizer->GetFunctionValue(); }

void xRigidSurfaceFit::Parameters(double out[6]) const {
  for (int i = 0; i < 6; ++i) out[i] = minimizer->GetParameterValue(kNames[i]);
}

void xRigidSurfaceFit::GetTransform(vtkTransform* out) const {
  double parameters[6];
  Parameters(parameters);
  Placement(parameters, out);
}

void xRigidSurfaceFit::Placement(const double p[6], vtkTransform* out) const {
  // Post-multiplying applies the steps in written order. All-zero parameters give back the initial
  // matrix, as the two centre shifts cancel; p[0] = 1 moves the centre by 3 mm along X whatever
  // the rotation, because the translation comes last.
  out->PostMultiply();
  out->Identity();
  out->Concatenate(initial->GetMatrix());
  out->Translate(-centre[0], -centre[1], -centre[2]);
  out->RotateX(kDegreesPerUnit * p[3]);
  out->RotateY(kDegreesPerUnit * p[4]);
  out->RotateZ(kDegreesPerUnit * p[5]);
  out->Translate(centre[0], centre[1], centre[2]);
  out->Translate(kMillimetresPerUnit * p[0], kMillimetresPerUnit * p[1], kMillimetresPerUnit * p[2]);
}

std::vector<std::int64_t> xRigidSurfaceFit::SampleIndices(std::int64_t n, std::int64_t limit) {
  std::vector<std::int64_t> indices;
  if (n <= 0 || limit <= 0) return indices;
  // The division rounds down: 25 points with a limit of 10 give stride 2 and indices 0, 2, ... 18,
  // where the limit ends the loop.
  const std::int64_t stride = n > limit ? n / limit : 1;
  for (std::int64_t i = 0; i < n && std::int64_t(indices.size()) < limit; i += stride) indices.push_back(i);
  return indices;
}

void xRigidSurfaceFit::ReadSamples() {
  samples.clear();
  std::size_t total = 0;
  for (const auto& [mesh, weight] : meshes) {
    vtkPoints* points = mesh ? mesh->GetPoints() : nullptr;
    if (!points) continue;
    Samples read;
    read.weight = weight;
    for (const std::int64_t index : SampleIndices(points->GetNumberOfPoints(), samplesPerMesh)) {
      double p[3];
      points->GetPoint(index, p);
      // The meshes hold float coordinates: the cost reads them as stored.
      for (int k = 0; k < 3; ++k) read.xyz.push_back(double(float(p[k])));
    }
    total += read.xyz.size();
    samples.push_back(std::move(read));
  }
  world.resize(total);
  found.resize(total / 3);
  samplesRead = samplesPerMesh;
}

void xRigidSurfaceFit::QueryAll(std::size_t count) {
  auto query = [this](std::size_t begin, std::size_t end, int slot) {
    for (std::size_t i = begin; i < end; ++i) {
      double closest[3];
      vtkIdType cellId = -1;
      int subId = 0;
      double dist2 = -1.0;
      locator->FindClosestPoint(&world[3 * i], closest, nullptr, cellId, subId, dist2, slot);
      // Each query writes only its own entry, so ranges can run at once; -1 marks a miss for Cost
      // to skip.
      found[i] = cellId < 0 || dist2 < 0 ? -1.0 : dist2;
    }
  };
  // Below a few dozen queries the hand-over to the workers costs more than it saves.
  constexpr std::int64_t kGrain = 16;
  // Three meshes of 10 samples make 30 queries, fewer than 32, and stay on the calling thread with
  // the slot given to Run.
  if (!parallelQueries || !pool || std::int64_t(count) < 2 * kGrain) {
    query(0, count, int(querySlot));
    return;
  }
  SmpForLaunch(0, std::int64_t(count), kGrain, [&](std::int64_t begin, std::int64_t end) {
    const std::int32_t slot = pool->Acquire();
    query(std::size_t(begin), std::size_t(end), slot);
    pool->Release(slot);
  });
}

void xRigidSurfaceFit::Cost() {
  double parameters[6];
  Parameters(parameters);
  Placement(parameters, placement);
  vtkMatrix4x4* m = placement->GetMatrix();

  const bool canQuery = locator && target && target->GetNumberOfCells() > 0;
  if (samplesRead != samplesPerMesh) ReadSamples();
  std::size_t count = 0;
  if (canQuery) {
    for (const Samples& mesh : samples) {
      for (std::size_t s = 0; s < mesh.xyz.size(); s += 3, ++count) {
        const double q[4] = {mesh.xyz[s], mesh.xyz[s + 1], mesh.xyz[s + 2], 1.0};
        double w[4];
        m->MultiplyPoint(q, w);
        for (int k = 0; k < 3; ++k) world[3 * count + k] = w[k];
      }
    }
    QueryAll(count);
  }

  std::vector<std::pair<double, float>> means;  // (mean squared distance, weight) per sampled mesh
  means.reserve(samples.size());
  std::size_t next = 0;
  for (const Samples& mesh : samples) {
    if (!canQuery) break;
    double sum = 0.0;
    std::int64_t taken = 0;
    for (std::size_t s = 0; s < mesh.xyz.size(); s += 3, ++next) {
      // A miss still advances `next`, which must walk `found` in the same mesh order in which
      // `world` was filled.
      if (found[next] < 0) continue;
      sum += found[next];
      ++taken;
    }
    if (taken > 0) means.emplace_back(sum / double(taken), mesh.weight);
  }
  double cost = 0.0;
  if (!means.empty()) {
    double M = 0.0;
    for (const auto& entry : means) M += entry.first;
    M /= double(means.size());
    double total = 0.0;
    // Means 1 and 3 with weights 1 give M = 2, total 2 + 6 = 8 and cost 24; two means of 2 give
    // only 12.
    for (const auto& [mean, weight] : means) total += double(weight) * mean * ((M - mean) * (M - mean) + 1.0);
    cost = (M + 1.0) * total;
  }
  minimizer->SetFunctionValue(cost);
}

void RunRigidSurfaceFits(const std::vector<xRigidSurfaceFit*>& fits) {
  xThreadSlotPool pool;
  SmpForLaunch(0, std::int64_t(fits.size()), 1, [&](std::int64_t begin, std::int64_t end) {
    for (std::int64_t i = begin; i < end; ++i) {
      if (!fits[size_t(i)]) continue;
      // The slot is held for the whole fit. A fit must not be listed twice, since Run writes its
      // members.
      const std::int32_t slot = pool.Acquire();
      fits[size_t(i)]->Run(slot);
      pool.Release(slot);
    }
  });
}
