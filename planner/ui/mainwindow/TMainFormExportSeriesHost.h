#pragma once
// TMainFormExportSeriesHost: the main window's side of the "Export Series" panel: the volume,
// the layout's 2D views, the redraw, the output folder question and the host program's series
// receiver.  A child of the main window; it holds the window's one reference to the open panel
// and drops it when the panel closes.
//
// GUI thread only.

#include "TExportSeriesHost.h"

#include <QObject>
#include <QPointer>

#include <functional>

class TExportSeries;
class TfrmMainForm;

class TMainFormExportSeriesHost : public QObject, public TExportSeriesHost {
  Q_OBJECT

 public:
  explicit TMainFormExportSeriesHost(TfrmMainForm* window);

  // Opens a new panel (closing one that is open), redraws the views and shows it.  Returns it.
  static TExportSeries* OpenPanel(TfrmMainForm* window);
  // The window's host (made on first use) and its open panel (null when none).
  static TMainFormExportSeriesHost* Of(TfrmMainForm* window);
  TExportSeries* Panel() const;
  // After a layout switch: the open panel draws its ticks into the new layout's views too.
  static void ConnectPanelToViews(TfrmMainForm* window);

  // Replaces the folder question (tests); empty: the folder dialog.
  using FolderChooser = std::function<QString(const QString& startFolder)>;
  static FolderChooser& OutputFolderChooser();
  // The settings key of the last export folder ("Export_Series_Folder", no group).
  static constexpr const char* kFolderKey = "Export_Series_Folder";

  TRawData* Volume() override;
  TWidget2D* VisibleView(int imageType) override;
  std::vector<TWidget2D*> Views2D() override;
  void DrawViews() override;
  QString ChooseOutputFolder() override;
  PlannerSeriesExportCallback SeriesExportCallback() override;
  QString PatientName() override;
  QString PatientId() override;
  QString CaseText() override;
  void PanelClosed(TExportSeries* closed) override;

 private:
  TfrmMainForm* window_;
  QPointer<TExportSeries> panel;
};
