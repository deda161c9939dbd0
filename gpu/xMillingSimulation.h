#pragma once
// The milling simulation along crest lines: where a milling tool of diameter D would stand to
// follow the sharp convex edges of a designed surface (its valley crest lines, xCrestPoints.h)
// and, optionally, an extra path, and the union of the tool at all those places merged into a
// voxel volume of signed distances (negative inside) by ApplyMillingTool.
//
// The tool: radius r = (D + 0.05) / 2 (0.05 mm of clearance), corner radius c = k r for the
// corner fraction k; the flat tool is a cylinder of length 2r with both rims rounded by c, the
// ball tool a sphere of radius r.  It mills along d = (-1, 0, 0) of the volume's local frame.  A
// surface normal within 22.5 degrees of d keeps the tool on the surface point with the normal as
// its axis; otherwise the tool keeps axis d and is moved so that the point of its surface facing
// the normal touches the surface point, the normal first clamped to the tool's reach (flat tools:
// beyond atan(r / (r - c)) it is turned to (t1 + atan((r - c) / r)) / 2 from d; the ball is never
// clamped).
//
// No usable GPU does not skip the milling: ApplyMillingTool runs its processor version and says
// so in the log.
//
// @warning The mesh's cell and point normals are recomputed (and the point normals smoothed) in
// place, as the placement reads them.

#include <cstdint>
#include <vector>

class vtkImageData;
class vtkLinearTransform;
class vtkPolyData;

struct xMillingToolPath {
  // Three floats per tool position, in the volume's local frame: the tip and the axis.
  std::vector<float> Positions, Axes;
  float Radius = 0.f;
  float Length = 0.f;  // 2r for the flat tool, 0 for the ball
  float CornerRadius = 0.f;
  int CrestPositions = 0;  // the first ones come from crest points, the rest from the path
  int Count() const { return static_cast<int>(Positions.size() / 3); }
};

// The tool positions and axes for the mesh (world coordinates) and the volume placed by
// transform (local to world; null: identity).  Crest points are taken (no snapping, 10 position
// and 20 normal passes) from lines of strength above 2.0, at least margin + 0.1 from the mesh's
// boundary (when it has one) and at least 0.1 from the nearest path point (when a path is
// given).  Then the path's points in order: with point normals, offset by normalOffset + 0.05
// along them and used as they are; without, with the smoothed normals of their nearest mesh
// points and placed as the crest points are.  A path without points counts as none.  False for a
// mesh without triangles or with other cells among its polygons.
bool ComputeMillingToolPath(float diameter, float cornerFraction, float normalOffset, std::uint8_t flatTool,
                            vtkPolyData* mesh, vtkLinearTransform* transform, float margin, vtkPolyData* path,
                            xMillingToolPath& out);

// ComputeMillingToolPath, then the tool at every position merged into volume (double scalars)
// with the fill value handed to the kernels.  False, volume unchanged, for a volume without
// double scalars, a mesh without triangles or a refused sweep; used, when given, receives the
// tool path.
bool SimulateMilling(float diameter, float cornerFraction, float normalOffset, std::uint8_t flatTool,
                     vtkPolyData* mesh, vtkImageData* volume, vtkLinearTransform* transform, double fillValue,
                     float margin, vtkPolyData* path, xMillingToolPath* used = nullptr);

// SmoothVolume with passes a and growth passes b, only when either is non-zero (true otherwise).
bool SmoothMilledVolume(const std::uint8_t* mask, double* volume, const int dims[3], int a, int b);
