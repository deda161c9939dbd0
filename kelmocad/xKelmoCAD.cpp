#include "xKelmoCAD.h"

#include "xCADProjectRecords.h"
#include "xMeshProgressRunners.h"

#include "DataFolder.h"
#include "IxPlannerScene.h"
#include "xPlannerExchange.h"
#include "GlobalSettings.h"
#include "AttachOrientationCube.h"
#include "TCADSectionalViewWidget.h"
#include "TCubeIndicator.h"
#include "ResizeFollower.h"
#include "TObjectsTreeListWidget.h"
#include "x3DViewWidget.h"
#include "xCADDefaults.h"
#include "xCADLog.h"
#include "xCudaValidate.h"
#include "xDocument.h"
#include "xFrameWidget.h"
#include "xGpuDistanceMapJob.h"
#include "xGpuSupport.h"
#include "xImplantLibrary.h"
#include "xInputMode.h"
#include "xKelmoCADObserver.h"
#include "xMPRData.h"
#include "xPickWidget.h"
#include "xPlannerSliceRecords.h"
#include "xPoissonReconstruct.h"
#include "xPoissonRunner.h"
#include "xResliceData.h"
#include "xToolFactory.h"
#include "xUndoManager.h"
#include "xUndoStack.h"
#include "xWidget.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>

#include <vtkCamera.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkRenderer.h>

#include <algorithm>
#include <cstdint>

namespace {

// The width the segmentation pages keep free at the right of their views for the two panels.
constexpr int kPanelColumnWidth = 320;

void ToBytes(const QColor& colour, std::uint8_t rgb[3]) {
  rgb[0] = std::uint8_t(colour.red());
  rgb[1] = std::uint8_t(colour.green());
  rgb[2] = std::uint8_t(colour.blue());
}

QByteArray ReadWhole(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The tool library's part of the runtime: the factory and the permanent pick widget.
void InstallTools(xInputMode& mode) {
  InstallToolFactory(&mode);
  mode.SetPickWidget(std::make_unique<xPickWidget>());
}

// The document decides while it is constructed whether the GPU kernels may run: the device check
// is installed first, so that every CAD start writes its finding to logCAD.txt.
std::shared_ptr<xDocument> MakeDocument() {
  xGpuSupport::SetCheck([] { return CUDA::Validate(); });
  return std::make_shared<xDocument>(AppDataFolder());
}

}  // namespace

xKelmoCAD& xKelmoCAD::Instance() {
  static xKelmoCAD instance;
  return instance;
}

xKelmoCAD::xKelmoCAD() : document(MakeDocument()) {
  if (QGuiApplication* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    if (QScreen* screen = app->primaryScreen()) SetCADDevicePixelRatio(double(int(screen->devicePixelRatio())));
  InstallSettingsCallbacks();
  // A folder in a Windows form (from a settings file written there) counts as unset.
  if (!SettingExists(QStringLiteral("ImplantLibrary"), QStringLiteral("Path")) ||
      xImplantLibrary::IsWindowsPath(ReadSettingString(QStringLiteral("ImplantLibrary"), QStringLiteral("Path"), QString())))
    WriteSettingString(QStringLiteral("ImplantLibrary"), QStringLiteral("Path"), xImplantLibrary::DefaultPath());
}

xKelmoCAD::~xKelmoCAD() {
  if (IsCreated()) document->Destroy();
  viewLayout = nullptr;
  projectFolder.clear();
  projectName.clear();
  document.reset();
}

int xKelmoCAD::GetModeForLayout(int layoutType) {
  switch (layoutType) {
    case 27:
    case 28:
    case 33:
    case 34:
      return 1;
    default:
      // The bone and the tooth segmentation, each with its own file pair.
      if (layoutType == 53) return 4;
      if (layoutType == 54) return 5;
      return layoutType >= 35 && layoutType <= 52 ? 3 : 0;
  }
}

xViewLayout* xKelmoCAD::StartModule(QWidget* /*parent*/, QWidget* mainWindowWidget, int layoutType) {
  Log(QStringLiteral("Load Start"));
  if (viewLayout) return viewLayout;

  const QColor first = ReadSettingColor(QStringLiteral("Volume"), QStringLiteral("Background_Color"), QColor(0, 0, 0));
  const QColor second =
      ReadSettingColor(QStringLiteral("Volume"), QStringLiteral("Background_Color_2"), QColor(160, 160, 164));
  std::uint8_t rgb[3];
  xCADDefaults* defaults = GetCADDefaults();
  ToBytes(first, rgb);
  defaults->SetViewBackground(rgb);
  ToBytes(second, rgb);
  defaults->SetViewBackground2(rgb);
  const std::uint8_t black[3] = {0, 0, 0}, white[3] = {255, 255, 255};
  defaults->Set2DViewBackground(black);
  defaults->Set2DViewBackground2(black);
  defaults->SetProgressColor(black);
  defaults->SetProgressTextColor(white);

  // The project's record classes are known before a project is read, and the scene's contact
  // computation before the runtime is built.
  RegisterCADProjectRecords();
  // A parent widget deleted since it was set (a main window gone) parents nothing.
  document->SetParentWidget(parentWidget.data());
  // Before the views exist: each slice view takes its image at construction, the 3D view the
  // volume prop.
  FillSliceRecords();
  viewLayout = document->Create(&xKelmoCADObserver::Instance(), 0, InstallTools);
  cubeIndicator = AttachOrientationCube(viewLayout->FindFrame(0));
  mainWindow = mainWindowWidget;
  // Long mesh filters and jobs run behind the progress dialog while the module runs.
  InstallMeshProgressRunners();
  // The cut by a loop reads its side from the Poisson surface through the loop.
  SetPoissonRunner(&PoissonReconstructDefault);
  // The signed distance maps go to the GPU job while the document's device check said yes.
  InstallGpuDistanceMapRunner();

  const QString resources = QCoreApplication::applicationDirPath() + "/../Resources/";
  xDocument::SetTrayMesh(ReadWhole(resources + "tray_model.stl"), 0);
  xDocument::SetTrayMesh(ReadWhole(resources + "tray_retention.stl"), 1);
  Log(QStringLiteral("Load End"));

  document->SetMode(GetModeForLayout(layoutType));
  guideLayout = layoutType;
  const bool reconstruction = layoutType >= 35 && layoutType <= 54;
  objectsMirrorSuppressed = reconstruction;
  propertyMirrorSuppressed = reconstruction;
  if (reconstruction) {
    if (x3DViewWidget* view = viewLayout->Get3DView()) {
      // The segmentation pages show the slice views beside the 3D view, which the panels would
      // cover there: they stand on the views' host instead, in a column no view lies under.
      xFrameWidget* frame = viewLayout->FindFrame(0);
      QWidget* host = IsSegmentationMode(GetModeForLayout(layoutType)) && frame ? frame->parentWidget() : nullptr;
      panelsApart = host != nullptr;
      panelColumn = QRect();
      QWidget* parent = host ? host : view;
      objectsTree = new TObjectsTreeListWidget(parent);
      sectionalView = new TCADSectionalViewWidget(parent);
      // A later arrangement (a step's other view layout, a new window size) moves them along.
      new vl::cad::ResizeFollower(objectsTree, parent, [this] { LayoutPanels(); });
      if (host) {
        objectsTree->show();
        sectionalView->show();
      }
    }
  }
  FireCADModulStart();
  if (xInputMode* input = GetInputMode()) input->xToolChangeEventSource::AddListener(this);
  return viewLayout;
}

void xKelmoCAD::FillSliceRecords() {
  xPlannerSliceVolume volume;
  if (!plannerScene || !plannerScene->GetSliceVolume(volume) || !volume.image) return;
  std::unique_ptr<xMPRData> mpr = MakePlannerMPRData(volume);
  if (!mpr) return;
  std::unique_ptr<xResliceData> curve = MakePlannerResliceData(volume.curve, volume.image);
  // The records of an earlier run are the runtime's, as the document's teardown treats them.
  delete *GetVolumePropSlot();
  *GetVolumePropSlot() = mpr.release();
  delete *GetResliceDataSlot();
  *GetResliceDataSlot() = curve.release();
  Log(QStringLiteral("Slice views: CT %1 x %2 x %3, %4")
          .arg(volume.image->GetDimensions()[0])
          .arg(volume.image->GetDimensions()[1])
          .arg(volume.image->GetDimensions()[2])
          .arg(*GetResliceDataSlot() ? QStringLiteral("dental curve of %1 samples").arg(GetResliceData()->GetSampleCount())
                                     : QStringLiteral("no dental curve")));
}

void xKelmoCAD::StopModule() {
  if (!IsCreated()) return;
  // The planner's results are stale where the module made them and they were not exported.
  const bool resultsStale = !guideResultsExported;
  SetTool(0);
  NoteHeldContourItem();
  FireCADModulEnd();
  RemoveMeshProgressRunners();
  // Panels on the views' host would outlast the views.
  delete objectsTree.data();
  delete sectionalView.data();
  panelsApart = false;
  panelColumn = QRect();
  document->Destroy();
  xKelmoCADObserver::Instance().RestoreAllCursors();
  viewLayout = nullptr;
  objectsTree = nullptr;
  sectionalView = nullptr;
  cubeIndicator = nullptr;
  // Left without export, a planner result that the load took over stays as it was (the user
  // cancelled its edit); one the module made meanwhile is stale.
  if (resultsStale && plannerScene) {
    const QString stale[] = {PlannerNameOfGuideKind(trayMode ? 26 : 25), PlannerNameOfGuideKind(trayMode ? 28 : 27)};
    const std::vector<xPlannerSceneItem> items = plannerScene->GetItems();
    for (const QString& name : stale) {
      const bool madeMeanwhile = std::any_of(items.begin(), items.end(), [&](const xPlannerSceneItem& item) {
        return item.name == name &&
               std::find(loadedResults.begin(), loadedResults.end(), item.item) == loadedResults.end();
      });
      if (madeMeanwhile) plannerScene->DeleteItems(name);
    }
  }
  loadedResults.clear();
  guideResultsExported = true;
}

int xKelmoCAD::GetMode() const { return IsCreated() ? document->GetMode() : 0; }

void xKelmoCAD::SetParentWidget(QWidget* parent) {
  parentWidget = parent;
  document->SetParentWidget(parent);
}

QWidget* xKelmoCAD::GetParentWidget() const { return parentWidget.data(); }

void xKelmoCAD::Log(const QString& text) const {
  if (xCADLog* log = GetCADLog()) log->Write(text.toStdString(), true);
}

// ---- tools -----------------------------------------------------------------------------------------

bool xKelmoCAD::SetTool(int toolId, xObject** params) {
  xInputMode* input = IsCreated() ? GetInputMode() : nullptr;
  return input ? input->SetTool(toolId, nullptr, params ? *params : nullptr) : false;
}

int xKelmoCAD::GetCurrentToolId() const {
  xInputMode* input = IsCreated() ? GetInputMode() : nullptr;
  return input ? input->GetToolId() : 0;
}

xWidget* xKelmoCAD::GetActiveToolWidget() const {
  xInputMode* input = IsCreated() ? GetInputMode() : nullptr;
  return input ? input->GetActiveWidget() : nullptr;
}

bool xKelmoCAD::AppendActiveToolParameters(xToolParameterList& out) const {
  if (!IsCreated()) return false;
  for (const auto& [title, object] : xDocument::GetToolParameters())
    if (auto* params = qobject_cast<xToolParams*>(object)) out.emplace_back(title, params);
  return true;
}

void xKelmoCAD::SetLayoutType(int layoutType) {
  if (plannerScene) plannerScene->SetLayoutType(layoutType, false, true);
}

bool xKelmoCAD::RemoveToolChangeListener(IxToolChangeEvent* listener) {
  xInputMode* input = IsCreated() ? GetInputMode() : nullptr;
  if (!input) return false;
  input->xToolChangeEventSource::RemoveListener(listener);
  return true;
}

void xKelmoCAD::OnToolChanged(IxToolChangeEvent*, int tool, int) {
  FireCADToolChanged(nullptr, tool);
  FireCADUndoChanged(nullptr);
}

void xKelmoCAD::OnToolStateChanged(IxToolChangeEvent*) { FireCADToolStateChanged(nullptr); }

bool xKelmoCAD::SetPropertyRange(int propertyId, double value, double minimum, double maximum, double step) {
  return xDocument::SetToolPropertyRange(propertyId, float(value), float(minimum), float(maximum), float(step));
}

// ---- undo ------------------------------------------------------------------------------------------

namespace {

xUndoManager* RunningUndo(bool created) { return created ? GetUndoManager() : nullptr; }

}  // namespace

bool xKelmoCAD::CanUndo() const {
  xUndoManager* undo = RunningUndo(IsCreated());
  return undo && undo->CanUndo();
}

bool xKelmoCAD::CanRedo() const {
  xUndoManager* undo = RunningUndo(IsCreated());
  return undo && undo->GetGroupCount() > 0 && undo->GetCursor() < undo->GetGroupCount();
}

void xKelmoCAD::Undo() {
  if (xUndoManager* undo = RunningUndo(IsCreated())) undo->Undo();
}

void xKelmoCAD::Redo() {
  if (xUndoManager* undo = RunningUndo(IsCreated())) undo->Redo();
}

QString xKelmoCAD::GetUndoText() const {
  xUndoManager* undo = RunningUndo(IsCreated());
  return undo ? QString::fromStdString(undo->GetUndoText()) : QString();
}

QString xKelmoCAD::GetRedoText() const {
  xUndoManager* undo = RunningUndo(IsCreated());
  return undo ? QString::fromStdString(undo->GetRedoText()) : QString();
}

void xKelmoCAD::ClearUndo() {
  if (xUndoManager* undo = RunningUndo(IsCreated())) undo->Clear();
}

// ---- listeners -------------------------------------------------------------------------------------

void xKelmoCAD::AddToolChangeListener(IxKelmoCADToolChangeEvent* listener) {
  xKelmoCADToolChangeEventSource::AddListener(listener);
}
void xKelmoCAD::RemoveToolChangeListener(IxKelmoCADToolChangeEvent* listener) {
  xKelmoCADToolChangeEventSource::RemoveListener(listener);
}
void xKelmoCAD::AddUndoChangeListener(IxKelmoCADUndoChangeEvent* listener) {
  xKelmoCADUndoChangeSource::AddListener(listener);
}
void xKelmoCAD::RemoveUndoChangeListener(IxKelmoCADUndoChangeEvent* listener) {
  xKelmoCADUndoChangeSource::RemoveListener(listener);
}

void xKelmoCAD::NotifyToolChanged(int toolId) const { FireCADToolChanged(nullptr, toolId); }

void xKelmoCAD::NotifyUndoChanged() const { FireCADUndoChanged(nullptr); }

// ---- views -----------------------------------------------------------------------------------------

namespace {

x3DViewWidget* RunningView(bool created) { return created ? GetDocument3DView() : nullptr; }

}  // namespace

void xKelmoCAD::SetViewOrientation(int preset) {
  if (x3DViewWidget* view = RunningView(IsCreated())) view->SetOrientationPreset(preset);
}

void xKelmoCAD::SetBackgroundColors(const QColor& first, const QColor& second) {
  if (x3DViewWidget* view = RunningView(IsCreated())) view->SetBackgroundColors(first, second);
}

bool xKelmoCAD::CopyPlannerCamera(vtkCamera* camera) { return IsCreated() && xDocument::SetCamera3D(camera); }

bool xKelmoCAD::ResetCamera() { return IsCreated() && xDocument::ResetCamera3D(nullptr); }

void xKelmoCAD::SetViewWindowCenter(double x, double y, int left, int top, int width, int height) {
  // The rectangle is what the panels leave free: the slice views are arranged inside it, the 3D
  // view centres its scene in it and the orientation cube keeps its corner.
  QRect free = width > 0 && height > 0 ? QRect(left, top, width, height) : QRect();
  // On the segmentation pages the panels' column is no part of the views' area.
  panelColumn = QRect();
  if (panelsApart && free.width() > 2 * kPanelColumnWidth) {
    panelColumn = free.adjusted(free.width() - kPanelColumnWidth, 0, 0, 0);
    free.setRight(panelColumn.left() - 1);
  }
  if (cubeIndicator && !free.isEmpty()) SetOrientationCubeArea(cubeIndicator, free);
  if (viewLayout) viewLayout->SetFreeArea(free);
  LayoutPanels();
  if (!free.isEmpty()) return;
  x3DViewWidget* view = RunningView(IsCreated());
  vtkRenderer* renderer = view ? view->GetRenderer() : nullptr;
  if (vtkCamera* camera = renderer ? renderer->GetActiveCamera() : nullptr) camera->SetWindowCenter(x, y);
}

TObjectsTreeListWidget* xKelmoCAD::GetObjectsTreePanel() const { return objectsTree; }

TCADSectionalViewWidget* xKelmoCAD::GetSectionalViewPanel() const { return sectionalView; }

QWidget* xKelmoCAD::Get3DViewArea() const { return viewLayout ? viewLayout->Get3DView() : nullptr; }

TCubeIndicator* xKelmoCAD::GetCubeIndicator() const { return cubeIndicator; }

void xKelmoCAD::LayoutPanels() {
  QWidget* parent = objectsTree ? objectsTree->parentWidget()
                                : (sectionalView ? sectionalView->parentWidget() : nullptr);
  if (!parent) return;
  if (panelsApart) {
    // The column's own area, else the host's right edge; the sectional view panel over the tree.
    QRect column = panelColumn;
    if (column.isEmpty()) column = parent->rect().adjusted(std::max(0, parent->width() - kPanelColumnWidth), 0, 0, 0);
    const int right = column.right() - 10;
    int top = column.top();
    if (sectionalView) {
      sectionalView->setMinimumWidth(300);
      sectionalView->move(right - 299, top);
      sectionalView->raise();
      top += sectionalView->height() + 6;
    }
    if (objectsTree) {
      objectsTree->setGeometry(QRect(QPoint(right - 249, top), QPoint(right, std::min(top + 399, column.bottom()))));
      objectsTree->raise();
    }
    return;
  }
  const int p = parent->geometry().right() - parent->geometry().left();
  int d = 0;
  if (objectsTree) {
    objectsTree->setGeometry(QRect(QPoint(p - 259, 107), QPoint(p - 10, 506)));
    d = 250;
  }
  if (sectionalView) {
    sectionalView->setMinimumWidth(300);
    sectionalView->move(p - d - 309, 102);
  }
}
