#pragma once
// xUndercut: the undercut display of a surface scan in the planner's 3D view.  An arrow
// (xVectorWidget, dragged by its tip with the right mouse button) gives the insertion direction;
// every point of the surface is shaded through the point array "Shadow": 225 where it can be
// reached from the insertion side, 25 where it faces away or another part of the surface hides it.
//
// Use: New, SetRenderWindow, SetBoneType (-1 maxilla side up, 1 mandible), SetActor, then
// SetInput with the surface's pipeline: the arrow is placed over the surface, one cell locator per
// worker thread is built and the surface shaded.  SetDirection turns the arrow and re-shades;
// GetDirection reads the direction and the tip back.  With ShowShadow cleared (the model page) the
// arrow starts reversed and nothing is shaded at SetInput or after a drag.

#include <vtkBoundingBox.h>
#include <vtkNew.h>
#include <vtkObject.h>
#include <vtkSmartPointer.h>

class vtkActor;
class vtkAlgorithm;
class vtkCellLocator;
class vtkCollection;
class vtkPolyData;
class vtkRenderWindow;
class vtkTransform;
class xVectorWidget;

class xUndercut : public vtkObject {
 public:
  static xUndercut* New();
  vtkTypeMacro(xUndercut, vtkObject)
  void PrintSelf(ostream& os, vtkIndent indent) override;

  virtual vtkRenderWindow* GetRenderWindow();
  virtual vtkActor* GetActor();
  virtual void SetBoneType(int type);
  virtual int GetBoneType();

  void SetActor(vtkActor* actor);
  void SetRenderWindow(vtkRenderWindow* window);

  // Places the arrow, builds the locators, enables the widget and, with ShowShadow, shades.
  void SetInput(vtkAlgorithm* input);
  // Turns the arrow to v (its tail and length kept) and re-shades; no change, no re-shade.
  void SetDirection(const double v[3]);
  // Refreshes Direction and Tip from the arrow; either target may be null.
  void GetDirection(double direction[3], double tip[3]);
  // Recomputes Direction, Tip and the "Shadow" array.
  void UpdateShadow();

  // Public as the planner clears it right after New for the model page.
  bool ShowShadow = true;
  double Direction[3] = {0.0, 0.0, 1.0};
  double Tip[3] = {0.0, 0.0, 0.0};

  xVectorWidget* GetVectorWidget() const { return VectorWidget; }
  // The surface being shaded (the input's first output), or null before SetInput.
  vtkPolyData* GetSurface() const;

 protected:
  xUndercut();
  ~xUndercut() override;

 private:
  xUndercut(const xUndercut&) = delete;
  void operator=(const xUndercut&) = delete;

  static void OnEndInteraction(vtkObject* caller, unsigned long event, void* client, void* call);
  void EndOfDrag();
  void Shade(int thread, int threads, vtkPolyData* surface, unsigned char* shadow) const;

  xVectorWidget* VectorWidget = nullptr;
  vtkNew<vtkCollection> Locators;
  vtkNew<vtkTransform> ActorTransform;
  vtkNew<vtkTransform> InverseActorTransform;
  vtkActor* Actor = nullptr;
  vtkAlgorithm* Input = nullptr;  // not held: the planner's pipeline outlives the display
  vtkRenderWindow* RenderWindow = nullptr;
  vtkBoundingBox Bounds;      // the surface in world coordinates
  vtkBoundingBox OwnBounds;   // the surface in its own coordinates, where the rays run
  int BoneType = 0;
};
