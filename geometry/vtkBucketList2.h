#pragma once
// The bucket list behind the static point locators: the points of a data set sorted into a
// regular grid of buckets held in two flat arrays, a (point id, bucket id) tuple per point in
// bucket order and the offset of every bucket's first tuple.  Built with data-parallel passes;
// every query is read-only and keeps its scratch state in the call, so many threads may query one
// built list at once.  Ids are 32-bit unless the point or bucket count needs 64 bits.
//
// VTK 9.1 exports a BucketList<int> of its own, so ours lives in the namespace vl.

#include <vtkType.h>

#include <memory>

class vtkDataArray;
class vtkDataSet;
class vtkIdList;
class vtkPolyData;

namespace vl {

class vtkBucketList2 {
 public:
  // The grid: divisions, bounds (xmin, xmax, ymin, ymax, zmin, zmax) and bucket widths, all of
  // positive size; numberOfPoints > 0.
  vtkBucketList2(vtkDataSet* dataSet, vtkIdType numberOfPoints, const int divisions[3], const double bounds[6],
                 const double spacing[3]);
  virtual ~vtkBucketList2() = default;
  vtkBucketList2(const vtkBucketList2&) = delete;
  vtkBucketList2& operator=(const vtkBucketList2&) = delete;

  // A list of the id width the counts need (64-bit ids also when wide is set, which checks of
  // the 64-bit form use); largeIds tells which one it is.
  static std::unique_ptr<vtkBucketList2> Create(vtkDataSet* dataSet, const int divisions[3], const double bounds[6],
                                                const double spacing[3], bool& largeIds, bool wide = false);

  virtual void BuildLocator() = 0;

  virtual vtkIdType FindClosestPoint(const double x[3]) const = 0;
  virtual void FindClosestNPoints(int n, const double x[3], vtkIdList* result) const = 0;
  virtual void FindPointsWithinRadius(double radius, const double x[3], vtkIdList* result) const = 0;
  virtual vtkIdType FindClosestPointWithinRadius(double radius, const double x[3], double dataLength,
                                                 double& dist2) const = 0;
  virtual void GenerateRepresentation(vtkPolyData* output) const = 0;
  // Every point mapped to the point it coincides with (tolerance <= 0: equal coordinates) or lies
  // within the tolerance of (an id below its own); representatives map to themselves.
  virtual void BuildMergeMap(double tolerance, vtkIdType* mergeMap) const = 0;

  // Per axis the bucket index of x, clamped into the grid.
  void ComputeBucketIndices(const double x[3], int ijk[3]) const;
  vtkIdType BucketId(const int ijk[3]) const { return ijk[0] + ijk[1] * xD + ijk[2] * SliceSize; }
  vtkIdType GetNumberOfBuckets() const { return NumberOfBuckets; }

 protected:
  vtkIdType NumberOfPoints;
  vtkIdType NumberOfBuckets;
  int BatchSize = 10000;
  vtkDataSet* DataSet;
  int Divisions[3];
  double Bounds[6];
  double Spacing[3];
  double InverseSpacing[3];
  double Origin[3];
  vtkIdType xD, yD, zD;
  vtkIdType SliceSize;
  // The coordinates read directly when the points are a float or double array (else null, and
  // the points are read through the data set).
  const float* FloatPoints = nullptr;
  const double* DoublePoints = nullptr;
};

}  // namespace vl
