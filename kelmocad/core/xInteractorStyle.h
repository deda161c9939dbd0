#pragma once
// xInteractorStyle: the interactor style of every CAD view.  Each mouse, wheel and key event is
// first offered to the input mode's tool widgets (the cursor widget, then the active tool, then
// the pick widget, in the order each event needs); only what no tool consumes drives the camera:
// a right drag rotates, a right drag with the left button held pans, a middle click puts the
// rotation centre on the picked point, and the wheel zooms the 3D view towards the pointer (the
// point under it stays under it).  While a button is held a 50 ms timer repeats a held-button
// call to the active tool.  A standalone view offers nothing to the tools.  The view's clipping
// range and repaint stay under this style's control (VTK's automatic clipping range is off).
//
// Modifier codes passed to the tools: 1 Shift, 3 Control, 5 Alt, summed.
//
// @warning GUI thread only.

#include <vtkInteractorStyleTrackballCamera.h>

#include <memory>

class QTimer;
class xViewWidget;
class xWidget;

class xInteractorStyle : public vtkInteractorStyleTrackballCamera {
 public:
  struct EventInfo {
    int x = -1;
    int y = -1;
    int previousX = -1;
    int previousY = -1;
    int modifiers = 0;
  };

  static xInteractorStyle* New();
  vtkTypeMacro(xInteractorStyle, vtkInteractorStyleTrackballCamera)

  void SetView(xViewWidget* value) { view = value; }
  xViewWidget* GetView() const { return view; }
  void SetCameraEnabled(bool on) { cameraEnabled = on; }
  bool IsCameraEnabled() const { return cameraEnabled; }
  // The current event's positions and modifiers; all -1 and 0 without a view or a renderer there.
  EventInfo GetEventInfo();
  bool IsRotationCentreShown() const { return rotationCentreShown; }
  bool IsHeldButtonTimerActive() const;

  void OnChar() override {}
  void EndInteraction() override { EndCameraMotion(); }
  void OnMouseMove() override;
  void OnLeftButtonDown() override;
  void OnLeftButtonUp() override;
  // The second press of a double click is a press like any other (the interactor's repeat count
  // tells the tools it is the second one); VTK's default would drop it.
  void OnLeftButtonDoubleClick() override { OnLeftButtonDown(); }
  void OnMiddleButtonDoubleClick() override { OnMiddleButtonDown(); }
  void OnRightButtonDoubleClick() override { OnRightButtonDown(); }
  void OnMiddleButtonDown() override;
  void OnMiddleButtonUp() override;
  void OnRightButtonDown() override;
  void OnRightButtonUp() override;
  void OnMouseWheelForward() override { OnWheel(+1); }
  void OnMouseWheelBackward() override { OnWheel(-1); }
  void OnKeyPress() override;
  void OnKeyRelease() override;

  // Zooms by 1.1^steps keeping the world point under the pointer there, drifting both up to 5
  // pixels per axis towards the view centre (the pointer follows).
  void ZoomAtPointer(double steps);

 protected:
  xInteractorStyle();
  ~xInteractorStyle() override;

 private:
  // A key press or release for the active tool, else the pick tool.
  void OnKey(bool press);
  enum class Motion { Rotate, Pan, Dolly };

  // The common start of a mouse handler: false when there is no view or no renderer under the
  // event position.
  bool Begin();
  void Finish();
  int Modifiers() const;
  bool Standalone() const;
  bool AnyButtonHeld() const { return leftDown || rightDown || middleDown; }
  void StartCamera(Motion motion);
  void EndCameraMotion();
  void ReleaseAllButtons();
  void SetRotationCentre(int x, int y);
  void OnWheel(int sign);
  void HeldButtonTick();
  void PickAt(int x, int y);
  void PickPoint(int x, int y, double out[3]);
  void FireInteractorStart();
  void FireInteractorEnd();
  void RenderAllViews();

  static xWidget* ActiveTool();
  static xWidget* PickTool();
  static xWidget* CursorTool();

  bool leftDown = false;
  bool rightDown = false;
  bool middleDown = false;
  bool movedSincePress = false;
  bool cameraEnabled = true;
  bool cursorConsumedMove = false;
  xViewWidget* view = nullptr;
  double rotationCentre[3] = {0, 0, 0};
  bool rotationCentreShown = false;
  std::unique_ptr<QTimer> heldButtonTimer;
};
