#pragma once
// vtkStaticPointLocator3: the static point locator with a bucket limit.  The same bucket list and
// queries as vtkStaticPointLocator2, but the automatic divisions follow the proportions of the
// bounding box under MaxNumberOfBuckets, every query builds first when the locator is stale, and
// BuildMergeMap maps every point onto the point it coincides with (exactly or within a
// tolerance) for the point-merging filter and the exact mesh clean-up.

#include <vtkAbstractPointLocator.h>

#include <memory>

namespace vl {
class vtkBucketList2;
}

class vtkStaticPointLocator3 : public vtkAbstractPointLocator {
 public:
  static vtkStaticPointLocator3* New();
  vtkTypeMacro(vtkStaticPointLocator3, vtkAbstractPointLocator)
  void PrintSelf(ostream& os, vtkIndent indent) override;

  vtkStaticPointLocator3(const vtkStaticPointLocator3&) = delete;
  void operator=(const vtkStaticPointLocator3&) = delete;

  vtkSetClampMacro(NumberOfPointsPerBucket, int, 1, VTK_INT_MAX);
  vtkGetMacro(NumberOfPointsPerBucket, int);
  vtkSetVector3Macro(Divisions, int);
  vtkGetVectorMacro(Divisions, int, 3);
  vtkSetClampMacro(MaxNumberOfBuckets, vtkIdType, 1000, VTK_ID_MAX);
  vtkGetMacro(MaxNumberOfBuckets, vtkIdType);
  vtkGetVectorMacro(BucketSpacing, double, 3);
  bool GetLargeIds() const { return LargeIds; }

  void BuildLocator() override;
  void FreeSearchStructure() override;
  void GenerateRepresentation(int level, vtkPolyData* pd) override;

  vtkIdType FindClosestPoint(const double x[3]) override;
  void FindClosestNPoints(int n, const double x[3], vtkIdList* result) override;
  void FindPointsWithinRadius(double radius, const double x[3], vtkIdList* result) override;
  vtkIdType FindClosestPointWithinRadius(double radius, const double x[3], double& dist2) override;
  virtual vtkIdType FindClosestPointWithinRadius(double radius, const double x[3], double dataLength,
                                                 double& dist2);
  using vtkAbstractPointLocator::FindClosestNPoints;
  using vtkAbstractPointLocator::FindClosestPoint;
  using vtkAbstractPointLocator::FindPointsWithinRadius;

  // mergeMap holds one entry per point.  Afterwards a representative maps to itself; with
  // tolerance <= 0 every other point maps to the representative of equal coordinates, else to a
  // point of smaller id within the tolerance (here always a representative).  Without points the
  // map is left as it was.
  void BuildMergeMap(double tolerance, vtkIdType* mergeMap);

 protected:
  vtkStaticPointLocator3();
  ~vtkStaticPointLocator3() override;

  int NumberOfPointsPerBucket = 5;
  int Divisions[3] = {50, 50, 50};
  double BucketSpacing[3] = {0, 0, 0};
  std::unique_ptr<vl::vtkBucketList2> Buckets;
  vtkIdType MaxNumberOfBuckets = VTK_INT_MAX;
  bool LargeIds = false;
  double DataLength = 0.0;
};
