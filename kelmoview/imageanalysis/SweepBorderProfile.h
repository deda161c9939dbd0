#pragma once
// SweepBorderProfile: the strip mesh that follows a border polyline over a mesh (the guide's
// "border" and "insertion_border" walls).
//
// mesh: the surface the border lies on; its point normals (the array "Normals", computed when
// missing) give the local up direction.  kept: the part of the mesh the wall must clear.
// border: the border points in order, taken as a closed loop (a last point repeating the first
// is dropped).  direction: a fixed up direction (world unit vector) or null.
//
// Current form: a band of quads, each split into two triangles, from every border point r_i to
// r_i + Height * u_i, where u_i is `direction` or the normal of the mesh point nearest r_i.  The
// rest of the record (the arc, the lip, frame smoothing and the clearance tilt about `kept`) is
// not applied yet.  Fewer than two distinct border points or a height that is not positive give
// an empty output.
//
// SweepBorderProfile: the guide border as a flat band up from the border (no arc, lip, smoothing
// or clearance tilt yet).

class vtkPoints;
class vtkPolyData;
struct BorderProfile;

void SweepBorderProfile(vtkPolyData* mesh, vtkPolyData* kept, vtkPoints* border, vtkPolyData* output,
                      const BorderProfile& profile, const double* direction);
