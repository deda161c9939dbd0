#pragma once
// ExtractIsoSurface: the surface where a one-component volume crosses a value, as a triangle
// mesh (flying edges, no normals, gradients or scalars).

class vtkImageData;
class vtkPolyData;

// target receives the iso-surface's points and triangles (no point or cell data).  An empty
// surface (the value is not crossed, or no volume) leaves target as it was and answers false.
bool ExtractIsoSurface(vtkImageData* image, float isoValue, vtkPolyData* target);
