/*
 * Each query first calls BuildLocator, which returns at once while the grid is newer than both the
 * locator's own settings and the data set, and then forwards to the bucket list. Without a grid a
 * query answers -1 or leaves the caller's list or map untouched. A stale query rewrites shared
 * members (Bounds, Divisions, BucketSpacing, Buckets), so call BuildLocator once before several
 * threads start to query.
 */
#include "vtkStaticPointLocator3.h"

#include "vtkBucketList2.h"
#include "xBoxDivisions.h"

#include <vtkDataSet.h>
#include <vtkIdList.h>
#include <vtkObjectFactory.h>
#include <vtkPolyData.h>

#include <algorithm>

vtkStandardNewMacro(vtkStaticPointLocator3);

vtkStaticPointLocator3::vtkStaticPointLocator3() = default;

vtkStaticPointLocator3::~vtkStaticPointLocator3() = default;

void vtkStaticPointLocator3::BuildLocator() {
  // The setters raise MTime, so a changed setting forces a rebuild just as a changed data set
  // does.
  if (Buckets && BuildTime > MTime && DataSet && BuildTime > DataSet->GetMTime()) return;
  Level = 1;
  if (!DataSet || DataSet->GetNumberOfPoints() < 1) {
    // The old grid is dropped so that no query answers from points that are gone; with Buckets
    // null, the next call tries to build again.
    Buckets.reset();
    vtkErrorMacro(<< "No points to locate");
    return;
  }
  Buckets.reset();
  DataLength = DataSet->GetLength();
  const vtkIdType numberOfPoints = DataSet->GetNumberOfPoints();
  // For example, 1000 points at 5 per bucket aim at 200 buckets. Fewer points than one bucket's
  // share give 0, which ComputeBoxDivisions raises to 1.
  const vtkIdType target = std::min(
      static_cast<vtkIdType>(static_cast<double>(numberOfPoints) / NumberOfPointsPerBucket), MaxNumberOfBuckets);
  const double* b = DataSet->GetBounds();
  vtkBoundingBox box;
  SetBoxBounds(box, b[0], b[1], b[2], b[3], b[4], b[5]);
  if (Automatic) {
    // This overwrites Divisions, so switching Automatic off later starts from the last computed
    // values.
    ComputeBoxDivisions(box, target, Bounds, Divisions);
  } else {
    // Flat sides need some width and each division count must be at least 1, or the spacing below
    // would be zero or divide by zero.
    InflateBox(box);
    box.GetBounds(Bounds);
    for (int a = 0; a < 3; ++a) Divisions[a] = std::max(Divisions[a], 1);
  }
  NumberOfBuckets = static_cast<vtkIdType>(Divisions[0]) * Divisions[1] * Divisions[2];
  for (int a = 0; a < 3; ++a) BucketSpacing[a] = (Bounds[2 * a + 1] - Bounds[2 * a]) / Divisions[a];
  Buckets = vl::vtkBucketList2::Create(DataSet, Divisions, Bounds, BucketSpacing, LargeIds);
  Buckets->BuildLocator();
  // Stamped last, so the finished grid counts as newer than the settings and data it was built
  // from.
  BuildTime.Modified();
}

// BuildTime stays as it is; the null Buckets alone makes the next query rebuild.
void vtkStaticPointLocator3::FreeSearchStructure() { Buckets.reset(); }

void vtkStaticPointLocator3::GenerateRepresentation(int, vtkPolyData* pd) {
  BuildLocator();
  if (Buckets && pd) Buckets->GenerateRepresentation(pd);
}

vtkIdType vtkStaticPointLocator3::FindClosestPoint(const double x[3]) {
  BuildLocator();
  return Buckets ? Buckets->FindClosestPoint(x) : -1;
}

void vtkStaticPointLocator3::FindClosestNPoints(int n, const double x[3], vtkIdList* result) {
  BuildLocator();
  if (Buckets && result) Buckets->FindClosestNPoints(n, x, result);
}

void vtkStaticPointLocator3::FindPointsWithinRadius(double radius, const double x[3], vtkIdList* result) {
  BuildLocator();
  if (Buckets && result) Buckets->FindPointsWithinRadius(radius, x, result);
}

vtkIdType vtkStaticPointLocator3::FindClosestPointWithinRadius(double radius, const double x[3], double& dist2) {
  // The build must come before the call below, because DataLength is read as an argument before
  // the overload does its own check.
  BuildLocator();
  return FindClosestPointWithinRadius(radius, x, DataLength, dist2);
}

vtkIdType vtkStaticPointLocator3::FindClosestPointWithinRadius(double radius, const double x[3], double dataLength,
                                                               double& dist2) {
  BuildLocator();
  return Buckets ? Buckets->FindClosestPointWithinRadius(radius, x, dataLength, dist2) : -1;
}

void vtkStaticPointLocator3::BuildMergeMap(double tolerance, vtkIdType* mergeMap) {
  BuildLocator();
  if (Buckets && mergeMap) Buckets->BuildMergeMap(tolerance, mergeMap);
}

void vtkStaticPointLocator3::PrintSelf(ostream& os, vtkIndent indent) {
  Superclass::PrintSelf(os, indent);
  os << indent << "Number of Points Per Bucket: " << NumberOfPointsPerBucket << "\n";
  os << indent << "Divisions: (" << Divisions[0] << ", " << Divisions[1] << ", " << Divisions[2] << ")\n";
  os << indent << "Max Number Of Buckets: " << MaxNumberOfBuckets << "\n";
  os << indent << "Large IDs: " << (LargeIds ? 1 : 0) << "\n";
}
