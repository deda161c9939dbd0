#pragma once
// xImplicitModeller: the distance from a triangle mesh sampled onto a regular voxel grid, used by
// the surgical-guide generation to cut the guide shell out of the distance volume.
//
// It keeps everything of vtkImplicitModeller (settings and defaults, model bounds, grid set-up,
// the per-cell mode, capping, scaling and conversion of values) and replaces the per-voxel mode
// with its own thread routine, which adds:
//   - signed distances: with SignedDistance on, a voxel that lies behind the surface at its
//     closest point gets a negative distance; the side is judged against the input's cell normal
//     inside a triangle, the sum of the two cell normals on an edge and their angle-weighted sum
//     at a corner, so that voxels beyond sharp edges keep their side;
//   - a second closest-triangle search for finely triangulated meshes: the nearest triangle
//     centre (octree point locator) and only the triangles around that triangle's vertices,
//     instead of a cell-locator query.
// Voxels that no search reaches (farther than the maximum distance) keep CapValue, also deep
// inside a closed mesh in signed mode.
//
// The per-voxel mode splits the grid into z slabs, one per thread of the filter's
// vtkMultiThreader; each thread writes only its own slab and searches only the part of the mesh
// that lies within its slab widened by the maximum distance.  Which search runs is decided from
// the whole input, so the grid does not depend on the number of threads.  The centre search needs poly data
// of triangles (its polygon array); other cells fall back to the cell-locator search.  Without
// cell normals the distances stay unsigned.
//
// VoxelMask (optional, not owned): where attached, voxels whose mask value is negative are left
// untouched by the per-voxel mode.  AuxiliaryFlag has a setter and is read nowhere.

#include <vtkImplicitModeller.h>

class vtkDataSet;
class vtkImageData;

class xImplicitModeller : public vtkImplicitModeller {
 public:
  static xImplicitModeller* New();
  vtkTypeMacro(xImplicitModeller, vtkImplicitModeller)

  virtual void SetSignedDistance(int on);
  virtual void SetAuxiliaryFlag(int flag);
  int GetSignedDistance() const { return SignedDistance; }
  int GetAuxiliaryFlag() const { return AuxiliaryFlag; }
  // Not reference counted: the caller keeps the mask alive while the filter runs.
  void SetVoxelMask(vtkImageData* mask) { VoxelMask = mask; }
  vtkImageData* GetVoxelMask() const { return VoxelMask; }

  // vtkImplicitModeller::Append with the filter's own per-voxel routine (the per-cell mode is the
  // base class's).  Hides the base class's non-virtual Append.
  void Append(vtkDataSet* input);

  xImplicitModeller(const xImplicitModeller&) = delete;
  void operator=(const xImplicitModeller&) = delete;

 protected:
  xImplicitModeller() = default;
  ~xImplicitModeller() override = default;

  int RequestData(vtkInformation* request, vtkInformationVector** inputVector,
                  vtkInformationVector* outputVector) override;

 private:
  int SignedDistance = 0;
  int AuxiliaryFlag = 1;
  vtkImageData* VoxelMask = nullptr;
};
