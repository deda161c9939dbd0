// OrderLineCells chains the edges of an outline as a CAD file lists them: shuffled and partly
// reversed, they come back each starting where the one before ended; an open chain starts at its
// free end, and a second, separate chain follows the first.
#include "xLineCellOrder.h"

#include <gtest/gtest.h>

#include <vtkCellArray.h>
#include <vtkIdList.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <utility>
#include <vector>

namespace {

using Cells = std::vector<std::vector<vtkIdType>>;

Cells Ordered(const Cells& cells, int points) {
  vtkNew<vtkPolyData> mesh;
  vtkNew<vtkPoints> p;
  for (int i = 0; i < points; ++i) p->InsertNextPoint(i, 0, 0);
  mesh->SetPoints(p);
  vtkNew<vtkCellArray> lines;
  for (const auto& c : cells) lines->InsertNextCell(vtkIdType(c.size()), c.data());
  mesh->SetLines(lines);
  OrderLineCells(mesh);
  Cells out;
  vtkNew<vtkIdList> ids;
  for (mesh->GetLines()->InitTraversal(); mesh->GetLines()->GetNextCell(ids);)
    out.emplace_back(ids->begin(), ids->end());
  return out;
}

TEST(OrderLineCells, ChainsShuffledAndReversedEdges) {
  const struct {
    const char* name;
    Cells in;
    int points;
    Cells out;
  } cases[] = {
      {"closed square", {{2, 3}, {1, 0}, {3, 0}, {1, 2}}, 4, {{2, 3}, {3, 0}, {0, 1}, {1, 2}}},
      {"open chain from its free end", {{2, 1}, {3, 2}, {0, 1}}, 4, {{3, 2}, {2, 1}, {1, 0}}},
      {"two chains", {{4, 5}, {0, 1}, {2, 1}, {5, 6}}, 7, {{4, 5}, {5, 6}, {0, 1}, {1, 2}}},
      {"a polyline cell", {{0, 1, 2, 3, 0}}, 4, {{0, 1, 2, 3, 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Ordered(c.in, c.points), c.out);
  }
}

}  // namespace
