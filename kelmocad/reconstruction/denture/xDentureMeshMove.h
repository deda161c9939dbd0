#pragma once
// The one way the denture's operations carry a mesh between the volume's frame, a label's frame
// and the world: through a transform filter, so any point type works and the transform is only
// read (it may be shared between threads once updated).

class vtkLinearTransform;
class vtkPolyData;

// mesh := transform(mesh); an empty mesh is left as it is.
void MoveDentureMesh(vtkPolyData* mesh, vtkLinearTransform* transform);
