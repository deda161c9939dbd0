/*
 * Builds a two-field edit form on a dialog the caller supplies and wires its buttons to accept and
 * reject. setupUi creates the widgets and layouts, stores their pointers in the members and then
 * calls retranslateUi, which dereferences those pointers and so cannot run first. The dialog owns
 * the widgets as their Qt parent, so the pointers are good only while it lives.
 */
#include "Ui_projectEditDlg.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

void Ui_projectEditDlg::setupUi(QDialog* dialog) {
  dialog->setObjectName("projectEditDlg");
  dialog->resize(457, 136);
  verticalLayout_2 = new QVBoxLayout(dialog);
  verticalLayout_2->setObjectName("verticalLayout_2");
  verticalLayout = new QVBoxLayout();
  verticalLayout->setObjectName("verticalLayout");
  formLayout = new QFormLayout();
  formLayout->setObjectName("formLayout");
  formLayout->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
  label_2 = new QLabel(dialog);
  label_2->setObjectName("label_2");
  projectNameEdit = new QLineEdit(dialog);
  projectNameEdit->setObjectName("projectNameEdit");
  formLayout->addRow(label_2, projectNameEdit);
  label = new QLabel(dialog);
  label->setObjectName("label");
  desctiptionEdit = new QLineEdit(dialog);
  desctiptionEdit->setObjectName("desctiptionEdit");
  formLayout->addRow(label, desctiptionEdit);
  verticalLayout->addLayout(formLayout);
  // Stretch factors 90 here and 10 for the button row aim spare height nine to one at the fields.
  verticalLayout_2->addLayout(verticalLayout, 90);

  hboxLayout = new QHBoxLayout();
  hboxLayout->setObjectName("hboxLayout");
  hboxLayout->setSpacing(6);
  hboxLayout->setContentsMargins(0, 0, 0, 0);
  // The expanding spacer takes the row's spare width, which keeps both buttons at the trailing
  // edge.
  hboxLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
  okButton = new QPushButton(dialog);
  okButton->setObjectName("okButton");
  hboxLayout->addWidget(okButton);
  cancelButton = new QPushButton(dialog);
  cancelButton->setObjectName("cancelButton");
  hboxLayout->addWidget(cancelButton);
  verticalLayout_2->addLayout(hboxLayout, 10);

  retranslateUi(dialog);
  QObject::connect(okButton, &QPushButton::clicked, dialog, &QDialog::accept);
  QObject::connect(cancelButton, &QPushButton::clicked, dialog, &QDialog::reject);
}

void Ui_projectEditDlg::retranslateUi(QDialog* dialog) {
  // The context string is the key translations are looked up under; changing it detaches existing
  // ones.
  const auto tr = [](const char* text) { return QCoreApplication::translate("projectEditDlg", text); };
  dialog->setWindowTitle(tr("Treatment Plan Edit"));
  label_2->setText(tr("Treatment Plan Name:"));
  label->setText(tr("Description"));
  okButton->setText(tr("OK"));
  cancelButton->setText(tr("Cancel"));
}
