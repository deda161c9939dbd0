#pragma once
// ExtractIsoSurface: the surface where a one-component volume crosses a value, as a triangle
// mesh (flying edges, no normals, gradients or scalars).

class vtkImageData;
class vtkPolyData;

// target receives the iso-surface's points and triangles (no point or cell data).  An empty
// surface (the value is not crossed, or no volume) leaves target as it was and answers false.
bool ExtractIsoSurface(vtkImageData* image, float isoValue, vtkPolyData* target);

// Moves every value closer than `gap` to `level` out to `level` +- `gap` (a value on the level
// goes below it).  A grid value on or next to the level makes the contour's crossings on the
// edges around it meet at one grid point: triangles of no area, which an STL writer keeps as
// needles of coinciding float vertices.  Each value moves by at most `gap`, so with a gap far
// below the grid spacing the surface stays where it was.  Returns the number of values moved.
long long KeepValuesOffLevel(double* values, long long count, double level, double gap);
