#pragma once
// The frame the CAD set-up dialogs share (the import dialogs, the missing-input dialog): a
// frameless dialog with its own title bar (the title label and the close button "btnX"), a body
// below it, and the way they run: over their parent dimmed by a child layer, centred over the
// parent keeping their own size.
//
// @warning GUI thread only.

#include <QString>

#include <initializer_list>

class QComboBox;
class QDialog;
class QGridLayout;
class QLabel;
class QPushButton;
class QToolButton;
class QWidget;

namespace vl::cad {

struct CADDialogFrame {
  QLabel* title = nullptr;
  QToolButton* close = nullptr;
  // The body's only cell ("gridLayout"), margins 6, 6, 6 and 0 at the bottom.
  QGridLayout* body = nullptr;
};

// The dialogs' dark face: the tool panels' style sheet with the dialog's own controls.
QString DialogStyleSheet();

// Lays the frame out on the dialog named `formName`: "verticalLayout_2" holding "widget"
// (mainWidget) with the title bar "frame" and the body's grid.  The close button gets the close
// picture, no text, and rejects the dialog.  Sets the frameless dialog flags and the dark face.
CADDialogFrame BuildCADDialogFrame(QDialog* dialog, const char* formName);

// The row "widget_3"-like of an OK and a Cancel button between two spacers (spacing 20), with their
// pictures; Cancel rejects and OK accepts the dialog.
QWidget* BuildOkCancelRow(QDialog* dialog, const char* rowName, const char* okName, const char* cancelName,
                          const QString& okText, const QString& cancelText, QPushButton** ok = nullptr,
                          QPushButton** cancel = nullptr);

// One entry per kind, in the given order: the kind's display name (its number without one), the
// kind as the entry's data.
void FillKindChooser(QComboBox* chooser, std::initializer_list<int> kinds);

// The pictures beside the program: the close button's "Resources-VL/IKD_32_01_a.png", OK's
// "Resources/32x32/TB_18_a.png".
QString DialogCloseIconPath();
QString DialogOkIconPath();

// The dialog's top-left corner centred over `parent` (in the parent's own coordinates
// mapped to the screen), keeping the dialog's size; the halves truncated toward zero.
void CentreOverParent(QDialog& dialog, const QWidget& parent);

// Dims the dialog's parent with a child layer "background-color: rgba(0, 0, 0, 50%)" over its
// whole area, centres the dialog over it, runs it modally and removes the layer.  Returns the
// dialog's result.
int RunDimmedOverParent(QDialog& dialog);

}  // namespace vl::cad
