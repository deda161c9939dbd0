#pragma once
// TCurveReportExporter: the CPR report export on the planner itself: the 3D collection's visible
// panoramic curve, the layout's slice views and the report store tReportData.  Every picture
// goes through the main window's report-image writer: the panoramic pictures carry the curve, and
// the implants and nerves drawn on a picture come with it while the collection's export-objects
// flag (SetExportObjects) is set.  Without a curve or a view the step writes nothing; the coronal
// and sagittal pictures are drawn by presenters of their own, so a layout that hides their panes
// still exports them.
//
// @sa TCPRReportExporter

#include "TCPRReportExporter.h"

class CXml;
class TCPRCurve;

class TCurveReportExporter : public TCPRReportExporter {
 public:
  double MmToModel(double mm) const override;
  void SetExportObjects(bool on) override;
  void OpenReportTab(const QString& tabType) override;
  void ExportCurveOwnerView() override;
  void ExportMPRImage(int imageType) override;
  void ExportPanoramicWithCurve() override;
  bool ShiftCurve(double modelUnits) override;
  void ResetCurveOffset() override;
  void ExportSlab(int mode, double thickness) override;
  void ExportCrossSections(double start, double end, double step, double imageSizeMm, QProgressBar* progress,
                           int progressStep) override;

 private:
  static TCPRCurve* Curve();
  static CXml* Store();
  QString ObjectsPrefix() const;
};
