#pragma once
// Rotations between directions and alignment frames on vtkTransform.  No operation resets a
// transform: each appends to what it holds.  The rotation-between-vectors operations append in
// the transform's own multiplication order; the others switch it to post-multiplication first.
// Axis images use the transform's normal mapping, so they stay unit length under scaling.

#include <vector>

class vtkPolyData;
class vtkTransform;

// Appends the rotation taking the direction of from onto that of to.  Antiparallel vectors
// turn by 180 degrees about an axis perpendicular to from; equal ones add nothing.
void RotationBetweenVectors(const double from[3], const double to[3], vtkTransform* transform);
void RotationBetweenVectorsF(const float from[3], const float to[3], vtkTransform* transform);
// As above, but antiparallel vectors turn by exactly 180 degrees about axis.
void RotationBetweenVectorsAboutAxis(const float from[3], const float to[3], const float axis[3],
                                     vtkTransform* transform);
void RotationBetweenVectorsAboutAxisD(const double from[3], const double to[3],
                                      const double axis[3], vtkTransform* transform);

// Image of +X under the rotation taking +Z onto direction.
void RotateZToDirection(const float direction[3], float out[3]);

// Rotation taking from1 onto to1, then the turned from2 onto to2 about to1.
void SetupAlignTransform(const float from1[3], const float from2[3], const float to1[3],
                         const float to2[3], vtkTransform* transform);
void SetupAlignTransformD(const double from1[3], const double from2[3], const double to1[3],
                          const double to2[3], vtkTransform* transform);
// Rotation taking +Z onto z and then the turned +X onto x.
void AlignZAndXAxes(vtkTransform* transform, const double z[3], const double x[3]);
// Appends to target the rotation that maps +Z and +X as source does (no translation, no scale).
void ExtractRotation(vtkTransform* source, vtkTransform* target);
// Appends to target the rotation from the orientation of first to that of second.
void RotationBetweenTransforms(vtkTransform* first, vtkTransform* second, vtkTransform* target);

// Sixteen floats laid out as the physics library's transform: three rotation rows (each with a
// fourth float 0), then the origin and a fourth 0.
void TransformToBulletTransform(vtkTransform* transform, float out[16]);

// Quaternions are (w, x, y, z).
void FrameRotationQuaternion(double q[4], const double a1[3], const double a2[3],
                             const double a3[3], const double b1[3], const double b2[3],
                             const double b3[3]);
void MatrixToQuaternion(double q[4], const double m[3][3]);
// Rotates p in place by the unit quaternion q: p' = q p q*.  (cos 45, 0, 0, sin 45) turns
// (1, 0, 0) into (0, 1, 0).
void RotatePointByQuaternion(const double q[4], float p[3]);

// Makes transform map the mesh into its oriented bounding box's right-handed frame: corner at
// the origin, the smallest spread along X, the largest along Z.  bounds is that box grown by
// margin.  useCells weights by triangle area; otherwise the points alone decide.
void AlignToPrincipalAxes(vtkPolyData* mesh, vtkTransform* transform, double bounds[6],
                          double margin, bool useCells);

// Moves the mesh to its placed coordinates re-centred on its bounding-box centre under the
// transform's rotation; transform then puts it back where it was.  centre is the new centre.
void RecentreMeshUnderTransform(vtkPolyData* mesh, double centre[3], vtkTransform* transform);

// Averages the Z and X axes and the placed bounding-box centres of the meshes into transform.
// Lists of different length, or empty ones, leave transform alone.  Both lists are emptied.
void AverageFrameOfMeshes(std::vector<vtkPolyData*>& meshes,
                          std::vector<vtkTransform*>& transforms, vtkTransform* transform);
