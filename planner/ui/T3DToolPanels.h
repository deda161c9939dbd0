#pragma once
// T3DToolPanels: the state of the panels that switch the 3D view's tools on, held for the main
// window until those panels exist (the volume-tool buttons and sliders of the guide and tray
// layouts, the tray panel (the guide and tray lengths and the outline's Apply are the
// surgical-guide panel's own), the matching panel's check box and the pick request of the object
// export).  The 3D view's tool modes only read it; the panels (and tests) set it.
//
// Sizes are in millimetres, angles in degrees, as the panels' sliders show them.
//
// T3DToolPanels: the state of the tray, matching and volume-tool panels the 3D view's tool modes
// read (buttons, sliders, the pick request and its pending export; the picked reference itself
// is the item collection's exportReferenceObject) until those panels exist (the matching panel's
// object choice and point diameter are its own widgets; its check box stays here); with the
// insertion direction, undercut orientation and surface marker stand-ins of the main window; the
// guide's and tray's lengths and the outline's Apply are the surgical-guide panel's (row below).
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

  // ---- tray panel --------------------------------------------------------------------------------
  // Layout 33: the two tool buttons of the tray panel (first: mark, second: second selection).
  std::array<bool, 2> trayToolButtons{{false, false}};
  double traySizeMm = 4.0;
  // Layout 34: the two handle buttons (first: the tray handle model, second: the retention).
  std::array<bool, 2> trayHandleButtons{{false, false}};
  // Layout 27: the use-as-model button.
  bool trayUseAsModel = false;
  // The tray panel's confirm control, enabled once the tray handle is placed.
  bool trayConfirmEnabled = false;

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


  // ---- pick request of the object export ------------------------------------------------------
  // 2 while the export waits for the reference object to be clicked; 0 otherwise.  The click
  // ends the request (0) and leaves the object as the item collection's exportReferenceObject.
  int pickRequestState = 0;
  // The export waiting for the reference: its file, its format ("stl", "obj", "ply") and the
  // object it writes (a TImplant; the request does nothing once that object is gone).
  QString pickRequestFile;
  QString pickRequestFormat;
  QObject* GetPickRequestExported() const { return pickRequestExported; }
  void SetPickRequestExported(QObject* object) { pickRequestExported = object; }

 private:
  int volumeToolButton = 0;
  QPointer<QObject> pickRequestExported;
};
