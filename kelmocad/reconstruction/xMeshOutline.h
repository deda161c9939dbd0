#pragma once
// xMeshOutline: the outline of a mesh as seen along a direction, laid back onto the mesh's
// surface and optionally shifted along the direction: the loop along which crown shrinking and
// the dentures' gingival attachment cut or attach a part, seen along the model's undercut
// direction.
//
// The footprint (the mesh's points projected onto a plane across the direction and triangulated)
// gives the outline's shape; a distance map whose rows run along the direction brings every
// outline sample to the depth where its row comes nearest the mesh, and the surface mapping of
// a temporary mesh object settles the smoothed outline on the surface.

#include <vtkSmartPointer.h>

#include <array>
#include <cstdint>

class vtkPointSet;
class vtkPoints;
class vtkPolyData;
class xPolyData;

class xMeshOutline {
 public:
  // mesh (in its local coordinates, not owned) and the unit viewing direction; lowerSide: the
  // footprint's plane passes through the lowest z of the mesh's bounds (else the highest);
  // samples: outline samples N; resolution: the distance map's samples along its longest side.
  xMeshOutline(vtkPointSet* mesh, const float direction[3], bool lowerSide, int samples, int resolution);
  ~xMeshOutline();
  xMeshOutline(const xMeshOutline&) = delete;
  xMeshOutline& operator=(const xMeshOutline&) = delete;

  // Builds the footprint now (Compute builds it on first use otherwise).
  void BuildFootprint();
  // The footprint, null before it is built.
  xPolyData* GetFootprint() const { return footprint; }

  // out receives 4N points: the outline on the surface, each moved by -shift along the direction
  // and mapped onto the surface again (also for a shift of 0).  showProgress runs the distance
  // map behind the progress dialog.  False, out emptied, for a mesh without triangles or a
  // footprint without a boundary.
  bool Compute(vtkPoints* out, bool showProgress, float shift);

 private:
  // The footprint's longest boundary loop sampled at N relative arc lengths i / N.
  bool SampleFootprintOutline(vtkPoints* samples) const;
  // Every sample moved to the voxel of its distance-map row nearest the mesh.
  bool LiftSamples(vtkPolyData* surface, vtkPoints* samples, bool showProgress) const;

  vtkPointSet* mesh = nullptr;
  std::array<float, 3> direction{{0.0f, 0.0f, 1.0f}};
  std::uint8_t lowerSide = 1;
  xPolyData* footprint = nullptr;
  std::int32_t samples = 250;
  std::int32_t resolution = 75;
};
