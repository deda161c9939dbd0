#pragma once
// TToothSelectionForm: the form record of the 3D item collection's tooth selection dialog
// ("Tooth Library"): a heading, a one-pixel white separator, the place of the tooth chart
// (toothSelectionWidget, 400 pixels high) and a row with the Cancel and OK kit buttons, in white
// on a 92 % opaque black dialog of 260 x 487.
//
// Built like a designer form: setupUi creates the widgets into the dialog and sets their texts
// with retranslateUi (translated in the context "vlToothSelectionDlg"), then connects the
// dialog's slots by object name.  The record does not own the widgets; the dialog does.  The
// collection puts the chart into toothSelectionWidget and wires the buttons itself.
//
// @sa TItem3DCollection, TVLMaxillaMandible, TVLButton

class QDialog;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;
class QWidget;
class TVLButton;

class TToothSelectionForm {
 public:
  // Every widget pointer null until setupUi.
  TToothSelectionForm();
  ~TToothSelectionForm();
  TToothSelectionForm(const TToothSelectionForm&) = delete;
  TToothSelectionForm& operator=(const TToothSelectionForm&) = delete;

  // Builds the form into the dialog (named "vlToothSelectionDlg" when it has no name yet).  A
  // null dialog builds nothing.
  void setupUi(QDialog* dialog);
  // Title "Tooth Library", heading "IDENTIFY TOOTH", an empty separator, "Cancel" and "OK";
  // nothing before setupUi.
  void retranslateUi(QDialog* dialog);

  QVBoxLayout* verticalLayout_2 = nullptr;
  QHBoxLayout* horizontalLayout = nullptr;
  QLabel* label = nullptr;
  QLabel* label_2 = nullptr;
  QVBoxLayout* verticalLayout = nullptr;
  QWidget* toothSelectionWidget = nullptr;
  QHBoxLayout* buttonsPnlLayout = nullptr;
  TVLButton* cancelButton = nullptr;
  TVLButton* okButton = nullptr;
};
