#include "TVLImportExportWidget.h"

#include "VLImportExporForm.h"

#include <QCloseEvent>

TVLImportExportWidget::TVLImportExportWidget(QWidget* parent) : QWidget(parent) {
  if (parent) {
    dimming_ = new QWidget(parent);
    dimming_->setObjectName(QStringLiteral("importExportDimming"));
    band_ = new QWidget(parent);
    band_->setObjectName(QStringLiteral("importExportBand"));
    dimming_->hide();
    band_->hide();
    // Inclusive edges of the parent; the band is centred on half its height rounded half up.
    const QRect area = parent->geometry();
    const int height = area.bottom() - area.top() + 1;
    const int centre = (height + 1) / 2;
    dimming_->setGeometry(QRect(QPoint(area.left() + 10, 100), QPoint(area.right() - 10, area.bottom() - 10)));
    band_->setGeometry(QRect(QPoint(0, centre - 150), QPoint(area.right() - area.left(), centre + 149)));
  }
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
  setAttribute(Qt::WA_TranslucentBackground);
}

TVLImportExportWidget::~TVLImportExportWidget() = default;

VLImportExporForm* TVLImportExportWidget::CreateUi() {
  if (!form_) {
    form_ = std::make_unique<VLImportExporForm>();
    form_->setupUi(this);
  }
  return form_.get();
}

void TVLImportExportWidget::ShowOverlay(int percent) {
  if (dimming_) {
    dimming_->setStyleSheet("QWidget { background-color: rgba(0, 0, 0," + QString::number(percent) + "%); }");
    dimming_->show();
  }
  if (band_) {
    band_->setStyleSheet(QStringLiteral("QWidget { background-color: rgba(0, 0, 0, 92%); }"));
    band_->show();
  }
  raise();
}

void TVLImportExportWidget::closeEvent(QCloseEvent* event) {
  for (QPointer<QWidget>* cover : {&band_, &dimming_}) {
    if (*cover) {
      (*cover)->hide();
      delete cover->data();
    }
    *cover = nullptr;
  }
  emit closingImportExport();
  QWidget::closeEvent(event);
}
