#pragma once
// vtkRANSACPlane: fits a plane to the points of a point set by sample-and-consensus: each
// iteration fits the least-squares plane (centroid, smallest principal axis) to a sample of the
// points and counts the points closer to it than InlierThreshold; the plane with most such
// inliers is the best plane.  Every sample is the whole point set, so the best plane is the
// least-squares plane of all points and is found in the first iteration.  Progress lines go to
// standard output.  The output is the best plane as a vtkPlaneSource polygon centred on its
// origin.

#include <vtkPolyDataAlgorithm.h>
#include <vtkPlane.h>
#include <vtkSmartPointer.h>

#include <vector>

class vtkPoints;

class vtkRANSACPlane : public vtkPolyDataAlgorithm {
 public:
  static vtkRANSACPlane* New();
  vtkTypeMacro(vtkRANSACPlane, vtkPolyDataAlgorithm)

  vtkRANSACPlane(const vtkRANSACPlane&) = delete;
  void operator=(const vtkRANSACPlane&) = delete;

  // A point is an inlier when its distance to the plane is strictly below this.
  virtual void SetInlierThreshold(double threshold);
  virtual double GetInlierThreshold() { return InlierThreshold; }
  // Stored truncated to a whole number.
  virtual void SetMaxIterations(double iterations);
  virtual double GetMaxIterations() { return MaxIterations; }
  // Iterations stop once an iteration's inliers exceed this fraction of the points.
  virtual void SetInlierRatio(double ratio);
  virtual double GetInlierRatio() { return InlierRatio; }

  // The best plane of the last update (a new vtkPlane's normal and origin without points).
  double* GetNormal();
  double* GetOrigin();
  vtkPlane* GetBestPlane() const { return BestPlane; }
  vtkIdType GetNumberOfInliers() const { return bestInliers; }

  // The least-squares plane of the points: origin at the centroid, normal along the smallest
  // principal axis of their covariance.
  static void FitPlaneToPoints(vtkPoints* points, vtkPlane* plane);
  // The ascending indices of the points closer to the plane than the threshold.
  std::vector<vtkIdType> FindInliers(vtkPoints* points, vtkPlane* plane) const;

 protected:
  vtkRANSACPlane();
  ~vtkRANSACPlane() override;

  int FillInputPortInformation(int port, vtkInformation* info) override;
  int RequestData(vtkInformation* request, vtkInformationVector** inputs,
                  vtkInformationVector* output) override;

  double InlierThreshold = 1.0;
  unsigned int MaxIterations = 1000;
  double InlierRatio = 1.0;
  vtkSmartPointer<vtkPlane> BestPlane;

 private:
  vtkIdType bestInliers = 0;
};
