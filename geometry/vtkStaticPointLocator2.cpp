/*
 * Answers closest-point and radius queries on a data set's points by sorting them into a regular
 * grid of buckets. BuildLocator sizes the grid from the bounds and point count, then hands it to a
 * bucket list that does the actual searching. The query methods only forward to that list and do
 * not build it, so BuildLocator has to run first and again after the data changes.
 */
#include "vtkStaticPointLocator2.h"

#include "vtkBucketList2.h"

#include <vtkDataSet.h>
#include <vtkIdList.h>
#include <vtkObjectFactory.h>
#include <vtkPolyData.h>

#include <algorithm>
#include <cmath>

vtkStandardNewMacro(vtkStaticPointLocator2);

vtkStaticPointLocator2::vtkStaticPointLocator2() = default;

vtkStaticPointLocator2::~vtkStaticPointLocator2() = default;

void vtkStaticPointLocator2::BuildLocator() {
  // Reuses the grid only if it was stamped after the last change to both this locator and the data
  // set.
  if (Buckets && BuildTime > MTime && DataSet && BuildTime > DataSet->GetMTime()) return;
  Level = 1;
  if (!DataSet || DataSet->GetNumberOfPoints() < 1) {
    // A structure of an earlier build would describe points that are gone: free it, so queries
    // answer -1 instead of naming them.
    Buckets.reset();
    vtkErrorMacro(<< "No points to locate");
    return;
  }
  Buckets.reset();
  DataLength = DataSet->GetLength();
  const vtkIdType numberOfPoints = DataSet->GetNumberOfPoints();
  const double* dataBounds = DataSet->GetBounds();
  int positiveAxes = 0;
  for (int a = 0; a < 3; ++a) {
    Bounds[2 * a] = dataBounds[2 * a];
    Bounds[2 * a + 1] = dataBounds[2 * a + 1];
    // A flat axis is widened to length 1 so that its bucket spacing cannot be zero.
    if (Bounds[2 * a + 1] <= Bounds[2 * a]) {
      Bounds[2 * a + 1] = Bounds[2 * a] + 1.0;
    } else {
      ++positiveAxes;
    }
  }
  int divisions[3];
  if (Automatic) {
    int n = 1;
    if (positiveAxes > 0) {
      // For example, 5000 points in a flat sheet at 5 per bucket give the square root of 1000,
      // rounded up to 32, so the grid is 32 x 32 x 1.
      n = static_cast<int>(std::ceil(std::pow(static_cast<double>(numberOfPoints) / NumberOfPointsPerBucket,
                                              1.0 / positiveAxes)));
    }
    // Tests the data set's own bounds, since the widened copy no longer shows which axes are flat.
    for (int a = 0; a < 3; ++a) divisions[a] = dataBounds[2 * a + 1] > dataBounds[2 * a] ? n : 1;
  } else {
    std::copy(Divisions, Divisions + 3, divisions);
  }
  // 1290 cubed stays below 2^31 buckets.
  for (int a = 0; a < 3; ++a) Divisions[a] = std::clamp(divisions[a], 1, 1290);
  NumberOfBuckets = static_cast<vtkIdType>(Divisions[0]) * Divisions[1] * Divisions[2];
  for (int a = 0; a < 3; ++a) BucketSpacing[a] = (Bounds[2 * a + 1] - Bounds[2 * a]) / Divisions[a];
  Buckets = vl::vtkBucketList2::Create(DataSet, Divisions, Bounds, BucketSpacing, LargeIds);
  Buckets->BuildLocator();
  BuildTime.Modified();
}

// The next BuildLocator rebuilds even if nothing was modified, because its early return needs an
// existing structure.
void vtkStaticPointLocator2::FreeSearchStructure() { Buckets.reset(); }

void vtkStaticPointLocator2::GenerateRepresentation(int, vtkPolyData* pd) {
  if (Buckets && pd) Buckets->GenerateRepresentation(pd);
}

vtkIdType vtkStaticPointLocator2::FindClosestPoint(const double x[3]) {
  return Buckets ? Buckets->FindClosestPoint(x) : -1;
}

// Without a built structure the list is left untouched, so it may still hold ids from an earlier
// query.
void vtkStaticPointLocator2::FindClosestNPoints(int n, const double x[3], vtkIdList* result) {
  if (Buckets && result) Buckets->FindClosestNPoints(n, x, result);
}

void vtkStaticPointLocator2::FindPointsWithinRadius(double radius, const double x[3], vtkIdList* result) {
  if (Buckets && result) Buckets->FindPointsWithinRadius(radius, x, result);
}

vtkIdType vtkStaticPointLocator2::FindClosestPointWithinRadius(double radius, const double x[3], double& dist2) {
  // The diagonal taken at build time: asking the data set would recompute its bounds, which is
  // not safe while other threads query.
  return FindClosestPointWithinRadius(radius, x, DataLength, dist2);
}

vtkIdType vtkStaticPointLocator2::FindClosestPointWithinRadius(double radius, const double x[3], double dataLength,
                                                               double& dist2) {
  // On -1 for a missing structure, dist2 is not written.
  return Buckets ? Buckets->FindClosestPointWithinRadius(radius, x, dataLength, dist2) : -1;
}

void vtkStaticPointLocator2::PrintSelf(ostream& os, vtkIndent indent) {
  Superclass::PrintSelf(os, indent);
  os << indent << "Number of Points Per Bucket: " << NumberOfPointsPerBucket << "\n";
  os << indent << "Divisions: (" << Divisions[0] << ", " << Divisions[1] << ", " << Divisions[2] << ")\n";
}
