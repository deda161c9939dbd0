// TfrmMainForm: the panoramic frame's offset and tilt sliders.  The window has no slider panels
// of its own layouts yet; the two sliders sit in a panel under the panes that the "Panorama" menu
// opens, and the frame and the cross-section pane keep them in step with what the wheel, the keys
// and a reset do.

#include "TfrmMainForm.h"

#include "TControl3DCollection.h"
#include "TCPRCurve.h"
#include "TCurveSource.h"
#include "TDentalCoordinate.h"
#include "TItem3DCollection.h"
#include "TPanoramicFrameSliders.h"
#include "TPresenterWindow2D.h"
#include "TRawData.h"
#include "TWidget3D.h"

#include <QAction>
#include <QDockWidget>
#include <QMenu>
#include <QMenuBar>

#include <cmath>

namespace {

constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;

int RoundedDegrees(double radians) { return static_cast<int>(std::lround(radians / kRadiansPerDegree)); }

}  // namespace

void TfrmMainForm::BuildPanoramicFrameSliders() {
  // Closed at the start, so the panes keep their sizes until the user wants the sliders.
  auto* dock = new QDockWidget(tr("Panoramic frame"), this);
  dock->setObjectName(QStringLiteral("panoramicFrameDock"));
  frameSliders_ = new TPanoramicFrameSliders(dock);
  frameSliders_->setToolTip(tr("Offset of the panoramic curve across the arch and tilt of the cross sections"));
  frameSliders_->SetMillimetresPerUnit([this] { return rawData_ ? rawData_->ModelToMm(1.0) : 0.0; });
  dock->setWidget(frameSliders_);
  addDockWidget(Qt::BottomDockWidgetArea, dock);
  dock->hide();
  for (QAction* entry : menuBar()->actions()) {
    if (entry->menu() && entry->text() == tr("Panorama")) {
      entry->menu()->addAction(dock->toggleViewAction());
      break;
    }
  }
  connect(frameSliders_, &TPanoramicFrameSliders::offsetMoved, this, &TfrmMainForm::offsetSettingsSliderChanged);
  connect(frameSliders_, &TPanoramicFrameSliders::tiltMoved, this, &TfrmMainForm::implantLayoutSliderChanged);

  // What moves the frame elsewhere shows in the sliders without moving it again.
  if (TDentalCoordinate* frame = GetDentalFrame()) {
    connect(frame, &TDentalCoordinate::tiltChanged, frameSliders_,
            [this](double tilt) { frameSliders_->SetTiltSilently(RoundedDegrees(tilt)); });
    connect(frame, &TDentalCoordinate::offsetChanged, frameSliders_,
            [this](double offset) { frameSliders_->SetOffsetSilently(static_cast<int>(std::lround(offset))); });
  }
  if (crossSectionPane_) {
    connect(crossSectionPane_, &TPresenterWindow2D::implantLayoutSliderValue, frameSliders_,
            &TPanoramicFrameSliders::SetTiltSilently);
    // The pane's reset (and its grid going) sets the tilt back to 0, of the frame that drives the
    // sections: it does not make the frame the coordinate system as a slider move does.
    connect(crossSectionPane_, &TPresenterWindow2D::implantLayoutSliderChanged, this, [this](int value) {
      if (TDentalCoordinate* frame = ActiveDentalFrame())
        if (frame->SetTiltAngle(value * kRadiansPerDegree) && crossSectionPane_) Draw(crossSectionPane_);
    });
  }
}

TDentalCoordinate* TfrmMainForm::FrameForSliders() {
  TDentalCoordinate* frame = GetDentalFrame();
  const TCurveSource* curve = tItem3DCollection ? tItem3DCollection->GetCurrentCPRSource() : nullptr;
  if (!frame || !tControl3DCollection || !curve || curve->GetSampleCount() < 2) {
    frameSliders_->SetNote(tr("Draw a panoramic curve first: the offset and the tilt move the cross sections "
                              "along it."));
    return nullptr;
  }
  frameSliders_->SetNote(QString());
  // The sliders are the panoramic frame's: it becomes the coordinate system of the panes.
  if (!ActiveDentalFrame()) {
    tControl3DCollection->EnableDentalControl();
    BindDentalFrame();
    DriveCrossSectionsWithDentalFrame();
  }
  return ActiveDentalFrame();
}

void TfrmMainForm::offsetSettingsSliderChanged(int value) {
  TDentalCoordinate* frame = FrameForSliders();
  TCPRCurve* curve = tItem3DCollection ? tItem3DCollection->GetCurrentCPR() : nullptr;
  if (!frame || !curve) {
    frameSliders_->SetOffsetSilently(0);
    return;
  }
  frame->ShiftCurve(value - curve->GetOffset());
  // At the offset limit the curve stops short of the value: the slider shows where it is.
  frameSliders_->SetOffsetSilently(static_cast<int>(std::lround(curve->GetOffset())));
  RedrawAllViews();
}

void TfrmMainForm::implantLayoutSliderChanged(int value) {
  TDentalCoordinate* frame = FrameForSliders();
  if (!frame) {
    frameSliders_->SetTiltSilently(0);
    return;
  }
  if (frame->SetTiltAngle(value * kRadiansPerDegree) && crossSectionPane_) Draw(crossSectionPane_);
}

void TfrmMainForm::Start3DViewHighQualityTimer() {
  if (view3D_) view3D_->StartHighResTimer();
}

void TfrmMainForm::Stop3DViewHighQualityTimer() {
  if (view3D_) view3D_->StopHighResTimer();
}
