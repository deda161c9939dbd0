// chooser form of the kit once merged
#include "Ui_VLImportExporForm.h"

#include "TVLButton.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

void Ui_VLImportExporForm::setupUi(QWidget* host) {
  if (host->objectName().isEmpty()) host->setObjectName(QStringLiteral("VLImportExporForm"));
  host->setMinimumSize(620, 300);
  verticalLayout = new QVBoxLayout(host);
  titleLayout = new QHBoxLayout();
  verticalLayout->addLayout(titleLayout);
  titleLabel = new QLabel(host);
  titleLabel->setObjectName(QStringLiteral("titleLabel"));
  titleLabel->setFixedHeight(18);
  titleLayout->addWidget(titleLabel, 1);
  closeBtn = new QToolButton(host);
  closeBtn->setObjectName(QStringLiteral("closeBtn"));
  closeBtn->setFixedSize(18, 18);
  titleLayout->addWidget(closeBtn);
  buttonsLayout = new QGridLayout();
  verticalLayout->addLayout(buttonsLayout, 1);
  const auto choice = [host](const char* name) {
    auto* button = new TVLButton(host);
    button->setObjectName(QString::fromLatin1(name));
    button->setFixedSize(300, 64);
    return button;
  };
  upperLeftBtn = choice("upperLeftBtn");
  upperRightBtn = choice("upperRightBtn");
  lowerLeftBtn = choice("lowerLeftBtn");
  lowerRightBtn = choice("lowerRightBtn");
  buttonsLayout->addWidget(upperLeftBtn, 0, 0);
  buttonsLayout->addWidget(upperRightBtn, 0, 1);
  buttonsLayout->addWidget(lowerLeftBtn, 1, 0);
  buttonsLayout->addWidget(lowerRightBtn, 1, 1);
  retranslateUi(host);
}

void Ui_VLImportExporForm::retranslateUi(QWidget* host) {
  host->setWindowTitle(QCoreApplication::translate("VLImportExporForm", "Form"));
}
