#pragma once
// T3DToolPanels: the state of the panels that switch the 3D view's tools on, held for the main
// window until those panels exist (the volume-tool buttons and sliders of the guide and tray
// layouts, the tray panel, the matching panel, the pick
// request of the object export).  The 3D view's tool modes only read it; the panels (and tests)
// set it.
//
// Sizes are in millimetres, angles in degrees, as the panels' sliders show them.
//
// @warning GUI thread only.
//
// @sa TfrmMainForm::GetVolumeToolMode, TfrmMainForm::Get3DToolSize

#include <QObject>
#include <QPointer>
#include <QString>

#include <array>

class T3DToolPanels : public QObject {
  Q_OBJECT

 public:
  explicit T3DToolPanels(QObject* parent = nullptr) : QObject(parent) {}

  // ---- volume tools (guide and tray layouts 27, 28, 34) -----------------------------------------
  // The three brush buttons (volume-tool modes 2, 3, 4) and the cylinder (1) and slot (5) buttons;
  // checking one releases the others, as the panel's button group does.  0 releases all.
  void SetVolumeToolButton(int mode) { volumeToolButton = mode; }
  int GetVolumeToolButton() const { return volumeToolButton; }
  double depthMm = 3.0;
  double angleDegrees = 0.0;
  double diameterMm = 2.0;
  double brushMm = 2.0;

  // ---- guide panel (layout 28) -------------------------------------------------------------------
  // The lengths of the surgical guide in millimetres: clearance from the scan, thickness over the
  // occlusal side and around the perimeter, the border's width and its distance from the region.
  double guideOffsetMm = 0.1;
  double guideOcclusionMm = 2.0;
  double guidePerimeterMm = 2.0;
  double guideBorderSizeMm = 2.0;
  double guideBorderOffsetMm = 0.5;

  // ---- tray panel --------------------------------------------------------------------------------
  // Layout 33: the two tool buttons of the tray panel (first: mark, second: second selection).
  std::array<bool, 2> trayToolButtons{{false, false}};
  double traySizeMm = 4.0;
  // The lengths of the impression tray in millimetres, as the guide's: the space left for the
  // impression material, the thickness over the occlusal side and around the perimeter, the
  // border's width and its distance from the outlined region.
  double trayOffsetMm = 2.0;
  double trayOcclusionMm = 2.5;
  double trayPerimeterMm = 2.5;
  double trayBorderSizeMm = 2.0;
  double trayBorderOffsetMm = 0.5;
  // Layout 34: the two handle buttons (first: the tray handle model, second: the retention).
  std::array<bool, 2> trayHandleButtons{{false, false}};
  // Layout 27: the use-as-model button.
  bool trayUseAsModel = false;
  // The tray panel's confirm control, enabled once the tray handle is placed.
  bool trayConfirmEnabled = false;
  // The two confirm controls of the guide and tray panels a contour of three points enables.
  bool contourConfirmEnabled = false;

  // ---- tooth tools (layouts 31, 33, 34) ------------------------------------------------------
  // The tool panel's buttons for dragging a tooth: rotate (with tilt: about the screen's
  // horizontal, with turn: about the tooth's own axis), scale (as Shift: the drag scales the
  // tooth), and for moves: in plane (nothing along the tooth's axis), along axis (only along it)
  // and group (the selection moves along).
  bool toothRotate = false;
  bool toothScale = false;
  bool toothTilt = false;
  bool toothTurn = false;
  bool toothInPlane = false;
  bool toothAlongAxis = false;
  bool toothGroup = false;

  // ---- matching panel (layout 19) ---------------------------------------------------------------
  bool matchingCheckBox = false;
  bool useTransformationFrom = false;
  double registrationRadiusMm = 1.0;

  // ---- measurement toolbox ---------------------------------------------------------------------
  // Open or not; its active mode (2: implant distances) and its checked point button (-1 none).
  bool measurementToolboxOpen = false;
  int measurementMode = 1;
  int measurementActivePoint = -1;

  // ---- pick request of the object export ------------------------------------------------------
  // 2 while the export waits for the reference object to be clicked; 0 otherwise.  The click
  // ends the request (0) and leaves the object as the answer.
  int pickRequestState = 0;
  QObject* GetPickRequestAnswer() const { return pickRequestAnswer; }
  void SetPickRequestAnswer(QObject* object) { pickRequestAnswer = object; }
  // The export waiting for the reference: its file, its format ("stl", "obj", "ply") and the
  // object it writes (a TImplant; the request does nothing once that object is gone).
  QString pickRequestFile;
  QString pickRequestFormat;
  QObject* GetPickRequestExported() const { return pickRequestExported; }
  void SetPickRequestExported(QObject* object) { pickRequestExported = object; }

 private:
  int volumeToolButton = 0;
  QPointer<QObject> pickRequestAnswer;
  QPointer<QObject> pickRequestExported;
};
