#pragma once
// xSorbelixRegistration: finds every copy of a guide marker of known shape in a volume.
//
// The source is the actor of the reference marker's mesh (its points moved by the actor's
// matrix), the target the volume image.  Pieces of the volume's iso-surface whose boxes are about
// the marker's size are the candidates (MarkerBallSearch); on each the reference is laid with its
// centre on the piece's centre in six starting turns, iterative closest points (rigid) fits it to
// the iso-surface around the piece (at the image's own resolution: the marker's details are a
// voxel or two), and the best start is kept when its points lie within half a voxel (the largest
// of the target resolution's spacings; root mean square) of that surface and, the other way
// round, the surface within the marker's reach lies within a voxel of the fitted marker (a piece
// of something larger, such as a tooth's cap, carries on beyond it).  Each kept fit gives one
// transform of the result, mapping the reference marker, as its actor shows it, onto the copy.
//
// Progress: vtkCommand::ProgressEvent with a double from 0 to 1 as call data, once per candidate.
// Coordinates are the image's (the planner's model units).
//
// @warning Not thread-safe per object; Update builds its own pipelines.
// @sa MarkerBallSearch.h, ScanRegistration.h

#include <vtkObject.h>
#include <vtkSmartPointer.h>

class vtkActor;
class vtkCollection;
class vtkImageData;

class xSorbelixRegistration : public vtkObject {
 public:
  static xSorbelixRegistration* New();
  vtkTypeMacro(xSorbelixRegistration, vtkObject)

  void SetSource(vtkActor* actor);
  void SetTarget(vtkImageData* image);
  // The voxel spacings of the target (the acceptance distance is the largest).
  void SetTargetResolution(double x, double y, double z);
  // The grey value of the marker's surface in the target.
  void SetIsoValue(double value) { isoValue = value; }

  // Searches the target; the transforms replace the previous result.
  void Update();
  // One vtkTransform per marker found, in the order of the candidates; empty when none.
  vtkCollection* GetTransforms() const { return transforms; }

  xSorbelixRegistration(const xSorbelixRegistration&) = delete;
  xSorbelixRegistration& operator=(const xSorbelixRegistration&) = delete;

 protected:
  xSorbelixRegistration();
  ~xSorbelixRegistration() override;

 private:
  vtkSmartPointer<vtkActor> source;
  vtkSmartPointer<vtkImageData> target;
  vtkSmartPointer<vtkCollection> transforms;
  double resolution[3] = {1, 1, 1};
  double isoValue = 1000;
};
