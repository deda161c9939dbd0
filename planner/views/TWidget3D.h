#pragma once
// TWidget3D: the interactive 3D view of the planner.  It derives from QVTKWidget3, makes its own
// TPresenter3D (the view's render window) on the global volume and shows the presenter's window.
//
// Mouse buttons (the widget handles presses itself; QVTKWidget3 hands VTK only moves, releases
// and keys).  The presenter's trackball style has an empty observer on its right-button events,
// so the VTK right button never dollies; the press handler translates the Qt buttons:
//   - right: VTK left = rotate (Shift pan, Ctrl spin, Ctrl+Shift dolly/zoom);
//   - left and right together, left with Alt, middle while another button is held: pan;
//   - left alone: nothing reaches the camera, the left button picks and drags objects;
//   - middle alone: the middle-button commands (focal point to the point under the pointer,
//     Shift: volume transparency), never a camera motion.
// In perspective projection (fly mode) a press runs the fly timer until no button is held; both
// buttons held stop the flight.  After an interactive render the view renders again at full
// quality one second after the last interaction (HighResTimeOut).
//
// What the planning objects, tools and menus do inside the handlers reaches them through the
// hooks below (the view sits below the planning objects); an unset hook does nothing and the
// press falls through to the camera.
//
// @warning GUI thread only.  Every handler copes with a view whose presenter was released.
//
// @sa TPresenter3D, TRenderWindow, QVTKWidget3

#include "QVTKWidget3.h"

#include <QPoint>
#include <QString>
#include <QTimer>

#include <array>
#include <functional>
#include <memory>

class QAction;
class QMouseEvent;
class TPresenter3D;
class vtkProp;
class vtkRenderWindowInteractor;

// What a button press found under the pointer.
struct TWidget3DPress {
  Qt::MouseButton button = Qt::NoButton;
  Qt::MouseButtons buttons;
  Qt::KeyboardModifiers modifiers;
  QPoint position;        // widget pixels
  QPoint globalPosition;  // screen pixels (menus)
  bool picked = false;    // the prop pick hit an actor or the visible volume
  vtkProp* prop = nullptr;  // the actor hit; null on the volume
  std::array<double, 3> point{{0.0, 0.0, 0.0}};  // the picked world point
};

class TWidget3D : public QVTKWidget3 {
  Q_OBJECT

 public:
  static constexpr int kHighResDelayMs = 1000;
  // The middle-click marker.
  static constexpr double kMarkerSize = 3.0;

  // The hooks of the planner's tools, tried in the order of dispatch.  Each answers true when it
  // took the event (the camera then sees nothing of it).
  struct Hooks {
    // A press before the camera: tool modes, pick requests, object grab, contrast control.
    std::function<bool(const TWidget3DPress&)> press;
    // A middle press: object transparency, hiding and showing objects, the end of sculpting.
    // Untaken presses get the view's own commands (focal point, volume transparency).
    std::function<bool(const TWidget3DPress&)> middleCommand;
    // A move with buttons held before the camera (object drags, tool strokes).
    std::function<bool(QMouseEvent*)> drag;
    // A move without buttons (pointer feedback, placement previews).
    std::function<void(QMouseEvent*)> hover;
    // A release before the camera's (closing undo steps, placing objects).
    std::function<bool(QMouseEvent*)> release;
    // A right click (press and release within a pixel, no camera drag, parallel projection): the
    // object's or the view's context menu.
    std::function<void(const TWidget3DPress&)> rightClick;
    // A left double click.
    std::function<void(const TWidget3DPress&)> doubleClick;
  };

  // imageType: the shared image types (6: a surface view, built without a volume).
  explicit TWidget3D(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags(),
                     int imageType = 3);
  ~TWidget3D() override;

  // The view's presenter; null once released.
  TPresenter3D* GetPresenter() const { return tPresenter3D.get(); }
  // Detaches and deletes the presenter (before the slab engine its mapper may share goes).  The
  // widget stays usable and ignores input from then on.
  void ReleasePresenter();
  int GetImageType() const { return imageType; }

  Hooks hooks;

  // ---- after interaction ------------------------------------------------------------------------
  // The render window follows the camera (orientation indicator, thin slab).
  void UpdateAfterInteraction(int ignored = 0);
  // A pending render request becomes an interactive render, and the full-quality one follows.
  void RenderAfterChange(bool noTimer);
  // Starts (restarts) the delayed full-quality render.
  void StartHighResTimer();
  bool IsHighResTimerActive() const { return highResTimer.isActive(); }
  int GetHighResRenderCount() const { return highResRenders; }

  // The volume's transfer window widens by 4/3 dx and its level rises by 4/3 dy (the contrast
  // drag in the 3D view).
  void ShiftVolumeTransfer(int dx, int dy);
  // The object-manipulation mode of the 3D toolbar; the implant handles hide.
  void SetToolMode(int mode);

  // ---- camera presets ---------------------------------------------------------------------------
  // Action i (0..5: occlusal -1, occlusal +1, lateral -1, lateral +1, frontal +1, frontal -1)
  // becomes a sender of SetOrientation.
  void SetViewAction(int index, QAction* action);
  // The preset i as above; any other index only resets the camera; then the scene renders.
  void ApplyCameraPreset(int index);

  // ---- press state ----------------------------------------------------------------------------
  const TWidget3DPress& GetLastPress() const { return lastPress; }
  bool IsCameraDragged() const { return cameraDragState != 0; }
  // Widget pixels to VTK display pixels (origin bottom left).
  void WidgetToDisplay(const QPoint& position, int& x, int& y) const;
  // The world point at display depth 0 under a widget position.
  void WorldAt(const QPoint& position, double world[3]) const;

  // ---- volume crop box (TWidget3DCropBox.cpp) -----------------------------------------------------
  // [crop box section: declarations of the crop box and the orientation indicator go here]

  // ---- scene operations: selection, handles, implant distances, markers, screenshots, scouts -----
  // (TWidget3DScene.cpp, TWidget3DSlots.cpp)
  // [scene section: declarations go here]

  bool GetClippingMode() const { return clippingMode; }
  bool GetWireframeMode() const { return wireframeMode; }
  bool GetShadingMode() const { return shadingMode; }

 Q_SIGNALS:
  void mouseLeave(QEvent* event, TWidget3D* image);

 public Q_SLOTS:
  void HighResTimeOut();
  void SetWireframeMode(bool state) { wireframeMode = state; }
  void SetShadingMode(bool state) { shadingMode = state; }
  void SetClippingMode(bool state) { clippingMode = state; }
  void SetClippingModeInteractive(bool state) { interactiveClipping = state; }
  void SetOrientation();

 protected:
  // ---- wheel, keys, pointer feedback and context menu (TWidget3DKeys.cpp, TWidget3DMenu.cpp) -----
  // [input section: wheelEvent, keyPressEvent, keyReleaseEvent and the menu go here]

  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void paintGL() override;

 private:
  // Set-up and release of the crop box (TWidget3DCropBox.cpp) and of the context menu
  // (TWidget3DMenu.cpp); called by the constructor and ReleasePresenter.
  void InitCropBox();
  void ReleaseCropBox();
  void InitContextMenu();
  // [crop box section: private members]
  // [input section: private members]
  // [scene section: private members]

  // The interactor of the presenter's window while it is enabled; null otherwise.
  vtkRenderWindowInteractor* ActiveInteractor() const;
  // Sets the interactor's event information from the event (position, Control, Shift).
  void SetEventInformation(vtkRenderWindowInteractor* interactor, const QMouseEvent* event) const;
  // The camera events of a press; false when the view has no interactor.
  bool SendCameraPress(QMouseEvent* event);
  // The view's own middle-button commands.
  void RunMiddleCommand(const TWidget3DPress& press);
  TWidget3DPress PickAt(QMouseEvent* event);
  bool IsParallel() const;

  QTimer highResTimer;
  std::unique_ptr<TPresenter3D> tPresenter3D;
  bool shadingMode = false;
  bool wireframeMode = false;
  bool clippingMode = false;
  bool interactiveClipping = false;
  std::array<QAction*, 6> viewActions{};
  int imageType = 3;
  int firstPaintPending = 1;
  int pressX = 0;
  int pressY = 0;
  int lastX = 0;
  int lastY = 0;
  double pressWorld[3] = {0.0, 0.0, 0.0};
  double lastWorld[3] = {0.0, 0.0, 0.0};
  int cameraDragState = 0;
  bool rightPressed = false;
  TWidget3DPress lastPress;
  int highResRenders = 0;
  unsigned long rightPressTag = 0;
  unsigned long rightReleaseTag = 0;
};
