#pragma once
// TAddReconstructionErrorWidget: tells the user which input a new reconstruction still lacks (a
// title and a description) and offers the imports that can supply it, chosen by a mask: 1 Import
// From File, 2 Import From Planner, 4 Import Teeth As Waxup, 8 Import Implants.  After it closes,
// Run carries out the chosen import itself, without an undo record (the Add New Reconstruction
// dialog that opens it makes the undo step of its own), and answers whether the document gained
// a visible object.
//
// @warning GUI thread only; Run runs nested event loops.

#include <QDialog>

class QLabel;
class QToolButton;

class TAddReconstructionErrorWidget : public QDialog {
  Q_OBJECT

 public:
  TAddReconstructionErrorWidget(const QString& title, const QString& description, int mask, QWidget* parent,
                                Qt::WindowFlags flags = Qt::WindowFlags());
  ~TAddReconstructionErrorWidget() override;

  // Shows the dialog over its parent, dimmed, then runs the chosen import; a mesh from the import
  // dialogs gets `kind` and that kind's colour (-1: no mesh import is offered).  True when the
  // document's count of visible objects grew; false without a document (nothing shown).
  bool Run(int kind);

  // 0 closed without a choice, else the button's mask bit.
  int GetChosenAction() const { return action; }

 private:
  void Choose(int code);

  int action = 0;
};
