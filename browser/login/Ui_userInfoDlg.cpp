#include "Ui_userInfoDlg.h"

#include <QCoreApplication>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

QLabel* NewLabel(QDialog* dialog, const char* name) {
  auto* label = new QLabel(dialog);
  label->setObjectName(name);
  return label;
}

QLineEdit* NewEdit(QDialog* dialog, const char* name) {
  auto* edit = new QLineEdit(dialog);
  edit->setObjectName(name);
  return edit;
}

}  // namespace

void Ui_userInfoDlg::setupUi(QDialog* userInfoDlg) {
  if (userInfoDlg->objectName().isEmpty()) userInfoDlg->setObjectName("userInfoDlg");
  userInfoDlg->resize(400, 243);
  verticalLayout_2 = new QVBoxLayout(userInfoDlg);
  verticalLayout_2->setObjectName("verticalLayout_2");
  verticalLayout = new QVBoxLayout();
  verticalLayout->setObjectName("verticalLayout");
  gridLayout = new QGridLayout();
  gridLayout->setObjectName("gridLayout");

  label = NewLabel(userInfoDlg, "label");
  gridLayout->addWidget(label, 0, 0);
  label_2 = NewLabel(userInfoDlg, "label_2");
  gridLayout->addWidget(label_2, 1, 0);
  label_3 = NewLabel(userInfoDlg, "label_3");
  gridLayout->addWidget(label_3, 2, 0);
  label_4 = NewLabel(userInfoDlg, "label_4");
  gridLayout->addWidget(label_4, 4, 0);
  label_6 = NewLabel(userInfoDlg, "label_6");
  gridLayout->addWidget(label_6, 5, 0);
  label_7 = NewLabel(userInfoDlg, "label_7");
  gridLayout->addWidget(label_7, 6, 0);
  // The edits in the keyboard focus order: the e-mail edit, shown in row 3, comes last.
  titleEdit = NewEdit(userInfoDlg, "titleEdit");
  gridLayout->addWidget(titleEdit, 0, 2);
  firstNameEdit = NewEdit(userInfoDlg, "firstNameEdit");
  gridLayout->addWidget(firstNameEdit, 1, 2);
  lastNameEdit = NewEdit(userInfoDlg, "lastNameEdit");
  gridLayout->addWidget(lastNameEdit, 2, 2);
  addressEdit = NewEdit(userInfoDlg, "addressEdit");
  gridLayout->addWidget(addressEdit, 4, 2);
  countryEdit = NewEdit(userInfoDlg, "countryEdit");
  gridLayout->addWidget(countryEdit, 5, 2);
  telephoneEdit = NewEdit(userInfoDlg, "telephoneEdit");
  gridLayout->addWidget(telephoneEdit, 6, 2);
  emailEdit = NewEdit(userInfoDlg, "emailEdit");
  gridLayout->addWidget(emailEdit, 3, 2);
  label_8 = NewLabel(userInfoDlg, "label_8");
  gridLayout->addWidget(label_8, 3, 0);
  verticalLayout->addLayout(gridLayout);
  verticalLayout_2->addLayout(verticalLayout);

  verticalSpacer = new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding);
  verticalLayout_2->addItem(verticalSpacer);

  hboxLayout = new QHBoxLayout();
  hboxLayout->setSpacing(6);
  hboxLayout->setObjectName("hboxLayout");
  hboxLayout->setContentsMargins(0, 0, 0, 0);
  spacerItem = new QSpacerItem(131, 31, QSizePolicy::Expanding, QSizePolicy::Minimum);
  hboxLayout->addItem(spacerItem);
  okButton = new QPushButton(userInfoDlg);
  okButton->setObjectName("okButton");
  hboxLayout->addWidget(okButton);
  cancelButton = new QPushButton(userInfoDlg);
  cancelButton->setObjectName("cancelButton");
  hboxLayout->addWidget(cancelButton);
  verticalLayout_2->addLayout(hboxLayout);

  retranslateUi(userInfoDlg);
  QObject::connect(okButton, &QPushButton::clicked, userInfoDlg, &QDialog::accept);
  QObject::connect(cancelButton, &QPushButton::clicked, userInfoDlg, &QDialog::reject);
  QMetaObject::connectSlotsByName(userInfoDlg);
}

void Ui_userInfoDlg::retranslateUi(QDialog* userInfoDlg) {
  userInfoDlg->setWindowTitle(QCoreApplication::translate("userInfoDlg", "User info"));
  label->setText(QCoreApplication::translate("userInfoDlg", "Title:"));
  label_2->setText(QCoreApplication::translate("userInfoDlg", "First name:"));
  label_3->setText(QCoreApplication::translate("userInfoDlg", "Last name:"));
  label_4->setText(QCoreApplication::translate("userInfoDlg", "Address:"));
  label_6->setText(QCoreApplication::translate("userInfoDlg", "Country:"));
  label_7->setText(QCoreApplication::translate("userInfoDlg", "Telephone number:"));
  label_8->setText(QCoreApplication::translate("userInfoDlg", "E-mail address:"));
  okButton->setText(QCoreApplication::translate("userInfoDlg", "OK"));
  cancelButton->setText(QCoreApplication::translate("userInfoDlg", "Cancel"));
}
