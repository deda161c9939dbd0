/*
 * Creates the dialog's child widgets, nests them in layouts and then wires up the buttons. setupUi
 * stores the pointers in the struct and calls retranslateUi, which writes the texts through them,
 * so that method can run again after a language change but not before setupUi. The dialog owns the
 * widgets, and the pointers are good only while it lives.
 */
#include "Ui_prosthesisSelectDialog.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

void Ui_prosthesisSelectDialog::setupUi(QDialog* dialog) {
  if (dialog->objectName().isEmpty()) dialog->setObjectName(QStringLiteral("prosthesisSelectDialog"));
  dialog->resize(400, 183);
  verticalLayout_2 = new QVBoxLayout(dialog);
  verticalLayout = new QVBoxLayout();
  formLayout = new QFormLayout();
  formLayout->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
  label_2 = new QLabel(dialog);
  label_2->setObjectName(QStringLiteral("label_2"));
  prosthesisName = new QLineEdit(dialog);
  prosthesisName->setObjectName(QStringLiteral("prosthesisName"));
  formLayout->addRow(label_2, prosthesisName);
  label = new QLabel(dialog);
  label->setObjectName(QStringLiteral("label"));
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  heightSpin = new QDoubleSpinBox(dialog);
  heightSpin->setObjectName(QStringLiteral("heightSpin"));
  // No range is set here, so Qt's defaults hold until a caller changes them: 0.0 to 99.99, and a
  // value of 120 would become 99.99.
  formLayout->addRow(label, heightSpin);
  pushButton = new QPushButton(dialog);
  pushButton->setObjectName(QStringLiteral("pushButton"));
  filenameLabel = new QLabel(dialog);
  filenameLabel->setObjectName(QStringLiteral("filenameLabel"));
  formLayout->addRow(pushButton, filenameLabel);
  verticalLayout->addLayout(formLayout);
  // Takes up spare height, so the rows above stay together at the top.
  verticalSpacer = new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding);
  verticalLayout->addItem(verticalSpacer);
  verticalLayout_2->addLayout(verticalLayout);
  buttonBox = new QDialogButtonBox(dialog);
  buttonBox->setObjectName(QStringLiteral("buttonBox"));
  buttonBox->setOrientation(Qt::Horizontal);
  buttonBox->setStandardButtons(QDialogButtonBox::Cancel | QDialogButtonBox::Ok);
  verticalLayout_2->addWidget(buttonBox);
  retranslateUi(dialog);
  QObject::connect(buttonBox, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(buttonBox, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  // Finds slots by name, such as on_pushButton_clicked, so the children must already exist and
  // carry their object names.
  QMetaObject::connectSlotsByName(dialog);
}

void Ui_prosthesisSelectDialog::retranslateUi(QDialog* dialog) {
  const auto tr = [](const char* text) {
    return QCoreApplication::translate("prosthesisSelectDialog", text, nullptr);
  };
  dialog->setWindowTitle(tr("Prosthesis selection"));
  label_2->setText(tr("Name:"));
  label->setText(tr("Height:"));
  pushButton->setText(tr("Select filename"));
  // Puts the dots back on every call, so a path shown here must be set again afterwards.
  filenameLabel->setText(tr("..."));
}
