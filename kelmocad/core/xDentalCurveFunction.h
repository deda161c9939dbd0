#pragma once
// xDentalCurveFunction: the signed distance to the curved surface the working dental curve sweeps
// along its up direction, as a vtkImplicitFunction: VTK cutters draw a mesh's outline in the
// dental-curve views with it.  A point's value is its distance from the plane of the nearest
// curve sample along that sample's normal (tangent x up): positive on the side the normals point
// to, zero on the surface.
//
// SetResliceData samples the curve (through a transform into the caller's frame, if given); later
// Update calls rebuild only when a sample moved by 1e-5 or more, so cutters re-run only then.
// The reslice data must not change while Update runs.

#include <vtkImplicitFunction.h>
#include <vtkSmartPointer.h>

#include <vector>

class vtkAbstractTransform;
class vtkStaticPointLocator2;
class xPolyData;
class xResliceData;

class xDentalCurveFunction : public vtkImplicitFunction {
 public:
  static xDentalCurveFunction* New();
  vtkTypeMacro(xDentalCurveFunction, vtkImplicitFunction)

  xDentalCurveFunction(const xDentalCurveFunction&) = delete;
  void operator=(const xDentalCurveFunction&) = delete;

  // Stores both (neither owned; transform may be null) and returns Update.
  bool SetResliceData(xResliceData* data, vtkAbstractTransform* transform);
  // True when the samples were rebuilt, false when nothing changed (or there is no curve).
  bool Update();

  using vtkImplicitFunction::EvaluateFunction;
  using vtkImplicitFunction::EvaluateGradient;
  double EvaluateFunction(double x[3]) override;
  // The normal of the nearest sample; (0, 0, 0) without samples.
  void EvaluateGradient(double x[3], double gradient[3]) override;

  vtkIdType GetSampleCount() const { return sampleCount; }

 protected:
  xDentalCurveFunction();
  ~xDentalCurveFunction() override;

 private:
  // Sample i of the working curve, mapped into the caller's frame.
  void MappedSample(vtkIdType i, float point[3], float normal[3]) const;
  vtkIdType Nearest(const double x[3]) const;

  vtkSmartPointer<vtkStaticPointLocator2> sampleLocator;
  vtkSmartPointer<xPolyData> samples;
  std::vector<float> sampleNormals;
  vtkIdType sampleCount = 0;
  xResliceData* resliceData = nullptr;
  vtkAbstractTransform* curveTransform = nullptr;
};
