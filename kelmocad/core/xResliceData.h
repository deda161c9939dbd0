#pragma once
// xResliceData: the dental (panoramic) curve of the CAD module and the curve volume resampled
// along it.  The curve volume's first axis runs along the curve (one column per sample), its
// second across it along the sample normals (depth), its third along the up direction (height);
// voxel (i, j, k) lies at (i, j, k) * spacing in curve-volume coordinates.  The record converts
// points between world and curve-volume coordinates, keeps a working copy of the curve displaced
// along its normals and holds the two planes of the curve views (plane 0 the cross-section of
// view kind 4, plane 1 the panoramic plane of kind 5, sharing one origin: the current position).
//
// It lives behind GetResliceDataSlot (xCADRuntime.h); the module's start fills a record
// (SetReferenceCurve, SetVolume, Reset) from the planner's panoramic curve, the slot stays null
// without one, and every consumer skips its work while it is.
//
// @warning GUI thread only; the dental-curve function reads the working arrays from workers
// while nothing writes the record.

#include <vtkImageData.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <memory>

class vtkPlane;
class vtkStaticPointLocator2;
class xSlicePlanes;

class xResliceData {
 public:
  xResliceData();
  ~xResliceData();
  xResliceData(const xResliceData&) = delete;
  xResliceData& operator=(const xResliceData&) = delete;

  // Filling the record.  The reference curve is copied, gets its "Tangents" and "Normals"
  // (ComputeCurveFrames) and its locator; the volume gives the dimensions and spacing.  Reset
  // afterwards builds the working curve and places the planes.
  bool SetReferenceCurve(vtkPolyData* curve, const double up[3]);
  void SetVolume(vtkImageData* image);
  void SetCurveColor(const float rgba[4]);

  bool IsInsideVolume(const int idx[3]) const;
  // Nearest voxel (halves away from zero) of a curve-volume position; whether it is inside.
  bool WorldToVoxel(const double p[3], int idx[3]) const;
  // The world point of a voxel on the reference set; the sample index is clamped.
  void VoxelToWorld(const int idx[3], double w[3]) const;
  // The world point of a curve-volume position (the inverse of WorldToCurve on the reference
  // set): its nearest voxel's point; false when that voxel lies outside the curve volume.
  bool CurveToWorld(const double c[3], double w[3]) const;
  // The nearest sample of the working (useBase false) or reference curve; -1 without samples.
  long long FindNearestSample(const double p[3], bool useBase) const;
  long long FindNearestSample(const float p[3], bool useBase) const;
  // Curve-volume position of a world point; returns the nearest sample index (-1 without
  // samples, c then zero).  On the working curve the depth is the current panoramic depth.
  long long WorldToCurve(const double w[3], double c[3], bool useBase) const;
  long long WorldToCurve(const float w[3], float c[3], bool useBase) const;
  void RebuildOffsetCurve(double offset);
  // "Tangents" (backward differences) and "Normals" (tangent x up) of a polyline, single
  // precision; sample 0 takes sample 1's frame.  False for a null curve, no points or |up| < 1e-6.
  static bool ComputeCurveFrames(vtkPolyData* curve, const double up[3]);
  void Reset();

  void GetUp(double out[3]) const;
  int GetSampleCount() const { return volumeDims[0]; }
  double* GetSliceCenter() const;
  // Kind 4 -> plane 0, 5 -> plane 1, 6 -> plane 2, otherwise null.
  vtkPlane* GetPlaneForView(int kind) const;
  xSlicePlanes* GetSlicePlanes() const { return slicePlanes.get(); }
  float* GetCurvePoints() const;
  float* GetCurveNormals() const;
  float* GetCurveTangents() const { return curveTangents; }
  float* GetBasePoints() const { return basePoints; }
  float* GetBaseNormals() const { return baseNormals; }
  float* GetBaseTangents() const { return baseTangents; }
  double GetCurveOffset() const { return curveOffset; }
  void GetCurveColor(float out[4]) const;
  vtkImageData* GetImage() const { return curveImage; }
  vtkPolyData* GetWorkingCurve() const { return workingCurve; }
  vtkPolyData* GetBaseCurve() const { return baseCurve; }
  const int* GetVolumeDims() const { return volumeDims; }
  const double* GetVolumeSpacing() const { return volumeSpacing; }
  double GetMaxSpacing() const;
  double GetMinSpacing() const;

 private:
  std::unique_ptr<xSlicePlanes> slicePlanes;
  double upVector[3] = {0, 0, 1};
  double curveOffset = 0.0;
  float* curveNormals = nullptr;
  float* curveTangents = nullptr;
  float* curvePoints = nullptr;
  float* baseNormals = nullptr;
  float* baseTangents = nullptr;
  float* basePoints = nullptr;
  float curveColor[4] = {1, 1, 0, 1};
  vtkSmartPointer<vtkPolyData> baseCurve;
  vtkSmartPointer<vtkPolyData> workingCurve;
  vtkSmartPointer<vtkImageData> curveImage;
  vtkSmartPointer<vtkStaticPointLocator2> curveLocator;
  vtkSmartPointer<vtkStaticPointLocator2> baseLocator;
  int volumeDims[3] = {0, 0, 0};
  double volumeSpacing[3] = {1, 1, 1};
};
