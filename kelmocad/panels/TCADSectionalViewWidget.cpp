#include "TCADSectionalViewWidget.h"

TCADSectionalViewWidget::TCADSectionalViewWidget(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("cadSectionalViewWidget"));
}
