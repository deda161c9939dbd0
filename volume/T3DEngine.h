#pragma once
// The least of the planner's global 3D engine record that the volume needs: a place to hand
// the rebuilt VTK image of the current volume to.  The 3D view's engine derives from this and
// is published in x3DEngineGlobal (PlannerGlobals.h).
//
// T3DEngine: the volume's side of the global engine x3DEngineGlobal (an x3DEngine of
// planner/views/): where a rebuilt volume image is handed.

class vtkImageData;

class T3DEngine {
 public:
  virtual ~T3DEngine() = default;

  // True once the engine holds the object that takes the volume image as its input.
  virtual bool HasVolumeInput() const = 0;

  // Gives that input object the new image data; called every time the volume rebuilds it.
  virtual void SetVolumeInputData(vtkImageData* image) = 0;
};
