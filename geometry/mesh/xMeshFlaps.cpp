/*
 * Groups the triangles by their sorted point ids, counts how many cells lie on each edge, then
 * judges every group of copies by the parity of the cells around it. The counts are taken once
 * from the untouched mesh, so the verdict on one group does not depend on the order in which
 * groups are visited. Cells are first marked in a flag array, and the cell array is rebuilt in a
 * single pass when at least one was marked.
 */
#include "xMeshFlaps.h"

#include <vtkCellArray.h>
#include <vtkCellData.h>
#include <vtkIdList.h>
#include <vtkNew.h>
#include <vtkPolyData.h>

#include <algorithm>
#include <array>
#include <map>
#include <utility>
#include <vector>

long long RemoveFlaps(vtkPolyData* mesh) {
  if (!mesh || !mesh->GetPolys() || mesh->GetNumberOfPolys() == 0) return 0;
  vtkCellArray* polys = mesh->GetPolys();
  const vtkIdType count = polys->GetNumberOfCells();
  std::map<std::array<vtkIdType, 3>, std::vector<vtkIdType>> byCorners;
  vtkNew<vtkIdList> ids;
  for (vtkIdType c = 0; c < count; ++c) {
    polys->GetCellAtId(c, ids);
    if (ids->GetNumberOfIds() != 3) continue;
    std::array<vtkIdType, 3> key{ids->GetId(0), ids->GetId(1), ids->GetId(2)};
    std::sort(key.begin(), key.end());
    // With the ids sorted, equal ones are neighbours, so two comparisons find a degenerate
    // triangle; it joins no group and stays.
    if (key[0] == key[1] || key[1] == key[2]) continue;
    byCorners[key].push_back(c);
  }
  // The pointers stay valid because the map is not changed after this point.
  std::vector<const std::vector<vtkIdType>*> groups;
  for (const auto& entry : byCorners)
    if (entry.second.size() > 1) groups.push_back(&entry.second);
  if (groups.empty()) return 0;

  // How many triangles each edge carries.
  const auto edgeKey = [](vtkIdType a, vtkIdType b) { return std::make_pair(std::min(a, b), std::max(a, b)); };
  std::map<std::pair<vtkIdType, vtkIdType>, int> carried;
  for (vtkIdType c = 0; c < count; ++c) {
    polys->GetCellAtId(c, ids);
    const vtkIdType n = ids->GetNumberOfIds();
    for (vtkIdType k = 0; k < n; ++k) ++carried[edgeKey(ids->GetId(k), ids->GetId((k + 1) % n))];
  }
  std::vector<char> drop(static_cast<size_t>(count), 0);
  long long removed = 0;
  for (const std::vector<vtkIdType>* group : groups) {
    polys->GetCellAtId(group->front(), ids);
    const int size = int(group->size());
    // The triangles outside the group on each of its edges: all even, the group is a flap (it
    // goes whole); all odd, one of its triangles is the surface's own (it stays).
    int even = 0, odd = 0;
    for (int k = 0; k < 3; ++k) {
      // carried includes the group itself: two copies on an edge with 4 cells leave 2 outside
      // (even), on one with 3 they leave 1 (odd).
      const int outside = carried[edgeKey(ids->GetId(k), ids->GetId((k + 1) % 3))] - size;
      (outside % 2 == 0 ? even : odd) += 1;
    }
    if (even != 3 && odd != 3) continue;
    // Ids were pushed in ascending order, so the copy kept in the odd case is the one with the
    // lowest cell id.
    for (size_t k = odd == 3 ? 1 : 0; k < group->size(); ++k) {
      drop[size_t((*group)[k])] = 1;
      ++removed;
    }
  }
  if (removed > 0) {
    vtkNew<vtkCellArray> kept;
    kept->AllocateEstimate(count - vtkIdType(removed), 3);
    for (vtkIdType c = 0; c < count; ++c) {
      if (drop[size_t(c)]) continue;
      polys->GetCellAtId(c, ids);
      kept->InsertNextCell(ids);
    }
    mesh->SetPolys(kept);
    mesh->GetCellData()->Initialize();
    mesh->DeleteCells();
    mesh->Modified();
  }
  return removed;
}
