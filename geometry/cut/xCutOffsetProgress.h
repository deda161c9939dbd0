#pragma once
// xCutOffsetProgress: trims the offset shell held in a distance volume with a cutting mesh.
//
// The voxels whose distance lies between the inner and the outer offset form a shell.  The job
// floods the shell from a seed voxel next to the cutting mesh, never stepping through the mesh
// (each step between two voxel centres is traced through an xTriangleBVH), then raises the
// distances of everything the flood did not reach above the outer offset and pins the level of
// the outer offset onto the cutting mesh near it, so that the iso-surface at the outer offset,
// taken later by the caller, encloses only the flooded part and ends along the cut.  A few box
// smoothing passes soften the rewritten zone.
//
// Centred mode first folds the distances about the middle m of the shell (d -> |d - m|) and
// shifts the caller's offsets by -m; a second, non-centred run of a two-sided cut works on the
// folded values.  The offsets and the seed are the caller's variables and are written back.
//
// Without a seed (Index -1, -1, -1) the job takes the mesh point whose voxel value lies nearest
// the shell's middle, steps two mean spacings out along its normal and floods from there.  The
// normal's sense follows the cutting mesh's winding; with a keep-side point (SetKeepSide) the
// step goes the other way when the segment from the stepped position to that point crosses the
// mesh an odd number of times, so that the flood starts on the point's side of the mesh.  It
// refuses, with a status and without touching the volume, the offsets or the seed, a volume that
// is not one double per voxel, a cutting mesh without triangles, a mesh none of whose points lies
// in the shell (Outside) and a seed that falls off the grid: callers check Execute's status
// before building on the volume.
//
// Threads: Execute runs on the calling thread (a progress-dialog worker) and uses worker threads
// of its own; nothing else may touch the volume, the mesh, the offsets or the seed meanwhile.
// The job cannot be cancelled and reports no progress values.
//
// @sa xTriangleBVH

class vtkImageData;
class vtkPolyData;

struct xCutOffsetSeed {
  double Position[3] = {0.0, 0.0, 0.0};  // world position of the seed voxel's centre
  int Index[3] = {-1, -1, -1};           // voxel indices; -1, -1, -1 asks for a search
};

class xCutOffsetProgress {
 public:
  enum class Status {
    Done,
    NotRun,
    BadVolume,    // null, or not one double per voxel
    NoTriangles,  // the cutting mesh has no triangle
    Outside,      // no point of the cutting mesh lies in the shell (and the grid)
    SeedOffGrid,  // the given or searched seed lies outside the grid
  };

  // Voxel labels of the scratch image.
  enum Label : short {
    Unreached = 0,
    OutOfBand = 1,
    Blocked = 2,
    Flooded = 3,
    FloodedContact = 4,
    KeepSideNearCut = 5,
    CutSideNearCut = 6,
    SmoothOnly = 7,
  };

  // Stores the arguments only; nothing is owned.  Every caller passes 2 smoothing passes.
  xCutOffsetProgress(vtkPolyData* cuttingMesh, vtkImageData* volume, float* innerOffset,
                     float* outerOffset, int smoothingPasses, bool centred, xCutOffsetSeed* seed);

  // A point on the side of the cutting mesh the searched seed is to take (see above); none by
  // default.  Copied.
  void SetKeepSide(const double point[3]);
  // Runs Outside once on the calling thread.
  Status Execute();
  // The job runs to its end; an abort request changes nothing.
  void Abort() {}
  Status GetStatus() const { return LastStatus; }

  static Status Outside(vtkPolyData* cuttingMesh, vtkImageData* volume, float* innerOffset,
                        float* outerOffset, int smoothingPasses, bool centred,
                        xCutOffsetSeed* seed, const double* keepSide = nullptr);

  // A seed over the surface for a caller who knows which side to keep: the voxel over the
  // surface's point nearest its centroid, at distance middle along its normal, on the side the
  // direction points to when it is given and the normal is within 60 degrees of it or of its
  // opposite, else on whichever side the volume's values there lie nearer middle (which needs
  // distances signed by a closed model).  Where the direction is given, that point's normal
  // lies across it and the value there lies half of middle or more from middle, the first point
  // outwards from the centroid whose normal lies along it and whose seed lies nearer is taken
  // instead, and if there is none, the seed over the nearest point.  False, seed untouched, for an empty
  // surface or when no such voxel lies on the grid.
  static bool SeedOverSurface(vtkPolyData* surface, vtkImageData* volume, double middle,
                              xCutOffsetSeed& seed, const double* towards = nullptr);

  // The CAD log line of a failure ("xCutOffsetProgress::Outside" for a mesh outside the shell).
  static const char* StatusText(Status status);

 private:
  vtkPolyData* CuttingMesh;
  vtkImageData* Volume;
  float* InnerOffset;
  float* OuterOffset;
  int SmoothingPasses;
  bool Centred;
  xCutOffsetSeed* Seed;
  double KeepSide[3] = {0.0, 0.0, 0.0};
  bool HasKeepSide = false;
  Status LastStatus = Status::NotRun;
};
