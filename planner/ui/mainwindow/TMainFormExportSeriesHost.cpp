/*
 * Serves the series export panel from one main window, reading the volume, layout and texts from
 * that window at each call instead of keeping copies. The host is a named direct child of the
 * window, looked up or created on demand, so repeated opens share one host. Opening closes the
 * previous panel, stores the new one, redraws the views and then shows it; the stored pointer is
 * what later layout switches and the closing notice work on.
 */
#include "TMainFormExportSeriesHost.h"

#include "FileDialogFolder.h"
#include "GlobalSettings.h"
#include "PlannerModule.h"
#include "TExportSeries.h"
#include "TImageType.h"
#include "TLayoutManager.h"
#include "TPresenterWindow.h"
#include "TRawData.h"
#include "TWidget2D.h"
#include "TfrmMainForm.h"

#include <QDir>
#include <QFileDialog>

#include <algorithm>

TMainFormExportSeriesHost::TMainFormExportSeriesHost(TfrmMainForm* window) : QObject(window), window_(window) {
  setObjectName(QStringLiteral("exportSeriesHost"));
}

TMainFormExportSeriesHost* TMainFormExportSeriesHost::Of(TfrmMainForm* window) {
  if (!window) return nullptr;
  // The object name set in the constructor is the lookup key. Searching direct children only keeps
  // a deeper object of that name from matching.
  auto* host = window->findChild<TMainFormExportSeriesHost*>(QStringLiteral("exportSeriesHost"),
                                                           Qt::FindDirectChildrenOnly);
  return host ? host : new TMainFormExportSeriesHost(window);
}

TExportSeries* TMainFormExportSeriesHost::OpenPanel(TfrmMainForm* window) {
  TMainFormExportSeriesHost* host = Of(window);
  if (!host) return nullptr;
  if (host->panel) host->panel->close();
  auto* created = new TExportSeries(host, window);
  host->panel = created;
  // The pointer is already set here, so code that asks Panel() during the redraw gets the new
  // panel.
  host->DrawViews();
  created->ShowAtStoredPosition();
  return created;
}

TMainFormExportSeriesHost::FolderChooser& TMainFormExportSeriesHost::OutputFolderChooser() {
  static FolderChooser chooser;
  return chooser;
}

TExportSeries* TMainFormExportSeriesHost::Panel() const { return panel.data(); }

// Looks the host up without creating one, so a layout switch in a window that never opened the
// panel does nothing.
void TMainFormExportSeriesHost::ConnectPanelToViews(TfrmMainForm* window) {
  auto* host = window ? window->findChild<TMainFormExportSeriesHost*>(QStringLiteral("exportSeriesHost"),
                                                                    Qt::FindDirectChildrenOnly)
                      : nullptr;
  if (host && host->panel) host->panel->ConnectToViews();
}

TRawData* TMainFormExportSeriesHost::Volume() { return window_->RawData(); }

// Null as soon as one link is missing, including a view without a provider, which Views2D would
// still list.
TWidget2D* TMainFormExportSeriesHost::VisibleView(int imageType) {
  TLayoutManager* layout = window_->tLayoutManager;
  TPresenterWindow* pane = layout ? layout->GetPresenterWindow(imageType, false) : nullptr;
  TWidget2D* view = pane ? pane->GetWidget2D() : nullptr;
  return view && view->GetProvider() ? view : nullptr;
}

std::vector<TWidget2D*> TMainFormExportSeriesHost::Views2D() {
  std::vector<TWidget2D*> views;
  TLayoutManager* layout = window_->tLayoutManager;
  if (!layout) return views;
  for (int type : {AXIAL, CORONAL, SAGITTAL, CPR, CROSS_SECTION}) {
    TPresenterWindow* pane = layout->GetPresenterWindow(type, true);
    TWidget2D* view = pane ? pane->GetWidget2D() : nullptr;
    // Should two image types share a view, it is listed once, at its first position.
    if (view && std::find(views.begin(), views.end(), view) == views.end()) views.push_back(view);
  }
  return views;
}

void TMainFormExportSeriesHost::DrawViews() {
  if (window_->tLayoutManager) window_->tLayoutManager->Draw();
}

QString TMainFormExportSeriesHost::ChooseOutputFolder() {
  const QString last = ReadSettingString(QString(), QString::fromLatin1(kFolderKey), QDir::homePath());
  const QString start = FileDialogStartFolder(last);
  QString folder = OutputFolderChooser()
                       ? OutputFolderChooser()(start)
                       : QFileDialog::getExistingDirectory(window_, tr("Export Series"), start);
  // A cancelled question gives an empty string and leaves the remembered folder unchanged.
  if (!folder.isEmpty()) WriteSettingString(QString(), QString::fromLatin1(kFolderKey), folder);
  return folder;
}

PlannerSeriesExportCallback TMainFormExportSeriesHost::SeriesExportCallback() {
  return RegisteredSeriesExportCallback();
}

QString TMainFormExportSeriesHost::PatientName() {
  const TRawData* v = window_->RawData();
  return v ? v->GetText(TRawData::TextIndex(TRawData::kFirstDicomLineText + 0)) : QString();
}

QString TMainFormExportSeriesHost::PatientId() {
  const TRawData* v = window_->RawData();
  return v ? v->GetText(TRawData::TextIndex(TRawData::kFirstDicomLineText + 1)) : QString();
}

QString TMainFormExportSeriesHost::CaseText() {
  const TRawData* v = window_->RawData();
  return v ? v->GetText(TRawData::kFurtherText) : QString();
}

void TMainFormExportSeriesHost::PanelClosed(TExportSeries* closed) {
  // A late notice from a replaced panel must not clear the pointer to its successor, hence the
  // comparison.
  if (panel == closed) panel = nullptr;
}
