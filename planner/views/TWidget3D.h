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
// TWidget3D: the interactive 3D view; what it does with planning objects, layouts and undo goes
// through TViewServices: the layout answers come from the layout manager, Undo (Escape,
// Control+Z) is the main window's.
//
// @warning GUI thread only.  Every handler copes with a view whose presenter was released.
//
// @sa TPresenter3D, TRenderWindow, QVTKWidget3

#include "QVTKWidget3.h"
#include "TViewAnnotation.h"
#include "TViewMarker.h"
#include "TViewServices.h"

#include <QColor>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <vtkSmartPointer.h>
#include <vtkType.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QMouseEvent;
class TObject3D;
class TPolyObjectVTK;
class TPresenter3D;
class vtkLeaderActor2D;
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
  // Drops a pending full-quality render (a drag is still going on).
  void StopHighResTimer() { highResTimer.stop(); }
  bool IsHighResTimerActive() const { return highResTimer.isActive(); }
  int GetHighResRenderCount() const { return highResRenders; }

  // The volume's transfer window widens by 4/3 dx and its level rises by 4/3 dy (the contrast
  // drag in the 3D view).
  void ShiftVolumeTransfer(int dx, int dy);
  // Control and the right button pressed on the shown volume (not on an object) start the window
  // drag: each move shifts the volume's transfer window by the pointer's motion since the last
  // event (right widens, down raises the level; ShiftVolumeTransfer) and renders interactively;
  // the full-quality frame follows a second after the release.  The camera sees none of it.
  bool IsContrastDragged() const { return contrastDrag; }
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
  // The pointer's position at the last mouse event before the one being handled (widget pixels).
  QPoint GetLastPosition() const { return QPoint(lastX, lastY); }
  bool IsCameraDragged() const { return cameraDragState != 0; }
  // Widget pixels to VTK display pixels (origin bottom left).
  void WidgetToDisplay(const QPoint& position, int& x, int& y) const;
  // The world point at display depth 0 under a widget position.
  void WorldAt(const QPoint& position, double world[3]) const;

  // ---- volume crop box (TWidget3DCropBox.cpp) -----------------------------------------------------
  // The box is a vtkBoxWidget2 whose six faces are dragged one at a time by their cones; the
  // volume rendering is cropped to it.  The calls below do nothing in a view without presenter.
  // Places the box on the bounds of the volume's image data again (the cropping itself changes
  // only when a face is dragged).
  void ResetCropBox();
  // Switch the box widget on and off; the cropping stays in force while it is hidden.
  void ShowCropBox();
  void HideCropBox();
  bool IsCropBoxShown() const;
  class vtkBoxWidget2* GetCropBoxWidget() const { return boxWidget; }
  class vtkBoxRepresentation2* GetCropBoxRepresentation() const;
  // Whether a cone of the shown box is under the widget position.
  bool IsCropBoxHandleAt(const QPoint& position) const;
  // A left press over a cone of the shown box goes to the box as a VTK left press (the following
  // moves and the release then drag that face); true when the box took it.  The press handler
  // offers every left press here before anything else.
  bool PressCropBox(QMouseEvent* event);
  // The work of the box's InteractionEvent: the box is clamped to the volume (a face dragged past
  // the volume, or past its opposite face, snaps back), the render window crops to it and the
  // view renders.
  void ApplyCropBox();

  // ---- scene operations: selection, handles, implant distances, markers, screenshots, scouts -----
  // (TWidget3DScene.cpp, TWidget3DSlots.cpp)
  // The registration markers a view holds at most.
  static constexpr int kMaxMarkers = 16;
  // The magnification of SaveScreenshot: the picture is this many times the view's size.
  static constexpr int kScreenshotMagnification = 6;

  // The planning object under the pointer or being moved, the implant whose handles show, and
  // the handle under the pointer (0 none, 1 the coronal, 2 the apical one).  The objects belong
  // to the collections: a destroyed one reads as null.
  TObject3D* GetPickedObject() const;
  TObject3D* GetSelectedImplant() const;
  void SetPickedObject(TObject3D* object);
  int GetGrabbedHandle() const { return grabbedHandle; }
  void SetGrabbedHandle(int handle) { grabbedHandle = handle; }
  // The handle points and label of the last ShowImplantHandles (false while none show).
  bool GetImplantHandles(double first[3], double second[3]) const;
  QString GetHandleLabel() const { return handleLabel; }
  QColor GetHandleLabelColour() const { return handleLabelColour; }

  // Logs, picks the object and, for an object the view may select, selects it in the 3D item
  // collection (add: keep the other selections), centres the cross sections on it and renders;
  // an enabled implant then shows its handles, anything else hides them.
  void SelectObjectIn3D(TObject3D* object, int add);
  // The rotation handles and the angle label of the implant (see TViewServices::GetImplantHandles).
  void ShowImplantHandles(TObject3D* implant);
  // The lines to the nearest and second-nearest implants (null: the selected implant).
  void ShowImplantDistances(TObject3D* object);
  void ClearImplantDistances();
  // The ends of implant distance i (0..3) while it exists.
  bool GetImplantDistance(int index, double first[3], double second[3]) const;
  // Implant distance i (0..3) itself while it exists (its handles), else null.
  TViewServices::ViewDistance* GetImplantDistanceObject(int index) const {
    return index >= 0 && index < 4 ? implantDistances[size_t(index)].get() : nullptr;
  }
  // Forgets the selected implant and the grabbed handle; the handles hide.
  void ClearImplantSelection();
  // 0 hidden, 1 scout lines, 2 scout surfaces (TViewServices::ApplyScoutMode); the main window's
  // scout buttons follow.  A planner started without volume display shows no scouts.
  void SetScoutMode(int mode);
  // The contour drawn on a model by the 3D tool modes (TSelectionCurve): false deletes it, true
  // makes a new, empty one (an old one goes) on the view's renderer, its markers in the view's
  // presenter, coloured (246, 170, 51) and shown.
  void SetSelectionCurve(bool create);
  bool HasSelectionCurve() const { return selectionCurve; }
  // The curve while one exists, else null.
  class TSelectionCurve* GetSelectionCurve() const { return selectionCurveObject.get(); }
  // The selection curve's picked points: mesh point ids and cell ids in click order, and the mesh
  // object they were picked on (empty, null without a curve or points).
  std::vector<vtkIdType> GetSelectionPointIds() const;
  std::vector<vtkIdType> GetSelectionCellIds() const;
  TPolyObjectVTK* GetSelectionMesh() const;

  // Registration markers.  AddMarker refuses a marker beyond kMaxMarkers live ones (MarkerCount:
  // markers deleted for undo do not count) with false.
  bool AddMarker(const double point[3], const QString& text = QString());
  void ClearMarkers();
  void RemoveLastMarker();
  // Markers not deleted for undo, and the n-th of them (null outside).
  int MarkerCount() const;
  TViewMarker* GetMarker(int n) const;
  void SetMarkerRadius(double radius);
  // The shown registration markers' labels and the implant distances follow the camera, and the
  // view renders.
  void UpdateOverlays();

  // The view rendered at kScreenshotMagnification times its size into a PNG file; false (and a
  // warning naming the file) when it could not be written.
  bool SaveScreenshot(const QString& path);
  // The 2D line of the tooth scaling, from and to in normalised viewport coordinates, the arrow
  // at `to`; RemoveLeaderLine takes it out of the renderer.
  void ShowLeaderLine(const double from[2], const double to[2]);
  void RemoveLeaderLine();
  bool HasLeaderLine() const;
  // The view holds one sleeve annotation at a time (a planning object's drawing, such as the
  // dimensioned cut of an implant's guide sleeve).  Setting one deletes the one shown before and
  // adds the new one to the renderer; DeleteSleeveAnnotation takes it out and deletes it.  Both
  // ask for a render.  A view without presenter deletes a new annotation at once.
  void SetSleeveAnnotation(std::unique_ptr<TViewAnnotation> annotation);
  TViewAnnotation* GetSleeveAnnotation() const { return sleeveAnnotation.get(); }
  void DeleteSleeveAnnotation();

  // The meshes of a surface view (image type 6); they belong to the window that shows them.
  void AddSurfaceObject(TPolyObjectVTK* object);
  void ClearSurfaceObjects() { surfaceObjects.clear(); }

 public Q_SLOTS:
  void SetWireframeMode(bool state);
  void SetShadingMode(bool state);
  void SetClippingMode(bool state);
  // Reloads the voxels as loaded (the volume's original copy).
  void LoadOriginalDicomData(bool state = false);
  // Mirrors: FlipX the rows (y index), FlipY the voxels of every row (x), FlipZ the slices.
  void FlipX(bool state = false);
  void FlipY(bool state = false);
  void FlipZ(bool state = false);
  // 90-degree turns of the voxel block; the C variants turn the other way.
  void RotateX(bool state = false);
  void RotateXC(bool state = false);
  void RotateY(bool state = false);
  void RotateYC(bool state = false);
  void RotateZ(bool state = false);
  void RotateZC(bool state = false);
  // The editing layouts: implants (9), sleeves (9 with sleeve editing), nerve (17), panoramic
  // curve (16), panoramic layer (15).
  void EditImplants();
  void EditSleeves();
  void EditNerve();
  void EditCPR();
  void PanoPlane();

 public:

  bool GetClippingMode() const { return clippingMode; }
  bool GetWireframeMode() const { return wireframeMode; }
  bool GetShadingMode() const { return shadingMode; }

 Q_SIGNALS:
  void mouseLeave(QEvent* event, TWidget3D* image);

 public Q_SLOTS:
  void HighResTimeOut();
  void SetClippingModeInteractive(bool state) { interactiveClipping = state; }
  void SetOrientation();

 protected:
  // ---- wheel, keys, pointer feedback and context menu (TWidget3DKeys.cpp, TWidget3DMenu.cpp) -----
 public:
  // The wheel's zoom factors in parallel projection (the parallel scale is divided by them) and
  // its view-angle step in perspective (fly) projection, with the angle's limits.
  static constexpr double kWheelZoomIn = 1.15;
  static constexpr double kWheelZoomOut = 0.85;
  static constexpr double kWheelAngleStep = 15.0;
  static constexpr double kMinViewAngle = 5.0;
  static constexpr double kMaxViewAngle = 150.0;
  // Pointer feedback: what a click at the event's position would do.  The view hides its marker;
  // outside surface views the planner's hover hook then sets cursors, highlights and previews.
  // Called for moves without buttons and, with a made-up move at the pointer, after the wheel
  // changed the size of a brush whose preview follows the pointer.
  void Hover(QMouseEvent* event);
  // Rebuilds the context menu for the current view and layout and runs it at the position.
  void ShowContextMenu(const QPoint& globalPosition);
  // The menu as the last ShowContextMenu built it (tests look at its actions).
  class QMenu* GetContextMenu() const { return contextMenu; }
  // The tool tip of the menu entries the main window cannot run yet (shown disabled).
  static QString NotAvailableText();

 protected:
  // The wheel without modifiers zooms (parallel projection) or turns the view angle (fly mode);
  // with Control or Shift it steps the sculpting brush or the tray tool's size
  // (TViewServices::Get3DToolSize), or walks and tilts the dental frame in the implant layouts
  // while the scouts show.
  void wheelEvent(QWheelEvent* event) override;
  // Escape and Control+Z undo (TViewServices::Undo).
  void keyPressEvent(QKeyEvent* event) override;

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
  static void OnCropBoxInteraction(class vtkObject* caller, unsigned long event, void* clientData,
                                   void* callData);
  // The volume the box is placed on: the presenter's, else the planner's global one (a surface
  // view has none of its own).
  class TRawData* CropVolume() const;
  void MarkCropBoxChanged();
  class vtkBoxWidget2* boxWidget = nullptr;
  unsigned long cropObserverTag = 0;
  // The view's own part of the pointer feedback (mouseMoveEvent calls it before the hover hook).
  void HoverFeedback(QMouseEvent* event);
  // A move at the pointer's current position with the buttons now held and `modifiers`.
  void HoverAtPointer(Qt::KeyboardModifiers modifiers);
  // The wheel's rows with Control or Shift; true when the view renders afterwards.
  bool WheelTools(int delta, Qt::KeyboardModifiers modifiers);
  // A menu entry that asks the main window for `command` (disabled when it cannot run yet).
  QAction* AddServiceAction(const QString& text, TViewServices::T3DMenuCommand command,
                            const QString& icon = QString());
  // A camera preset entry: action `preset` of SetOrientation.
  void AddPresetAction(const QString& text, int preset, const QString& icon);
  // The entries of the menu for the current view and layout.
  void FillContextMenu();
  class QMenu* contextMenu = nullptr;
  // The volume changed its voxels: the main window refreshes its views.
  void VolumeChanged();
  // The clipping of the surface objects at the focal plane (state false removes it).
  void ClipSurfaceObjects(bool state);
  std::vector<TPolyObjectVTK*> surfaceObjects;
  std::unique_ptr<TViewAnnotation> sleeveAnnotation;
  TObject3D* pickedObject = nullptr;
  QPointer<QObject> pickedGuard;
  TObject3D* selectedImplant = nullptr;
  QPointer<QObject> selectedGuard;
  int grabbedHandle = 0;
  bool handlesShown = false;
  double handlePoints[2][3] = {{0, 0, 0}, {0, 0, 0}};
  QString handleLabel;
  QColor handleLabelColour;
  std::array<std::unique_ptr<TViewServices::ViewDistance>, 4> implantDistances;
  double distanceLines[4][6] = {};
  std::vector<std::unique_ptr<TViewMarker>> markers;
  vtkSmartPointer<vtkLeaderActor2D> leaderLine;
  bool selectionCurve = false;
  // The curve shows in the presenter's scene and goes with the presenter (ReleasePresenter).
  struct SelectionCurveDeleter {
    void operator()(class TSelectionCurve* curve) const;
  };
  std::unique_ptr<class TSelectionCurve, SelectionCurveDeleter> selectionCurveObject;

  // The interactor of the presenter's window while it is enabled; null otherwise.
  vtkRenderWindowInteractor* ActiveInteractor() const;
  // Sets the interactor's event information from the event (position, Control, Shift).
  void SetEventInformation(vtkRenderWindowInteractor* interactor, const QMouseEvent* event) const;
  // The camera events of a press; false when the view has no interactor.
  bool SendCameraPress(QMouseEvent* event);
  // Whether the event is one of the window drag: Control alone with the right button alone, the
  // volume shown.
  bool IsContrastPress(const QMouseEvent* event) const;
  // A move of the window drag; false when no window drag is under way.
  bool ContrastDrag(QMouseEvent* event);
  bool contrastDrag = false;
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
