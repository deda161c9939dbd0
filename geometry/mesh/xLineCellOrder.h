#pragma once
// OrderLineCells: the line cells of a mesh (the edges a CAD file's outline was read into, in the
// file's order) put into the order of the chain they form: each cell starts where the one before
// it ended, reversed where it runs the other way.  An open chain starts at a free end; a closed
// one at the first cell.  Cells that touch none of the chain follow as chains of their own, in
// the same way.  Points, polygons and the other cell kinds are kept.
//
// @warning The mesh's points must already be merged (coincident ends share one point id).

class vtkPolyData;

void OrderLineCells(vtkPolyData* mesh);
