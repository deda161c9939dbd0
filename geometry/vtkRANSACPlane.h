#pragma once
// vtkRANSACPlane: fits a plane to the points of its input by random sampling.  Each iteration
// takes three distinct points, counts the points within the inlier distance of their plane and
// keeps the plane with most inliers; the result is the least-squares plane of that best set.  The
// sampling uses a fixed seed, so one input always gives one plane.  The output is the input.

#include <vtkPolyDataAlgorithm.h>
#include <vtkSmartPointer.h>

class vtkPlane;

class vtkRANSACPlane : public vtkPolyDataAlgorithm {
 public:
  static vtkRANSACPlane* New();
  vtkTypeMacro(vtkRANSACPlane, vtkPolyDataAlgorithm)

  vtkRANSACPlane(const vtkRANSACPlane&) = delete;
  void operator=(const vtkRANSACPlane&) = delete;

  void SetInlierDistance(double distance);
  double GetInlierDistance() const { return inlierDistance; }
  // Stored as a whole number of iterations.
  void SetIterationLimit(double limit);
  int GetIterationLimit() const { return iterationLimit; }
  // The best plane after Update; normal (0, 0, 1) through the origin for fewer than three points.
  vtkPlane* GetBestPlane() const;
  vtkIdType GetNumberOfInliers() const { return inliers; }

 protected:
  vtkRANSACPlane();
  ~vtkRANSACPlane() override;
  int RequestData(vtkInformation* request, vtkInformationVector** inputs,
                  vtkInformationVector* output) override;

 private:
  double inlierDistance = 1.0;
  int iterationLimit = 1000;
  vtkIdType inliers = 0;
  vtkSmartPointer<vtkPlane> bestPlane;
};
