/*
 * Stacks a title over an empty area in a host widget, then fills in the translated texts through
 * retranslateUi.
 */
#include "Ui_teethLibraryFrm.h"

#include <QCoreApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

void Ui_teethLibraryFrm::setupUi(QWidget* form) {
  if (form->objectName().isEmpty()) form->setObjectName("teethLibraryFrm");
  verticalLayout = new QVBoxLayout(form);
  verticalLayout->setObjectName("verticalLayout");
  titleLbl = new QLabel(form);
  titleLbl->setObjectName("titleLbl");
  verticalLayout->addWidget(titleLbl);
  teethPnl = new QWidget(form);
  teethPnl->setObjectName("teethPnl");
  // The stretch of 1 gives spare height to this area, as the title has a stretch of 0.
  verticalLayout->addWidget(teethPnl, 1);
  retranslateUi(form);
}

void Ui_teethLibraryFrm::retranslateUi(QWidget* form) {
  form->setWindowTitle(QCoreApplication::translate("teethLibraryFrm", "Form"));
  titleLbl->setText(QCoreApplication::translate("teethLibraryFrm", "Teeth Library"));
}
