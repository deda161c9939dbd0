#pragma once
// xMarginPathTracer: turns the few points a user clicks on a jaw model into a closed margin line
// that runs along the model's crest lines.  Every vertex of a copy of the model is weighted by
// crest membership ("CurvatureMin": 1 off the crests, max(3, line strength) + 5 on them); the
// weighted shortest edge paths between consecutive clicks (edges cost length / weight^2 of the
// point they enter) are joined into one loop, each segment kept off the vertices of those before
// it and inside a corridor round the straight join of its two clicks, and the loop is resampled
// every 0.1 mm on a closed spline, smoothed and put back onto the model's surface.
//
// Built once over the model as it is then (the weights and the edge graph are not rebuilt on
// Trace); the model label must outlive the tracer.
//
// @warning GUI thread only.

#include "xPolyData.h"

#include <vtkSmartPointer.h>
#include <vtkType.h>

#include <vector>

class vtkPoints;
class xDijkstraGraphGeodesicPath;
class xMeshLabel;

class xMarginPathTracer {
 public:
  explicit xMarginPathTracer(xMeshLabel& model);
  ~xMarginPathTracer();
  xMarginPathTracer(const xMarginPathTracer&) = delete;
  xMarginPathTracer& operator=(const xMarginPathTracer&) = delete;

  // output = the closed margin line (world, open form) through the control vertices (model mesh
  // ids in line order); left without points for fewer than two ids.  Only the stretches between
  // consecutive ids are traced: the spline closes the last vertex to the first directly, so a
  // caller that wants the way back along the crests too repeats the first id at the end.
  void Trace(const std::vector<vtkIdType>& ids, vtkPoints* output);
  // The path search alone: output = the traced vertices (world), the last control id left out.
  void TracePath(const std::vector<vtkIdType>& ids, vtkPoints* output);
  // Fills "CurvatureMin" from the model's crest lines.
  void ComputeCrestWeights();

  // The model the tracer was built over (its mesh ids are the ones Trace takes).
  xMeshLabel& GetModel() const { return model; }
  // The copy of the model's mesh (model frame) carrying "CurvatureMin" as active scalars.
  xPolyData* GetWeightedMesh() const { return weighted; }
  // The last traced vertex ids, and the interior vertices the segments kept the later ones off.
  const std::vector<vtkIdType>& GetPath() const { return path; }
  const std::vector<vtkIdType>& GetAvoidList() const { return avoid; }

  static constexpr float kCrestFloor = 3.0f;
  static constexpr float kCrestBonus = 5.0f;
  static constexpr float kResampleSpacing = 0.1f;
  // A segment's search keeps within max(floor, share * click distance) of the clicks' straight
  // join (model units, mm).
  static constexpr double kCorridorFloor = 1.0;
  static constexpr double kCorridorShare = 0.6;

 private:
  // repel = the avoid list and the vertices outside the corridor of the segment from -> to.
  void KeepToCorridor(vtkIdType from, vtkIdType to);

  vtkSmartPointer<xDijkstraGraphGeodesicPath> pathFilter;
  xMeshLabel& model;
  vtkSmartPointer<xPolyData> weighted;
  std::vector<vtkIdType> avoid;
  std::vector<vtkIdType> path;
  std::vector<vtkIdType> repel;
  int smoothingPasses = 4;
  int smoothingHalfWidth = 10;
  int smoothingOption = 0;
  float smoothingLimit = 6.0f;
};
