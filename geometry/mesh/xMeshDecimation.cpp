/*
 * Runs quadric decimation by copying a mesh into the decimator's own vertex and triangle arrays,
 * simplifying there, and building fresh VTK arrays from what is left. The whole sequence is one
 * callable, which RunMeshJob runs directly or hands to the installed job runner.
 */
#include "xMeshDecimation.h"

#include <vtkCellArray.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSMPTools.h>
#include <vtkSmartPointer.h>
#include <vtkTypeInt64Array.h>

#include <cmath>

#include "xMeshAccess.h"
#include "xMeshCleaning.h"
#include "xMeshFilterRunner.h"
#include "xQuadricDecimator.h"
#include "xTriangleCells.h"

void DecimateMesh(vtkPolyData* source, vtkPolyData* target, float ratio,
                  const std::uint8_t* lockMask, bool asJob, const std::string& title,
                  float aggressiveness) {
  if (!source || !target || !HasPointsAndPolys(source)) {
    return;
  }
  // A ratio of 1 would set a goal of no triangles, so it is treated like 0: a plain copy without
  // attributes, and no job.
  if (ratio == 0.f || ratio == 1.f) {
    CopyMesh(source, target, false, false);
    return;
  }
  // Captures this call's arguments by reference, so a job runner has to finish the work before it
  // returns.
  auto work = [&] {
    xQuadricDecimator decimator;
    const vtkIdType n = source->GetNumberOfPoints();
    decimator.vertices.resize(static_cast<size_t>(n));
    vtkPoints* points = source->GetPoints();
    // The array already has its full size and each index writes its own slot, so the ranges can
    // run in parallel. This GetPoint overload writes to the caller's memory rather than a shared
    // buffer.
    vtkSMPTools::For(0, n, [&](vtkIdType b, vtkIdType e) {
      for (vtkIdType i = b; i < e; ++i) {
        points->GetPoint(i, decimator.vertices[i].p);
        decimator.vertices[i].border = lockMask ? (lockMask[i] != 0) : 0;
      }
    });
    xTriangleCells cells(source->GetPolys());
    const vtkIdType t = cells.NumberOfTriangles();
    decimator.triangles.resize(static_cast<size_t>(t));
    const vtkIdType* conn = cells.Data();
    vtkSMPTools::For(0, t, [&](vtkIdType b, vtkIdType e) {
      for (vtkIdType i = b; i < e; ++i) {
        for (int c = 0; c < 3; ++c) {
          // Point ids are narrowed to 32 bits, so the mesh must have fewer than 2^31 points.
          decimator.triangles[i].v[c] = static_cast<std::int32_t>(conn[3 * i + c]);
        }
      }
    });
    // The goal is the number to keep: ratio 0.75 on 10 triangles gives 2.5, rounded to 3.
    const auto goal = static_cast<std::int64_t>(std::lround((1.f - ratio) * static_cast<float>(t)));
    decimator.Simplify(goal, aggressiveness, lockMask != nullptr);

    auto out = vtkSmartPointer<vtkPoints>::New();
    // Must precede the allocation, because the raw pointer below is written as float.
    out->SetDataTypeToFloat();
    out->SetNumberOfPoints(static_cast<vtkIdType>(decimator.vertices.size()));
    float* p = static_cast<float*>(out->GetData()->GetVoidPointer(0));
    vtkSMPTools::For(0, static_cast<vtkIdType>(decimator.vertices.size()),
                     [&](vtkIdType b, vtkIdType e) {
                       for (vtkIdType i = b; i < e; ++i) {
                         for (int k = 0; k < 3; ++k) {
                           p[3 * i + k] = static_cast<float>(decimator.vertices[i].p[k]);
                         }
                       }
                     });
    auto ids = vtkSmartPointer<vtkTypeInt64Array>::New();
    ids->SetNumberOfValues(3 * static_cast<vtkIdType>(decimator.triangles.size()));
    vtkTypeInt64* w = ids->GetPointer(0);
    vtkSMPTools::For(0, static_cast<vtkIdType>(decimator.triangles.size()),
                     [&](vtkIdType b, vtkIdType e) {
                       for (vtkIdType i = b; i < e; ++i) {
                         for (int c = 0; c < 3; ++c) w[3 * i + c] = decimator.triangles[i].v[c];
                       }
                     });
    auto polys = vtkSmartPointer<vtkCellArray>::New();
    polys->SetData(3, ids);
    // Source may be this same mesh, so it is cleared only after everything has been read from it.
    // The other cell kinds go too, as their ids refer to the old points.
    ResetMesh(target);
    target->SetVerts(nullptr);
    target->SetLines(nullptr);
    target->SetStrips(nullptr);
    target->SetPoints(out);
    target->SetPolys(polys);
    target->Modified();
  };
  RunMeshJob(work, asJob, title);
}
