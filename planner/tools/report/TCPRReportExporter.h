#pragma once
// TCPRReportExporter: what the CPR report export asks of the plan, one picture (or a pair of
// slab borders) at a time, written into the report store's current tab.  TCurveReportExporter
// is the planner's own, on the visible panoramic curve; tests give a recording one.

#include <QString>

class QProgressBar;

class TCPRReportExporter {
 public:
  virtual ~TCPRReportExporter() = default;
  virtual double MmToModel(double mm) const = 0;
  // Whether the objects drawn on each picture are added as object records.
  virtual void SetExportObjects(bool on) = 0;
  // A new report tab of the type; the following pictures go into it.
  virtual void OpenReportTab(const QString& tabType) = 0;
  // The picture of the view in which the curve was drawn (reports its own failure).
  virtual void ExportCurveOwnerView() = 0;
  // The coronal (1) or sagittal (2) slice picture, without objects.
  virtual void ExportMPRImage(int imageType) = 0;
  // The panoramic picture with its objects, then the curve as an object of that picture.
  virtual void ExportPanoramicWithCurve() = 0;
  // Moves the panoramic curve by model units (false when its offset limit refused the move);
  // ResetCurveOffset puts it back to 0.
  virtual bool ShiftCurve(double modelUnits) = 0;
  virtual void ResetCurveOffset() = 0;
  // A MIP (mode 1) or raysum (mode 2) slab picture of that thickness (model units) with its two
  // border curves as objects.
  virtual void ExportSlab(int mode, double thickness) = 0;
  // Cross sections every step from start to end (model units, arc positions) with pictures of
  // imageSizeMm x imageSizeMm; the progress bar advances by progressStep each.
  virtual void ExportCrossSections(double start, double end, double step, double imageSizeMm,
                                   QProgressBar* progress, int progressStep) = 0;
};
