// The browser window's own slots and steps: searching, the time filter, the window geometry, the
// layout after the first show and the STL library dialog.

#include "TKelmoViewImpl.h"

#include "TProjectsTable.h"
#include "TSTLBaseWidget.h"
#include "TScrollVLLabel.h"
#include "TSimpleLogger.h"
#include "TableLook.h"
#include "TSeriesTable.h"
#include "TStudiesTable.h"
#include "TVLButton.h"
#include "TVLOpenerSettingsSlider.h"
#include "TVLOpenerToolbar.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QSettings>
#include <QSignalBlocker>

#include <memory>

void TKelmoViewImpl::searching(const QString& text) { studiesTable->searchInTable(text, 1, false, 0, true); }

void TKelmoViewImpl::setTimeFilter() {
  const QObject* source = sender();
  for (const char* key : {"any", "today", "week", "month"}) {
    if (source && source == TimeFilterButton(key)) studiesTable->timeFilter = key;
  }
  studiesTable->FillFromDatabase();
  BrowserSettings()->setValue("DateTimeFilterValue", studiesTable->timeFilter);
}

void TKelmoViewImpl::clearSearch() {
  {
    const QSignalBlocker blocker(ui.searchLineEdit);
    // An empty search only clears the table's marks.
    studiesTable->searchInTable(QString(), 1, false, 0, true);
    ui.searchLineEdit->clear();
  }
}

void TKelmoViewImpl::CompleteFirstShow() { FinishStartupLayout(); }

void TKelmoViewImpl::FinishStartupLayout() {
  ui.mainContentWidget->hide();
  QCoreApplication::processEvents();
  ui.expanderWidget->hide();
  ui.mainContentWidget->show();
  repaint();
  studiesTable->FillFromDatabase();
  studiesTable->repaint();
  // The application's style sheet has given the headers their font by now.
  for (QTableWidget* table : {static_cast<QTableWidget*>(studiesTable), static_cast<QTableWidget*>(seriesTable),
                              static_cast<QTableWidget*>(projectsTable)})
    vl::tables::KeepHeaderTextsWhole(table->horizontalHeader());
  sliceSlider->setGeometry(QRect(QPoint(180, 0), QPoint(imgLbl->width() - 6, 24)));
}

QRect TKelmoViewImpl::DefaultGeometry() const {
  const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
  const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1280, 800);
  const QSize size(area.width() * 3 / 4, area.height() * 3 / 4);
  return QRect(area.center() - QPoint(size.width() / 2, size.height() / 2), size);
}

void TKelmoViewImpl::ApplyStoredGeometry() {
  QSettings* settings = BrowserSettings();
  bool restored = false;
  if (settings->contains("MainForm/Geometry")) {
    restored = restoreGeometry(settings->value("MainForm/Geometry").toByteArray());
    // A block that reads but puts the window on no screen is as damaged as one that does not read.
    bool onScreen = false;
    for (const QScreen* screen : QGuiApplication::screens())
      onScreen = onScreen || screen->availableGeometry().intersects(geometry());
    if (!restored || !onScreen || geometry().isEmpty()) {
      GlobalLog("TKelmoViewImpl: MainForm/Geometry does not restore; the window takes its default geometry");
      restored = false;
      setWindowState(windowState() & ~Qt::WindowMaximized);
    }
  }
  if (!restored) setGeometry(DefaultGeometry());
  // The normal rectangle the toolbar returns to from the full state.
  if (restored) openerToolbar_->savedNormalGeometry = geometry();

  const bool full = settings->value("MainForm/GeometryFull", 1).toInt() == 1;
  if (full) setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
  if (full || (windowState() & Qt::WindowMaximized)) {
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (screen != nullptr) {
      const QRect area = screen->availableGeometry();
      // The frame the platform reports now (none for a frameless window).
      const int dx = (frameGeometry().width() - width()) / 2;
      const int dy = (frameGeometry().height() - height()) / 2;
      setGeometry(QRect(area.x() + dx, area.y() + dy, area.width(), area.height() - 2 * dy));
    }
    // After the geometry, which a window drops its maximised state for.
    setWindowState(windowState() | Qt::WindowMaximized);
  }
}

void TKelmoViewImpl::ShowStlLibraryDialog() {
  // With the cloud client the dialog lists the collections to download while it is logged in.
  auto dialog = std::make_unique<TSTLBaseWidget>(zqpClient, nullptr);
  if (const QScreen* primary = QGuiApplication::primaryScreen())
    dialog->move(dialog->x(), primary->geometry().height() / 2 - dialog->height() / 2);
  auto cover = std::make_unique<QWidget>(nullptr, Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
  cover->setObjectName("stlLibraryCover");
  cover->setWindowOpacity(0.7);
  cover->setAttribute(Qt::WA_StyledBackground);
  cover->setStyleSheet("background: rgb(0, 0, 0);");
  cover->setGeometry(0, 0, width(), height());
  cover->show();
  dialog->exec();
}
