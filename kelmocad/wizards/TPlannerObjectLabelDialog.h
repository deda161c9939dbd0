#pragma once
// TPlannerObjectLabelDialog: "Import Planner Object" - the user picks one of the planner's objects
// and the object kind it should have in the CAD document; accepting adds it as a mesh label (in
// the planner-to-CAD frame, its registration undone on export) with one undo step "Import
// Object", selected last.
//
// The list shows the planner scene's items with a mesh, as the scene lists them when the dialog
// opens; the kinds are every named object kind.  OK is enabled only with an object chosen.
//
// @warning GUI thread only.

#include <QDialog>

class QComboBox;
class QDialogButtonBox;
class QLabel;
class QListWidget;
class TObject3D;

class TPlannerObjectLabelDialog : public QDialog {
  Q_OBJECT

 public:
  explicit TPlannerObjectLabelDialog(QWidget* parent);

  // The chosen planner item (null when none) and object kind.
  TObject3D* GetChosenItem() const;
  int GetChosenKind() const;
  // Adds the chosen object as a label; false, with the reason shown in the dialog, when there is
  // nothing to add (no object chosen, or its mesh has no triangles).
  bool ImportChosen();

  QListWidget* GetObjectList() const { return objects; }
  QComboBox* GetKindBox() const { return kinds; }
  QDialogButtonBox* GetButtons() const { return buttons; }
  QLabel* GetMessageLabel() const { return message; }

 private:
  void OnAccept();

  QListWidget* objects = nullptr;
  QComboBox* kinds = nullptr;
  QLabel* message = nullptr;
  QDialogButtonBox* buttons = nullptr;
};
