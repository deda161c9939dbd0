#include "xMeshOffsetJob.h"

#include "xLineSelection.h"
#include "xLoopSurfaces.h"
#include "xMeshCleaning.h"
#include "xPointSequences.h"
#include "xPolyData.h"

#include <vtkCellArray.h>
#include <vtkIdList.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <algorithm>
#include <limits>
#include <vector>

namespace {

// The points of line `index` in order, a closing repeat of the first point dropped.
vtkSmartPointer<vtkPoints> LoopPoints(vtkPolyData* lines, vtkIdType index) {
  auto loop = vtkSmartPointer<vtkPoints>::New();
  loop->SetDataTypeToFloat();
  vtkNew<vtkIdList> ids;
  lines->GetCellPoints(index, ids);
  vtkIdType count = ids->GetNumberOfIds();
  if (count > 1 && ids->GetId(0) == ids->GetId(count - 1)) --count;
  for (vtkIdType i = 0; i < count; ++i) loop->InsertNextPoint(lines->GetPoint(ids->GetId(i)));
  return loop;
}

}  // namespace

xMeshOffsetJob::xMeshOffsetJob(vtkPolyData* target, const float dir[3], float length, bool inPlane, int choice,
                               int layerCount)
    : projected(inPlane),
      loopChoice(choice),
      mesh(target),
      distance(length),
      layers(std::max(1, layerCount)) {
  for (int a = 0; a < 3; ++a) direction[a] = dir[a];
}

void xMeshOffsetJob::SetBoundary(vtkPolyData* lines) {
  boundary = lines;
  loopChoice = GivenBoundary;
}

void xMeshOffsetJob::SetChoicePoint(const float point[3]) {
  for (int a = 0; a < 3; ++a) choicePoint[a] = point[a];
}

bool xMeshOffsetJob::Run(bool cap) {
  if (!mesh || projected || mesh->GetNumberOfPoints() == 0) return false;
  vtkNew<xPolyData> lines;
  if (loopChoice == GivenBoundary) {
    if (!boundary) return false;
    lines->DeepCopy(boundary);
  } else {
    ExtractBoundaryLoops(mesh, lines);
    if (loopChoice == ShortestLoop || loopChoice == LongestLoop)
      KeepLongestOrShortestLine(lines, loopChoice == ShortestLoop);
    else if (loopChoice == NearestLoop)
      KeepLineNearestPoint(lines, choicePoint.data());
  }
  if (lines->GetNumberOfLines() == 0) return false;

  bool grown = false;
  for (vtkIdType line = 0; line < lines->GetNumberOfCells(); ++line) {
    vtkSmartPointer<vtkPoints> loop = LoopPoints(lines, line);
    const vtkIdType u = loop->GetNumberOfPoints();
    if (u < 3) continue;
    std::vector<vtkPoints*> loops{loop.Get()};
    OrientLoopsInPlane(loops, nullptr, direction.data(), nullptr, false, false);

    double centroid[3] = {0, 0, 0};
    double lowest = std::numeric_limits<double>::max();
    for (vtkIdType i = 0; i < u; ++i) {
      double p[3];
      loop->GetPoint(i, p);
      double level = 0.0;
      for (int a = 0; a < 3; ++a) {
        centroid[a] += p[a] / static_cast<double>(u);
        level += (p[a] - distance * direction[a]) * direction[a];
      }
      lowest = std::min(lowest, level);
    }
    const vtkIdType before = mesh->GetNumberOfPoints();
    // Layer j of loop point i lands at before + i * layers + j - 1, two triangles per edge and
    // layer, joined to the mesh points nearest the loop.
    ExtrudeLoop(mesh, loop, distance, direction.data(), true, layers);
    if (mesh->GetNumberOfPoints() == before) continue;
    grown = true;
    if (!cap) continue;
    double centreLevel = 0.0;
    for (int a = 0; a < 3; ++a) centreLevel += centroid[a] * direction[a];
    double apex[3];
    for (int a = 0; a < 3; ++a) apex[a] = centroid[a] + (lowest - centreLevel) * direction[a];
    const vtkIdType apexId = mesh->GetPoints()->InsertNextPoint(apex);
    vtkCellArray* polys = mesh->GetPolys();
    for (vtkIdType i = 0; i < u; ++i) {
      const vtkIdType w = i == 0 ? u - 1 : i - 1;
      const vtkIdType ids[3] = {before + w * layers + layers - 1, before + i * layers + layers - 1, apexId};
      polys->InsertNextCell(3, ids);
    }
    mesh->Modified();
  }
  return grown;
}
