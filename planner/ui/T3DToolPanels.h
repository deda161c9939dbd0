#pragma once
// T3DToolPanels: the button states the planner's 3D tool modes read: the tooth tools (toggled by
// the window's "Tooth Tools" toolbar), the matching panel's check box and the pick request of the
// object export and its pending export (the picked reference itself is the item collection's
// exportReferenceObject).  The tool sizes the view's wheel steps are the tray and sculpting
// panels' (TfrmMainForm::Get3DToolSize).  The guide and tray steps' tools, their buttons and their
// handles are the CAD module's: every one of those steps runs it.
//
// @warning GUI thread only.
//
// @sa TfrmMainForm::Get3DToolSize

#include <QObject>
#include <QPointer>
#include <QString>

class T3DToolPanels : public QObject {
  Q_OBJECT

 public:
  explicit T3DToolPanels(QObject* parent = nullptr) : QObject(parent) {}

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
  QPointer<QObject> pickRequestExported;
};
