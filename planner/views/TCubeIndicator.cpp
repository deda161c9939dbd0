#include "TCubeIndicator.h"

TCubeIndicator::TCubeIndicator(QWidget* parent) : QWidget(parent) { resize(kSize, kSize); }

void TCubeIndicator::SetCameraDirection(const double dop[3], const double up[3]) {
  for (int i = 0; i < 3; ++i) {
    direction[i] = dop[i];
    viewUp[i] = up[i];
  }
}

void TCubeIndicator::GetCameraDirection(double dop[3], double up[3]) const {
  for (int i = 0; i < 3; ++i) {
    dop[i] = direction[i];
    up[i] = viewUp[i];
  }
}
