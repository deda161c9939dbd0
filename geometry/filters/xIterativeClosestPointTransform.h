#pragma once
// xIterativeClosestPointTransform: registers a source surface onto a target surface by iterated
// closest points.  Landmarks sampled from the source (a fixed stride, or a new random sample each
// iteration) are paired with target points found in a k-d tree built once per target, optionally
// choosing among several neighbours by agreement of normals; every pair is weighted (by distance
// ratio or normal agreement, times the caller's per-point weights), the worst share is trimmed,
// far pairs are damped, and the weighted landmark fit is accumulated until the landmarks stop
// moving.  A trimmed registration error over a second sample of the source follows each run.
// Missing point normals are computed when source or target are set.  The per-pair loops run on TBB.

#include "xLandmarkTransform.h"

#include <vtkFloatArray.h>
#include <vtkLinearTransform.h>
#include <vtkPointSet.h>
#include <vtkSmartPointer.h>

#include <cfloat>
#include <cstdint>
#include <memory>
#include <vector>

class xIterativeClosestPointTransform : public vtkLinearTransform {
 public:
  static xIterativeClosestPointTransform* New();
  vtkTypeMacro(xIterativeClosestPointTransform, vtkLinearTransform)

  xIterativeClosestPointTransform(const xIterativeClosestPointTransform&) = delete;
  void operator=(const xIterativeClosestPointTransform&) = delete;

  void PrintSelf(ostream& os, vtkIndent indent) override;

  // Both make sure the data set has float point normals (computing them when missing, which for
  // a mesh re-orients its triangles); the target's search index is rebuilt on a new pointer.
  void SetSource(vtkPointSet* source);
  void SetTarget(vtkPointSet* target);
  virtual vtkPointSet* GetSource() { return Source; }
  virtual vtkPointSet* GetTarget() { return Target; }

  // One weight per point; a vector of another length counts as all ones at the next run.
  void SetSourceWeights(const std::vector<float>& weights) { SourceWeights = weights; }
  void SetTargetWeights(const std::vector<float>& weights) { TargetWeights = weights; }

  vtkSetMacro(MaximumNumberOfIterations, int);
  vtkGetMacro(MaximumNumberOfIterations, int);
  // Candidates per landmark, at least one.
  vtkSetClampMacro(NumberOfNeighbors, std::int64_t, 1, INT64_MAX);
  vtkGetMacro(NumberOfNeighbors, std::int64_t);
  vtkGetMacro(RegistrationError, float);
  vtkGetMacro(TrimmedMeanDistance, float);
  vtkGetMacro(NumberOfIterations, int);
  vtkSetMacro(CheckMeanDistance, int);
  vtkGetMacro(CheckMeanDistance, int);
  vtkBooleanMacro(CheckMeanDistance, int);
  vtkSetMacro(RandomLandmarks, int);
  vtkGetMacro(RandomLandmarks, int);
  vtkBooleanMacro(RandomLandmarks, int);
  // 0 RMS, 1 absolute value.
  vtkSetClampMacro(MeanDistanceMode, int, 0, 1);
  vtkGetMacro(MeanDistanceMode, int);
  // The final evaluation's measure: 0 squared distance, 1 distance, 2 distance mixed with the
  // normal angle.
  vtkSetClampMacro(ErrorMetric, int, 0, 2);
  vtkGetMacro(ErrorMetric, int);
  // 0 and 1: distance ratio; 2: one minus the distance ratio; 3: normal agreement.
  vtkSetClampMacro(WeightingMode, int, 0, 3);
  vtkGetMacro(WeightingMode, int);
  vtkSetMacro(MaximumMeanDistance, float);
  vtkGetMacro(MaximumMeanDistance, float);
  vtkGetMacro(MeanDistance, float);
  // Both divide the source's point count, so at least one.
  vtkSetClampMacro(MaximumNumberOfLandmarks, int, 1, VTK_INT_MAX);
  vtkGetMacro(MaximumNumberOfLandmarks, int);
  vtkSetClampMacro(MaximumNumberOfEvaluationLandmarks, int, 1, VTK_INT_MAX);
  vtkGetMacro(MaximumNumberOfEvaluationLandmarks, int);
  vtkSetMacro(StartByMatchingCentroids, int);
  vtkGetMacro(StartByMatchingCentroids, int);
  vtkBooleanMacro(StartByMatchingCentroids, int);
  virtual xLandmarkTransform* GetLandmarkTransform() { return LandmarkTransform; }
  // Shares of the pairs: at most all of them.
  vtkSetClampMacro(TrimRatio, float, 0.0f, 1.0f);
  vtkGetMacro(TrimRatio, float);
  vtkSetClampMacro(EvaluationTrimRatio, float, 0.0f, 1.0f);
  vtkGetMacro(EvaluationTrimRatio, float);
  vtkSetMacro(MaximumCorrespondenceDistance, float);
  vtkGetMacro(MaximumCorrespondenceDistance, float);

  vtkMTimeType GetMTime() override;
  // Exchanges source and target (normals and search index follow); the weights stay.
  void Inverse() override;
  vtkAbstractTransform* MakeTransform() override;

 protected:
  xIterativeClosestPointTransform();
  ~xIterativeClosestPointTransform() override;

  void InternalUpdate() override;
  void InternalDeepCopy(vtkAbstractTransform* transform) override;

 private:
  struct SearchIndex;

  // Makes sure `data` has float point normals and answers them; false (with the error) when it
  // ends without any.  `created` tells whether normals were computed.
  bool PrepareNormals(vtkPointSet* data, const char* which, vtkSmartPointer<vtkFloatArray>& normals,
                      bool& created);
  void BuildSearchIndex();
  void Evaluate(const float* targetXyz, const float* targetNormals);

  vtkSmartPointer<vtkPointSet> Source;
  vtkSmartPointer<vtkPointSet> Target;
  vtkSmartPointer<vtkFloatArray> SourceNormals;
  vtkSmartPointer<vtkFloatArray> TargetNormals;
  std::vector<float> SourceWeights;
  std::vector<float> TargetWeights;
  int MaximumNumberOfIterations = 50;
  int CheckMeanDistance = 0;
  int MeanDistanceMode = 0;
  int ErrorMetric = 1;
  int WeightingMode = 0;
  float MaximumMeanDistance = 0.01f;
  int MaximumNumberOfLandmarks = 2000;
  int MaximumNumberOfEvaluationLandmarks = 2000;
  int StartByMatchingCentroids = 0;
  int NumberOfIterations = 0;
  float MeanDistance = FLT_MAX;
  float RegistrationError = -1;
  float TrimmedMeanDistance = -1;
  float TrimRatio = 0;
  float EvaluationTrimRatio = 0;
  vtkSmartPointer<xLandmarkTransform> LandmarkTransform;
  std::unique_ptr<SearchIndex> Index;
  std::int64_t NumberOfNeighbors = 1;
  int RandomLandmarks = 0;
  float MaximumCorrespondenceDistance = FLT_MAX;
};
