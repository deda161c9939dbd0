#include "TImplantPreview.h"

#include "TClickLabel.h"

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

void TImplantPreview::showChangeMeasurementDialog() {}
