#include "T2DMeasurementToolbar.h"

#include "CaptureSaving.h"
#include "GlobalSettings.h"
#include "TButton.h"
#include "TViewServices.h"
#include "TWidget2D.h"

#include <QBoxLayout>
#include <QCoreApplication>

namespace {

QString Resource(const char* name) {
  return QCoreApplication::applicationDirPath() + QStringLiteral("/../Resources/") + QLatin1String(name);
}

}  // namespace

T2DMeasurementToolbar::T2DMeasurementToolbar(QWidget* parent, Qt::WindowFlags flags) : TToolbar(parent, flags) {
  setObjectName("2DMeasurementToolbar");
  captureButton = AppendButton(new TButton(Resource("30x30/small-captureimage-up.png"),
                                           Resource("30x30/small-captureimage-down.png"), this));
  captureButton->setObjectName(QStringLiteral("captureButton"));
  captureButton->setToolTip(tr("Capture Image"));
  connect(captureButton, &TButton::clicked, this, &T2DMeasurementToolbar::CaptureImage);
  deleteButton = AppendButton(new TButton(Resource("42x42/RE02.png"), Resource("42x42/RE02b.png"), this));
  deleteButton->setObjectName(QStringLiteral("deleteMeasurementsButton"));
  deleteButton->setToolTip(tr("Delete Measurements"));
  connect(deleteButton, &TButton::clicked, this, &T2DMeasurementToolbar::CancelMeasurements);
  LayoutButtons();
  setLayoutDirection(Qt::LeftToRight);
}

T2DMeasurementToolbar::~T2DMeasurementToolbar() = default;

QImage T2DMeasurementToolbar::PageImage() const {
  QImage image;
  if (auto* page = qobject_cast<TWidget2D*>(parentWidget())) page->CaptureImage(image);
  return image;
}

QWidget* T2DMeasurementToolbar::Pane() const {
  QWidget* page = parentWidget();
  return page ? page->parentWidget() : nullptr;
}

void T2DMeasurementToolbar::CaptureImage() {
  // No edition of ours lists BMP first in the dialog.
  const bool bmpFirst = false;
  const CaptureGrab grab = [this] { return PageImage(); };
  const bool dialog =
      ReadSettingInt(QStringLiteral("GUISettings"), QStringLiteral("ScreenCaptureDialog"), 0) == 1;
  if (dialog) SaveCaptureToChosenFile(window(), bmpFirst, grab);
  // The host gets its copy whether or not the user saved one.
  if (HandCaptureToHostProgram(grab) == HostCapture::NoHost && !dialog)
    SaveCaptureToChosenFile(window(), bmpFirst, grab);
}

void T2DMeasurementToolbar::CancelMeasurements() { ViewServices().CancelDrawingPageItems(Pane()); }
