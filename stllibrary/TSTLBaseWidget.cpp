#include "TSTLBaseWidget.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TSTLBaseWidget::TSTLBaseWidget(QObject* cloudClient, QWidget* parent) : QDialog(parent), cloudClient_(cloudClient) {
  setObjectName(QStringLiteral("TSTLBaseWidget"));
  setWindowTitle(tr("Implant Library"));
  resize(900, 600);
  setStyleSheet(QStringLiteral("QDialog { background-color: #232323; } QLabel { color: white; }"));
  auto* layout = new QVBoxLayout(this);
  notice_ = new QLabel(tr("The implant library and its download are not available yet."), this);
  notice_->setObjectName(QStringLiteral("noticeLabel"));
  notice_->setAlignment(Qt::AlignCenter);
  notice_->setWordWrap(true);
  layout->addWidget(notice_, 1);
  close_ = new QPushButton(tr("Close"), this);
  close_->setObjectName(QStringLiteral("closeButton"));
  layout->addWidget(close_, 0, Qt::AlignRight);
  connect(close_, &QPushButton::clicked, this, &QDialog::accept);
}

TSTLBaseWidget::~TSTLBaseWidget() = default;
