#pragma once
// vtkStaticPointLocator2: nearest-point and within-radius queries on the points of a mesh that
// does not change while it is queried.  The points are sorted into a regular grid of buckets (a
// vl::vtkBucketList2: two flat arrays built in data-parallel passes).  Build explicitly; after
// that any number of threads may query at once.  Queries on an unbuilt locator answer -1 and
// leave the caller's id list as it was; a build that finds no points leaves it unbuilt.

#include <vtkAbstractPointLocator.h>

#include <memory>

namespace vl {
class vtkBucketList2;
}

class vtkStaticPointLocator2 : public vtkAbstractPointLocator {
 public:
  static vtkStaticPointLocator2* New();
  vtkTypeMacro(vtkStaticPointLocator2, vtkAbstractPointLocator)
  void PrintSelf(ostream& os, vtkIndent indent) override;

  vtkStaticPointLocator2(const vtkStaticPointLocator2&) = delete;
  void operator=(const vtkStaticPointLocator2&) = delete;

  // Average bucket occupancy aimed at by the automatic divisions.
  vtkSetClampMacro(NumberOfPointsPerBucket, int, 1, VTK_INT_MAX);
  vtkGetMacro(NumberOfPointsPerBucket, int);
  // Buckets per axis when Automatic is off (clamped to 1..1290 by the build, which stores the
  // divisions it used).
  vtkSetVector3Macro(Divisions, int);
  vtkGetVectorMacro(Divisions, int, 3);
  bool GetLargeIds() const { return LargeIds; }

  void BuildLocator() override;
  void FreeSearchStructure() override;
  // Quadrilaterals outlining the buckets; the level is not used.
  void GenerateRepresentation(int level, vtkPolyData* pd) override;

  vtkIdType FindClosestPoint(const double x[3]) override;
  void FindClosestNPoints(int n, const double x[3], vtkIdList* result) override;
  void FindPointsWithinRadius(double radius, const double x[3], vtkIdList* result) override;
  // With the data set's bounding-box diagonal as the data length.
  vtkIdType FindClosestPointWithinRadius(double radius, const double x[3], double& dist2) override;
  // The nearest point at most radius away, or -1; dataLength bounds how far a point can be.
  virtual vtkIdType FindClosestPointWithinRadius(double radius, const double x[3], double dataLength,
                                                 double& dist2);
  using vtkAbstractPointLocator::FindClosestNPoints;
  using vtkAbstractPointLocator::FindClosestPoint;
  using vtkAbstractPointLocator::FindPointsWithinRadius;

 protected:
  vtkStaticPointLocator2();
  ~vtkStaticPointLocator2() override;

  int NumberOfPointsPerBucket = 5;
  int Divisions[3] = {50, 50, 50};
  double BucketSpacing[3] = {0, 0, 0};
  std::unique_ptr<vl::vtkBucketList2> Buckets;
  bool LargeIds = false;
  double DataLength = 0.0;
};
