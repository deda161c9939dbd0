#pragma once
// TMaxillaMandible: the modal tooth-position dialog ("Identify Tooth"): both jaw chart forms
// (TJawChartForm) in one exclusive group of 32 tooth buttons, the check box "Use Implant Library"
// and OK / Cancel.  Teeth that already carry an implant are disabled.  The buttons show FDI
// numbers, or US numbers 1 to 32 while MainSettings/UseUSToothMap is on: the relabelling
// translation <program folder>/../language/dazidarev4_ud.ur is installed only while the two
// charts relabel themselves, so no other text of the program changes.  The dialog answers the
// label exactly as its button shows it.
//
// One object per run: construct, SelectTeeth once, destroy.  The dialog, its charts and the group
// exist only during SelectTeeth.  GUI thread only.
//
// @sa TJawChartForm, TVLMaxillaMandible, TStyleDialog

#include "TStyleDialog.h"

#include <QList>
#include <QString>
#include <QStringList>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QDialog;
class QHBoxLayout;
class QSpacerItem;
class QVBoxLayout;
class QWidget;
class TButton;

// The dialog's form: the two chart containers and the button row.
struct Ui_implantSelection {
  QVBoxLayout* verticalLayout_2 = nullptr;
  QWidget* maxillaWidget = nullptr;
  QWidget* mandibleWidget = nullptr;
  QWidget* buttonsWidget = nullptr;
  QHBoxLayout* hboxLayout = nullptr;
  QCheckBox* chkUseSTLLibrary = nullptr;
  QSpacerItem* spacerItem = nullptr;
  TButton* okButton = nullptr;
  TButton* cancelButton = nullptr;
  QSpacerItem* spacerItem1 = nullptr;

  void setupUi(QDialog* dialog);
  void retranslateUi(QDialog* dialog);
};

class TMaxillaMandible : public TStyleDialog {
  Q_OBJECT
 public:
  using TStyleDialog::TStyleDialog;
  ~TMaxillaMandible() override;

  // Runs the dialog modally.  occupiedTeeth: labels of teeth that carry an implant, compared with
  // the labels as shown (a label in the other numbering disables nothing).  *selectedTeeth is
  // emptied and, on OK, receives the chosen tooth's label; *useImplantLibrary gives the check
  // box's first state and receives its last one in every case.  True on OK.  Null out-arguments
  // are allowed.
  bool SelectTeeth(const QStringList& occupiedTeeth, QStringList* selectedTeeth, bool* useImplantLibrary);

  static void SetAllTeethEnabled(QButtonGroup* group, bool enabled);
  // Every button of the group whose text is exactly the label.
  static void SetToothEnabled(QButtonGroup* group, const QString& toothLabel, bool enabled);

  // The relabelling file: <program folder>/../language/dazidarev4_ud.ur.
  static QString ToothMapFile();

  // While the dialog runs (tests reach it from a timer): the dialog, its form and the group.
  QDialog* GetDialog() const { return dialog; }
  const Ui_implantSelection& Form() const { return form; }
  QButtonGroup* GetButtonGroup() const { return buttonGroup; }

 public slots:
  void okClicked();
  void buttonClickedSlot(QAbstractButton* button);

 private:
  QDialog* dialog = nullptr;
  QButtonGroup* buttonGroup = nullptr;
  QList<QAbstractButton*> selectedButtons;
  Ui_implantSelection form;
};
