#pragma once
// xVolumeLibrary: distance volumes (xDistanceMapOperations.h) back to meshes.
// MeshVolumeReconstruct takes one connected piece of an iso-surface, turns it the way the CAD
// meshes face, merges its coincident points and, when asked, decimates it towards the triangle
// count of the mesh it replaces; OffsetMeshByDistanceMap chains the round trip into an offset
// (grown, or with a signed volume and a negative distance shrunk) and cleaned copy of a mesh.

class vtkImageData;
class vtkPolyData;

#include <QString>

class xVolumeLibrary {
 public:
  xVolumeLibrary() = delete;

  // target (its triangle count before the call sets the budget) receives the piece of the
  // surface at isoValue that holds the surface point nearest seed, or without a seed the piece
  // with the most triangles.  With decimate the piece is reduced towards 1.1 x the old count
  // (at most by 75 %, behind the busy dialog "Mesh Simplify") and the ratio goes to the log.
  // An empty surface leaves target untouched and answers false.
  static bool MeshVolumeReconstruct(vtkPolyData* target, vtkImageData* volume, double isoValue, bool decimate,
                                    const double* seed);
};

// The mesh replaced by its surface at distance d, in its own frame: the distance volume is laid
// out in the mesh's principal-axes frame with sampleCount samples along its longest side and the
// margin on all six sides.  False, the mesh as it was, when there is no surface at d (an empty
// mesh, or a shrink beyond its thickness).
bool OffsetMeshByDistanceMap(vtkPolyData* mesh, float d, bool signedDistance, float margin, bool decimate,
                             int sampleCount, const QString& title);
