#pragma once
// The parts the frameless CAD dialogs share.  CADDialogDimmer dims a dialog's parent while the
// dialog runs: a plain child of the parent with the style sheet "background-color: rgba(0, 0, 0,
// 50%)" covering the parent's whole area, shown when made and gone with the dimmer (also on an
// early return).  CADDialogStyleSheet is their look: the tool panels' sheet with the dark body,
// orange title and the controls their dynamic properties name (mainWidget, dialogTitleLabel,
// closeXButton, okCancelButton, upperCombo, line).  The builders lay out the body, the title bar
// with its close button and the OK / Cancel row under the object names the forms use.
//
// @warning GUI thread only.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <utility>

class QBoxLayout;
class QDialog;
class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;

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

// The dialog's body "widget" (mainWidget) filling it, and the body's vertical layout
// "verticalLayout_3" (margins 20 left and right).
QVBoxLayout* AddCADDialogBody(QDialog* dialog);
// The title bar "frame" at the end of `layout`: the title label (`titleName`, mainFrameTitle and
// dialogTitleLabel) and the close button "btnX" with the picture at `closeIcon` (a path below
// the program's folder; "X" as its text while the picture is missing).  The close button; the label through `titleLabel` when given.
QToolButton* AddCADDialogTitleBar(QVBoxLayout* layout, const QString& title, const char* titleName,
                                  const char* closeIcon, QLabel** titleLabel = nullptr);
// The row "widget_3" of "btnOk" (picture TB_18_a) and "btnCancel" (the picture at `cancelIcon`)
// between two stretches, at the end of `layout`, texts in the form's context.
std::pair<QPushButton*, QPushButton*> AddCADDialogOkCancel(QBoxLayout* layout, QWidget* parent, const char* context,
                                                          const char* cancelIcon);
