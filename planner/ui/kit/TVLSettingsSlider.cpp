#include "TVLSettingsSlider.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>

TVLSettingsSlider::TVLSettingsSlider(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  caption_ = new QLabel(this);
  slider_ = new QSlider(Qt::Horizontal, this);
  slider_->setRange(0, 99);
  valueField_ = new QLabel(QStringLiteral("0"), this);
  valueField_->setMinimumWidth(40);
  row->addWidget(caption_);
  row->addWidget(slider_, 1);
  row->addWidget(valueField_);
  connect(slider_, &QSlider::valueChanged, this, [this](int v) {
    ShowValue(v);
    emit valueChanged(v);
  });
  connect(slider_, &QSlider::sliderReleased, this, &TVLSettingsSlider::sliderReleased);
}

void TVLSettingsSlider::SetLabelText(const QString& text) { caption_->setText(text); }
QString TVLSettingsSlider::labelText() const { return caption_->text(); }
void TVLSettingsSlider::setMinimum(int value) { slider_->setMinimum(value); }
void TVLSettingsSlider::setMaximum(int value) { slider_->setMaximum(value); }
int TVLSettingsSlider::minimum() const { return slider_->minimum(); }
int TVLSettingsSlider::maximum() const { return slider_->maximum(); }
void TVLSettingsSlider::setPageStep(int value) { slider_->setPageStep(value); }
void TVLSettingsSlider::setSingleStep(int value) { slider_->setSingleStep(value); }
int TVLSettingsSlider::value() const { return slider_->value(); }
QString TVLSettingsSlider::textValue() const { return valueField_->text(); }

void TVLSettingsSlider::setValue(int value) {
  slider_->setValue(value);
  ShowValue(slider_->value());
}

void TVLSettingsSlider::setValueSilently(int value) {
  {
    const QSignalBlocker blocker(slider_);
    slider_->setValue(value);
  }
  ShowValue(slider_->value());
}

void TVLSettingsSlider::ShowValue(int value) { valueField_->setText(QString::number(value)); }
