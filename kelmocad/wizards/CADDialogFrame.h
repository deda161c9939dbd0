#pragma once
// The kit the frameless CAD dialogs share (the import dialogs, the missing-input dialog, the Add
// New Reconstruction dialog, the reconstruction chooser, the object chooser): the body "widget"
// with its own title bar (the title label and the close button "btnX"), the OK / Cancel row, the
// two dark faces they wear, and the way they run: over their parent dimmed by a child layer
// (CADDialogDimmer, gone with it also on an early return), either centred over the parent keeping
// their own size or placed at a fixed size in the parent's middle.
//
// @warning GUI thread only.

#include <QPointer>
#include <QSize>
#include <QSizePolicy>
#include <QString>

#include <initializer_list>

class QComboBox;
class QDialog;
class QGridLayout;
class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;
class QWidget;

namespace vl::cad {

// Dims `parent` while it lives: a child "dialogDimLayer" with the style sheet
// "background-color: rgba(0, 0, 0, 50%)" over the parent's whole area, raised over its siblings.
// Nothing without a parent; the layer is left alone when the parent took it with it first.
class CADDialogDimmer {
 public:
  explicit CADDialogDimmer(QWidget* parent);
  ~CADDialogDimmer();
  CADDialogDimmer(const CADDialogDimmer&) = delete;
  CADDialogDimmer& operator=(const CADDialogDimmer&) = delete;

  // Takes the layer away before the dimmer goes (say, before work that follows the dialog).
  void Hide();
  QWidget* GetLayer() const { return layer; }

 private:
  QPointer<QWidget> layer;
};

struct CADDialogFrame {
  // "widget" (mainWidget) filling the dialog, and its column "verticalLayout_3" (margins 20 left
  // and right) whose first item is the title bar.
  QWidget* widget = nullptr;
  QVBoxLayout* column = nullptr;
  // "label" (mainFrameTitle, dialogTitleLabel) and "btnX" in the title bar "frame".
  QLabel* title = nullptr;
  QToolButton* close = nullptr;
  // Only from BuildCADDialogFrame: the body's only cell ("gridLayout"), margins 6, 6, 6 and 0 at
  // the bottom.
  QGridLayout* body = nullptr;
};

// The import dialogs' dark face: the tool panels' style sheet with the dialog's own controls
// (grey-rimmed buttons and combo boxes, their hover, checked and disabled states).
QString DialogStyleSheet();
// The reconstruction dialogs' face: the tool panels' sheet with the dark body, orange title and
// the controls their dynamic properties name (mainWidget, dialogTitleLabel, closeXButton,
// okCancelButton, upperButton, line), combo boxes and line edits rimmed in orange.
QString ReconstructionDialogStyleSheet();

// The frameless dialog's body and title bar: "verticalLayout_2" (no margins, spacing 0) holding
// "widget" with "verticalLayout_3", the title bar "frame" ("horizontalLayout_2", spacing 10) with
// the title and the close button.  The close button shows the picture at `closeIcon`, no text
// (a plain "X" while the picture is missing, not an invisible spot), and rejects the dialog.  The
// bar's height policy: Fixed keeps it at its own height, Minimum lets it take the stretch 5 of
// the column's first item.  Sets the dialog flags (dialog, frameless); the face is the caller's.
CADDialogFrame BuildCADDialogBody(QDialog* dialog, const QString& closeIcon,
                                  QSizePolicy::Policy barHeight = QSizePolicy::Fixed);

// The import and missing-input dialogs' frame on the dialog named `formName`: the body with the
// growing title bar and the body's grid, the dark face of DialogStyleSheet.
CADDialogFrame BuildCADDialogFrame(QDialog* dialog, const char* formName);

struct OkCancelRow {
  QWidget* row = nullptr;
  QPushButton* ok = nullptr;
  QPushButton* cancel = nullptr;
};

// The row ("widget_3" with "horizontalLayout_4", spacing 20) of an OK and a Cancel button between
// two spacers, lowerButton and okCancelButton, pictures 26 x 26: OK's DialogOkIconPath, Cancel's
// `cancelIcon`.  OK is the default button and accepts the dialog, Cancel rejects it.  The caller
// puts the row into its layout.
OkCancelRow BuildOkCancelRow(QDialog* dialog, const QString& okText, const QString& cancelText,
                             const QString& cancelIcon, const char* rowName = "widget_3", const char* okName = "btnOk",
                             const char* cancelName = "btnCancel");

// One entry per kind, in the given order: the kind's display name (its number without one), the
// kind as the entry's data.
void FillKindChooser(QComboBox* chooser, std::initializer_list<int> kinds);

// The pictures beside the program: the close button's "Resources-VL/IKD_32_01_a.png", OK's
// "Resources/32x32/TB_18_a.png".  ProgramPicture is any path below the program's folder
// (`relative` starting "/..").
QString DialogCloseIconPath();
QString DialogOkIconPath();
QString ProgramPicture(const char* relative);

// The dialog's top-left corner centred over `parent` (in the parent's own coordinates
// mapped to the screen), keeping the dialog's size; the halves truncated toward zero.
void CentreOverParent(QDialog& dialog, const QWidget& parent);
// The dialog at `size` in the parent's middle, only the parent's size counting:
// (parent width / 2 - width / 2, parent height / 2 - height / 2), truncated toward zero.
void PlaceInParentMiddle(QDialog& dialog, const QWidget& parent, QSize size);

// Dims the dialog's parent, centres the dialog over it, runs it modally and removes the layer.
// Returns the dialog's result.
int RunDimmedOverParent(QDialog& dialog);

}  // namespace vl::cad
