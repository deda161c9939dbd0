#pragma once
// GrowCellBandAlongLoop: grows a kept region by a band of the removed part along their common
// border (the guide footprint's margin).
//
// When `removed` has cells and distance > 0: the cells of `removed` whose centres are nearest to
// each distinct border point (a last point repeating the first is skipped) start with distance 0; distances
// spread first-in-first-out between the centres of cells that share a point (a cell's distance is
// lowered whenever a shorter path reaches it) up to `distance`; `output` is the cleaned union of
// `kept` and every reached cell.  Otherwise `output` is the cleaned `kept`.  Distances in the
// meshes' units.  Null `kept` or `output` does nothing.

class vtkPoints;
class vtkPolyData;

void GrowCellBandAlongLoop(vtkPolyData* kept, vtkPolyData* removed, vtkPoints* border, double distance,
                          vtkPolyData* output);
