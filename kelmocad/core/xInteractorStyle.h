#pragma once
// xInteractorStyle: the interactor style of a CAD view.  So far the least form: VTK's trackball
// camera, which tells the tool widgets (through the input mode's interactor source) when a
// camera interaction starts and ends, and moves the camera only while camera interaction is
// enabled for the view.

#include <vtkInteractorStyleTrackballCamera.h>

class xViewWidget;

class xInteractorStyle : public vtkInteractorStyleTrackballCamera {
 public:
  static xInteractorStyle* New();
  vtkTypeMacro(xInteractorStyle, vtkInteractorStyleTrackballCamera)

  void SetView(xViewWidget* value) { view = value; }
  xViewWidget* GetView() const { return view; }
  void SetCameraInteractionEnabled(bool on) { cameraInteraction = on; }
  bool IsCameraInteractionEnabled() const { return cameraInteraction; }

  void OnLeftButtonDown() override;
  void OnLeftButtonUp() override;
  void OnMiddleButtonDown() override;
  void OnMiddleButtonUp() override;
  void OnRightButtonDown() override;
  void OnRightButtonUp() override;
  void OnMouseWheelForward() override;
  void OnMouseWheelBackward() override;

 protected:
  xInteractorStyle() = default;
  ~xInteractorStyle() override = default;

 private:
  void Begin();
  void Finish();

  xViewWidget* view = nullptr;
  bool cameraInteraction = true;
  bool interacting = false;
};
