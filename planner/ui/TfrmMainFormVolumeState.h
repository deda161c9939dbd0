#pragma once
// The main window's state behind the "Volume" and "Panorama" menus and the 3D view's measurement
// mode (TfrmMainFormVolumeMenu.cpp, TfrmMainForm3DTools.cpp).  Internal to the main window.

#include "TfrmMainForm.h"

#include <QPointer>

#include <vtkSmartPointer.h>

#include <memory>
#include <vector>

class QMenu;
class TCPRShapeIndicator;
class T3DMeasurement;
class vtkProp;
class vtkRenderer;

struct TfrmMainForm::VolumeMenuState {
  VolumeMenuState() = default;
  ~VolumeMenuState();
  VolumeMenuState(const VolumeMenuState&) = delete;
  VolumeMenuState& operator=(const VolumeMenuState&) = delete;

  // ---- menus ------------------------------------------------------------------------------------
  QMenu* volumeMenu = nullptr;
  QMenu* panoramaMenu = nullptr;
  QMenu* measureMenu = nullptr;
  QAction* median = nullptr;
  QAction* sharpen = nullptr;
  QAction* clipPlanes = nullptr;
  QAction* cutOutside = nullptr;
  QAction* trim = nullptr;
  QAction* shapeIndicatorAction = nullptr;
  QAction* exportCoordinates = nullptr;
  QAction* exportCrossSections = nullptr;
  QAction* measure3D = nullptr;
  QAction* angle3D = nullptr;
  QAction* clear3D = nullptr;

  // The panoramic shape indicator; owned by the 2D collection, which may delete it.
  QPointer<TCPRShapeIndicator> shapeIndicator;
  // While the indicator's button follows the indicator (no new indicator then).
  bool syncingIndicator = false;

  // ---- 3D measurement ---------------------------------------------------------------------------
  // The renderer the measurement's actors live in, held so that the actors can leave it even
  // when the window's render window has gone first (the window's destruction).
  vtkSmartPointer<vtkRenderer> renderer;
  std::unique_ptr<T3DMeasurement> measurement;
  // The render window whose prop pick list holds the measurement's point spheres.
  QPointer<TRenderWindow> pickWindow;
  std::vector<vtkSmartPointer<vtkProp>> pickProps;
  unsigned long renderObserver = 0;
  // The point being dragged, -1 none.
  int dragPoint = -1;

  bool Measuring() const;
  // The measurement's point spheres become pickable (the prop pick list of the render window is
  // kept in step after every change of the measurement), or leave the list.
  void SyncPickProps(TRenderWindow* window);
  void WithdrawPickProps();
  // Makes a new, empty measurement on the window's renderer in the mode of the actions.
  T3DMeasurement* NewMeasurement(TRenderWindow* window);
  // Removes the measurement with its actors, pick-list entries and camera observer.
  void DropMeasurement();
};
