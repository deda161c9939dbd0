// TCPRCurve: what leaves the planner besides the project file: the coordinate file of the
// resampled curve, the report images along and around the curve and the curve's report record.

#include "TCPRCurve.h"

#include "CXml.h"
#include "ErrorReporting.h"
#include "MessageBoxes.h"
#include "PlannerGlobals.h"
#include "ReportRecord.h"
#include "T2DProvider.h"
#include "TCurveSource.h"
#include "TImageType.h"
#include "TMPRProvider.h"
#include "TPlannerServices.h"
#include "TPresenter2D.h"
#include "TRawData.h"
#include "TSimpleLogger.h"
#include "TWidget2D.h"
#include "VectorFunctions.h"

#include <QCoreApplication>
#include <QDir>
#include <QProgressBar>
#include <QSaveFile>

#include <cmath>
#include <memory>

namespace {

// Size in pixels of the temporary cross-section presenter.
constexpr int kCrossSectionPixels = 100;
// More positions than this in one series is a caller's mistake (a step of almost nothing), not a
// report: refused rather than looping for hours.
constexpr double kMaxCrossSections = 100000;

// One coordinate: fixed, one decimal, right-aligned in at least 6 characters (never cut).
QString Coordinate(double value) { return QString("%1").arg(value, 6, 'f', 1, QLatin1Char(' ')); }

void AdvanceProgress(QProgressBar* bar, int step) {
  if (!bar) return;
  bar->setValue(bar->value() + step);
  bar->repaint();
}

double ModelToMm(double length) {
  return xRawDataGlobal ? xRawDataGlobal->ModelToMm(length) : length;
}

}  // namespace

// ---- coordinate file -----------------------------------------------------------------------

bool TCPRCurve::ExportCPRCoordinates(const QString& fileName) {
  const auto fail = [&fileName](const QString& reason) {
    GlobalLog("TCPRCurve::ExportCPRCoordinates failed: " + fileName + ": " + reason);
    ShowErrorMessage(QCoreApplication::translate(
                         "TCPRCurve", "The coordinates of the panoramic curve could not be "
                                      "written to the file \"%1\": %2")
                         .arg(QDir::toNativeSeparators(fileName), reason));
    return false;
  };

  const int count = resampled ? resampled->GetSampleCount() : 0;
  if (count > 0 && !xRawDataGlobal) {
    return fail(QCoreApplication::translate("TCPRCurve", "no volume is loaded"));
  }
  QString text = "Number of Points " + QString::number(count) + "\r\n";
  for (int i = 0; i < count; ++i) {
    double world[3];
    xRawDataGlobal->ModelToWorld(resampled->GetSamplePoints()[i].data(), world);
    text += Coordinate(world[0]) + ' ' + Coordinate(world[1]) + ' ' + Coordinate(world[2]) + "\r\n";
  }

  // Written beside the target and renamed over it: a failed write leaves an old file as it was.
  QSaveFile file(fileName);
  if (fileName.isEmpty() || !file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    return fail(file.errorString());
  }
  const QByteArray bytes = text.toUtf8();
  if (file.write(bytes) != bytes.size() || !file.commit()) return fail(file.errorString());
  return true;
}

// ---- report images -------------------------------------------------------------------------

int TCPRCurve::ExportCrossSectionImages(CXml* store, const QString& imagesPrefix,
                                        const QString& objectsPrefix, double start, double end,
                                        double step, const double* fieldOfView,
                                        QProgressBar* progressBar, int progressStep) {
  auto presenter = std::make_unique<TPresenter2D>(std::make_unique<TMPRProvider>(nullptr, CROSS_SECTION));
  presenter->Resize(kCrossSectionPixels, kCrossSectionPixels);
  T2DProvider* provider = presenter->GetProvider();
  provider->SetImageType(CROSS_SECTION);

  if (!store || !std::isfinite(start) || !std::isfinite(end)) return 0;
  if (end > start && (!(step > 0) || !std::isfinite(step) || (end - start) / step > kMaxCrossSections)) {
    // A step of 0 or less would never reach the end.
    CatchException(QCoreApplication::translate("TCPRCurve",
                                               "Invalid cross-section step %1 from %2 to %3.")
                       .arg(step)
                       .arg(start)
                       .arg(end));
    return 0;
  }

  TPlannerServices& services = PlannerServices();
  const int count = GetSampleCount();
  int written = 0;
  // Counted positions: adding a small step to a large position could stand still.
  for (long k = 0;; ++k) {
    const double position = start + static_cast<double>(k) * step;
    if (!(end > position)) break;
    double point[3];
    double normal[3];
    double minusBinormal[3];
    double tangent[3];
    const bool onCurve =
        resampled && position >= 0 && position < count &&
        resampled->GetSampleFrame(point, normal, minusBinormal, tangent,
                                  static_cast<int>(std::floor(position)));
    if (onCurve) {
      OrientNormalPair(normal, tangent);
      // The cross-section plane: across the curve, its image x along the curve normal and its
      // image y downwards.
      provider->SetFrame(point, tangent, minusBinormal, normal);
      presenter->UpdateProvider();
      presenter->Render();
      if (fieldOfView) presenter->SetFieldOfView(*fieldOfView);
      provider->SetOrigin(point);
      provider->SetProvider();
      presenter->CenterOnPoint(1);
      provider->SetDistanceFromStart(ModelToMm(position));
      if (services.SaveReportImage(presenter.get(), store, imagesPrefix, objectsPrefix)) ++written;
    }
    AdvanceProgress(progressBar, progressStep);
  }
  return written;
}

bool TCPRCurve::SavePanoramicImage(CXml* store, const QString& imagesPrefix,
                                   const QString& objectsPrefix) {
  if (!store || !ownView || !ownView->GetPresenter()) return false;
  ownView->GetProvider()->SetDistanceFromStart(ModelToMm(offset));
  return PlannerServices().SaveReportImage(ownView->GetPresenter(), store, imagesPrefix,
                                           objectsPrefix);
}

bool TCPRCurve::SaveOwnerViewImage(CXml* store, const QString& imagesPrefix,
                                   const QString& objectsPrefix) {
  const int ownerType = subType == kSubTypeDental   ? AXIAL
                        : subType == kSubTypeAirway ? SAGITTAL
                                                    : -1;
  TWidget2D* owner = ownerType >= 0 ? ViewOfType(ownerType) : nullptr;
  if (!owner || !owner->GetPresenter()) {
    CatchException("Curve owner was not defined for this dental curve.");
    return false;
  }
  if (!store) return false;
  return PlannerServices().SaveReportImage(owner->GetPresenter(), store, imagesPrefix,
                                           objectsPrefix);
}

// ---- report record -------------------------------------------------------------------------

void TCPRCurve::SaveReportRecord(CXml* store, const QString& objectsPrefix, int imageNumber) {
  if (!store) return;
  const QString record = AppendReportRecord(*store, objectsPrefix, *this, imageNumber);
  if (resampled) {
    resampled->SaveState(*store, record);
  } else {
    // Without a panoramic provider there is no resampled curve: a record of no samples.
    TCurveSource().SaveState(*store, record);
  }
}
