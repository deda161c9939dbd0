#pragma once
// What the benchmarks beside OpenVDB share: eight threads for TBB, VTK's SMP tools and its
// multithreader for the life of a run, a mesh's points and triangles as OpenVDB reads them, and
// OpenVDB's signed distance field timed.

#include <benchmark/benchmark.h>
#include <openvdb/openvdb.h>
#include <openvdb/tools/MeshToVolume.h>
#include <tbb/global_control.h>

#include <vtkCellArray.h>
#include <vtkIdList.h>
#include <vtkMultiThreader.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkSMPTools.h>

#include <chrono>
#include <vector>

namespace benchvdb {

constexpr int kThreads = 8;

struct EightThreads {
  tbb::global_control tbbLimit{tbb::global_control::max_allowed_parallelism, kThreads};
  EightThreads() {
    vtkSMPTools::Initialize(kThreads);
    vtkMultiThreader::SetGlobalMaximumNumberOfThreads(kThreads);
    openvdb::initialize();
  }
};

struct Mesh {
  std::vector<openvdb::Vec3s> points;
  std::vector<openvdb::Vec3I> triangles;
  std::vector<openvdb::Vec4I> quads;
};

inline Mesh ToOpenVdb(vtkPolyData* mesh) {
  Mesh out;
  out.points.resize(static_cast<size_t>(mesh->GetNumberOfPoints()));
  for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) {
    double p[3];
    mesh->GetPoint(i, p);
    out.points[static_cast<size_t>(i)] =
        openvdb::Vec3s(static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2]));
  }
  vtkNew<vtkIdList> ids;
  for (vtkIdType c = 0; c < mesh->GetNumberOfPolys(); ++c) {
    mesh->GetPolys()->GetCellAtId(c, ids);
    out.triangles.emplace_back(static_cast<openvdb::Index32>(ids->GetId(0)), static_cast<openvdb::Index32>(ids->GetId(1)),
                               static_cast<openvdb::Index32>(ids->GetId(2)));
  }
  return out;
}

// The seconds OpenVDB's meshToSignedDistanceField takes over the mesh at voxel size h with narrow
// bands of `band` voxels on both sides.
inline double TimeSignedDistanceField(const Mesh& mesh, double h, float band) {
  auto transform = openvdb::math::Transform::createLinearTransform(h);
  const auto start = std::chrono::steady_clock::now();
  auto grid = openvdb::tools::meshToSignedDistanceField<openvdb::FloatGrid>(*transform, mesh.points, mesh.triangles,
                                                                            mesh.quads, band, band);
  const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  benchmark::DoNotOptimize(grid->activeVoxelCount());
  return s;
}

}  // namespace benchvdb
