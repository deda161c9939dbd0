#pragma once
// The signed volume a closed surface encloses: the sum over its polygons (fanned into triangles)
// of the tetrahedra they span with the origin.  Positive when the faces point outwards, negative
// when they point inwards, so it checks a mesh's orientation as well as its size; an open surface
// gives a value that depends on the origin.

class vtkPolyData;

double SignedVolume(vtkPolyData* mesh);
