/*
 * Runs one modal choice of a tooth and returns its label. SelectTeeth builds the form, relabels
 * the charts when the setting asks for it, moves the buttons into one group and then blocks in
 * exec. Meanwhile buttonClickedSlot keeps selectedButtons current, and okClicked decides whether
 * the dialog may close. The members dialog, form and buttonGroup point at objects local to
 * SelectTeeth, so they are null before and after the run, and both slots check for that.
 */
#include "TMaxillaMandible.h"

#include "DisconnectSignals.h"
#include "GlobalSettings.h"
#include "TButton.h"
#include "TJawChartForm.h"
#include "MessageSink.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QSpacerItem>
#include <QToolButton>
#include <QTranslator>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

void Ui_implantSelection::setupUi(QDialog* dialog) {
  if (dialog->objectName().isEmpty()) dialog->setObjectName(QStringLiteral("implantSelection"));
  dialog->resize(647, 594);
  dialog->setMinimumWidth(647);
  dialog->setMaximumWidth(647);
  dialog->setStyleSheet(QStringLiteral(
      "QDialog\n{\n\tbackground-color: rgba(0, 0, 0, 92%);\n\tcolor: white;\n}\nQCheckBox\n{\n\tcolor: white;\n}\n"));
  verticalLayout_2 = new QVBoxLayout(dialog);
  verticalLayout_2->setSpacing(1);
  verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
  const QMargins margins = verticalLayout_2->contentsMargins();
  verticalLayout_2->setContentsMargins(margins.left(), margins.top(), 15, margins.bottom());
  // The style is limited by object name to the container itself, so the charts placed inside do
  // not inherit its background rule.
  const auto container = [dialog](const char* name) {
    auto* widget = new QWidget(dialog);
    widget->setObjectName(QString::fromLatin1(name));
    widget->setStyleSheet(
        QStringLiteral("QWidget#%1\n{\n\tbackground-color: rgba(0, 0, 0, 92%);\n\tcolor: white;\n}\n").arg(name));
    return widget;
  };
  maxillaWidget = container("maxillaWidget");
  verticalLayout_2->addWidget(maxillaWidget);
  mandibleWidget = container("mandibleWidget");
  verticalLayout_2->addWidget(mandibleWidget);

  buttonsWidget = new QWidget(dialog);
  buttonsWidget->setObjectName(QStringLiteral("buttonsWidget"));
  buttonsWidget->setFixedWidth(629);
  buttonsWidget->setStyleSheet(QStringLiteral("background-color: transparent;\ncolor: white;"));
  hboxLayout = new QHBoxLayout(buttonsWidget);
  hboxLayout->setObjectName(QStringLiteral("hboxLayout"));
  hboxLayout->setContentsMargins(1, 1, 5, 1);
  chkUseSTLLibrary = new QCheckBox(buttonsWidget);
  chkUseSTLLibrary->setObjectName(QStringLiteral("chkUseSTLLibrary"));
  hboxLayout->addWidget(chkUseSTLLibrary);
  spacerItem = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
  hboxLayout->addItem(spacerItem);
  okButton = new TButton(buttonsWidget);
  okButton->setObjectName(QStringLiteral("okButton"));
  hboxLayout->addWidget(okButton);
  cancelButton = new TButton(buttonsWidget);
  cancelButton->setObjectName(QStringLiteral("cancelButton"));
  hboxLayout->addWidget(cancelButton);
  spacerItem1 = new QSpacerItem(5, 20, QSizePolicy::Fixed, QSizePolicy::Minimum);
  hboxLayout->addItem(spacerItem1);
  verticalLayout_2->addWidget(buttonsWidget);

  QWidget::setTabOrder(okButton, cancelButton);
  // Texts are set only now because retranslateUi dereferences the check box and both buttons.
  retranslateUi(dialog);
  // Only Cancel is wired here. OK gets its handler in SelectTeeth, since it must be able to refuse
  // an empty choice.
  QObject::connect(cancelButton, &QAbstractButton::clicked, dialog, &QDialog::reject);
  QMetaObject::connectSlotsByName(dialog);
}

void Ui_implantSelection::retranslateUi(QDialog* dialog) {
  dialog->setWindowTitle(QCoreApplication::translate("implantSelection", "Identify Tooth"));
  chkUseSTLLibrary->setText(QCoreApplication::translate("implantSelection", "Use Implant Library"));
  okButton->setText(QCoreApplication::translate("implantSelection", "OK"));
  cancelButton->setText(QCoreApplication::translate("implantSelection", "Cancel"));
}

TMaxillaMandible::~TMaxillaMandible() = default;

// The path starts from the program's folder, so the current working directory does not matter.
QString TMaxillaMandible::ToothMapFile() {
  return QCoreApplication::applicationDirPath() + QStringLiteral("/../language/dazidarev4_ud.ur");
}

bool TMaxillaMandible::SelectTeeth(const QStringList& occupiedTeeth, QStringList* selectedTeeth,
                                   bool* useImplantLibrary) {
  // Emptied before anything else, so a cancelled run leaves an empty list and not the caller's old
  // entries.
  if (selectedTeeth) selectedTeeth->clear();
  buttonGroup = nullptr;

  // The dialog and its charts go at the end of the call, whichever way it ends.
  std::unique_ptr<QDialog> owner = std::make_unique<QDialog>();
  dialog = owner.get();
  form = Ui_implantSelection();
  form.setupUi(dialog);
  // A null pointer starts the box unchecked.
  form.chkUseSTLLibrary->setChecked(useImplantLibrary && *useImplantLibrary);
  form.chkUseSTLLibrary->show();
  const bool usLabels = ReadSettingInt(QStringLiteral("MainSettings"), QStringLiteral("UseUSToothMap"), 0) != 0;
  // This replaces the height of 594 from setupUi. With minimum and maximum width both 647, the
  // user cannot resize the dialog.
  dialog->setFixedHeight(610);

  // The charts sit in their containers without a layout, as drawn.
  auto* upperChart = new QWidget(form.maxillaWidget);
  auto* lowerChart = new QWidget(form.mandibleWidget);
  TJawChartForm upperForm(TJawChartForm::Jaw::Upper);
  TJawChartForm lowerForm(TJawChartForm::Jaw::Lower);
  upperForm.setupUi(upperChart);
  lowerForm.setupUi(lowerChart);
  lowerChart->setStyleSheet(lowerChart->styleSheet() +
                            QStringLiteral("QWidget#mandibleWidget {border-bottom: 2px solid gray;}"));

  if (usLabels) {
    // Installed only for the two charts: a missing file leaves the FDI labels.
    auto* translator = new QTranslator(lowerChart);
    // The order matters: the charts read their texts while the translator is installed, and the
    // buttons keep those texts after it is removed. The translator object itself is freed with
    // lowerChart.
    if (translator->load(ToothMapFile())) {
      QCoreApplication::installTranslator(translator);
      lowerForm.retranslateUi(lowerChart);
      upperForm.retranslateUi(upperChart);
      QCoreApplication::removeTranslator(translator);
    }
  }

  // One group for all 32 teeth; the forms' own groups end up empty.
  std::unique_ptr<QButtonGroup> group = std::make_unique<QButtonGroup>();
  buttonGroup = group.get();
  // A button belongs to one group at a time, so adding it here takes it out of its form's group.
  // Exclusivity then spans both jaws.
  for (QToolButton* button : upperForm.buttons) buttonGroup->addButton(button);
  for (QToolButton* button : lowerForm.buttons) buttonGroup->addButton(button);
  buttonGroup->setExclusive(true);
  // Everything is enabled first and the occupied teeth are switched off afterwards; the other
  // order would undo the disabling. Both steps follow the relabelling because teeth are matched by
  // the text now on the buttons.
  SetAllTeethEnabled(buttonGroup, true);
  for (const QString& label : occupiedTeeth) SetToothEnabled(buttonGroup, label, false);

  TStyleDialog::ApplyDialogStyleSheet(dialog);
  TStyleDialog::ApplyOkButtonStyle(form.okButton);
  TStyleDialog::ApplyCancelButtonStyle(form.cancelButton);
  // The shared style's width is too narrow for "Cancel" beside its icon (and for longer
  // translations): these two grow to their text, never shrink below it.
  for (TButton* button : {form.okButton, form.cancelButton}) {
    // Polishing applies the style sheet first; otherwise the widths read on the next line could be
    // those of the unstyled button. With a minimum of 80 and a hint of 95, the width becomes 95.
    button->ensurePolished();
    button->setFixedWidth(std::max(button->minimumWidth(), button->sizeHint().width()));
  }

  selectedButtons.clear();
  vl::kit::DisconnectOwnSignals(form.okButton);
  connect(form.okButton, &QAbstractButton::clicked, this, &TMaxillaMandible::okClicked);
  buttonGroup->disconnect();
  connect(buttonGroup, QOverload<QAbstractButton*>::of(&QButtonGroup::buttonClicked), this,
          &TMaxillaMandible::buttonClickedSlot);

  // exec runs its own event loop, so the two slots connected above do their work before this line
  // returns.
  const bool accepted = dialog->exec() == QDialog::Accepted;
  if (accepted && selectedTeeth) {
    // The labels are copied while the buttons still exist; the pointers in selectedButtons die
    // with the dialog below.
    for (const QAbstractButton* button : selectedButtons) selectedTeeth->append(button->text());
  }
  if (useImplantLibrary) *useImplantLibrary = form.chkUseSTLLibrary->isChecked();

  // The button pointers are dropped before their widgets are deleted, and each member is cleared
  // with its object, so the getters return null after the run.
  selectedButtons.clear();
  group.reset();
  buttonGroup = nullptr;
  owner.reset();
  dialog = nullptr;
  form = Ui_implantSelection();
  return accepted;
}

void TMaxillaMandible::SetAllTeethEnabled(QButtonGroup* group, bool enabled) {
  if (!group) return;
  for (QAbstractButton* button : group->buttons()) button->setEnabled(enabled);
}

// A label that no button shows changes nothing.
void TMaxillaMandible::SetToothEnabled(QButtonGroup* group, const QString& toothLabel, bool enabled) {
  if (!group) return;
  for (QAbstractButton* button : group->buttons()) {
    if (button->text() == toothLabel) button->setEnabled(enabled);
  }
}

// Keeps selectedButtons equal to the checked buttons, in click order. In an exclusive group,
// clicking 11 and then 12 clears the list and leaves only 12. In a non-exclusive group, entries
// add up and unchecking a button removes it. Removing before appending prevents duplicates.
void TMaxillaMandible::buttonClickedSlot(QAbstractButton* button) {
  if (!button || !buttonGroup) return;
  if (buttonGroup->exclusive()) selectedButtons.clear();
  selectedButtons.removeAll(button);
  if (button->isChecked()) selectedButtons.append(button);
}

// With nothing chosen, the user gets a note and the dialog stays open, because returning without
// accept leaves exec running. Accepting makes exec return Accepted, on which SelectTeeth copies
// the labels.
void TMaxillaMandible::okClicked() {
  if (!dialog) return;
  if (selectedButtons.isEmpty()) {
    vl::MessageRequest note;
    note.kind = vl::MessageKind::Information;
    note.parent = dialog;
    note.title = tr("Implant position");
    note.text = tr("Please select implant position or press Cancel!");
    note.buttons = int(QMessageBox::Ok);
    vl::ShowMessage(note);
    return;
  }
  dialog->accept();
}
