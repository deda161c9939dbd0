#pragma once
// xDistanceMap: the distance from every sample of a regular grid to a triangle mesh, optionally
// signed (negative inside) and weighted per mesh point, computed on all processor threads.
//
// A vtkImplicitModeller whose append step asks a cell locator, for every sample, for the closest
// triangle within the modeller's reach R = MaximumDistance x the longest side of the model
// bounds, instead of splatting each cell.  Samples beyond R, and masked samples, keep CapValue.
// Samples are written as doubles, into OutputImage when one is set (origin, spacing, dimensions
// and scalars prepared by the caller) or else into the filter's own output.
//
// Signed distances take their sign from parity inside flags (ComputeInsideFlags), so the mesh
// should be closed; with SignByNormals they take it instead from the mesh's point normals
// interpolated at the closest point (negative behind the surface), which also signs an open
// surface that every row crosses once, whichever way it faces.  With SignedDistance on, a "Weights" point array of P + 1 or more values (P
// the point count) weights the distance: values 0..P-1 per point, value P the amplitude A and
// value P + 1 (when present) the shape k of the weight curve (default -0.28).  With A != 0 the
// distance grows by (0.5 + 0.5 * TunableSigmoid(2w - 1, k)) * A, otherwise it is multiplied by
// w, w being the weight interpolated at the closest point.  A DistanceFunction, when set,
// replaces the weighting and then acts on unsigned distances too.  Only samples in blocks near a
// triangle are searched.  A mesh of triangles only is searched block by block: the triangles
// binned near a block, bounded by the closest distance of its centre, are tried for each of its
// samples; other meshes ask the locator sample by sample.  Either way each sample gets the exact
// closest triangle within the reach.

#include <vtkImplicitModeller.h>

#include <cstdint>
#include <functional>
#include <vector>

class vtkImageData;
class vtkTriangle;

class xDistanceMap : public vtkImplicitModeller {
 public:
  static xDistanceMap* New();
  vtkTypeMacro(xDistanceMap, vtkImplicitModeller)

  xDistanceMap(const xDistanceMap&) = delete;
  void operator=(const xDistanceMap&) = delete;

  // Store and mark modified only on change.
  virtual void SetFallbackFlag(int flag);
  virtual void SetSignedDistance(int flag);
  virtual void SetOutputImage(vtkImageData* image);  // not reference counted
  int GetFallbackFlag() const { return FallbackFlag; }
  int GetSignedDistance() const { return SignedDistance; }
  // The sign of SignedDistance from the point normals ("Normals") instead of the parity: 1
  // negative behind them, -1 negative in front of them, 0 the parity; a mesh without point
  // normals keeps the parity.
  void SetSignByNormals(int flag) {
    if (SignByNormals != flag) SignByNormals = flag, Modified();
  }

  // Unsigned bytes laid out like the samples; only samples of 129 or more are computed.  Not
  // reference counted, stored without Modified.  A mask of another sample count fails the run
  // (RequestData answers 0, the target is not touched).
  void SetMaskImage(vtkImageData* image) { MaskImage = image; }

  // (closest triangle, closest point on it, signed distance) -> value to store.
  std::function<double(vtkTriangle*, const double[3], double)> DistanceFunction;

  // One byte per sample, 1 inside the mesh; rebuilt by every run.
  const std::vector<std::uint8_t>& GetInsideFlags() const { return InsideFlags; }

  // One run's shared state (defined with the filter's code).
  struct SampleRun;

 protected:
  xDistanceMap() = default;
  ~xDistanceMap() override = default;

  int RequestData(vtkInformation*, vtkInformationVector**, vtkInformationVector*) override;

 private:
  void AppendSamples(vtkDataSet* input, vtkImageData* target);
  static void* SampleThread(void* arg);
  static void* BlockThread(void* arg);
  // Signs, weights or maps the distance d of sample u (closest point on `triangle`) and stores it.
  void StoreSample(SampleRun& run, vtkIdType u, vtkTriangle* triangle, const double closest[3], double d) const;

  int SignedDistance = 0;
  int SignByNormals = 0;
  int FallbackFlag = 1;
  vtkImageData* OutputImage = nullptr;
  vtkImageData* MaskImage = nullptr;
  std::vector<std::uint8_t> InsideFlags;
};
