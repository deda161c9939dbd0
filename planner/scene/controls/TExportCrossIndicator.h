#pragma once
// TExportCrossIndicator: the planned stack of a stack export.  The MPR toolbar's stack-export
// dialog exports parallel slices of one view (the source view) as report images, a spacing apart,
// over the whole depth of the volume along the source normal or a share of it, centred on the
// source view's slice.  While the dialog is open the indicator shows that stack in the other 2D
// views: a red axis along the source normal, one blue line per image and the start and end depths
// in millimetres; the dialog's Export renders and stores the images.
//
// The control collection owns it (kind 36, "ExportCrossSectionIndicator" and a number), created
// disabled; the dialog enables it while it is open.  It takes no mouse events.
//
// @sa TStackExportDialog, TControl3DCollection

#include "TControl3D.h"
#include "TStackExporter.h"

#include <QPointer>

class CXml;
class QProgressBar;
class TWidget2D;

class TExportCrossIndicator : public TControl3D, public TStackExporter {
  Q_OBJECT

 public:
  TExportCrossIndicator();
  ~TExportCrossIndicator() override;

  // Kind 36, no source view, disabled, Qt blue.
  void Reset() override;
  // When enabled, the stack into every view but the source view (DrawSender).
  void Draw(TWidget2D* widget, TPresenterWindow* window = nullptr) override;

  // ---- TStackExporter ----------------------------------------------------------------------
  void SetSourceView(TWidget2D* view) override;
  TWidget2D* GetSourceView() const override { return sourceView; }
  // Spacing in model units, range 0 to 100 percent of the depth, whole volume 0 or 1.
  void SetStackParameters(double spacing, double rangePercent, int wholeVolume) override;
  // ceil(stack length / spacing) for the source view as it is now; 0 for a spacing of 0 or less
  // (which would never end the image loop) or without a source view.
  int GetImageCount() override;
  // Renders the images into the store: the images under imagePrefix, their report objects under
  // reportPrefix, the progress bar advanced by step per image.  The number of images written.
  int ExportStack(CXml* store, const QString& imagePrefix, const QString& reportPrefix,
                  QProgressBar* progressBar, int step) override;
  bool SaveOverviewImage(CXml* store, const QString& imagePrefix, const QString& reportPrefix) override;
  void ShowStack(bool on) override;

  double GetSpacing() const { return spacing; }
  double GetRangePercent() const { return rangePercent; }
  int GetWholeVolume() const { return wholeVolume; }
  double GetStackLength() const { return stackLength; }
  const double* GetStackStart() const { return stackStart; }
  const double* GetStackEnd() const { return stackEnd; }
  // The depth label: width 6, one decimal, " mm".
  static QString DepthLabel(double millimetres);

 private:
  // Start, end and length of the stack for the source view S (all zero without a volume).
  bool ComputeStack(TWidget2D* source);
  void DrawStack(TWidget2D* source, TWidget2D* view);

  QPointer<TWidget2D> sourceView;
  double spacing = 0;
  double rangePercent = 100;
  int wholeVolume = 1;
  double stackStart[3] = {0, 0, 0};
  double stackEnd[3] = {0, 0, 0};
  double stackLength = 0;
};
