/*
 * Measures the voxel values inside a sphere and lets the user resize that sphere in a 2D view.
 * Drawing drives the work: Draw compares the view's slice origin with the stored centre, reruns
 * the voxel loop when they differ, then refreshes the info lines from the stored results. A press
 * picks the handle or the info box and sets the interaction mode, moves act on that mode, and the
 * release returns it to idle. While the handle is dragged only the radius changes; the voxel loop
 * waits for the release because its cost grows with the sphere.
 */
#include "TSphereIndicator.h"

#include "GlobalSettings.h"
#include "PlannerGlobals.h"
#include "TInfoBox.h"
#include "TObjectType.h"
#include "TPlannerServices.h"
#include "TRawData.h"
#include "TWidget2D.h"
#include "VectorFunctions.h"

#include <QCoreApplication>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>

namespace {

// Must cover each line index that UpdateMeasurement writes, which are 0 to 5.
constexpr int kInfoLines = 6;
constexpr double kHandleRadiusPixels = 9.0;
// Keeps rounding noise in the slice origin from starting a new voxel loop at each paint.
constexpr double kOriginTolerance = 1e-5;
// The box searched for inside voxels is the sphere's, enlarged by half again.
constexpr double kMarginFactor = 1.5;
constexpr double kPi = 3.141592654;

// Pads to at least six characters, so 30 with precision 1 becomes two spaces and "30.0".
QString Number(double value, int precision) { return QString("%1").arg(value, 6, 'f', precision); }

QString Label(const char* text) { return QCoreApplication::translate("TSphereIndicator", text); }

}  // namespace

TSphereIndicator::TSphereIndicator() { TSphereIndicator::Reset(); }

TSphereIndicator::~TSphereIndicator() = default;

void TSphereIndicator::Reset() {
  TItem3D::Reset();
  type = _SPHERE_INDICATOR;
  centre[0] = centre[1] = centre[2] = 0;
  radius = kInitialRadius;
  minimumRadius = kMinimumRadius;
  busy = 0;
  mean = minimumValue = maximumValue = standardDeviation = 0;
  insideCount = 0;
  color = ReadSettingColor("ProbeTool", "Color", QColor(Qt::green));
  enabled = 0;
  tInfo = std::make_unique<TInfoBox>();
  tInfo->SetLineCount(kInfoLines);
  tInfo->SetLine("Sphere Indicator", 0);
}

double TSphereIndicator::GetMaximumRadius() const {
  // Without a volume the radius cannot grow beyond where it starts.
  const TRawData* volume = xRawDataGlobal;
  if (!volume) return kInitialRadius;
  double extent[3];
  volume->GetModelExtent(extent);
  // An extent of 400 x 400 x 300 gives 200, so the sphere may reach past the volume along the
  // shorter axis; the voxel loop clamps for that.
  return MaxAbsComponent(extent, nullptr) / 2;
}

void TSphereIndicator::UpdateMeasurement() {
  if (!tInfo) return;
  const TRawData* volume = xRawDataGlobal;
  // The radius is kept in model units and becomes millimetres through the smallest spacing: 30
  // units at 0.2 mm are 6 mm. Without a volume the factor is 1.
  const double r = radius * (volume ? volume->GetMinSpacing() : 1.0);
  const double v = r * r * r * 4 / 3 * kPi;
  QString volumeText;
  // The unit grows with the value so that the number stays short: a radius of 6 mm gives 904.8 and
  // stays in mm, 30 mm gives about 113097 and shows as 113.10 with cm. The exponent is not part of
  // the text; Draw adds the 3 behind this line.
  if (v < 1000) {
    volumeText = Number(v, 1) + "mm";
  } else if (v / 1000 < 1000) {
    volumeText = Number(v / 1000, 2) + "cm";
  } else {
    volumeText = Number(v / 1000000, 3) + "dm";
  }
  tInfo->SetLine(Label("Radius:") + Number(r, 1) + "mm", 0);
  tInfo->SetLine(Label("Volume:") + volumeText, 1);
  tInfo->SetLine(Label("Average:") + Number(mean, 1), 2);
  tInfo->SetLine(Label("Max:") + Number(maximumValue, 0), 3);
  tInfo->SetLine(Label("Min:") + Number(minimumValue, 0), 4);
  tInfo->SetLine(Label("Std Dev:") + Number(standardDeviation, 2), 5);
}

// With a view, the centre given here lasts only until ComputeStatistics, which replaces it by the
// view's slice origin; the anchor is still worked out from the point. Without a view the point
// stays as the centre and no statistics are run.
void TSphereIndicator::PlaceAt(const double point[3], TWidget2D* widget) {
  for (int c = 0; c < 3; ++c) centre[c] = point[c];
  if (widget && tInfo) {
    double yAxis[3];
    widget->GetYAxis(yAxis);
    double anchor[3];
    for (int c = 0; c < 3; ++c) anchor[c] = centre[c] + radius * yAxis[c];
    tInfo->SetAnchor(anchor);
  }
  ComputeStatistics(widget);
}

void TSphereIndicator::ComputeStatistics(TWidget2D* widget) {
  if (!widget) return;
  double origin[3];
  widget->GetOrigin(origin);
  widget->setCursor(Qt::WaitCursor);
  ComputeStatisticsAt(origin);
  widget->setCursor(Qt::ArrowCursor);
}

// The centre is stored before the volume is checked. Draw therefore finds the centre equal to the
// slice origin on the next paint, even when there were no voxels to read, and does not start
// again.
void TSphereIndicator::ComputeStatisticsAt(const double point[3]) {
  for (int c = 0; c < 3; ++c) centre[c] = point[c];
  const TRawData* volume = xRawDataGlobal;
  if (!volume || !volume->GetVoxelBuffer()) return;

  // The margin in voxels along the finest axis.
  int finest = 0;
  // A given length spans the most voxels along the axis with the smallest spacing, so the margin
  // taken there is wide enough for the other axes as well.
  MinAbsComponent(volume->GetSpacing(), &finest);
  double moved[3] = {centre[0], centre[1], centre[2]};
  moved[finest] += radius;
  double voxelCentre[3], voxelMoved[3];
  volume->ModelToVoxel(centre, voxelCentre);
  volume->ModelToVoxel(moved, voxelMoved);
  // If the radius spans 30 voxels on that axis, the margin is 45 voxels to each side.
  const double margin = kMarginFactor * Distance(voxelCentre, voxelMoved);

  int low[3], high[3];
  const int* dims = volume->GetDims();
  for (int a = 0; a < 3; ++a) {
    const double top = dims[a] - 1;
    // Clamping keeps the indices inside the volume: centre 10 with margin 45 gives low 0 instead
    // of -35, and high 55 if the axis is that long. A centre far outside collapses the range to a
    // border layer, whose voxels the distance test then rejects.
    low[a] = static_cast<int>(std::floor(std::max(0.0, std::min(voxelCentre[a] - margin, top))));
    high[a] = static_cast<int>(std::ceil(std::max(0.0, std::min(voxelCentre[a] + margin, top))));
  }

  // The limits start swapped, so the first voxel inside replaces both. When no voxel counts they
  // keep these start values and the mean stays 0.
  minimumValue = volume->GetScalarHigh();
  maximumValue = volume->GetScalarLow();
  mean = 0;
  busy = 1;
  // Running mean and sum of squared deviations: the same population deviation as a second pass
  // over the stored values, without keeping a value per voxel of the box.
  long count = 0;
  double runningMean = 0;
  double squares = 0;
  for (int i = low[0]; i <= high[0]; ++i) {
    for (int j = low[1]; j <= high[1]; ++j) {
      for (int l = low[2]; l <= high[2]; ++l) {
        // Index i covers the span from i to i + 1, so the half step gives the voxel's centre, the
        // point that is tested against the radius.
        const double voxel[3] = {i + 0.5, j + 0.5, l + 0.5};
        double model[3];
        volume->VoxelToModel(voxel, model);
        // Written as a negated comparison so that a distance that is not a number is skipped too.
        if (!(radius >= Distance(model, centre))) continue;
        const double value = volume->GetVoxelAtModel(model);
        minimumValue = std::min(minimumValue, value);
        maximumValue = std::max(maximumValue, value);
        ++count;
        const double delta = value - runningMean;
        runningMean += delta / count;
        // Uses the deviation before and after the mean moved. For the values 2 and 4 the second
        // step has delta 2 and new mean 3, adds 2 * 1 = 2, and the deviation becomes sqrt(2 / 2) =
        // 1.
        squares += delta * (value - runningMean);
      }
    }
  }
  insideCount = count;
  if (count > 0) mean = runningMean;
  standardDeviation = count > 0 && squares > 0 ? std::sqrt(squares / count) : 0;
  busy = 0;
}

// Needs a valid widget. Built from the view's current origin, not from the stored centre, so
// drawing and picking agree on where the handle is.
void TSphereIndicator::HandlePoint(TWidget2D* widget, double out[3]) const {
  double origin[3], yAxis[3];
  widget->GetOrigin(origin);
  widget->GetYAxis(yAxis);
  for (int c = 0; c < 3; ++c) out[c] = origin[c] + radius * yAxis[c];
}

void TSphereIndicator::Draw(TWidget2D* widget, TPresenterWindow*) {
  // A view without an image has no slice for the sphere (its origin would move the probe).
  if (!widget || !enabled || !widget->HasImage()) return;
  double origin[3];
  widget->GetOrigin(origin);
  // Must come before UpdateMeasurement below, or the box would show the numbers of the previous
  // slice.
  if (Distance(origin, centre) > kOriginTolerance) ComputeStatistics(widget);

  double handle[3];
  HandlePoint(widget, handle);
  double originPixel[2], handlePixel[2];
  widget->WorldToScreen(origin, originPixel);
  widget->WorldToScreen(handle, handlePixel);
  // The circle's radius is measured between the projected points, so it follows the zoom: origin
  // at (100, 100) and handle at (100, 40) give 60 pixels.
  const double offset[2] = {handlePixel[0] - originPixel[0], handlePixel[1] - originPixel[1]};
  widget->DrawCircle(origin, Norm2(offset), color, QColor(), false);
  widget->DrawCircle(handle, kHandleRadiusPixels, color, QColor(), true);
  if (!tInfo) return;
  widget->DrawTranslucentLine(handle, tInfo->GetAnchorData(), Qt::white, Qt::SolidLine);

  UpdateMeasurement();
  tInfo->SetFont(PlannerServices().GetViewTextFont());
  tInfo->Draw(widget);
  tInfo->DrawLineSuffix(widget, "3", 1);
}

void TSphereIndicator::ShowStatusText(int mode) {
  QString text;
  if (mode == kModeResize) {
    text = QCoreApplication::translate("QObject", "Drag to resize the Probe tool area.");
  } else if (mode == kModeMoveInfo) {
    text = QCoreApplication::translate("QObject", "Moving Info");
  }
  if (!text.isEmpty()) PlannerServices().ShowStatusMessage(text);
}

int TSphereIndicator::FindPoint(const double pos[2], TWidget2D* widget) {
  if (!enabled || !widget) return kNoHit;
  double handle[3], handlePixel[2];
  HandlePoint(widget, handle);
  widget->WorldToScreen(handle, handlePixel);
  // The handle is tested before the info box, so it wins where the two overlap and the sphere can
  // still be resized.
  if (IsWithinPickDistance(handlePixel, pos)) return kHandleHit;
  if (tInfo && tInfo->HitTest(pos[0], pos[1], widget)) return kInfoHit;
  return kNoHit;
}

int TSphereIndicator::MousePress(QMouseEvent* event, TWidget2D* widget) {
  if (!event) return 0;
  const double pos[2] = {event->localPos().x(), event->localPos().y()};
  dragStart[0] = mousePosition[0] = pos[0];
  dragStart[1] = mousePosition[1] = pos[1];
  const int pick = FindPoint(pos, widget);
  if (pick == kHandleHit) {
    interactionMode = kModeResize;
  } else if (pick == kInfoHit) {
    interactionMode = kModeMoveInfo;
  } else {
    // The mode is left as it was; MouseUp is what sets it back to idle.
    return 0;
  }
  ShowStatusText(interactionMode);
  return 1;
}

int TSphereIndicator::MouseMove(QMouseEvent* event, TWidget2D* widget) {
  if (!event) return 0;
  mousePosition[0] = event->localPos().x();
  mousePosition[1] = event->localPos().y();
  if (!widget) return 0;
  if (interactionMode == kModeResize) {
    double world[3], origin[3];
    widget->ScreenToWorld(mousePosition[0], mousePosition[1], world);
    widget->GetOrigin(origin);
    // The radius is the cursor's distance from the slice origin in whatever direction, not the way
    // since the press. With a maximum of 200 and a minimum of 3, a distance of 250 gives 200 and a
    // distance of 1 gives 3.
    const double d = Distance(world, origin);
    const double maximumRadius = GetMaximumRadius();
    radius = d > maximumRadius ? maximumRadius : std::max(d, minimumRadius);
    ShowStatusText(kModeResize);
    widget->setCursor(Qt::SizeAllCursor);
    Refresh(widget, 0);
    return 1;
  }
  if (interactionMode == kModeMoveInfo) {
    if (tInfo) {
      // MoveBy gets the start minus the current position: a move from x 100 to 110 passes -10. The
      // start is then advanced, so the next event passes only the new part.
      tInfo->MoveBy(static_cast<int>(dragStart[0] - mousePosition[0]),
                    static_cast<int>(dragStart[1] - mousePosition[1]), widget);
    }
    dragStart[0] = mousePosition[0];
    dragStart[1] = mousePosition[1];
    ShowStatusText(kModeMoveInfo);
    widget->setCursor(Qt::ArrowCursor);
    Refresh(widget, 0);
    return 1;
  }
  // No drag is running here: the pick only chooses the hint and the cursor under the mouse.
  const int pick = FindPoint(mousePosition, widget);
  if (pick == kHandleHit) {
    ShowStatusText(kModeResize);
    widget->setCursor(Qt::SizeAllCursor);
    return 1;
  }
  if (pick == kInfoHit) {
    ShowStatusText(kModeMoveInfo);
    widget->setCursor(Qt::ArrowCursor);
    return 1;
  }
  return 0;
}

int TSphereIndicator::MouseUp(QMouseEvent*, TWidget2D* widget) {
  if (interactionMode == kModeResize && widget) {
    // Brings the statistics up to the final radius before the repaint; Draw alone would not, since
    // it looks at the origin and not at the radius.
    ComputeStatistics(widget);
    Refresh(widget, 0);
  }
  interactionMode = kModeIdle;
  return 0;
}
