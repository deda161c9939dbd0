#include "TKelmoViewImpl.h"

#include "ResourcePaths.h"
#include "TSimpleLogger.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

TKelmoViewImpl* g_browserWindow = nullptr;

// The program's dark theme with its orange accent.
const char* const kStyleSheet = R"(
QWidget { font-family: "Segoe UI"; font-size: 13px; }
QMainWindow, QWidget#centralWidget { background-color: #232529; }
QLabel { color: #e6e6e6; }
QLabel#titleLabel { color: #ff8c3c; font-family: "Segoe UI Semibold"; font-size: 22px; }
QLabel#statusLabel { color: #a0a4ab; }
QTableWidget { background-color: #2b2e33; alternate-background-color: #30343a; color: #e6e6e6;
               gridline-color: #3a3e45; border: 1px solid #3a3e45;
               selection-background-color: #ff8c3c; selection-color: #000000; }
QHeaderView::section { background-color: #33373d; color: #e6e6e6; border: none;
                       border-right: 1px solid #23252a; padding: 4px; }
QTableCornerButton::section { background-color: #33373d; border: none; }
)";

const QStringList& StudyColumns() {
  static const QStringList columns = {"Patient name", "Patient ID",  "Birth date",
                                      "Study date",   "Description", "Modality"};
  return columns;
}

}  // namespace

TKelmoViewImpl::TKelmoViewImpl(QWidget* parent, int /*flags*/) : KelmoOpen(parent) {
  CreateGlobalLogger("logOpen.txt");
  GlobalLog("TKelmoViewImpl::TKelmoViewImpl Start");
  BuildWindow();
  GlobalLog("TKelmoViewImpl::TKelmoViewImpl End");
}

TKelmoViewImpl::~TKelmoViewImpl() {
  if (g_browserWindow == this) {
    g_browserWindow = nullptr;
  }
}

TKelmoViewImpl* TKelmoViewImpl::Global() { return g_browserWindow; }

void TKelmoViewImpl::SetGlobal(TKelmoViewImpl* window) { g_browserWindow = window; }

void TKelmoViewImpl::BuildWindow() {
  setWindowTitle("Varnolith");
  setWindowIcon(QIcon(ResourceFolder() + "icon.png"));
  setStyleSheet(kStyleSheet);
  resize(1280, 800);

  auto* central = new QWidget(this);
  central->setObjectName("centralWidget");
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(16, 12, 16, 12);

  auto* title = new QLabel("Varnolith", central);
  title->setObjectName("titleLabel");
  layout->addWidget(title);

  startupNotice_ = new QLabel(tr("Starting..."), central);
  layout->addWidget(startupNotice_);

  studiesPanel_ = new QWidget(central);
  auto* panelLayout = new QVBoxLayout(studiesPanel_);
  panelLayout->setContentsMargins(0, 0, 0, 0);
  studiesTable_ = new QTableWidget(0, StudyColumns().size(), studiesPanel_);
  studiesTable_->setObjectName("studiesTable");
  studiesTable_->setHorizontalHeaderLabels(StudyColumns());
  studiesTable_->setAlternatingRowColors(true);
  studiesTable_->setSelectionBehavior(QAbstractItemView::SelectRows);
  studiesTable_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  studiesTable_->verticalHeader()->hide();
  studiesTable_->horizontalHeader()->setStretchLastSection(true);
  studiesTable_->horizontalHeader()->setDefaultSectionSize(180);
  panelLayout->addWidget(studiesTable_);
  studiesPanel_->hide();
  layout->addWidget(studiesPanel_, 1);

  status_ = new QLabel(central);
  status_->setObjectName("statusLabel");
  status_->setWordWrap(true);
  status_->setText(tr("Not built yet: the study database with its tables, DICOM import, patient CDs "
                      "and the cloud STL library. The studies table stays empty. A series or project "
                      "opens in the planner from the command line: a list file of DICOM files and a "
                      "folder, or a project file (.pr) and a folder."));
  layout->addWidget(status_);

  setCentralWidget(central);
}

void TKelmoViewImpl::CompleteFirstShow() {
  startupNotice_->hide();
  QCoreApplication::processEvents();
  studiesPanel_->show();
  FillStudiesTable();
}

void TKelmoViewImpl::FillStudiesTable() {
  // The XML study database is not built yet: there is nothing to list.
  studiesTable_->setRowCount(0);
  GlobalLog("TKelmoViewImpl::CompleteFirstShow: the study database is not available yet");
}

void TKelmoViewImpl::SetTablesEnabled(bool enabled) { studiesTable_->setEnabled(enabled); }

QString TKelmoViewImpl::StatusText() const { return status_->text(); }
