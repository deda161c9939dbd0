#include "TfrmMainForm.h"

#include "CommandBarStyle.h"
#include "TVLViewerToolbar.h"

#include "CPRPanels.h"
#include "CPRReportExport.h"

#include "GlobalSettings.h"
#include "MessageBoxes.h"
#include "PlannerGlobals.h"
#include "TCPRPresenter.h"
#include "TCrossSectionSeries.h"
#include "TCPRProvider.h"
#include "TImageType.h"
#include "TItem2DCollection.h"
#include "TItem3DCollection.h"
#include "TItem3DViewClient.h"
#include "TLayoutManager.h"
#include "TMPRPresenter.h"
#include "TPlannerSceneBridge.h"
#include "TMPRProvider.h"
#include "TMeasurementPanel.h"
#include "TMeasurementToolbox.h"
#include "TAnnotations.h"
#include "TPolyObjectVTK.h"
#include "TPresenter2D.h"
#include "TPresenter3D.h"
#include "TPresenterWindow.h"
#include "TPresenterWindow2D.h"
#include "TPresenterWindow3D.h"
#include "TProgressSplash.h"
#include "TRawData.h"
#include "TRenderWindow.h"
#include "TSimpleLogger.h"
#include "TWidget2D.h"
#include "Ui_TfrmMainFormClass.h"
#include "x3DEngine.h"

#include <QAction>
#include <QActionGroup>
#include <QEvent>
#include <QLabel>
#include <QSplitter>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <new>

TfrmMainForm* frmmainform = nullptr;

namespace {

// Grey value of a voxel in the window: level - width / 2 is black, level + width / 2 white.
uchar WindowedGrey(int value, int width, int level) {
  const double w = std::max(width, 1);
  const double grey = (value - (level - w / 2.0)) / w * 255.0;
  return static_cast<uchar>(std::clamp(std::lround(grey), 0L, 255L));
}

// The view types of the pane, left to right.

}  // namespace

TfrmMainForm::TfrmMainForm(int startFlags, QWidget* parent, Qt::WindowFlags flags)
    : QMainWindow(parent, flags), startFlags(startFlags) {
  frmmainform = this;
  ui = new Ui_TfrmMainFormClass();
  ConstructLifecycleFirst();
  overlayFont = QFont(font().family(), 11);
  viewTextFont = overlayFont;
  labelFont = overlayFont;
  // The collection makes annotations through their class in the measuring tools.
  TAnnotations::InstallAnnotationMaker();
  tItem2DCollection = std::make_unique<TItem2DCollection>();
  SetPlannerServices(this);
  SetViewServices(this);
  InstallCadMirrors(true);
  TPlannerSceneBridge::Install(this);
  // The panoramic view's export runs the CPR report tool box.
  vl::InstallCPRReportExport();
  // The planning objects' meshes ask for a 3D render when their sections change.
  TPolyObjectVTK::SetRenderRequestHandler([this] { RequestRenderWindowRender(); });
  tItem3DCollection = std::make_unique<TItem3DCollection>();
  // A new plan has its multi-object selection from the start (a loaded project brings its own).
  tItem3DCollection->AddObject(_SELECTION, 0);
  item3DClient_ = std::make_unique<TItem3DViewClient>(*tItem3DCollection);
  BuildWindow();
  BuildControlCollection();
  BuildPanoramicFrameSliders();
  AttachCPRPanels(*this);
  ConstructLifecycleLast();
  vl::form::ApplyCommandBarStyle(*this, viewerToolbar ? viewerToolbar->MenuRow() : nullptr);
}

TfrmMainForm::~TfrmMainForm() {
  // The sculpting panel cancels its selection as it goes, while everything it touches is alive.
  DeleteSculptingWidget();
  DestroyLifecycleFirst();
  // The ruler panel clears its measurement while the collections and views still exist.
  CloseMeasurementWidget();
  // The items go while the services still answer and the views and the volume still exist.
  item3DClient_.reset();
  tItem3DCollection.reset();
  tItem2DCollection.reset();
  Release3DView();
  // The manager writes its settings on the way out; its windows and panels go with this window.
  delete tLayoutManager;
  tLayoutManager = nullptr;
  delete ui;
  ui = nullptr;
  if (&ViewServices() == static_cast<TViewServices*>(this)) SetViewServices(nullptr);
  InstallCadMirrors(false);
  TPlannerSceneBridge::Uninstall(this);
  TPolyObjectVTK::SetRenderRequestHandler(nullptr);
  TPlannerServices* replaced = SetPlannerServices(nullptr);
  if (replaced != this) SetPlannerServices(replaced);  // someone else's services stay
  if (xRawDataGlobal == rawData_.get()) xRawDataGlobal = nullptr;
  rawData_.reset();
  if (frmmainform == this) frmmainform = nullptr;
  CloseGlobalSettings();
  DestroyLifecycleLast();
}

void TfrmMainForm::BuildWindow() {
  resize(1024, 768);
  // The generated form: the view host pnlParent, where the layout manager puts its windows
  // (InitLayout), between the patient texts and the status line.
  ui->setupUi(this);
  setWindowTitle(tr("Varnolith Planner"));
  patientLabel_ = new QLabel(ui->centralWidget);
  patientLabel_->setObjectName("patientLabel");
  studyLabel_ = new QLabel(ui->centralWidget);
  studyLabel_->setObjectName("studyLabel");
  status_ = new QLabel(tr("Implants come from the STL library. Plan in the views with the toolbars and menus."),
                       ui->centralWidget);
  status_->setObjectName("statusLabel");
  status_->setWordWrap(true);
  ui->verticalLayout->insertWidget(0, patientLabel_);
  ui->verticalLayout->insertWidget(1, studyLabel_);
  // The top bar shows the patient and the project; these two stay out of the way while empty.
  patientLabel_->hide();
  studyLabel_->hide();
  ui->verticalLayout->addWidget(status_);
  // The cross sections along the panoramic curve, hidden until a grid is chosen; the window
  // arrangement places the pane beside the panorama.
  crossSectionPane_ = new TPresenterWindow2D(ui->pnlParent);
  crossSectionPane_->setObjectName("crossSectionPane");
  crossSectionPane_->SetShowZappers(ReadSettingInt("MainSettings", "ShowZappers", 0) != 0);
  crossSectionPane_->hide();
  // Without OpenGL the render window is the window's own from the start, so the planning objects
  // have their 3D side before the layouts exist.
  if (!TLayoutManager::Has3DViewSupport()) {
    renderWindow_ = std::make_unique<TPresenter3D>(rawData_.get());
    presenter3D_ = renderWindow_.get();
  }
  // The cross sections start as one coronal view; the grid comes with the user's choice.
  crossSectionPane_->InitPane(CORONAL, nullptr);
  if (TWidget2D* section = crossSectionPane_->GetWidget2DAt(0)) {
    section->AddClient(tItem2DCollection.get());
    section->AddClient(item3DClient_.get());
  }
  crossSectionPane_->SetPanoramicCurveQuery(
      [this] { return tItem3DCollection ? tItem3DCollection->GetCurrentCPRSource() : nullptr; });
  // Items drawn in a section that goes take the pane's remaining view.
  connect(crossSectionPane_, &TPresenterWindow2D::crossSectionsCleared, this, [this](TPresenterWindow2D* pane) {
    if (tItem2DCollection) tItem2DCollection->UpdateOwnerWidgets(pane);
  });
  BuildMeasureToolbar();
  BuildPlanToolbar();
  BuildCropBoxAction();
  BuildCrossSectionChoice();
  BuildVolumeMenus();
  BuildToolEntries();
  BuildLayoutMenu();
  BuildReportsMenu();
}

void TfrmMainForm::BuildMeasureToolbar() {
  measureBar_ = addToolBar(tr("Measure"));
  measureBar_->setObjectName("measureToolbar");
  auto* tools = new QActionGroup(measureBar_);
  tools->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
  distanceAction_ = measureBar_->addAction(tr("Distance"));
  angleAction_ = measureBar_->addAction(tr("Angle"));
  areaAction_ = measureBar_->addAction(tr("Area"));
  spacerAction_ = measureBar_->addAction(tr("Spacer"));
  spacerAngleAction_ = measureBar_->addAction(tr("Spacer Angle"));
  annotationAction_ = measureBar_->addAction(tr("Annotation"));
  for (QAction* action : {distanceAction_, angleAction_, areaAction_, annotationAction_}) {
    action->setCheckable(true);
    tools->addAction(action);
    connect(action, &QAction::toggled, this, [this, action](bool on) { StartMeasureTool(action, on); });
  }
  // The spacer tools open the ruler panel, which makes and removes the ruler item: "Spacer" is
  // checked while the panel is open, "Spacer Angle" opens it in angle mode.
  spacerAction_->setCheckable(true);
  connect(spacerAction_, &QAction::toggled, this, [this](bool on) { StartMeasureTool(spacerAction_, on); });
  connect(spacerAngleAction_, &QAction::triggered, this, [this] { StartMeasureTool(spacerAngleAction_, true); });
  // A finished item ends its tool.  The signal comes while the collection is still handling the
  // press, which goes on with its active item, so only the button goes up here.
  const auto release = [this](QAction* action) {
    itemFinishing_ = true;
    action->setChecked(false);
    itemFinishing_ = false;
  };
  connect(tItem2DCollection.get(), &TItem2DCollection::finishDistance, this,
          [this, release] { release(distanceAction_); });
  connect(tItem2DCollection.get(), &TItem2DCollection::finishAngle, this,
          [this, release] { release(angleAction_); });
  connect(tItem2DCollection.get(), &TItem2DCollection::finishPoly, this,
          [this, release] { release(areaAction_); });
  connect(tItem2DCollection.get(), &TItem2DCollection::finishAnnotation, this,
          [this, release] { release(annotationAction_); });
}

QAction* TfrmMainForm::GetMeasureAction(const QString& text) const {
  for (QAction* action :
       {distanceAction_, angleAction_, areaAction_, spacerAction_, spacerAngleAction_, annotationAction_})
    if (action->text() == text) return action;
  return nullptr;
}

int TfrmMainForm::ModeOfTool(const QAction* action) const {
  if (action == distanceAction_) return TItem2DCollection::kModeDistance;
  if (action == angleAction_) return TItem2DCollection::kModeAngle;
  if (action == annotationAction_) return TItem2DCollection::kModeAnnotation;
  return TItem2DCollection::kModePolygon;
}

void TfrmMainForm::StartMeasureTool(QAction* action, bool on) {
  if (action == spacerAction_ || action == spacerAngleAction_) {
    if (syncingSpacerTool_) return;
    // A tool in progress ends: the ruler item takes the next presses.
    tItem2DCollection->ClearMode();
    if (on != (measurementToolbox_ != nullptr)) showMeasurementWidget();
    if (action == spacerAngleAction_ && measurementToolbox_) SelectRulerAngleMode();
    return;
  }
  if (!on) {
    // Unchecked by the user (or by another tool): creation ends.
    const int mode = ModeOfTool(action);
    if (!itemFinishing_ && tItem2DCollection->GetMode() == mode) tItem2DCollection->ClearMode();
    return;
  }
  // A spacer still placing points would take every press.
  tItem2DCollection->ClearMode();
  tItem2DCollection->SetMode(ModeOfTool(action));
}

bool TfrmMainForm::eventFilter(QObject* watched, QEvent* event) {
  // The pressed view becomes the pane's current view before the items see the press: a new item
  // takes the current view as its own.
  LayoutHostEvent(watched, event);
  if (event->type() == QEvent::MouseButtonPress) {
    for (TWidget2D* view : SliceViews())
      if (view == watched)
        if (auto* pane = qobject_cast<TPresenterWindow*>(view->parentWidget())) pane->SetCurrentIndex(0);
  }
  return QMainWindow::eventFilter(watched, event);
}

void TfrmMainForm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (!tLayoutManager) InitLayout();
  // The views have their final sizes only once the layouts have run.
  if (!viewsFitted_) {
    viewsFitted_ = true;
    QTimer::singleShot(0, this, [this] { FitViews(); });
  }
}

void TfrmMainForm::ShowVolumeInViews() {
  // Before the layouts exist there are no views yet: InitLayout shows the volume in them.
  if (!tLayoutManager) return;
  for (TWidget2D* view : SliceViews()) {
    // The implant layout's strip shows cross sections in the coronal view's pane: a strip that
    // follows the panoramic curve keeps them.  Reset to the volume's centre, its first view drew
    // a coronal slice beside two cross sections (a volume change after an opened project's
    // layout was entered did that).
    auto* pane = qobject_cast<TPresenterWindow2D*>(view->parentWidget());
    const bool strip = pane && pane->GetWidgetCount() > 1 && pane->GetStrip()->IsFollowingCurve();
    if (!strip) static_cast<TMPRProvider*>(view->GetProvider())->ResetPlane();
    // Made before the volume, the slices' window was empty (a threshold at 0): they take the
    // volume's window, as the panorama and the cross sections below do.
    view->GetProvider()->ResetWindow();
    view->GetPresenter()->UpdateProvider();
    if (strip) pane->PlaceCrossSections(0.0, 0.0, nullptr, nullptr, 0, true);
  }
  // The panoramic view was made before the volume: it takes the volume's window now.
  if (TWidget2D* panoramic = panoramicPane_ ? panoramicPane_->GetWidget2DAt(0) : nullptr)
    panoramic->GetProvider()->ResetWindow();
  // So was the cross-section pane's view: through the volume's centre, in its window.
  if (TWidget2D* section = crossSectionPane_->GetWidget2DAt(0)) {
    if (auto* plane = dynamic_cast<TMPRProvider*>(section->GetProvider())) plane->ResetPlane();
    section->GetProvider()->ResetWindow();
    section->GetPresenter()->UpdateProvider();
  }
  FitViews();
  Update3DScouts();
}

void TfrmMainForm::FitViews() {
  if (!rawData_) return;
  for (TWidget2D* view : SliceViews()) {
    // A strip of cross sections along the curve keeps the scale its pane gave its sections.
    auto* pane = qobject_cast<TPresenterWindow2D*>(view->parentWidget());
    if (pane && pane->GetWidgetCount() > 1 && pane->GetStrip()->IsFollowingCurve()) continue;
    view->GetPresenter()->Resize(view->width(), view->height());
    view->GetPresenter()->FitToView();
    view->Draw(0);
  }
  if (crossSectionPane_->isVisible()) crossSectionPane_->FitViews();
}

// ---- services ---------------------------------------------------------------------------------

void TfrmMainForm::ShowStatusMessage(QString) {}


void TfrmMainForm::onSelectionChange() {
  GlobalLog("onSelectionChange 1");
  ShowSelectedImplant();
  if (tLayoutManager) tLayoutManager->RefreshImplantTables();
  RefreshVisibleWindows();
  GlobalLog("onSelectionChange 2");
}

void TfrmMainForm::RemoveItemName(const QString& name) {
  if (itemNames) itemNames->removeAll(name);
}

// The window keeps no current object and no implant mesh yet.
void TfrmMainForm::ForgetObject(TObject3D*) {}

// The collections advance the project splash while a project is written.
void TfrmMainForm::SetProgress(int percent) {
  if (projectSplash_) projectSplash_->SetProgress(percent);
}

// A stand-in: the 3D pane has no tool panel for its items, so nothing closes when the last goes.
void TfrmMainForm::CloseToolPanel(TPresenterWindow*) {}

TPresenterWindow* TfrmMainForm::GetPresenterWindow(int windowType, int includeHidden) {
  TPresenterWindow* window =
      tLayoutManager ? tLayoutManager->GetPresenterWindow(windowType, includeHidden != 0) : nullptr;
  // A 3D window without its view (no OpenGL on this display) serves nobody.
  if (auto* window3D = qobject_cast<TPresenterWindow3D*>(window); window3D && !window3D->GetView3D()) return nullptr;
  return window;
}

void TfrmMainForm::Draw(TPresenterWindow* window) {
  if (window) {
    window->Render(0, nullptr, 0);
  } else {
    RefreshVisibleWindows();
  }
}

void TfrmMainForm::RefreshVisibleWindows() {
  // The 2D windows redraw; the 3D view renders on its own requests.
  if (tLayoutManager) {
    for (TPresenterWindow* window : tLayoutManager->presenterWindows)
      if (window->isVisible() && TLayoutManager::WindowImageType(window) != IMAGE_3D) window->Render(0, nullptr, 0);
  }
  if (crossSectionPane_ && crossSectionPane_->isVisible()) crossSectionPane_->Render(0, nullptr, 0);
}

int TfrmMainForm::GetLayoutType() { return tLayoutManager ? tLayoutManager->currentLayoutType : 0; }

QString TfrmMainForm::StatusText() const { return status_->text(); }

void TfrmMainForm::ShowMiddleSlice() {
  const int* d = rawData_->GetDims();
  const int k = d[2] / 2;
  const int width = rawData_->GetWindowWidth();
  const int level = rawData_->GetWindowLevelValue();
  slice_ = QImage(d[0], d[1], QImage::Format_Grayscale8);
  for (int j = 0; j < d[1]; ++j) {
    uchar* line = slice_.scanLine(j);
    for (int i = 0; i < d[0]; ++i) line[i] = WindowedGrey(rawData_->GetVoxel(i, j, k), width, level);
  }
}
