#include "VLImportExporForm.h"

#include "TVLButton.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

void VLImportExporForm::setupUi(QWidget* form) {
  form->setObjectName(QStringLiteral("VLImportExporForm"));
  form->setMinimumSize(620, 300);
  // The form's own look wins over whatever the window it stands over styles its children with.
  form->setStyleSheet(QStringLiteral(
      "QLabel#titleLabel { color: white; background-color: transparent; }"
      "QToolButton#closeBtn { background-color: transparent; border: none; }"));

  auto* outer = new QVBoxLayout(form);
  auto* titleRow = new QHBoxLayout();
  titleLabel = new QLabel(form);
  titleLabel->setObjectName(QStringLiteral("titleLabel"));
  titleLabel->setFixedHeight(18);
  closeBtn = new QToolButton(form);
  closeBtn->setObjectName(QStringLiteral("closeBtn"));
  closeBtn->setFixedSize(18, 18);
  closeBtn->setAutoRaise(true);
  titleRow->addWidget(titleLabel, 1);
  titleRow->addWidget(closeBtn);
  outer->addLayout(titleRow);
  outer->addStretch(1);

  auto* grid = new QGridLayout();
  const char* const names[] = {"upperLeftBtn", "upperRightBtn", "lowerLeftBtn", "lowerRightBtn"};
  TVLButton** targets[] = {&upperLeftBtn, &upperRightBtn, &lowerLeftBtn, &lowerRightBtn};
  for (int i = 0; i < 4; ++i) {
    auto* button = new TVLButton(form);
    button->setObjectName(QLatin1String(names[i]));
    button->setFixedSize(300, 64);
    *targets[i] = button;
    grid->addWidget(button, i / 2, i % 2);
  }
  outer->addLayout(grid);
  outer->addStretch(1);
}

TVLButton* VLImportExporForm::ButtonAt(int position) const {
  switch (position) {
    case 0:
      return upperLeftBtn;
    case 1:
      return upperRightBtn;
    case 2:
      return lowerLeftBtn;
    case 3:
      return lowerRightBtn;
    default:
      return nullptr;
  }
}
