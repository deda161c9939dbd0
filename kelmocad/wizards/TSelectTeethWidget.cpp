#include "TSelectTeethWidget.h"

#include "xTeethLibrary.h"
#include "xToothInfo.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QSpacerItem>

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("SelectTeethWidget", text); }

QCheckBox* MakeBox(QWidget* parent, int fdi) {
  auto* box = new QCheckBox(Tr(QByteArray::number(fdi).constData()), parent);
  box->setObjectName(QStringLiteral("cb%1").arg(fdi));
  // The patient's right (quadrants 1 and 4) stands on the left: its indicators face the midline.
  const int quadrant = fdi / 10;
  box->setLayoutDirection(quadrant == 1 || quadrant == 4 ? Qt::RightToLeft : Qt::LeftToRight);
  return box;
}

// A row of front teeth: three on the left, a stretch, three on the right.
QHBoxLayout* FrontRow(QWidget* parent, const int (&left)[3], const int (&right)[3]) {
  auto* row = new QHBoxLayout;
  // Six boxes side by side with no gap but the stretch at the midline: the row fits the
  // program's side column (220 pixels less the page's margins) with every number whole.
  row->setSpacing(0);
  for (int fdi : left) row->addWidget(MakeBox(parent, fdi));
  row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
  for (int fdi : right) row->addWidget(MakeBox(parent, fdi));
  return row;
}

// A column of side teeth with the fixed gap after the first `beforeGap`.
QVBoxLayout* SideColumn(QWidget* parent, const int (&teeth)[5], int beforeGap) {
  auto* column = new QVBoxLayout;
  for (int i = 0; i < 5; ++i) {
    if (i == beforeGap) column->addItem(new QSpacerItem(5, 10, QSizePolicy::Minimum, QSizePolicy::Fixed));
    column->addWidget(MakeBox(parent, teeth[i]));
  }
  return column;
}

QHBoxLayout* SideRow(QWidget* parent, const int (&left)[5], const int (&right)[5], int beforeGap,
                     const char* objectName, const char* text) {
  auto* row = new QHBoxLayout;
  row->addLayout(SideColumn(parent, left, beforeGap));
  row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
  auto* label = new QLabel(Tr(text), parent);
  label->setObjectName(QString::fromLatin1(objectName));
  label->setAlignment(Qt::AlignCenter);
  row->addWidget(label);
  row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
  row->addLayout(SideColumn(parent, right, beforeGap));
  return row;
}

}  // namespace

TSelectTeethWidget::TSelectTeethWidget(QWidget* parent) : QWidget(parent) {
  if (objectName().isEmpty()) setObjectName(QStringLiteral("SelectTeethWidget"));
  resize(313, 341);
  // Number and indicator close together: the chart also stands in the narrow side column of the
  // set-up page and of the landmark workflows' pages.
  // A chart shown but not to be used (above a workflow's step panel) looks so: the wizards' sheet
  // paints every box white with an orange indicator whatever its state, and this sheet, the
  // chart's own, is preferred over the one it inherits.
  setStyleSheet(QStringLiteral("QCheckBox { spacing: 1px; }"
                               "QCheckBox:disabled, QLabel:disabled { color: #6e6e6e; }"
                               "QCheckBox::indicator:disabled { border: 1px solid #5a5a5a; }"));
  auto* layout = new QVBoxLayout(this);
  layout->setSpacing(6);
  layout->setContentsMargins(0, 0, 0, 0);
  const auto withTopMargin = [](QHBoxLayout* row) {
    row->setContentsMargins(0, 10, 0, 0);
    return row;
  };
  layout->addLayout(FrontRow(this, {13, 12, 11}, {21, 22, 23}));
  layout->addLayout(withTopMargin(SideRow(this, {14, 15, 16, 17, 18}, {24, 25, 26, 27, 28}, 2, "label",
                                          QT_TRANSLATE_NOOP("SelectTeethWidget", "Upper Jaw"))));
  layout->addLayout(withTopMargin(SideRow(this, {48, 47, 46, 45, 44}, {38, 37, 36, 35, 34}, 3, "label_2",
                                          QT_TRANSLATE_NOOP("SelectTeethWidget", "Lower Jaw"))));
  layout->addLayout(withTopMargin(FrontRow(this, {43, 42, 41}, {31, 32, 33})));
}

QCheckBox* TSelectTeethWidget::GetToothBox(int fdi) const {
  const int quadrant = fdi / 10, number = fdi % 10;
  if (quadrant < 1 || quadrant > 4 || number < 1 || number > 8) return nullptr;
  return findChild<QCheckBox*>(QStringLiteral("cb%1%2").arg(quadrant).arg(number));
}

void TSelectTeethWidget::ClearSelection() {
  for (int quadrant = 1; quadrant <= 4; ++quadrant)
    for (int number = 1; number <= 8; ++number)
      if (QCheckBox* box = GetToothBox(quadrant * 10 + number)) box->setChecked(false);
}

void TSelectTeethWidget::SetSelectedTeeth(const std::vector<xToothInfo*>& teeth) {
  ClearSelection();
  for (const xToothInfo* tooth : teeth) {
    if (!tooth || tooth->GetNumber() < 1 || tooth->GetNumber() > 8) continue;
    if (QCheckBox* box = GetToothBox(tooth->GetQuadrant() * 10 + tooth->GetNumber())) box->setChecked(true);
  }
}

void TSelectTeethWidget::SetSelectedTeeth(const Teeth& teeth) {
  std::vector<xToothInfo*> plain;
  plain.reserve(teeth.size());
  for (const auto& tooth : teeth) plain.push_back(tooth.get());
  SetSelectedTeeth(plain);
}

TSelectTeethWidget::Teeth TSelectTeethWidget::GetSelectedTeeth(const xTeethLibrary* library) const {
  Teeth chosen;
  const QString guid = library ? library->GetGuid() : QString();
  for (int quadrant = 1; quadrant <= 4; ++quadrant)
    for (int number = 1; number <= 8; ++number)
      if (const QCheckBox* box = GetToothBox(quadrant * 10 + number); box && box->isChecked())
        chosen.push_back(std::make_unique<xToothInfo>(quadrant, number, guid, 0));
  return chosen;
}
