// The layout manager's data, construction, Init, look-ups, drawing and predicates.
#include "TLayoutManager.h"

#include "DataFolder.h"
#include "GlobalSettings.h"
#include "ResourcePaths.h"
#include "TClickLabel.h"
#include "TCreateModelWidget.h"
#include "TCreateTrayWidget.h"
#include "TFreeModellation.h"
#include "TImageType.h"
#include "TItem3DCollection.h"
#include "TObject3D.h"
#include "TObjectType.h"
#include "TOrientationWidget.h"
#include "TPresenter3D.h"
#include "TPresenterWindow2D.h"
#include "TPresenterWindow3D.h"
#include "TSimpleLogger.h"
#include "TTabContentGuides.h"
#include "TTabContentModels.h"
#include "TTabContentSleeves.h"
#include "TThreeDWidget.h"
#include "TVLButton.h"
#include "TVLMaxillaMandible.h"
#include "TVLSelectToothWidget.h"
#include "TWidget2D.h"
#include "TWidget3D.h"
#include "TfrmMainForm.h"
#include "Ui_TfrmMainFormClass.h"
#include "Ui_guideToolsForm.h"
#include "Ui_teethLibraryFrm.h"
#include "TTeethLibraryStyle.h"
#include "xKelmoCAD.h"
#include "xUndercut.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QOpenGLContext>
#include <QPixmap>
#include <QToolButton>

#include <vtkMatrix4x4.h>
#include <vtkPolyDataNormals.h>

namespace {

// The constructor reads and the destructor writes under this group and key, so both must use the
// same pair or the choice is lost between runs.
constexpr char kLayoutGroup[] = "LayoutSettings";
constexpr char kImplantLayoutKey[] = "ImplantLayout";

// ImplantLayout 1 chooses the orthogonal views; 0 and any other value the cross-section strip.
int ImplantLayoutFromSetting(int value) { return value == 1 ? _LAYOUT_IMPLANT_ORTHO : _LAYOUT_IMPLANT_SLIDES; }

// The name is appended as it is, so any separator has to come from the folder string.
QString ResourceFile(const char* name) { return ResourceVLFolder() + QString::fromLatin1(name); }

// A click on the handle runs the main window's command (the panel slots live with its panels).
void ConnectToMainWindowSlot(TClickLabel* label, void (TfrmMainForm::*slot)()) {
  // Without a label or a main window no connection is made and the handle stays without a command.
  // The main window is the receiver, so Qt drops the connection when either side is destroyed.
  if (!label || !frmmainform) return;
  QObject::connect(label, &TClickLabel::clicked, frmmainform, slot);
}

}  // namespace

bool TLayoutManager::Has3DViewSupport() {
  const QString platform = QGuiApplication::platformName();
  // These platforms answer no before a context is even tried. Elsewhere the context below is a
  // mere probe that is destroyed on return.
  if (platform == "offscreen" || platform == "minimal") return false;
  QOpenGLContext context;
  return context.create();
}

TLayoutManager::TLayoutManager() {
  // 1. Own data.
  actorMatrix = vtkSmartPointer<vtkMatrix4x4>::New();
  // A new vtkMatrix4x4 is the identity, so these matrices move nothing until a registration or a
  // loaded project fills them.
  userMatrix = vtkSmartPointer<vtkMatrix4x4>::New();
  savedUserMatrix = vtkSmartPointer<vtkMatrix4x4>::New();
  // 2. The flags keep their initial values (header).  3. Settings.
  show3DForCPRLayouts = ReadSettingInt(QString(), "Show_3D_for_CPR_layouts", 1);
  currentLayoutType = _LAYOUT_NONE;
  implantLayoutType = ImplantLayoutFromSetting(ReadSettingInt(kLayoutGroup, kImplantLayoutKey, 0));
  // 5. Where side wizards return by default.
  outerReturnLayoutType = GetDefaultLayoutType();
  // GetDefaultLayoutType may return implantLayoutType, so both return types must be set after that
  // setting has been read.
  returnLayoutType = GetDefaultLayoutType();
  BuildPanels();
}

// Runs once, from the constructor. The widgets get the main window as Qt parent and are deleted by
// it, while the chart object, the form object and the marker vector are held by unique_ptr.
void TLayoutManager::BuildPanels() {
  QWidget* window = frmmainform;
  // 6. Marker vector, the 3D settings and orientation panels, the cross-section labels.
  sorbelixMarkers = std::make_unique<std::vector<TObject3D*>>();
  threeDWidget = new TThreeDWidget(window);
  // Qt shows a child together with its parent unless the child was hidden explicitly. Without this
  // call, and the same call on the panels below, they would all appear when the main window is
  // first shown.
  threeDWidget->hide();
  // The group tree stands beside the panel: it follows every placement (collapse, new buttons).
  QObject::connect(threeDWidget, &TThreeDWidget::geometryPlaced, threeDWidget,
                   [this] { PlaceGroupWidgetAtThreeDWidget(); });
  orientationWidget = new TOrientationWidget(window);
  orientationWidget->setStyleSheet("QWidget { background-color: black; }");
  orientationWidget->hide();
  // The loop variable is a reference to the pointer, so the new labels land in the array; a plain
  // copy would leave its entries null.
  for (QLabel*& label : crossSectionLabels) {
    label = new QLabel(window);
    label->hide();
  }
  // 7. The collapsible panel buttons.
  ConnectPanelButtons();
  panoramicPanelShown = true;
  crossSectionPanelShown = true;
  crossSectionPanelExpanded = false;
  matchingPanelShown = true;
  matchingPanelState = false;
  // 8. Tooth chooser, guide-tool library pages, jaw chooser on the tooth chooser's inner widget.
  selectToothWidget = new TVLSelectToothWidget(window);
  selectToothInner = selectToothWidget->GetInnerWidget();
  tabContentGuides = new TTabContentGuides(window);
  tabContentModels = new TTabContentModels(window);
  tabContentSleeves = new TTabContentSleeves(window);
  tabContentGuides->hide();
  tabContentModels->hide();
  tabContentSleeves->hide();
  maxillaMandible = std::make_unique<TVLMaxillaMandible>();
  // The chart is built into the inner widget, so the tooth chooser has to exist first.
  maxillaMandible->BuildChart(selectToothInner, 0, QStringList(), nullptr, 0, 0);
  if (frmmainform) {
    // A free tooth names the implant being named; an occupied one frees its own implant.
    QObject::connect(maxillaMandible.get(), &TVLMaxillaMandible::toothSelected, frmmainform,
                     &TfrmMainForm::selectedToothNumber);
    QObject::connect(maxillaMandible.get(), &TVLMaxillaMandible::toothNameRemovalRequested, frmmainform,
                     &TfrmMainForm::removeToothName);
  }
  selectToothWidget->hide();
  // 9. The teeth-library panel.
  teethLibraryHost = new QWidget(window);
  teethLibraryHost->setObjectName("teethLibraryHost");
  teethLibraryUi = std::make_unique<Ui_teethLibraryFrm>();
  // setupUi creates the controls inside the host and fills the form's pointers, so the styling and
  // the test of loadCustomToothBtn must follow it.
  teethLibraryUi->setupUi(teethLibraryHost);
  vl::panels::StyleTeethLibraryPanel(teethLibraryHost, *teethLibraryUi);
  if (frmmainform && teethLibraryUi->loadCustomToothBtn)
    QObject::connect(teethLibraryUi->loadCustomToothBtn, &QAbstractButton::clicked, frmmainform,
                     &TfrmMainForm::LoadToothButton);
  teethLibraryHost->hide();
  // 10. The CAD panels of the model, tray and guide steps.
  createModelWidget = new TCreateModelWidget(window);
  createModelWidget->hide();
  createTrayWidget = new TCreateTrayWidget(window);
  createTrayWidget->hide();
  freeModellation = new TFreeModellation(window);
  freeModellation->hide();
}

// Call this once only: a second run would connect each handle again, and one click would then run
// its command twice.
void TLayoutManager::ConnectPanelButtons() {
  Ui_TfrmMainFormClass* ui = frmmainform ? frmmainform->ui : nullptr;
  // hideCPRBtn stands for the whole set. The form must have made the other four handles along with
  // it, because their pictures are set without a test of their own.
  if (!ui || !ui->hideCPRBtn) return;
  // The view panels' handles are click labels showing an arrow picture.
  const QPixmap arrowDownPicture(ResourceFile("treeview-arrow-down.png"));
  const QPixmap arrowPicture(ResourceFile("treeview-arrow.png"));
  ui->hideCPRBtn->setPixmap(arrowDownPicture);
  ConnectToMainWindowSlot(ui->hideCPRBtn, &TfrmMainForm::hideCPRSlot);
  ui->showCSBtn->setPixmap(arrowPicture);
  ConnectToMainWindowSlot(ui->showCSBtn, &TfrmMainForm::showCSSlot);
  ui->hideCSBtn->setPixmap(arrowDownPicture);
  ConnectToMainWindowSlot(ui->hideCSBtn, &TfrmMainForm::hideCSSlot);
  ui->hideMatchingDownBtn->setPixmap(arrowDownPicture);
  ConnectToMainWindowSlot(ui->hideMatchingDownBtn, &TfrmMainForm::hideMatchingSlot);
  ui->hideMatchingUpBtn->setPixmap(arrowPicture);
  ConnectToMainWindowSlot(ui->hideMatchingUpBtn, &TfrmMainForm::showMatchingSlot);
}

TLayoutManager::~TLayoutManager() {
  // The reverse of ImplantLayoutFromSetting: the strip layout is stored as 0 and the orthogonal
  // views as 1. Any other value leaves the stored setting as it was.
  if (implantLayoutType == _LAYOUT_IMPLANT_SLIDES) WriteSettingInt(kLayoutGroup, kImplantLayoutKey, 0);
  if (implantLayoutType == _LAYOUT_IMPLANT_ORTHO) WriteSettingInt(kLayoutGroup, kImplantLayoutKey, 1);
  // The marker objects belong to the 3D item collection; only the vector is the manager's.
  sorbelixMarkers.reset();
  // The layout's panels are reset as when a layout is left.
  SetPanelsVisible(false);
}

void TLayoutManager::Init(QWidget* parent) {
  GlobalLog("TLayoutManager::Init()->Start");
  parentWidget = parent;
  xKelmoCAD::Instance().SetParentWidget(parent);
  // The windows are later indexed with AXIAL, CORONAL, SAGITTAL, IMAGE_3D and CPR, so the order of
  // the push_back calls must match those values. A second Init would append five more windows
  // behind these.
  for (int i = 0; i < 3; ++i) presenterWindows.push_back(new TPresenterWindow2D(parent));
  GlobalLog("TLayoutManager::Init()->new TPresenterWindow3D");
  presenterWindows.push_back(new TPresenterWindow3D(parent));
  presenterWindows.push_back(new TPresenterWindow2D(parent));
  // The navigation columns as the settings dialog last left them, made with the panes' views.
  const bool zappers = ReadSettingInt("MainSettings", "ShowZappers", 0) != 0;
  // This has to come before InitPane, since nothing here rebuilds the columns afterwards; a later
  // change goes through SetShowZappers, which does rebuild them.
  for (TPresenterWindow* window : presenterWindows) window->SetShowZappers(zappers);

  GlobalLog("TLayoutManager::Init()->CreatePresenterWindow(_AXIAL)");
  for (int type : {AXIAL, CORONAL, SAGITTAL}) presenterWindows[type]->InitPane(type, nullptr);
  GlobalLog("TLayoutManager::Init()->CreatePresenterWindow(_3D)");
  // Without OpenGL the 3D window stays without its view (the main window shows a note in it).
  if (Has3DViewSupport()) {
    // The cast is unchecked and relies on the 3D window having been pushed fourth above.
    auto* window3D = static_cast<TPresenterWindow3D*>(presenterWindows[IMAGE_3D]);
    window3D->InitPane(IMAGE_3D, nullptr);
    // A point outside the viewport until a layout places the view.
    if (TPresenter3D* presenter = window3D->GetPresenter3D()) presenter->SetViewCenterRect(2.0, 2.0, 0, 0, 0, 0);
  }
  presenterWindows[CPR]->InitPane(CPR, nullptr);

  GlobalLog("TLayoutManager::Init()->UpdateToolbar");
  for (int i = 0; i < 3; ++i) presenterWindows[i]->RefreshViews();
  GlobalLog("TLayoutManager::Init()->presenterWindows[4]");
  presenterWindows[CPR]->RefreshViews();
  // The panorama is prepared like the other panes but stays hidden until a layout shows it.
  presenterWindows[CPR]->hide();
  firstLayoutPending = true;
  GlobalLog("TLayoutManager::Init()->End");
}

int TLayoutManager::GetDefaultLayoutType() const {
  TItem3DCollection* items = frmmainform ? frmmainform->GetItem3DCollection() : nullptr;
  if (items) {
    for (int i = 0; i < items->GetCount(); ++i) {
      TObject3D* item = items->GetItem(i);
      // Deleted items can still be in the collection, so the flag is tested too. A project whose
      // only panoramic curve is deleted therefore starts with the dental wizard, as does one
      // without a collection. The first living curve ends the search.
      if (item && item->GetType() == _CPR_CURVE && !item->IsDeleted()) return implantLayoutType;
    }
  }
  return _WIZARD_DENTAL_VOLUME;
}

bool TLayoutManager::IsImplantLayout(int type) const {
  // The namespace is needed here: an unqualified name would find this method and call itself
  // without end.
  return vl::layout::IsImplantLayout(type == 0 ? currentLayoutType : type);
}

int TLayoutManager::WindowImageType(const TPresenterWindow* window) {
  if (!window) return -1;
  // The window's class decides before any view is asked, so a 3D window whose view was never made
  // is still found as IMAGE_3D. Only a window of neither class falls through to its own
  // GetImageType.
  if (qobject_cast<const TPresenterWindow3D*>(window)) return IMAGE_3D;
  if (const auto* pane = qobject_cast<const TPresenterWindow2D*>(window)) return pane->GetPaneImageType();
  return window->GetImageType();
}

TPresenterWindow* TLayoutManager::GetPresenterWindow(int imageType, bool includeHidden) const {
  for (TPresenterWindow* window : presenterWindows) {
    // The first match wins, so list order matters. If a hidden axial window stands at index 0 and
    // a visible one at index 5, the search returns index 5, or index 0 with includeHidden.
    if (WindowImageType(window) == imageType && (includeHidden || window->isVisible())) return window;
  }
  return nullptr;
}

TWidget2D* TLayoutManager::GetWidget2D(int imageType) const {
  TPresenterWindow* window = GetPresenterWindow(imageType, true);
  return window ? window->GetWidget2D() : nullptr;
}

TPresenterWindow* TLayoutManager::Get3DPresenterWindow() const {
  // In Qt a child counts as visible only while its ancestors are. While the main window is hidden
  // a search for visible windows would find nothing, so hidden ones are accepted then.
  const bool shown = frmmainform && frmmainform->isVisible();
  return GetPresenterWindow(IMAGE_3D, !shown);
}

TRenderWindow* TLayoutManager::GetRenderWindow(bool includeHidden) const {
  // Null passes through the cast, so no window and a 3D window without a view both give null.
  auto* window = qobject_cast<TPresenterWindow3D*>(GetPresenterWindow(IMAGE_3D, includeHidden));
  return window ? window->GetPresenter3D() : nullptr;
}

TPresenterWindow* TLayoutManager::GetLayoutWindow(int position) const {
  // layoutGroupStart is -1 until the second group exists. With a start of 5, position 3 means
  // index 8, and the size test below returns null if the list is shorter.
  if (layoutGroupStart < 0 || position < 0 || position > 3) return nullptr;
  const std::size_t index = static_cast<std::size_t>(layoutGroupStart + position);
  return index < presenterWindows.size() ? presenterWindows[index] : nullptr;
}

void TLayoutManager::Draw(TWidget2D* view) {
  if (view) {
    // A given view is drawn even when its window is hidden, because the visibility test applies
    // only to the loop below.
    view->Draw(0);
    return;
  }
  for (TPresenterWindow* window : presenterWindows) {
    if (!window->isVisible()) continue;
    if (auto* window3D = qobject_cast<TPresenterWindow3D*>(window)) {
      // A 3D window is asked for a render through its presenter and is skipped when it has none;
      // the other windows render directly.
      if (TPresenter3D* presenter = window3D->GetPresenter3D()) presenter->RequestRender();
    } else {
      window->Render(0, nullptr, 0);
    }
  }
}

void TLayoutManager::RefreshVisibleWindows() {
  for (TPresenterWindow* window : presenterWindows) {
    if (window->isVisible()) window->RefreshViews();
  }
}

void TLayoutManager::SetShowZappers(bool show) {
  // Hidden windows are included, unlike in Draw and RefreshVisibleWindows, so a window shown later
  // already has the right columns. The flag is set before the rebuild so that the toolbars follow
  // the new value.
  for (TPresenterWindow* window : presenterWindows) {
    window->SetShowZappers(show);
    window->RebuildZapperToolbars();
  }
}

void TLayoutManager::ReloadSlices() {
  for (TPresenterWindow* window : presenterWindows) {
    // Hidden windows are passed over, so this call leaves their pictures as they were.
    if (window->isVisible() && WindowImageType(window) != IMAGE_3D) window->RenderFullQuality();
  }
}

void TLayoutManager::EnableModellingTools() {
  if (freeModellation) freeModellation->SetToolsEnabled(true);
}

bool IsAirwaysLayout() {
  // The tests run from left to right, so a call made before the main window or its manager exists
  // gives false instead of following a null pointer.
  return frmmainform && frmmainform->tLayoutManager &&
         vl::layout::IsAirwaysLayout(frmmainform->tLayoutManager->currentLayoutType);
}
