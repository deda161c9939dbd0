#pragma once
// xLandmarkTransform: the weighted least-squares fit of a rigid motion, a similarity or an affine
// map sending source landmark i onto target landmark i.  Each pair carries its own weight (one
// by default); the registration lowers the weights of distant or outlying pairs between its
// iterations.  Sums run in single precision, as the landmarks are single precision.
//
// Where the inputs cannot define a fit (a zero weight sum, all sources in one point, sources
// spanning no volume in affine mode) the matrix becomes the identity and an error is reported;
// weights shorter than the landmark sets are reported and the matrix is left as it was.

#include <vtkFloatArray.h>
#include <vtkLinearTransform.h>
#include <vtkPoints.h>
#include <vtkSmartPointer.h>


class xLandmarkTransform : public vtkLinearTransform {
 public:
  enum { RigidBody = 6, Similarity = 7, Affine = 12 };

  static xLandmarkTransform* New();
  vtkTypeMacro(xLandmarkTransform, vtkLinearTransform)

  xLandmarkTransform(const xLandmarkTransform&) = delete;
  void operator=(const xLandmarkTransform&) = delete;

  void PrintSelf(ostream& os, vtkIndent indent) override;

  // Installs all-ones weights when the new set's count differs from that of the default weights;
  // with an unchanged count, weights set through SetWeights stay in force.
  void SetSourceLandmarks(vtkPoints* points);
  void SetTargetLandmarks(vtkPoints* points);
  void SetWeights(vtkFloatArray* weights);
  virtual vtkPoints* GetSourceLandmarks() { return source; }
  virtual vtkPoints* GetTargetLandmarks() { return target; }
  vtkFloatArray* GetWeights() { return weights; }

  virtual void SetMode(int mode);
  virtual int GetMode() { return mode; }

  vtkMTimeType GetMTime() override;
  // Swaps source and target; the weights keep their indices.
  void Inverse() override;
  vtkAbstractTransform* MakeTransform() override;

 protected:
  xLandmarkTransform();
  ~xLandmarkTransform() override;

  void InternalUpdate() override;
  void InternalDeepCopy(vtkAbstractTransform* transform) override;

 private:
  // The identity, with the reason reported.
  void FailFit(const char* reason);

  vtkSmartPointer<vtkPoints> source;
  vtkSmartPointer<vtkPoints> target;
  vtkSmartPointer<vtkFloatArray> weights;
  vtkSmartPointer<vtkFloatArray> defaultWeights;
  int mode = Similarity;
};
