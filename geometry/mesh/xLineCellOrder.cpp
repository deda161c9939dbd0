/*
 * Copies the line cells out, then builds chains greedily: pick a start cell, keep appending an
 * unused cell that touches the current end, and begin a new chain when none does. Cells join by
 * equal point id, not by position. The mesh gets its new line array only at the end, and empty
 * cells are left out.
 */
#include "xLineCellOrder.h"

#include <vtkCellArray.h>
#include <vtkIdList.h>
#include <vtkNew.h>
#include <vtkPolyData.h>

#include <algorithm>
#include <map>
#include <vector>

namespace {

using Cell = std::vector<vtkIdType>;

}  // namespace

void OrderLineCells(vtkPolyData* mesh) {
  vtkCellArray* lines = mesh ? mesh->GetLines() : nullptr;
  if (!lines || lines->GetNumberOfCells() < 1) return;
  std::vector<Cell> cells;
  vtkNew<vtkIdList> ids;
  for (lines->InitTraversal(); lines->GetNextCell(ids);) {
    if (ids->GetNumberOfIds() < 1) continue;
    cells.emplace_back(ids->begin(), ids->end());
  }
  // How many cell ends meet at each point: a point met once is a free end of a chain.
  std::map<vtkIdType, int> ends;
  // A cell that closes on itself adds 2 to its point, so it never counts as a free end.
  for (const Cell& c : cells) ++ends[c.front()], ++ends[c.back()];
  std::vector<bool> used(cells.size(), false);
  std::vector<Cell> ordered;
  ordered.reserve(cells.size());
  for (;;) {
    // The next chain: from a free end where an unused cell has one, else the first unused cell.
    int start = -1;
    bool reverse = false;
    // With cells 2-3, 1-2 and 3-4, points 1 and 4 are met once, so the chain starts at 1-2 and
    // continues with 2-3 and 3-4.
    for (size_t i = 0; i < cells.size() && start < 0; ++i) {
      if (used[i]) continue;
      if (ends[cells[i].front()] == 1) start = int(i);
      else if (ends[cells[i].back()] == 1) start = int(i), reverse = true;
    }
    for (size_t i = 0; i < cells.size() && start < 0; ++i)
      if (!used[i]) start = int(i);
    if (start < 0) break;
    Cell current = cells[start];
    if (reverse) std::reverse(current.begin(), current.end());
    used[start] = true;
    ordered.push_back(current);
    for (;;) {
      const vtkIdType at = ordered.back().back();
      int next = -1;
      bool flip = false;
      for (size_t i = 0; i < cells.size() && next < 0; ++i) {
        if (used[i]) continue;
        // A cell touching with its front is taken as it is; one touching with its back is flipped
        // first.
        if (cells[i].front() == at) next = int(i);
        else if (cells[i].back() == at) next = int(i), flip = true;
      }
      if (next < 0) break;
      Cell piece = cells[next];
      if (flip) std::reverse(piece.begin(), piece.end());
      used[next] = true;
      ordered.push_back(std::move(piece));
    }
  }
  vtkNew<vtkCellArray> result;
  for (const Cell& c : ordered) result->InsertNextCell(vtkIdType(c.size()), c.data());
  mesh->SetLines(result);
}
