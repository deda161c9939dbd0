#include "TImplantInformation.h"

TImplantInformation::TImplantInformation(QWidget* mainWindow, int /*flag*/) : QWidget(mainWindow, Qt::Tool) {
  setObjectName("implantInformation");
  setWindowTitle(tr("Implant Information"));
}

void TImplantInformation::showImplantInfo() {
  show();
  raise();
}
