#pragma once
// xSorbelixRegistration: finds the radio-opaque guide markers in a CT volume and, for each one,
// the rigid transform that lays the reference mesh of the marker onto it.
//
// A fixed chain of VTK filters: a coarse resampling (3.2 units of the target resolution) and its
// grey-value histogram choose the iso value, a fine resampling (0.4 units) is turned into a
// surface by marching cubes, the surface is split into connected regions, regions of a marker's
// size (in cells) and roundness (oriented box) are kept, and VTK's iterative closest points
// (rigid) fits the reference to each from four starting turns.  A fit whose mean landmark
// distance (in the units of the resolution) is below 0.37 gives one vtkTransform of the
// collection.  The target resolution is the voxel size in millimetres; the image spacing may be
// in other units.
//
// Progress: vtkCommand::ProgressEvent on this object with a double 0..1 as call data.
// Results accumulate: every Update appends to the collection.
//
// @warning Not thread-safe per object; Update builds and frees its own filters.

#include <vtkObject.h>

class vtkActor;
class vtkImageData;
class vtkTransformCollection;

class xSorbelixRegistration : public vtkObject {
 public:
  static xSorbelixRegistration* New();
  vtkTypeMacro(xSorbelixRegistration, vtkObject)
  void PrintSelf(ostream& os, vtkIndent indent) override;

  // The actor of the reference mesh: its mapper's first input is the mesh that is fitted (the
  // actor's own placement does not enter the result).
  void SetSource(vtkActor* actor);
  // The CT volume.
  void SetTarget(vtkImageData* image);

  virtual void SetTargetResolution(const double resolution[3]);
  virtual void SetTargetResolution(double x, double y, double z);
  virtual void GetTargetResolution(double resolution[3]) const;
  virtual void GetTargetResolution(double& x, double& y, double& z) const;
  virtual const double* GetTargetResolution() const;
  virtual vtkActor* GetSource() const;
  virtual vtkImageData* GetTarget() const;
  // One vtkTransform per marker found: the reference mesh, in its mapper's input coordinates,
  // onto the marker in the target's coordinates.  Never emptied by this class.
  virtual vtkTransformCollection* GetRegistrationCollection() const;

  // Runs the search; does nothing without source, target or a non-zero resolution.
  void Update();

  xSorbelixRegistration(const xSorbelixRegistration&) = delete;
  xSorbelixRegistration& operator=(const xSorbelixRegistration&) = delete;

 protected:
  xSorbelixRegistration();
  ~xSorbelixRegistration() override;

 private:
  double TargetResolution[3] = {0, 0, 0};
  vtkActor* Source = nullptr;
  vtkImageData* Target = nullptr;
  vtkTransformCollection* RegistrationCollection = nullptr;
};
