/*
 * Lays out a form of five labelled line edits above a button row on the given dialog. setupUi
 * fills the member pointers, has retranslateUi set the visible texts, and connects the buttons so
 * that the dialog ends accepted or rejected. No field contents are read or written here: that is
 * left to whoever holds the form, through the line edit members.
 */
#include "Ui_seriesSettingsDlg.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

void Ui_seriesSettingsDlg::setupUi(QDialog* dialog) {
  dialog->setObjectName("seriesSettingsDlg");
  dialog->resize(494, 231);
  dialog->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  verticalLayout_2 = new QVBoxLayout(dialog);
  verticalLayout_2->setObjectName("verticalLayout_2");
  verticalLayout_2->setSpacing(6);
  verticalLayout = new QVBoxLayout();
  verticalLayout->setObjectName("verticalLayout");
  formLayout = new QFormLayout();
  formLayout->setObjectName("formLayout");
  formLayout->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);

  // The pointers are taken by reference so that each call assigns the members themselves;
  // retranslateUi relies on them afterwards.
  const auto addRow = [&](QLabel*& lbl, const char* labelName, QLineEdit*& edit, const char* editName) {
    lbl = new QLabel(dialog);
    lbl->setObjectName(labelName);
    edit = new QLineEdit(dialog);
    edit->setObjectName(editName);
    formLayout->addRow(lbl, edit);
  };
  // The order of these calls is the order of the rows, whatever the numbers in the label names:
  // label_3 comes second, label_2 third.
  addRow(label, "label", descriptionTxt, "descriptionTxt");
  addRow(label_3, "label_3", commentTxt, "commentTxt");
  addRow(label_2, "label_2", modalityTxt, "modalityTxt");
  addRow(label_5, "label_5", bpExamTxt, "bpExamTxt");
  addRow(label_6, "label_6", protocolTxt, "protocolTxt");
  verticalLayout->addLayout(formLayout);
  verticalLayout_2->addLayout(verticalLayout, 95);

  buttonRow = new QHBoxLayout();
  buttonRow->setObjectName("_2");
  buttonRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
  okButton = new QPushButton(dialog);
  okButton->setObjectName("okButton");
  buttonRow->addWidget(okButton);
  cancelButton = new QPushButton(dialog);
  cancelButton->setObjectName("cancelButton");
  buttonRow->addWidget(cancelButton);
  // With 95 for the fields, a stretch of 5 gives the buttons about a twentieth of the spare
  // height.
  verticalLayout_2->addLayout(buttonRow, 5);

  retranslateUi(dialog);
  QObject::connect(okButton, &QPushButton::clicked, dialog, &QDialog::accept);
  QObject::connect(cancelButton, &QPushButton::clicked, dialog, &QDialog::reject);
}

void Ui_seriesSettingsDlg::retranslateUi(QDialog* dialog) {
  const auto tr = [](const char* text) { return QCoreApplication::translate("seriesSettingsDlg", text); };
  dialog->setWindowTitle(tr("Edit DICOM Series"));
  label->setText(tr("Series description"));
  label_3->setText(tr("Comment"));
  label_2->setText(tr("Modality"));
  label_5->setText(tr("BP examined"));
  label_6->setText(tr("Protocol"));
  okButton->setText(tr("OK"));
  cancelButton->setText(tr("Cancel"));
}
