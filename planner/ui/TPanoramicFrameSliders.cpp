/*
 * Builds two sliders with value labels and a hidden note line, and keeps the labels in step with
 * the sliders. A user's move fires valueChanged, which rewrites both labels through ShowValues and
 * then emits offsetMoved or tiltMoved. A silent setter blocks that signal, so it rewrites the
 * labels itself. The scale query is asked anew at each rewrite.
 */
#include "TPanoramicFrameSliders.h"

#include <QGridLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>

#include <cmath>

namespace {

// The range is symmetric about 0: a range of 20 gives -20 to 20, with the start value 0 in the
// middle.
QSlider* NewSlider(QWidget* parent, int range, const char* name) {
  auto* slider = new QSlider(Qt::Horizontal, parent);
  slider->setObjectName(QLatin1String(name));
  slider->setRange(-range, range);
  slider->setPageStep(5);
  slider->setSingleStep(1);
  slider->setValue(0);
  slider->setMinimumWidth(120);
  return slider;
}

}  // namespace

TPanoramicFrameSliders::TPanoramicFrameSliders(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("panoramicFrameSliders"));
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(4, 2, 4, 2);
  offsetSlider = NewSlider(this, kOffsetRange, "panoramicOffsetSlider");
  tiltSlider = NewSlider(this, kTiltRange, "sectionRotateSlider");
  offsetValue = new QLabel(this);
  tiltValue = new QLabel(this);
  for (QLabel* value : {offsetValue, tiltValue}) {
    value->setMinimumWidth(56);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  }
  // One slider a row: the panel stays narrow enough for a small window.
  grid->addWidget(new QLabel(tr("Offset of panoramic curve"), this), 0, 0);
  grid->addWidget(offsetSlider, 0, 1);
  grid->addWidget(offsetValue, 0, 2);
  grid->addWidget(new QLabel(tr("Rotate"), this), 1, 0);
  grid->addWidget(tiltSlider, 1, 1);
  grid->addWidget(tiltValue, 1, 2);
  grid->setColumnStretch(1, 1);
  note = new QLabel(this);
  note->setObjectName(QStringLiteral("panoramicFrameNote"));
  note->setWordWrap(true);
  note->hide();
  grid->addWidget(note, 2, 0, 1, 3);
  // The labels are rewritten before the signal goes out, so a receiver that answers with a silent
  // setter has the last word on what they show.
  connect(offsetSlider, &QSlider::valueChanged, this, [this](int value) {
    ShowValues();
    emit offsetMoved(value);
  });
  connect(tiltSlider, &QSlider::valueChanged, this, [this](int value) {
    ShowValues();
    emit tiltMoved(value);
  });
  // No valueChanged has reached the lambdas yet; without this call both labels would start empty.
  ShowValues();
}

void TPanoramicFrameSliders::SetMillimetresPerUnit(std::function<double()> query) {
  millimetresPerUnit = std::move(query);
  ShowValues();
}

void TPanoramicFrameSliders::SetOffsetSilently(int units) {
  // The blocker also holds back the constructor's lambda, hence the explicit ShowValues below.
  const QSignalBlocker blocker(offsetSlider);
  offsetSlider->setValue(units);
  ShowValues();
}

void TPanoramicFrameSliders::SetTiltSilently(int degrees) {
  const QSignalBlocker blocker(tiltSlider);
  tiltSlider->setValue(degrees);
  ShowValues();
}

int TPanoramicFrameSliders::GetOffset() const { return offsetSlider->value(); }

int TPanoramicFrameSliders::GetTilt() const { return tiltSlider->value(); }

void TPanoramicFrameSliders::SetNote(const QString& text) {
  note->setText(text);
  note->setVisible(!text.isEmpty());
}

QString TPanoramicFrameSliders::GetNote() const { return note->text(); }

void TPanoramicFrameSliders::ShowValues() {
  // An unset query and a zero, negative or non-finite scale all fall back to plain units. At -8, a
  // scale of 0.25 shows -2.0 mm and no scale shows -8.
  const double scale = millimetresPerUnit ? millimetresPerUnit() : 0.0;
  if (std::isfinite(scale) && scale > 0) {
    offsetValue->setText(QStringLiteral("%1 mm").arg(offsetSlider->value() * scale, 0, 'f', 1));
  } else {
    offsetValue->setText(QString::number(offsetSlider->value()));
  }
  tiltValue->setText(QString::number(tiltSlider->value()) + QChar(0x00B0));
}
