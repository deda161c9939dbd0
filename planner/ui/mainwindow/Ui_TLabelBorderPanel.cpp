#include "Ui_TLabelBorderPanel.h"

#include <QCoreApplication>
#include <QVBoxLayout>

void Ui_TLabelBorderPanel::setupUi(QWidget* host) {
  if (host->objectName().isEmpty()) host->setObjectName(QStringLiteral("TLabelBorderPanel"));
  hostLayout = new QVBoxLayout(host);
  hostLayout->setContentsMargins(0, 0, 0, 0);
  labelBorderPnl = new QWidget(host);
  labelBorderPnl->setObjectName(QStringLiteral("labelBorderPnl"));
  hostLayout->addWidget(labelBorderPnl);
  panelLayout = new QVBoxLayout(labelBorderPnl);
  title = new QLabel(labelBorderPnl);
  title->setObjectName(QStringLiteral("title"));
  panelLayout->addWidget(title);
  retranslateUi(host);
}

void Ui_TLabelBorderPanel::retranslateUi(QWidget* host) {
  host->setWindowTitle(QCoreApplication::translate("TLabelBorderPanel", "Form"));
  title->setText(QCoreApplication::translate("TLabelBorderPanel", ""));
}
