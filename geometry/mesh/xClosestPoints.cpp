/*
 * Both entry points size their output first, then hand the shared template a small store function
 * that writes each result at its query's own index. The parallel writes therefore never meet in
 * one slot, and nothing is resized while the loop runs.
 */
#include "xClosestPoints.h"

#include "vtkStaticPointLocator2.h"

#include <vtkIdList.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSMPTools.h>
#include <vtkSmartPointer.h>

namespace {

// Queries run in parallel: a built static locator answers FindClosestPoint from many threads.
template <typename Store>
void FindClosest(vtkPolyData* mesh, vtkPoints* queries, Store store) {
  auto locator = vtkSmartPointer<vtkStaticPointLocator2>::New();
  locator->SetDataSet(mesh);
  locator->BuildLocator();
  vtkSMPTools::For(0, queries->GetNumberOfPoints(), [&](vtkIdType b, vtkIdType e) {
    for (vtkIdType i = b; i < e; ++i) {
      double p[3];
      queries->GetPoint(i, p);
      // A mesh without points gives -1 for each query, so a caller must test an id before using it
      // as an index.
      store(i, mesh->GetNumberOfPoints() > 0 ? locator->FindClosestPoint(p) : -1);
    }
  });
}

}  // namespace

void FindClosestPointIds(vtkPolyData* mesh, vtkPoints* queries, vtkIdList* out) {
  if (!mesh || !queries || queries->GetNumberOfPoints() == 0 || !out) {
    return;
  }
  out->SetNumberOfIds(queries->GetNumberOfPoints());
  FindClosest(mesh, queries, [out](vtkIdType i, vtkIdType id) { out->SetId(i, id); });
}

void FindClosestPointIdsToVector(vtkPolyData* mesh, vtkPoints* queries,
                                 std::vector<vtkIdType>& out) {
  if (!mesh || !queries || queries->GetNumberOfPoints() == 0) {
    return;
  }
  out.resize(static_cast<size_t>(queries->GetNumberOfPoints()));
  FindClosest(mesh, queries, [&out](vtkIdType i, vtkIdType id) { out[i] = id; });
}
