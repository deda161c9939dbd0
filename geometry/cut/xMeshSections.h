#pragma once
// xMeshSections: curves as polylines in a mesh: where two triangle meshes cross, and the section
// of a mesh by a plane.  The cuts themselves are VTK's (vtkIntersectionPolyDataFilter,
// vtkCutter2); this prepares the inputs and joins the segments into polylines.

class vtkPlane;
class vtkPolyData;

// out := the curves where triangle meshes a and b cross, as line cells (a and b unchanged).  b
// is first cut down to its triangles near a's oriented bounding box.  No crossing, or an empty
// operand, gives an empty out (no points, no cells).
void ComputeIntersectionCurve(vtkPolyData* a, vtkPolyData* b, vtkPolyData* out);

// out := the section of mesh by plane as line cells, contiguous segments joined into polylines
// (a closed section ends on its first point).  A plane that misses the mesh gives no lines.
void SliceMeshWithPlane(vtkPolyData* mesh, vtkPlane* plane, vtkPolyData* out);
