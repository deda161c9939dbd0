#include "TBackColorPickerToolbox.h"

#include "GlobalSettings.h"
#include "TfrmMainForm.h"

#include <QColorDialog>
#include <QPushButton>
#include <QVBoxLayout>

TBackColorPickerToolbox::TBackColorPickerToolbox(TfrmMainForm* window)
    : TVLToolBoxWidget(window), window_(window) {
  setObjectName(QStringLiteral("backColorPicker"));
  SetTitle(tr("Background colour"));
  first_ = ReadSettingColor(QStringLiteral("Volume"), QStringLiteral("Background_Color"), QColor(Qt::black));
  second_ = ReadSettingColor(QStringLiteral("Volume"), QStringLiteral("Background_Color_2"), QColor(Qt::black));
  auto* layout = new QVBoxLayout(this);
  firstButton_ = new QPushButton(tr("Background"), this);
  secondButton_ = new QPushButton(tr("Gradient"), this);
  layout->addWidget(firstButton_);
  layout->addWidget(secondButton_);
  layout->addStretch(1);
  connect(firstButton_, &QPushButton::clicked, this, [this] { ChooseColor(false); });
  connect(secondButton_, &QPushButton::clicked, this, [this] { ChooseColor(true); });
  ShowSwatches();
}

void TBackColorPickerToolbox::SetColors(const QColor& first, const QColor& second) {
  first_ = first;
  second_ = second;
  ShowSwatches();
  if (window_) window_->setBackgroundColor(first_, second_);
}

void TBackColorPickerToolbox::ChooseColor(bool second) {
  const QColor chosen = QColorDialog::getColor(second ? second_ : first_, this, tr("Background colour"));
  // A cancelled dialog gives an invalid colour: nothing changes.
  if (!chosen.isValid()) return;
  if (second)
    SetColors(first_, chosen);
  else
    SetColors(chosen, second_);
}

void TBackColorPickerToolbox::ShowSwatches() {
  const auto swatch = [](QPushButton* button, const QColor& colour) {
    const QColor text = qGray(colour.rgb()) < 128 ? QColor(Qt::white) : QColor(Qt::black);
    button->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; color: %2; }")
                              .arg(colour.name(), text.name()));
  };
  swatch(firstButton_, first_);
  swatch(secondButton_, second_);
}
