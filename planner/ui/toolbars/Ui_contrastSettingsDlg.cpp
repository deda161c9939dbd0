#include "Ui_contrastSettingsDlg.h"

#include "TTreeWidget.h"

#include <QCoreApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

void Ui_contrastSettingsDlg::setupUi(QDialog* dialog) {
  if (dialog->objectName().isEmpty()) dialog->setObjectName(QStringLiteral("contrastSettingsDlg"));
  dialog->resize(625, 451);
  auto* layout = new QVBoxLayout(dialog);
  contrastsTree = new TTreeWidget(dialog);
  contrastsTree->setObjectName(QStringLiteral("contrastsTree"));
  contrastsTree->setSelectionMode(QAbstractItemView::SingleSelection);
  contrastsTree->setSelectionBehavior(QAbstractItemView::SelectRows);
  contrastsTree->headerItem()->setText(0, QStringLiteral("1"));
  layout->addWidget(contrastsTree);
  auto* row = new QHBoxLayout();
  row->setSpacing(6);
  row->setContentsMargins(0, 0, 0, 0);
  row->addSpacerItem(new QSpacerItem(131, 31, QSizePolicy::Expanding, QSizePolicy::Minimum));
  addContrast = new QPushButton(dialog);
  addContrast->setObjectName(QStringLiteral("addContrast"));
  deleteContrast = new QPushButton(dialog);
  deleteContrast->setObjectName(QStringLiteral("deleteContrast"));
  closeButton = new QPushButton(dialog);
  closeButton->setObjectName(QStringLiteral("closeButton"));
  for (QPushButton* b : {addContrast, deleteContrast, closeButton}) row->addWidget(b);
  layout->addLayout(row);
  QObject::connect(closeButton, &QPushButton::clicked, dialog, &QDialog::reject);
  retranslateUi(dialog);
}

void Ui_contrastSettingsDlg::retranslateUi(QDialog* dialog) {
  const auto tr = [](const char* text) { return QCoreApplication::translate("contrastSettingsDlg", text); };
  dialog->setWindowTitle(tr("Contrast Settings"));
  addContrast->setText(tr("New"));
  deleteContrast->setText(tr("Delete"));
  closeButton->setText(tr("Close"));
}
