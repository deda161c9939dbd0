/*
 * Lays a single check box into a host widget without margins, then sets the texts through
 * retranslateUi.
 */
#include "Ui_guideToolsForm.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QVBoxLayout>
#include <QWidget>

void Ui_guideToolsForm::setupUi(QWidget* form) {
  if (form->objectName().isEmpty()) form->setObjectName("guideToolsForm");
  verticalLayout_2 = new QVBoxLayout(form);
  verticalLayout_2->setObjectName("verticalLayout_2");
  verticalLayout_2->setSpacing(0);
  verticalLayout_2->setContentsMargins(0, 0, 0, 0);
  optionCheckBox = new QCheckBox(form);
  optionCheckBox->setObjectName("optionCheckBox");
  verticalLayout_2->addWidget(optionCheckBox);
  // Comes last because it writes through optionCheckBox; it can be called again later to renew the
  // texts.
  retranslateUi(form);
}

void Ui_guideToolsForm::retranslateUi(QWidget* form) {
  form->setWindowTitle(QCoreApplication::translate("guideToolsForm", "Form"));
  optionCheckBox->setText(QString());
}
