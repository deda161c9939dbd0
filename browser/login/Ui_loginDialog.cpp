#include "Ui_loginDialog.h"

#include <QCoreApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPushButton>
#include <QSpacerItem>
#include <QWidget>

void Ui_loginDialog::setupUi(QDialog* loginDialog) {
  if (loginDialog->objectName().isEmpty()) loginDialog->setObjectName("loginDialog");
  loginDialog->resize(377, 300);
  loginDialog->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

  // Created in the keyboard focus order; no layout of the dialog's own, the places are fixed.
  layoutWidget = new QWidget(loginDialog);
  layoutWidget->setObjectName("layoutWidget");
  layoutWidget->setGeometry(20, 250, 331, 33);
  hboxLayout = new QHBoxLayout(layoutWidget);
  hboxLayout->setSpacing(6);
  hboxLayout->setObjectName("hboxLayout");
  hboxLayout->setContentsMargins(0, 0, 0, 0);
  spacerItem = new QSpacerItem(131, 31, QSizePolicy::Expanding, QSizePolicy::Minimum);
  hboxLayout->addItem(spacerItem);
  okButton = new QPushButton(layoutWidget);
  okButton->setObjectName("okButton");
  okButton->setDefault(true);
  hboxLayout->addWidget(okButton);
  cancelButton = new QPushButton(layoutWidget);
  cancelButton->setObjectName("cancelButton");
  hboxLayout->addWidget(cancelButton);

  label = new QLabel(loginDialog);
  label->setObjectName("label");
  label->setGeometry(40, 70, 81, 17);
  label->setAlignment(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignVCenter);
  explainLabel = new QLabel(loginDialog);
  explainLabel->setObjectName("explainLabel");
  explainLabel->setGeometry(40, 15, 251, 41);
  label_3 = new QLabel(loginDialog);
  label_3->setObjectName("label_3");
  label_3->setGeometry(40, 100, 81, 17);
  label_3->setAlignment(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignVCenter);
  unameEdit = new QLineEdit(loginDialog);
  unameEdit->setObjectName("unameEdit");
  unameEdit->setGeometry(126, 70, 225, 20);
  unameEdit->setAlignment(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignVCenter);
  passwdEdit = new QLineEdit(loginDialog);
  passwdEdit->setObjectName("passwdEdit");
  passwdEdit->setGeometry(126, 100, 225, 20);
  passwdEdit->setEchoMode(QLineEdit::Password);

  retranslateUi(loginDialog);
  QObject::connect(okButton, &QPushButton::clicked, loginDialog, &QDialog::accept);
  QObject::connect(cancelButton, &QPushButton::clicked, loginDialog, &QDialog::reject);
  QMetaObject::connectSlotsByName(loginDialog);
}

void Ui_loginDialog::retranslateUi(QDialog* loginDialog) {
  loginDialog->setWindowTitle(QCoreApplication::translate("loginDialog", "KelmView 4"));
  okButton->setText(QCoreApplication::translate("loginDialog", "OK"));
  cancelButton->setText(QCoreApplication::translate("loginDialog", "Cancel"));
  label->setText(QCoreApplication::translate("loginDialog", "Username:"));
  explainLabel->setText(QCoreApplication::translate("loginDialog", "Please enter username and password"));
  label_3->setText(QCoreApplication::translate("loginDialog", "Password:"));
}
