#include "xSleeveExtrusionCut.h"

#include <vtkNew.h>
#include <vtkPolyData.h>

int CutSleeveExtrusions(vtkPolyData* guide, const std::vector<xSleeveExtrusion>& pins, const xMeshBooleanRunner& run) {
  if (!guide || !run) return 0;
  int cut = 0;
  for (const xSleeveExtrusion& pin : pins) {
    if (!pin.lower || !pin.upper) continue;
    vtkNew<vtkPolyData> channel;
    if (!run(pin.lower, pin.upper, channel, 0)) continue;
    vtkNew<vtkPolyData> rest;
    if (!run(guide, channel, rest, 2)) continue;
    guide->DeepCopy(rest);
    ++cut;
  }
  return cut;
}
