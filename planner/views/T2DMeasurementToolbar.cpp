#include "T2DMeasurementToolbar.h"

#include <QToolButton>

T2DMeasurementToolbar::T2DMeasurementToolbar(QWidget* parent, Qt::WindowFlags flags)
    : TToolbar(parent, flags) {
  setObjectName("2DMeasurementToolbar");
  connect(AddButton(tr("Capture Image")), &QToolButton::clicked, this, &T2DMeasurementToolbar::CaptureImage);
  connect(AddButton(tr("Delete Measurements")), &QToolButton::clicked, this,
          &T2DMeasurementToolbar::CancelMeasurements);
}

T2DMeasurementToolbar::~T2DMeasurementToolbar() = default;
