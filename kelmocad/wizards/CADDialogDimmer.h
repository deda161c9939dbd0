#pragma once
// CADDialogDimmer: the layer that dims a CAD dialog's parent while the dialog runs: a plain
// child of the parent with the style sheet "background-color: rgba(0, 0, 0, 50%)" covering the
// parent's whole area, shown when made and gone when the dimmer goes (also on an early return).
// CADDialogStyleSheet is the look the frameless CAD dialogs share: the tool panels' sheet with
// the dark body, orange title and the buttons their dynamic properties name (mainWidget,
// dialogTitleLabel, closeXButton, okCancelButton, upperCombo, line).
//
// @warning GUI thread only.

#include <QPointer>
#include <QString>
#include <QWidget>

class CADDialogDimmer {
 public:
  // Nothing without a parent.
  explicit CADDialogDimmer(QWidget* parent);
  ~CADDialogDimmer();
  CADDialogDimmer(const CADDialogDimmer&) = delete;
  CADDialogDimmer& operator=(const CADDialogDimmer&) = delete;

  void Hide();
  QWidget* GetLayer() const { return layer; }

 private:
  QPointer<QWidget> layer;
};

QString CADDialogStyleSheet();
