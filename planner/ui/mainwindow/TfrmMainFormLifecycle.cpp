// The main window's construction, first show and destruction.
//
// The constructor runs, in order: the base and the start flags; the window's icon, style, state
// (maximised, full screen, no title-bar buttons) and the run's flags (ConstructLifecycleFirst);
// the report data and the fonts; the collections, the views and the view controls (the
// constructor in TfrmMainForm.cpp); then the settings and mode switches, the main toolbar, the
// viewer toolbar, the size of the first screen, the toolbar connections, the undo buttons' texts
// and the implant preview and information window (ConstructLifecycleLast).

#include "TfrmMainForm.h"

#include "DataFolder.h"
#include "GlobalSettings.h"
#include "PlannerGlobals.h"
#include "PlannerModuleTable.h"
#include "TImplantInformation.h"
#include "TImplantPreview.h"
#include "TItem2DCollection.h"
#include "TItem3DCollection.h"
#include "TLayoutManager.h"
#include "TLayoutType.h"
#include "TMainToolbar.h"
#include "TReportData.h"
#include "TSimpleLogger.h"
#include "TVLViewerToolbar.h"
#include "Ui_TfrmMainFormClass.h"
#include "Ui_createSurgicalGuideFrm.h"
#include "Ui_matchingWizardFrm.h"
#include "Ui_modelUndercutFrm.h"
#include "xKelmoCAD.h"

#include <QAction>
#include <QGuiApplication>
#include <QIcon>
#include <QScreen>
#include <QToolButton>

// The planner's mode switches, read from the settings when the main window is built.
int vesselAnalysisMode = 0;
int sorbelixMode = 0;
int freeFormMode = 0;

namespace {

// The viewer toolbar's widgets the main window darkens, and the ones it takes over.
constexpr int kDarkenedViewerWidgets[] = {4, 26};
constexpr int kWindowViewerWidgets[] = {4, 26, 33};

}  // namespace

void TfrmMainForm::ConstructLifecycleFirst() {
  xKelmoCAD& cad = xKelmoCAD::Instance();
  cad.SetProjectPath(QString(), QString());
  cad.AddToolChangeListener(this);
  cad.AddUndoChangeListener(this);
  setWindowIcon(QIcon(ApplicationFolder() + "icon.png"));
  setStyleSheet(
      "TfrmMainForm { background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #f0f0f0, stop: 1 "
      "#323232);}");
  setWindowState(windowState() | Qt::WindowMaximized | Qt::WindowFullScreen);
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint);
  spareChild = new QWidget(this);
  startInDentalWizard = (startFlags & kPlannerFlagStartInDentalWizard) != 0;
  GlobalLog(startInDentalWizard ? "Start in Zavoda Zuzeza set to TRUE" : "Start in Zavoda Zuzeza set to FALSE");
  delete tReportData;
  tReportData = new TReportData();
  LoadFonts();
}

void TfrmMainForm::ConstructLifecycleLast() {
  WriteSettingInt("MainSettings", "CurrentGroupButtonShowAll", 0);
  vesselAnalysisMode = ReadSettingInt("MainSettings", "IsVesselAnalysis", 0) == 1 ? 1 : 0;
  sorbelixMode = ReadSettingInt("MainSettings", "SorbelixMode", 0);
  freeFormMode = ReadSettingInt("MainSettings", "FreeFormMode", 0);

  mainToolbar = new TMainToolbar("Main Toolbar", startFlags, this);
  mainToolbar->hide();
  viewerToolbar = new TVLViewerToolbar(this, 0);
  for (int index : kDarkenedViewerWidgets)
    viewerToolbar->GetWidget(index)->setStyleSheet("background-color: rgba(0, 0, 0, 92%);");
  SizeToFirstScreen();
  // The rectangle the window takes when the mode toolbar switches it from full-screen to windowed.
  viewerToolbar->SetNormalGeometry(geometry());
  viewerToolbar->lower();
  matchingHost = new QWidget(this);
  matchingHost->hide();
  matchingForm = new Ui_matchingWizardFrm();
  matchingForm->setupUi(matchingHost);
  PrepareRegistrationPage();
  for (int index : kWindowViewerWidgets) {
    QWidget* widget = viewerToolbar->GetWidget(index);
    widget->setParent(this);
    widget->hide();
  }

  connect(mainToolbar, &TMainToolbar::toolbarMovedSignal, this, &TfrmMainForm::toolbarMovedSlot);
  TItem2DCollection* items = tItem2DCollection.get();
  connect(items, &TItem2DCollection::finishAnnotation, mainToolbar, &TMainToolbar::annotationFinish);
  connect(items, &TItem2DCollection::finishDistance, mainToolbar, &TMainToolbar::distanceFinish);
  connect(items, &TItem2DCollection::finishAngle, mainToolbar, &TMainToolbar::angleFinish);
  connect(items, &TItem2DCollection::finishPoly, mainToolbar, &TMainToolbar::polyFinish);
  connect(items, &TItem2DCollection::finishSculpting, mainToolbar, &TMainToolbar::sculptingFinish);

  // Saving and handing over the plan: the viewer toolbar's save button and the finish page's
  // send button.
  connect(viewerToolbar->btnSave, &QToolButton::clicked, this, [this] { SaveProjectFile(); });
  // The viewer toolbar's More entries that the main toolbar answers.
  connect(viewerToolbar->screenshotAction, &QAction::triggered, mainToolbar, &TMainToolbar::takeScreenshot);
  connect(viewerToolbar->settingsAction, &QAction::triggered, mainToolbar, [this] { mainToolbar->settingsSelected(); });
  connect(viewerToolbar->helpAction, &QAction::triggered, mainToolbar, &TMainToolbar::stlLibrarySelected);
  connect(viewerToolbar->exportGuideToolsAction, &QAction::triggered, mainToolbar, &TMainToolbar::exportModelTools);
  connect(viewerToolbar->importGuideToolsAction, &QAction::triggered, mainToolbar, &TMainToolbar::importModelTools);
  if (ui->sendProjectBtn)
    connect(ui->sendProjectBtn, &QAbstractButton::clicked, this, [this] { sendProjectToDentist(); });

  UpdateUndoInformation(nullptr);

  implantPreview = new TImplantPreview(this, 0);
  implantPreview->hide();
  implantInformation = new TImplantInformation(this, 0);
  implantInformation->hide();
  PlaceInGeneratedForm();
}

void TfrmMainForm::SizeToFirstScreen() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->geometry();
  const int w = area.width();
  const int h = area.height();
  viewerToolbar->SetArea(QRect(QPoint(20, 80), QPoint(w - 61, h - 71)));
  setGeometry(0, 0, w, h);
  setFixedSize(w, h);
}

void TfrmMainForm::ShowForTheFirstTime() {
  inFirstShow = true;
  GlobalLog("ShowForTheFirstTime->Begin");
  show();
  GlobalLog("ShowForTheFirstTime->InitLayout");
  // Showing the window may have made the layouts already.
  if (!tLayoutManager) InitLayout();
  GlobalLog("ShowForTheFirstTime->End");
  if (mainToolbar) mainToolbar->contrastButtonPressed(false);
  frameBorderWidth = (frameGeometry().width() - rect().width()) / 2;
  OnChangeItemCount(0);
  inFirstShow = false;
  if (tItem3DCollection) tItem3DCollection->CheckCollisions(nullptr, 0);
}

void TfrmMainForm::DestroyLifecycleFirst() {
  xKelmoCAD& cad = xKelmoCAD::Instance();
  if (cad.IsCreated()) cad.StopModule();
  cad.RemoveUndoChangeListener(this);
  cad.RemoveToolChangeListener(this);
  closingDown = true;
  // The sectional view's planes leave the views while they still exist.
  EndSectionalView();
  if (mainToolbar) {
    WriteSettingInt("MainSettings", "ToolBarOrientation", mainToolbar->Orientation());
    if (startFlags != kPlannerFlagCreateStl) mainToolbar->removeAddedTools();
  }
  delete tReportData;
  tReportData = nullptr;
  delete matchingForm;
  matchingForm = nullptr;
  delete surgicalGuideForm;
  surgicalGuideForm = nullptr;
  delete modelUndercutForm;
  modelUndercutForm = nullptr;
}

void TfrmMainForm::DestroyLifecycleLast() { GlobalLog("Program END"); }

void TfrmMainForm::SetCreateText(const QString& text, int flags) {
  startFlags = flags;
  if (flags & kPlannerFlagCreateStl) surfaceOutputPath = text;
}

// The CAD tool panels of the main window come with the CAD module's tools.

void TfrmMainForm::OnCADUndoChanged(IxKelmoCADUndoChangeEvent*) { UpdateUndoInformation(nullptr); }

void TfrmMainForm::LayOutFinishPageAfterFirstShow() {
  // The finish page of a run without a volume was laid out while the window was still hidden.
  if (VolumeMode != kVolumeModeNoVolume || !tLayoutManager) return;
  if (tLayoutManager->GetLayoutType() != _WIZARD_FINISH) return;
  tLayoutManager->SetLayoutType(_LAYOUT_IMPLANT_SLIDES);
  tLayoutManager->SetLayoutType(_WIZARD_FINISH);
}

void TfrmMainForm::ArrangeForNewSize() {
  if (tLayoutManager && HasGeneratedForm()) tLayoutManager->OnMainWindowResized(ui->pnlParent->geometry());
}
