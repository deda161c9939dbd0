#pragma once
// xMeshAreaCut: cuts a triangle mesh by the prism of a polygon drawn on a plane (the area cut's
// mesh step).  The prism runs along the plane normal beyond the mesh on both sides and is closed
// by two caps; the mesh boolean removes the part inside it (with invert, the part outside).  The
// boolean counts only when its job reports success and no prism vertex lies on the result (the
// prism's vertices lie beyond the mesh, so a true cut holds none of them); otherwise the mesh is
// clipped by the polygon's implicit function instead.
//
// @warning GUI thread (the boolean and the clip may run under the progress dialog).

#include <vtkType.h>

class vtkPolyData;
class xPolygonOnPlaneFunction;

enum class xAreaCutOutcome { kUnchanged, kChanged, kEmptied };

struct xMeshAreaCutReport {
  xAreaCutOutcome outcome = xAreaCutOutcome::kUnchanged;
  // Whether the boolean was refused (failed job or failed verification) and the clip ran.
  bool clipped = false;
};

// The closed prism of the polygon, `length` long, centred on the plane-frame height of `centre`.
// Empty for fewer than three vertices.
void BuildAreaPrism(xPolygonOnPlaneFunction* polygon, const double centre[3], double length, vtkPolyData* out);

// worldMesh is cut into out (a copy of worldMesh where nothing changed).  inDialog runs the
// boolean under the installed progress dialog.
xMeshAreaCutReport CutMeshByArea(vtkPolyData* worldMesh, xPolygonOnPlaneFunction* polygon, bool invert, bool inDialog,
                                 vtkPolyData* out);
