#include "TImplantPreview.h"

#include "TClickLabel.h"
#include "TImplant.h"
#include "TSimpleLogger.h"

#include <QImage>
#include <QPixmap>
#include <QVBoxLayout>

TImplantPreview::TImplantPreview(QWidget* parent, int /*flag*/) : QWidget(parent) {
  setObjectName("implantPreview");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  image_ = new QLabel(this);
  firstText_ = new QLabel(this);
  secondText_ = new QLabel(this);
  infoArea_ = new TClickLabel(this);
  infoArea_->setObjectName("implantPreviewInfo");
  auto* infoLayout = new QVBoxLayout(infoArea_);
  infoLayout->setContentsMargins(0, 0, 0, 0);
  infoLabel_ = new TClickLabel(infoArea_);
  infoLabel_->setObjectName("implantPreviewInfoLabel");
  infoLayout->addWidget(infoLabel_);
  for (QWidget* w : {static_cast<QWidget*>(image_), static_cast<QWidget*>(firstText_),
                     static_cast<QWidget*>(secondText_), static_cast<QWidget*>(infoArea_)})
    layout->addWidget(w);
  infoArea_->hide();
}

void TImplantPreview::SetImplantTexts(const QString& company, const QString& implant, const QString& size) {
  company_ = company;
  implant_ = implant;
  size_ = size;
}

void TImplantPreview::SetPreview(const QImage& image, const QString& first, const QString& second) {
  image_->setPixmap(QPixmap::fromImage(image));
  firstText_->setText(first);
  secondText_->setText(second);
}

void TImplantPreview::HideInfo() { infoArea_->hide(); }

void TImplantPreview::RefreshInfo() {
  infoLabel_->setText(HasImplant() ? company_ + '\n' + implant_ + '\n' + size_ : QString());
  infoArea_->show();
  infoArea_->update();
}

void TImplantPreview::SetTextLabels(QLabel* company, QLabel* implant, QLabel* size) {
  companyLabel_ = company;
  implantLabel_ = implant;
  sizeLabel_ = size;
}

QStringList TImplantPreview::DescriptionOf(TImplant& implant) {
  QString size = implant.GetOriginalName();
  if (size.isEmpty()) {
    const double diameter = implant.GetImplantDiameter();
    const double length = implant.GetImplantLength();
    if (diameter > 0 && length > 0)
      size = QString("%1 x %2mm").arg(QString::number(diameter, 'f', 1), QString::number(length, 'f', 1));
  }
  return {implant.GetManufacturerName(), implant.GetModelName(), size};
}

void TImplantPreview::ShowImplant(TImplant* implant) {
  shown_ = implant;
  if (!implant) return;
  const QStringList lines = DescriptionOf(*implant);
  QLabel* labels[] = {companyLabel_, implantLabel_, sizeLabel_};
  for (QLabel* label : labels)
    if (label) label->clear();
  SetImplantTexts(lines.value(0), lines.value(1), lines.value(2));
  for (int i = 0; i < 3; ++i)
    if (labels[i]) labels[i]->setText(lines.value(i));
}

void TImplantPreview::ShowPreview(const QImage& picture, const QString& text, const QString& name) {
  const QStringList lines = text.split('\n');
  SetPreview(picture, name, lines.value(0));
}

void TImplantPreview::SetSizeData(const QStringList& siblings, TImplant* implant, const QString& sizeName) {
  siblings_ = siblings;
  sizeName_ = sizeName;
  ShowImplant(implant);
}

TImplant* TImplantPreview::Implant() const { return qobject_cast<TImplant*>(shown_.data()); }

void TImplantPreview::showChangeMeasurementDialog() {
  // The implant library opens here to change the shown implant once it exists.
  if (Implant()) GlobalLog("showChangeMeasurementDialog: not available");
}
