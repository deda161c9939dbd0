#pragma once
// TStackExporter: what the stack-export dialog asks of the control that plans and renders the
// stack (the export cross indicator of the scene).  Lengths in model units.
//
// @sa TStackExportDialog

#include <QString>

class CXml;
class QProgressBar;
class TWidget2D;

class TStackExporter {
 public:
  virtual ~TStackExporter() = default;
  // The view whose slice orientation is exported.
  virtual void SetSourceView(TWidget2D* view) = 0;
  virtual TWidget2D* GetSourceView() const = 0;
  virtual void SetStackParameters(double spacing, double rangePercent, int wholeVolume) = 0;
  // The number of images the stack holds now.
  virtual int GetImageCount() = 0;
  // Renders and stores the images; the number written.
  virtual int ExportStack(CXml* store, const QString& imagePrefix, const QString& reportPrefix,
                          QProgressBar* progressBar, int step) = 0;
  // The source view's own picture into the store under the prefixes; false when none was written.
  virtual bool SaveOverviewImage(CXml* store, const QString& imagePrefix, const QString& reportPrefix) = 0;
  // The planned stack shows in the views (on while the dialog is open).
  virtual void ShowStack(bool on) = 0;
};
