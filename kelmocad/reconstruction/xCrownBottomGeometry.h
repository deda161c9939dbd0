#pragma once
// The small surface operations the crown bottoms are made of, over the mesh toolkit: the outer
// sheet of a distance envelope, a closed shell of a surface and the part of a mesh above a
// plane.  Every function works on its arguments only, so different bottoms may call them at the
// same time.

class vtkPolyData;

// out := the triangles of envelope (a closed surface around the open surface reference) that
// lie on the side reference's normals point to, largest connected part, cleaned.  out is left
// as it was when nothing remains.
void KeepOuterSheet(vtkPolyData* envelope, vtkPolyData* reference, vtkPolyData* out);

// Every point moved along its (consistently oriented) point normal by distance, in place.
void MoveAlongNormals(vtkPolyData* mesh, float distance);

// out := a closed shell from surface: the surface turned inside out, its copy moved thickness
// along the normals, and a band joining the two rims; consistently oriented.  A surface without
// triangles leaves out as it was.
void BuildOffsetShell(vtkPolyData* surface, float thickness, vtkPolyData* out);

// out := the part of mesh whose height along direction (unit) above origin exceeds height.
void ClipAbovePlane(vtkPolyData* mesh, const double origin[3], const double direction[3], float height,
                    vtkPolyData* out);
