#include "Ui_loginDialog.h"

#include <QCoreApplication>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

void Ui_loginDialog::setupUi(QDialog* loginDialog) {
  if (loginDialog->objectName().isEmpty()) loginDialog->setObjectName("loginDialog");
  loginDialog->resize(377, 300);
  gridLayout = new QGridLayout(loginDialog);
  gridLayout->setObjectName("gridLayout");

  explainLabel = new QLabel(loginDialog);
  explainLabel->setObjectName("explainLabel");
  explainLabel->setWordWrap(true);
  explainLabel->setAlignment(Qt::AlignCenter);
  gridLayout->addWidget(explainLabel, 0, 0, 1, 2);

  label = new QLabel(loginDialog);
  label->setObjectName("label");
  gridLayout->addWidget(label, 1, 0);
  unameEdit = new QLineEdit(loginDialog);
  unameEdit->setObjectName("unameEdit");
  gridLayout->addWidget(unameEdit, 1, 1);

  label_3 = new QLabel(loginDialog);
  label_3->setObjectName("label_3");
  gridLayout->addWidget(label_3, 2, 0);
  passwdEdit = new QLineEdit(loginDialog);
  passwdEdit->setObjectName("passwdEdit");
  passwdEdit->setEchoMode(QLineEdit::Password);
  gridLayout->addWidget(passwdEdit, 2, 1);

  buttonLayout = new QHBoxLayout();
  buttonLayout->setObjectName("buttonLayout");
  buttonLayout->addStretch(1);
  okButton = new QPushButton(loginDialog);
  okButton->setObjectName("okButton");
  okButton->setDefault(true);
  buttonLayout->addWidget(okButton);
  cancelButton = new QPushButton(loginDialog);
  cancelButton->setObjectName("cancelButton");
  buttonLayout->addWidget(cancelButton);
  gridLayout->addLayout(buttonLayout, 3, 0, 1, 2);

  QObject::connect(okButton, &QPushButton::clicked, loginDialog, &QDialog::accept);
  QObject::connect(cancelButton, &QPushButton::clicked, loginDialog, &QDialog::reject);
  retranslateUi(loginDialog);
}

void Ui_loginDialog::retranslateUi(QDialog* loginDialog) {
  loginDialog->setWindowTitle(QCoreApplication::translate("loginDialog", "Varnolith 4"));
  okButton->setText(QCoreApplication::translate("loginDialog", "OK"));
  cancelButton->setText(QCoreApplication::translate("loginDialog", "Cancel"));
  label->setText(QCoreApplication::translate("loginDialog", "Username:"));
  explainLabel->setText(QCoreApplication::translate("loginDialog", "Please enter username and password"));
  label_3->setText(QCoreApplication::translate("loginDialog", "Password:"));
}
