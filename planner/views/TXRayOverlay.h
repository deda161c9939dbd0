#pragma once
// TXRayOverlay: the implants of the 3D view over its X-ray look.  The X-ray preset ray casts the
// volume as a maximum intensity projection whose opacity is 1 everywhere, so the projection
// covers every surface inside the volume's box and an implant in the bone shows, at best, where
// its ends stick out.  Props marked with Mark are drawn again in a renderer of their own on the
// window's next layer: it shares the scene's camera and viewport and clears the depth, so the
// marked props lie over the projection the way metal shows brightest in a radiograph.  The
// overlay takes no part in picking or interaction.
//
// Sync runs before each frame: on, the overlay holds the scene renderer's visible marked props;
// off (any other look, or no volume drawn), it holds none and draws nothing.
//
// @warning GUI thread only.

#include <vtkSmartPointer.h>

class vtkInformationIntegerKey;
class vtkProp;
class vtkRenderWindow;
class vtkRenderer;

class TXRayOverlay {
 public:
  // The overlay of `scene`, the view's renderer on layer 0.
  explicit TXRayOverlay(vtkRenderer* scene);
  ~TXRayOverlay();
  TXRayOverlay(const TXRayOverlay&) = delete;
  TXRayOverlay& operator=(const TXRayOverlay&) = delete;

  // Marks a prop (an implant's actor) to show over the projection; null is ignored.
  static void Mark(vtkProp* prop);
  static bool IsMarked(vtkProp* prop);

  // Adds the overlay renderer to the window on layer 1 (the window gets at least two layers), or
  // takes it out again.
  void AttachTo(vtkRenderWindow* window);
  void DetachFrom(vtkRenderWindow* window);

  void Sync(bool on);
  vtkRenderer* GetRenderer() const { return overlay; }

 private:
  static vtkInformationIntegerKey* OVER_XRAY();

  vtkRenderer* scene = nullptr;
  vtkSmartPointer<vtkRenderer> overlay;
};
