#pragma once
// T3DToolPanels: the button states the planner's own 3D tool modes read where no panel holds them
// yet (the volume-tool mode button, the tray tool's two marks, the handle buttons and the confirm
// of the planner's tray handle, the use-as-model button, the tooth tools), the matching panel's
// check box and the pick request of the object export and its pending export (the picked
// reference itself is the item collection's exportReferenceObject).  The tool sizes are the
// free-modelling and tray panels' rows (TfrmMainForm::Get3DToolSize); the guide's and tray's
// lengths and the outline's Apply are the surgical-guide panel's.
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

  // ---- tray panel --------------------------------------------------------------------------------
  // Layout 33: the two tool buttons of the tray panel (first: mark, second: second selection).
  std::array<bool, 2> trayToolButtons{{false, false}};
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
