#pragma once
// The planner's main window, the single planning window of a planner run, reached through the
// global frmmainform.  It owns the run's volume (TRawData, published in xRawDataGlobal) and the
// 2D item collection, and it is the planning objects' TPlannerServices while it lives.
//
// Built so far: the volume set-up from the host's voxels (LoadRawData), the patient and study
// texts of the first show, the generated form (Ui_TfrmMainFormClass) with the view host pnlParent,
// the layout manager made at the first show (InitLayout) with its windows (the axial, coronal and
// sagittal slices, the panorama and the 3D pane with the 3D view), a cross-section grid pane of its
// own, the measuring, planning and sculpting toolbars, the "Volume", "Panorama" and "Measure 3D"
// menus, the control collection and the panoramic panels.
//
// The class is implemented over many files, TfrmMainForm*.cpp here and in mainwindow/.  Its member
// functions below are grouped by concern, each group under a heading, and within it by the file
// that implements them, in the order of the headings; the nested types and constants come first
// and the data members last, in construction order (destruction runs the other way).
//
// The destructor closes the global settings (the create entry opened them), so the next planner
// start opens them again on its own folder.
//
// TfrmMainForm: a whole planner run: the lifecycle (construction in order, first show, fonts,
// keys, the save question on close, clipping planes, re-translation, destruction); the window is
// built on its generated form and makes the layout manager at its first show (InitLayout), which
// shows the slices, the panorama and the 3D view; cross sections in a pane of its own; the
// measuring, planning, sculpting and volume tools; implements TPlannerServices; the undo
// brackets, Undo and Redo and the hidden objects (mainwindow/TfrmMainFormUndo*.cpp) and the
// project files, save, open, hand-over and bookmarks (mainwindow/TfrmMainFormProject*.cpp) are
// real; the snapshots hold the meshes' shapes and opacities, so "Cut Scan", "Scale Tooth" and
// "Change Transparency" come back too.
//
// The implant, selected-implant and finish panels (TfrmMainForm::PrepareImplantPanels,
// ArrangeImplantPanels): the add and edit buttons drive the planning toolbar's implant and pin
// tools (TfrmMainFormImplantPlacement.cpp: names from nextImplantNumber up to 31, one library
// choice per press, a cancelled choice places nothing, the question before handles move implants
// a guide was built from; placements the tools did not arm take the parametric default without
// asking) and the edit mode, the reference implant and its degree-difference row, bone analysis
// and the sculpting tools; the implant layouts place the panels themselves
// (layout/TLayoutManagerArrangeImplant.cpp); the sleeve panel
// (layout/TLayoutManagerSleevePanel.cpp) on guideToolsForm with the sleeve library dialog
// TSleeveLibrary; tooth naming marks the occupied teeth; the finish buttons'
// captions come from one table at set-up and after a language change, and the exports and the
// report reach the main toolbar's commands; the guide and tray wizards start on a scan, without
// the question about an existing guide or tray.
//
// View and layout commands, pick lists, floating widgets
// (mainwindow/TfrmMainFormViewLayoutCommands.cpp, ...Fonts.cpp, ...PickList.cpp,
// ...FloatingWidgets.cpp, ...ViewPaneLinks.cpp; layout/TLayoutManagerViewCommands.cpp,
// ...FloatingPlacement.cpp): the layout entries, maximising by a title's double click
// (LayoutSettings/Layout_FullScreen_<type>), showing or hiding 3D, the thin slab; the sectional
// view ("Free mode": mainwindow/TfrmMainFormSectionalView.cpp makes a plane set for the 3D view
// and shows TSectionalViewWidget of kelmocad/ over the 3D window, one plane row of the clipping
// panel, placed by PlaceSectionalViewWidget; while the CAD module runs, over the CAD view on the
// CAD document's set), background colours and their picker (TBackColorPickerToolbox), the slices'
// threshold overlay (T2DProvider::SetThresholdOverlay) with the surface step's iso-surface
// preview in the 3D view (TRenderWindow::SetSurfacePreview,
// planner/views/TRenderWindowSurfacePreview.cpp, on a copy reduced to 128 samples per axis),
// shared window values, fonts, FitSliceViews, AnySlabView, CopyRgbToImage, report tabs; both
// pick lists rebuilt from the planning items (the extrusion case of the guide steps included);
// the object groups panel TGroupWidget ("GROUPS", panels/TGroupWidget*.cpp on its form
// Ui_groupWidgetUI) opened and closed by the viewer toolbar's groups button and placed beside
// the 3D settings: the groups of the plan and the "TEETH" page on TVLTreeWidget trees (hover
// opacity slider, hover preview of hidden rows, middle-button toggle, object presses to the
// collection's HandleObjectContextMenu), undo steps per changed object row, Hide all / Show all
// with one collision recount (TItem3DCollection::CollisionCheckBatch), rebuilt on item changes
// keeping open groups; the mode toolbar's More menu entries; the implant layouts' view windows
// following the cross-section strip (layout/TLayoutManagerImplantViewWindows.cpp); the 2D mouse
// dispatch of the main window (mainwindow/TfrmMainFormMouseDispatch2D.cpp: ViewMousePress2D,
// ViewMouseMove2D, ViewMouseRelease2D, ViewWheel2D, ViewEnter2D; a view that carries the
// window's collections asks it through TViewServices and offers the event to its other clients
// only), the nerve switch on a press in the nerve step's panorama, the registration layout's
// outline of the view under the mouse.
#include "IxKelmoCADEvents.h"
#include "PlannerModuleTable.h"
#include "TPlannerServices.h"
#include "TUndoRecord.h"
#include "TViewServices.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <vtkProp.h>
#include <vtkSmartPointer.h>

#include <array>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class CXml;
class QAction;
class QCloseEvent;
class QKeyEvent;
class QResizeEvent;
class QMenu;
class QMouseEvent;
class QWheelEvent;
struct TWidget3DPress;
class QLabel;
class QToolBar;
class TItem2DCollection;
class TItem3DCollection;
class TItem3DViewClient;
class QVTKWidget3;
class TPresenter3D;
class TWidget3D;
class TRawData;
class TRenderWindow;
class TWidget2D;
class TWidget2DClient;
class x3DEngine;
class TImplant;
class TObject3D;
class TViewMarker;
class xMarker;
class TPolyObjectVTK;
class TSculptingWidget;
struct Ui_TLabelBorderPanel;
class TBarCustomAbutmentWizard;
class TBarScanAbutmentWizard;
class TCrownBridgeMockupWizard;
class TCrownBridgeWaxupWizard;
class TCrownBridgeWizard;
class TCustomAbutmentWizard;
class TDentureWizard;
class TDigitalWaxupWizard;
class TEditObjectWizard;
class TEggShellWaxupWizard;
class TEggShellWizard;
class TILProvisionalWizard;
class TInlayOnlayWizard;
class TBoneSegmentationWizard;
class TToothSegmentationWizard;
class TProjectSetupWizard;
class TReconstructionSetupWizard;
class TScanAbutmentWaxupWizard;
class TScanAbutmentWizard;
class TWaxupBridgeWizard;
class TBackColorPickerToolbox;

class TfrmMainForm : public QMainWindow,
                     public TPlannerServices,
                     public TViewServices,
                     public IxKelmoCADToolChangeEvent,
                     public IxKelmoCADUndoChangeEvent {
  Q_OBJECT

  // ==== Nested types and constants ==============================================================
 public:
  // The tool ids: 31 and 32 the block-out tool of the guide and of the tray wizard, 35 and 36
  // their outline-drawing tool, 42 the scan pick, 0 none.  Until the CAD module runs, the window
  // stands in for them with what it has: the pick is a click on a scan in the 3D view, the
  // outline is the 3D view's selection curve and Apply makes the guide or tray from it, the
  // insertion direction is the 3D camera's, and the block-out computation is not available.
  static constexpr int kUndercutTool = 31;
  static constexpr int kTrayUndercutTool = 32;
  static constexpr int kGuideDrawTool = 35;
  static constexpr int kTrayDrawTool = 36;
  static constexpr int kSourcePickTool = 42;
  // The settings group of the last region cut: "PointCount", "PointID<i>", "cellIDs<i>" and the
  // scan the points belong to, "ScanName" (its item's name) and "ScanPointCount".
  static constexpr const char* kLastRegionGroup = "LastRegion";
  // The threshold presets of the surface command: bone (the volume's bone value, setting
  // "BoneHU"), face (skin against air) and gingiva (soft tissue against air).
  enum class SurfacePreset { Bone, Face, Gingiva };
 private:
  class RulerHost;
  // The layout of the scan matching, whose scouts never follow a panoramic curve, and the two
  // implant layouts, where a double click opens the implant's editing.
  static constexpr int kLayoutMatching = 19;
  static constexpr int kLayoutImplants = 9;
  static constexpr int kLayoutImplantsColoured = 10;
  class ControlViewClient;
  // The collection and its view clients are defined with the controls' part of the window.
  struct ControlsDeleter {
    void operator()(TControl3DCollection* collection) const;
    void operator()(ControlViewClient* client) const;
  };
  struct VolumeMenuState;
  struct VolumeMenuStateDeleter {
    void operator()(VolumeMenuState* state) const;
  };
 public:
  static constexpr int kViewTitlePanelCount = 7;
 private:
  struct WizardPanelsDeleter {
    void operator()(struct Ui_TLabelBorderPanel* form) const;
    void operator()(TSculptingWidget* widget) const;
  };
 public:
  // Runs a child of this program and waits for it: its exit code, or -1 when it could not start,
  // crashed or was cancelled.  Tests replace it; empty means a QProcess waited for with a cancel.
  using ChildRunner = std::function<int(const QString& program, const QStringList& arguments, const QString& folder)>;
  // Replaces the scan-file question of the registration's start (tests); empty: the file dialog.
  using ScanFilesChooser = std::function<QStringList()>;
  // The most undo steps kept.
  static constexpr int kUndoListLimit = 10;
 private:
  // Routes the destruction of every undo object to UpdateUndoInformation while the window's
  // members live; the last member, so it goes first.
  class UndoHandlerGuard {
   public:
    explicit UndoHandlerGuard(TfrmMainForm* form);
    ~UndoHandlerGuard();
    UndoHandlerGuard(const UndoHandlerGuard&) = delete;
    UndoHandlerGuard& operator=(const UndoHandlerGuard&) = delete;

   private:
    std::function<void(TUndoObject*)> previous;
  };
 public:
  // The name of the surgical guide's mesh.
  static constexpr const char* kGuideObjectName = "Surgical Guide";
 private:
  struct SectionalView;
  struct SectionalViewDeleter {
    void operator()(SectionalView* view) const;
  };
 public:
  // The file choice of SetImplantSTLModelVisibility (caption, start folder, filter -> path; empty
  // when cancelled); an empty function restores the file dialog.
  using ModelFileChooser = std::function<QString(const QString&, const QString&, const QString&)>;

  // ==== Lifecycle: construction, volume set-up, generated form, texts, fonts, keys, close ========
  // ---- TfrmMainForm.cpp -------------------------------------------------------------------------
 public:
  // The start flags of the create entry (kPlannerFlag...), kept in startFlags.
  explicit TfrmMainForm(int startFlags = 0, QWidget* parent = nullptr, Qt::WindowFlags flags = {});
  ~TfrmMainForm() override;
  // The middle axial slice windowed by the volume's window, 8-bit grey.
  QImage SliceImage() const { return slice_; }
  QString StatusText() const;
  TItem2DCollection* GetItem2DCollection() const { return tItem2DCollection.get(); }
  // The measuring tools of the toolbar, by their texts "Distance", "Angle", "Area", "Spacer",
  // "Spacer Angle" and "Annotation".
  QAction* GetMeasureAction(const QString& text) const;
  QWidget* GetMainWindow() override { return this; }
  // An empty stub: the texts are dropped.
  void ShowStatusMessage(QString text) override;
  void onSelectionChange() override;
  QFont GetOverlayFont() override { return overlayFont; }
  QFont GetViewTextFont() override { return viewTextFont; }
  QFont GetLabelFont() override { return labelFont; }
  int GetMouseHandled() override { return mouseHandled_; }
  void SetMouseHandled(int flag) override { mouseHandled_ = flag; }
  void RemoveItemName(const QString& name) override;
  void ForgetObject(TObject3D* object) override;
  void SetProgress(int percent) override;
  // The layout manager's current layout type; 0 before the layouts exist.
  int GetLayoutType() override;
  TPresenterWindow* GetPresenterWindow(int windowType, int includeHidden) override;
  void Draw(TPresenterWindow* window) override;
  void RefreshVisibleWindows() override;
  void CloseToolPanel(TPresenterWindow* window) override;
 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
 private:
  void BuildWindow();
  void BuildMeasureToolbar();
  // The three views on the loaded volume, each through its centre and fitted to its widget.
  void ShowVolumeInViews();
  void FitViews();
  void ShowMiddleSlice();
  // The toolbar's tools: the action's tool starts (checked) or stops.
  void StartMeasureTool(QAction* action, bool on);
  // The 2D collection's creation mode of a measuring tool other than the spacer.
  int ModeOfTool(const QAction* action) const;
  // ---- mainwindow/TfrmMainFormLifecycle.cpp -----------------------------------------------------
 public:
  // The create entry's flags and, with flag 0x20, its text as the STL output path.
  void SetCreateText(const QString& text, int flags);
  // The first show: shows the window and builds the layouts (InitLayout).
  void ShowForTheFirstTime();
  // After the first show of a run without a volume that ended on the finish page: the page is
  // laid out again now that the window is visible.
  void LayOutFinishPageAfterFirstShow();
  // The layout manager takes the new geometry of the window's panel (after the first show).
  void ArrangeForNewSize();
  // The CAD module's undo listener: a change of the CAD undo list refreshes the undo buttons.
  void OnCADUndoChanged(IxKelmoCADUndoChangeEvent* sender) override;
  int StartFlags() const { return startFlags; }
 private:
  // The constructor's steps before and after the collections, views and controls (the order is
  // in TfrmMainFormLifecycle.cpp).
  void ConstructLifecycleFirst();
  void ConstructLifecycleLast();
  // The window sized to the first screen, the viewer toolbar's area inside it.
  void SizeToFirstScreen();
  // The destructor's steps before the collections go, and its last ones.
  void DestroyLifecycleFirst();
  void DestroyLifecycleLast();
  // ---- mainwindow/TfrmMainFormLifecycleVolume.cpp -----------------------------------------------
 public:
  TRawData* RawData() const { return rawData_.get(); }
  // The volume set-up of the create entry: mode 1 builds the volume on a copy of the host's
  // voxels; mode 4 (no volume) reads `volume` as the 8-bit path of the object to plan on
  // (hostObjectPath) and builds a volume of one placeholder voxel of 0.2 mm.  Publishes it in
  // xRawDataGlobal, sets VolumeMode and makes the 3D engine.  1 on success; 0 after the reason
  // was shown ("Strange voxel dimensions!", "Not enough memory for the volume!", or the volume's).
  int LoadRawData(const void* volume, const int* dims, const double* spacing, const double* direction,
                  const double* positions, int windowLevel, int windowWidth, int mode);
  // Cuts the eleven key=value lines of the host's DICOM text (by position) into the volume's
  // seven patient strings and the study ID, and hands them to the report data.
  void SetPatientTexts(const QString& dicomText);
  // The volume's patient name (empty without a volume).
  QString PatientName() const;
  // ---- mainwindow/TfrmMainFormLifecycleForm.cpp -------------------------------------------------
 public:
  // 1 when the upper or lower jaw is chosen.
  int IsJawSelected();
  // The colour-difference button takes the state; the range of the CAD module's first undercut
  // volume against its model is shown on the two visualisation buttons.
  void ShowColourDifference(bool on);
  // Whether the generated form has been built (setupUi).
  bool HasGeneratedForm() const;
 public Q_SLOTS:
  void languageChanged();
  void retranslateText();
 private:
  // The viewer toolbar's group, the implant preview and the information icon placed in the
  // generated form (once it is built).
  void PlaceInGeneratedForm();
  // ---- mainwindow/TfrmMainFormLifecycleTexts.cpp ------------------------------------------------
 public:
  void AddItemName(const QString& name) override { RememberItemName(name); }
  void ClearItemNames() override;
  QStringList ItemNames() const { return itemNames ? *itemNames : QStringList(); }
  // The four text fonts from the settings group "Font".
  void LoadFonts();
  // Appends a non-empty name to the item names (the list is made on first use).
  void RememberItemName(const QString& name);
 public Q_SLOTS:
  // Slots kept for the forms' connections; they do nothing.
  void ShowGenerateSurface(int);
  void screenSht3DClicked();
  void cprPlusBtnClicked();
  void cprMinusBtnClicked();
  void cprMPRBtnClicked();
  void cprThickBtnClicked();
  void csMPRBtnClicked();
  void csThickBtnClicked();
  void csSpacingBtnClicked();
  void WizardAddNervePointClick(int);
  void BitesplintCancelBtnClick();
  void WizardSTLTransparencySliderMoved(int);
  // ---- mainwindow/TfrmMainFormLifecycleEvents.cpp -----------------------------------------------
 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  // ---- mainwindow/TfrmMainFormLifecycleClipping.cpp ---------------------------------------------
 public:
  // The enabled planes of the CAD module's set on the 3D view's meshes (scans, implants and pins
  // with their parts, nerve tubes) and volume; only while the window is visible.  The changed
  // plane alone is taken off and put back (when enabled); without one all are applied.
  void ApplyAllClippingPlanes(class xClippingPlanes& planes);
  void ApplyChangedClippingPlane(class xClippingPlanes& planes, class xClippingPlane* plane);

  // ==== Layouts, view commands and the panes' toolbars ===========================================
  // ---- mainwindow/TfrmMainFormLayoutViews.cpp ---------------------------------------------------
 public:
  // The slice view of the layout manager's window of the image type (AXIAL, CORONAL, SAGITTAL;
  // hidden windows included); null before the layouts exist (InitLayout).
  TWidget2D* GetSliceView(int imageType) const;
  // The axial, coronal and sagittal views, those that exist, in this order.
  std::vector<TWidget2D*> SliceViews() const;
  // The panoramic pane (the layout manager's window 4): one panoramic view (widget 0).
  TPresenterWindow* GetPanoramicPane() const { return panoramicPane_; }
  bool HasLayoutManager() override { return true; }
  // Makes the layout manager on the form's view host, wires its windows into the window (views,
  // 3D view, controls, the loaded volume) and selects the first layout; once, at the first show.
  // Returns 1.
  int InitLayout();
 private:
  // What the window does with the layout manager's new windows (TfrmMainFormLayoutViews.cpp).
  void AttachLayoutViews();
  // The view host changed its size: the layout manager re-arranges its windows.
  bool LayoutHostEvent(QObject* watched, QEvent* event);
  // ---- mainwindow/TfrmMainFormLayoutChange.cpp --------------------------------------------------
 public:
  // The follow-up of every layout switch: the collections attach their items to the windows now
  // shown and the 3D view's marker goes.
  void AfterLayoutChange();
  // The model mode of the item collections and the volume (1 while a model is being made); kept
  // here until they have one of their own.
  void SetModelMode(int value);
  int GetModelMode() const { return modelMode_; }
  // The floating sculpting panel of the sculpting steps (no parent, owned here); null when none.
  TSculptingWidget* GetSculptingWidget() const { return sculptingWidget_.get(); }
  TSculptingWidget* EnsureSculptingWidget();
  void DeleteSculptingWidget();
  // ---- mainwindow/TfrmMainFormLayoutMenu.cpp ----------------------------------------------------
 public:
  // The menu bar's "Layout" menu: 3D, MPR and cephalometry (mainwindow/TfrmMainFormLayoutMenu.cpp).
  void BuildLayoutMenu();
  // ---- mainwindow/TfrmMainFormToolbarCommands.cpp -----------------------------------------------
  // The commands the main toolbar's buttons and menus reach in the window
  // (mainwindow/TfrmMainFormToolbarCommands.cpp).  The layout entries switch the layout and the
  // probe runs through the measuring toolbar's entry; the others note in the planner's log that
  // they are not available yet and change nothing.
 public Q_SLOTS:
  void InfoChangeOnButtonEnter();
  void ShowProbeTool(bool checked);
  void WizardLoadModelSTL();
  // The scan import (the mode toolbar's Matching button and "Import scans"), the chooser of
  // "Generate STL from DICOM" (the current series' surface wizard or another series) and the
  // ruler tool box (its Ruler button), which until it is built tells the user so.
  void LoadSTLObject();
  // ---- mainwindow/TfrmMainFormReportsMenu.cpp ---------------------------------------------------
 public:
  // The menu bar's "Reports" menu: the main toolbar's report entries (TfrmMainFormReportsMenu.cpp).
  void BuildReportsMenu();
  // ---- mainwindow/TfrmMainFormViewLayoutCommands.cpp --------------------------------------------
 public:
  // Shows or hides the 3D panel's buttons (`visible`) and their tools (`showTools`).
  void Set3DButtonsVisibility(int visible, int showTools);
  // The visible axial, coronal and sagittal views tint the raw values low..high; Clear ends the
  // tint in all of them (hidden ones included).
  void ShowThresholdOverlay(int low, int high);
  void ClearThresholdOverlay();
  // After a window change in `view`: from the axial view the coronal and sagittal panes take its
  // window, from another view the axial pane takes the coronal view's; the pano layer's two
  // sliders follow silently.
  void SyncWindowValues(TWidget2D* view) override;
  TBackColorPickerToolbox* GetBackColorPicker() const;
  // The background colour panel closes or goes: the window forgets it.
  void ForgetBackColorPicker();
 public Q_SLOTS:
  // A double click on a view title.
  void FullScreenDoubleClick();
  void ShowHide3D();
  void toggleThinslab();
  void setMPRLayout();
  void openCustomCPRLayout();
  void openCPRLayout();
  void setImplantLayout();
  void setAirwaysLayout();
  void setTMJLayout();
  void setCephalometryLayout();
  void set3DLayout();
  // The cross-section strip of the current layout laid out again.
  void cs6x1Clicked();
  void showHideVolume3DClicked();
  // The 3D view's volume shown or hidden.
  void Toggle3D();
  // Stored as "Volume"/"Background_Color" and "Background_Color_2" and given to the 3D view.
  void setBackgroundColor(QColor first, QColor second);
  // Opens the background colour picker, or removes it when it is open.
  void showBackColorPickingWidget();
  // The surface threshold preview: the slices tint the voxels from the threshold to the volume's
  // top value and the 3D view shows the iso-surface at the threshold (until the tint is cleared).
  void SurfaceThresholdChange(int value);
 private:
  void OpenPanoramicLayout(int subType, int layoutType);
  std::vector<TWidget2D*> SliceViewsOf(bool includeHidden) const;
  // ---- mainwindow/TfrmMainFormViewPaneLinks.cpp -------------------------------------------------
 public:
  // The mode toolbar's entries and buttons (mainwindow/TfrmMainFormViewPaneLinks.cpp).
  void PrepareViewPaneLinks();
  // ---- mainwindow/TfrmMainFormViewToolbars.cpp --------------------------------------------------
 public:
  // TViewServices of the panes' view toolbars (mainwindow/TfrmMainFormViewToolbars.cpp).
  bool ShowsPaneToolbars() override;
  bool HidesPaneToolbars() override;
  // The pointer entered a 2D view: the view bar of its pane shows (unless a finish bar stands
  // in its place), so the series layouts, modes and capture are at hand after a layout change.
  void OnViewEnter(TWidget2D* view) override;
  QMenu* GetViewContextMenu(TWidget2D* view) override;
  void ShowButtonInfo(QWidget* button) override;
  bool TogglePaneFullScreen(QWidget* pane) override;
  bool SetPaneEnlarged(QWidget* pane) override;
  bool ShowPaneSeries(QWidget* pane, int first, int second) override;
  QWidget* FindPane(int imageType, bool includeHidden) override;
  bool HandCaptureToHost(const QString& file) override;
  void ResetCoordinateAngles(TWidget2D* view) override;
  std::vector<PanoramicCurveEntry> ListPanoramicCurves() override;
  bool GetCurrentPanoramicCurve(PanoramicCurveEntry& curve, double& angle) override;
  int CountPanoramicCurves() override;
  void ActivatePanoramicCurve(int index) override;
  void StepPanoramicHeight(double mm) override;
  void SetPanoramicTilt(double radians) override;
  // Editing starts in the axial view: without a visible one, the dental panoramic layout with its
  // axial view opens first.
  void EditPanoramicCurve(bool on) override;
  // The layout manager switches to the layout; with sleeve editing, into the sleeve stage.
  void SwitchLayout(int type, bool sleeveEditing) override;
  void ResetPanoramicOffset() override;
  bool DeletePanoramicCurve() override;
  void ShowPanoramicCurve(bool shown) override;
  void OpenPanoramicExport() override;
  // ---- mainwindow/TfrmMainFormArrange.cpp -------------------------------------------------------
 public Q_SLOTS:
  // A double-click on the 3D panel's title maximises the 3D view (connect) or does nothing.
  void connectlbl3DTop();
  void disconnectlbl3DTop();
  // The superposition view's title: in the scan registration it toggles the half-screen
  // arrangement, elsewhere it maximises the view.
  void connectlblSuperpositionTop(bool isStlRegistration = false);
  void disconnectlblSuperpositionTop();
  // ---- mainwindow/TfrmMainFormFonts.cpp ---------------------------------------------------------
  // Fonts and small services of the toolbars and views (mainwindow/TfrmMainFormFonts.cpp).
 public:
  // The medium font; the small and large ones follow it: same family, 6 and 5 points smaller.
  void SetMediumFont(const QFont& font);
  void SetMeasurementFont(const QFont& font);
  // The four fonts into the group "Font" (sizes, families, medium and measurement bold and
  // italic; bold when the weight is above 57).
  void SaveFontSettings();
  // "MainSettings"/"WLOnMiddleButton", which GetWLOnMiddleButton reads.
  void SetWLOnMiddleButton(int value);
  bool IsAutoMoveToNextNerve() const;
  bool IsNerveStepMode() const;
  // The first equal name leaves the list of 2D measurement names.
  void OnItemDeleted(const QString& name);
  // ---- mainwindow/TfrmMainFormFloatingWidgets.cpp -----------------------------------------------
  // Floating tool windows (mainwindow/TfrmMainFormFloatingWidgets.cpp).
 public:
  class TGroupWidget* GetGroupWidget() const;
  // The panel closes: the window lets go of it (nothing for another panel).
  void ForgetGroupWidget(class TGroupWidget* group);
  // After a layout switch: an open groups panel is made again for the new layout (its open
  // groups kept) and placed, an open measurement panel placed again.
  void FollowLayoutWithFloatingWidgets();
  // The sectional view widget beside the group tree; nothing while it does not exist.
  void PlaceSectionalViewWidget();
  // The render-mode buttons 0 to 3 (x-ray, bones, soft tissue, teeth); null for another index.
  class TVLButton* GetRenderModeButton(int index) const;
 public Q_SLOTS:
  // The main toolbar moved: the windows are arranged for the window's size.
  void toolbarMovedSlot();
  void ShowImplantOptions(bool checked);
  // Makes the group tree on first use (and places it), else shows it again.
  void showGroupWidget();
  void placeGroupWidget();
  void arrangeFloatWidgets();
  // The main toolbar docked or floated: the windows are arranged for the central widget's size.
  void onDock(Qt::DockWidgetArea area);
  void offDock();
  // ---- mainwindow/TfrmMainFormSectionalView.cpp -------------------------------------------------
 public:
  // The sectional view of the 3D view (mainwindow/TfrmMainFormSectionalView.cpp): its panel and
  // the plane set that cuts the 3D view's meshes and volume, both null while it is off.
  class TSectionalViewWidget* GetSectionalViewWidget() const;
  class xClippingPlanes* GetSectionalPlanes() const;
 private:
  // On: a plane set for the 3D view's renderer and the panel over the 3D window, placed; the
  // panel's close button switches the view off.  Off: the panel goes, then the set.
  void StartSectionalView();
  void EndSectionalView();
  // ---- mainwindow/TfrmMainFormImageInfo.cpp -----------------------------------------------------
 public Q_SLOTS:
  void ShowImageInfo(bool checked);
  // ---- mainwindow/TfrmMainFormSlabMarks.cpp -----------------------------------------------------
 public:
  // The slab marks follow the panes' render modes (mainwindow/TfrmMainFormSlabMarks.cpp).
  void OnSlabChanged() override;
  // ---- mainwindow/TfrmMainFormThinSlabDisplay.cpp -----------------------------------------------
 public:
  // The thin slab came or went: the layout's thin-slab display follows (mainwindow/TfrmMainFormThinSlabDisplay.cpp).
  void SetThinSlabDisplay(bool on) override;
  // ---- mainwindow/TfrmMainFormMatchingStrip.cpp -------------------------------------------------
 public Q_SLOTS:
  // The registration's slice strip in three states (hidden, a third, half of the height): one
  // state up, one down, and the registration title's double click (half back to a third, else up).
  void showMatchingSlot();
  void hideMatchingSlot();
  void toggleSTLRegistrationHalfScreen();
  // "Load Custom Tooth Models": the 3D collection's tooth selection dialog.
  void LoadToothButton();
  // ---- mainwindow/TfrmMainFormNavigation.cpp ----------------------------------------------------
 public:
  void SetViewSlicePosition(TWidget2D* view, double position) override;
  void SetFrameSlicePosition(TWidget2D* view, double position) override;
  void StepPanoramicOffset(int direction) override;
  void Toggle3DVolume() override { Toggle3D(); }
  void SetFlyDirection(int direction) override;
  TPresenterWindow* GetPresenterWindowOfType(int imageType) override { return GetPresenterWindow(imageType, 1); }
  void SetVolumeHighlight(int mode) override;
  // Every pane takes the navigation-bar switch (the settings dialog's choice).
  void SetShowZappers(bool show);
  // The Tools menu's volume measurement: on the visible 3D pane's bar, after switching to the 3D
  // layout when no 3D pane shows; nothing when even then there is none.
  void StartVolumeMeasurement();

  // ==== The 2D views: mouse, view controls, cross sections, panoramic frame, panels ==============
  // ---- mainwindow/TfrmMainFormMouseDispatch2D.cpp -----------------------------------------------
 public:
  // The 2D views' mouse among the item collections and the view controls
  // (mainwindow/TfrmMainFormMouseDispatch2D.cpp).  Press: in the nerve step a press on the
  // panorama first hands the tracing to the nerve of the pressed half; then the 3D items, the 2D
  // items and the controls each once; a left press nobody took in layouts 10 and 19 stays
  // untaken, else the controls' default press decides.  Move: nothing while layouts switch or
  // the window arranges; the 3D items, the controls, the 2D items, the controls' hover; the arrow
  // cursor when nobody took it.  Release: the controls, else both item collections.  Each is 1
  // when taken, 0 when not, -1 for a view the window does not dispatch for.
  int ViewMousePress2D(QMouseEvent* event, TWidget2D* view) override;
  int ViewMouseMove2D(QMouseEvent* event, TWidget2D* view) override;
  int ViewMouseRelease2D(QMouseEvent* event, TWidget2D* view) override;
  // The wheel the view leaves to the window: the active coordinate system takes it.  1.
  int ViewWheel2D(QWheelEvent* event, TWidget2D* view);
  // The mouse entered the view: the plane views' marks clear; in layout 19 the entered view is
  // marked and every view redraws.
  void ViewEnter2D(TWidget2D* view);
  // ---- TfrmMainFormControls.cpp -----------------------------------------------------------------
 public:
  // The view controls; made with the window, never saved into a project.
  class TControl3DCollection* GetControl3DCollection() const { return tControl3DCollection.get(); }
  // Registers the control collection with a 2D view: its release (and the moves of a control
  // that is dragging) before every other client, its press, hover, default press and move,
  // double click, modified wheel and overlays after them.
  void AttachControlsToView(TWidget2D* view);
  void DropActiveControlDrag() override;
  void BeginControlRotation(TWidget2D* view, const QPoint& position) override;
  void EndControlRotation(TWidget2D* view, const QPoint& position) override;
  bool IsContrastControlActive() override;
  bool GetCoordinateSystemFrame(QWidget* view, double points[9][3]) override;
  // The coordinate system centres itself (and orients its planes) on the planning object.
  void CenterCoordinateSystemOn(TObject3D* object) override;
  TPresenterWindow* GetLayoutWindow(int position) override;
  // The panoramic frame (the control of kind 10), bound to the panorama, the cross-section pane
  // and the axial slice; null without a collection.
  class TDentalCoordinate* GetDentalFrame() const;
  // When the panoramic frame is the active coordinate system: it steps along the curve by its
  // pan step (the sign of direction), or tilts its cross sections by the degrees.
  bool StepDentalFrame(int direction) override;
  bool TiltDentalFrame(double degrees) override;
  bool IsDispatchedClient(const TWidget2DClient* client) override;
 private:
  // Makes the collection with its twelve controls, attaches them to the slice and panorama panes
  // (the plane layout: the cursor cross is the coordinate system) and registers it with every 2D
  // view that the planning items are registered with.
  void BuildControlCollection();
  // Binds the panoramic frame to the window's panes (again only when they changed).
  class TDentalCoordinate* BindDentalFrame();
  // The bound frame when it is enabled and the coordinate system; else null.
  class TDentalCoordinate* ActiveDentalFrame();
  // The active panoramic frame places the cross-section grid at its position on the curve; false
  // (nothing done) when it is not active or there is no curve of two samples.
  bool DriveCrossSectionsWithDentalFrame();
  // Every control works in the slices and the panorama; the views offer their mouse to the
  // controls (TfrmMainFormControls.cpp).
  void AttachControlsToLayoutViews();
  // ---- TfrmMainFormViewControls.cpp -------------------------------------------------------------
 public:
  // The stack export of a plane view (TfrmMainFormViewControls.cpp): the stack-export dialog with
  // the export cross indicator, writing into the report store.
  void OpenStackExport(TWidget2D* view) override;
  TStackExportDialog* CreateStackExportDialog(QWidget* owner) override;
  // The Volume menu's entries of the view controls: "Export Image Stack..." (on the axial view),
  // "Place Thin Slab" and "Fly Camera" (two clicks in a slice view each; unchecked switches off).
  void BuildViewControlEntries(class QMenu* menu);
  // The coordinate system of the view moves its views through the point (the thin slab's move).
  bool MoveCoordinateCentre(const double point[3], TWidget2D* view) override;
  // ---- TfrmMainFormCrossSections.cpp ------------------------------------------------------------
 public:
  // The slices, the panorama and the 3D view are the layout manager's presenter windows.  The
  // cross-section pane (TfrmMainFormCrossSections.cpp) is hidden until the user picks a grid from
  // the "Cross Sections" choice; its sections lie along the current panoramic curve (or, without
  // one, side by side along the coronal view's normal).
  class TPresenterWindow2D* GetCrossSectionPane() const { return crossSectionPane_; }
  // columns x rows sections ("1x1", "3x1", "5x1", "3x2", "5x2"); 0 x 0 ("Off") hides the pane.
  void ShowCrossSections(int columns, int rows);
  // The cross-section indicators follow the pane: on while it shows a row of sections.
  void ShowCrossSectionMarks();
  // The choices by their texts ("Off", "1x1", "3x1", ...); null for another text.
  QAction* GetCrossSectionAction(const QString& text) const;
 private:
  void BuildCrossSectionChoice();
  // The sections of the grid placed again along the current curve (or the straight strip).
  void PlaceCrossSectionsOnCurve();
  // ---- TfrmMainFormFrameSliders.cpp -------------------------------------------------------------
 public:
  // The offset and tilt sliders in the "Panoramic frame" panel (opened from the "Panorama" menu,
  // docked under the panes).  Moving one makes the
  // panoramic frame the coordinate system (when a curve of two samples exists) and moves it; the
  // frame's own changes (wheel, keys, reset) show in them without feeding back.
  class TPanoramicFrameSliders* GetPanoramicFrameSliders() const { return frameSliders_; }
  void Start3DViewHighQualityTimer() override;
  void Stop3DViewHighQualityTimer() override;
 public Q_SLOTS:
  // The curve's offset becomes the value (model units); without a curve the slider returns to 0
  // and its note says why.
  void offsetSettingsSliderChanged(int value);
  // The cross sections' tilt becomes the value (degrees, limited to 89); the sections redraw
  // when it changed.
  void implantLayoutSliderChanged(int value);
 private:
  void BuildPanoramicFrameSliders();
  // The frame as the coordinate system, bound, with a current curve of two samples; else null
  // (the sliders' note then says why).
  class TDentalCoordinate* FrameForSliders();
  // ---- mainwindow/TfrmMainForm2DPanels.cpp ------------------------------------------------------
  // The 2D view panels (mainwindow/TfrmMainForm2DPanels.cpp): the panoramic panel's render mode,
  // thickness and height buttons and offset row, the slides' switch-view, render mode, thickness
  // and spacing buttons and the implant-layout row.
 public:
  // Gives the panels' buttons their icons, tool tips, menus and commands and puts the two slider
  // rows into their hosts (once, from PrepareWizardLayouts).
  void Prepare2DViewPanels();
  class TVLSettingsSlider* GetOffsetSettingsSlider() const { return offsetSettingsSlider_; }
  // The surface page's threshold row (made with the wizard panels); null before.
  class TVLSettingsSlider* GetSurfaceThresholdSlider() const { return surfaceThresholdSlider_; }
  class TVLSettingsSlider* GetImplantLayoutSlider() const { return implantLayoutSlider_; }
  // The view bars the panels' buttons command: the panorama's and the slides' (null without).
  class TCPRToolbar* GetPanoramicViewBar() const { return panoramicViewBar_; }
  class TMPRToolbar* GetSlidesViewBar() const { return slidesViewBar_; }
  // The slides' arrangement the switch-view buttons chose last: 5 or 3 slides in a row, 0 ortho.
  int GetSlidesArrangement() const { return slidesArrangement_; }
 public Q_SLOTS:
  // The arrangement by the sender (5 for the "switchView" buttons, 0 for "switchView2", 3 for
  // "switchView3", another sender keeps it); 0 shows the ortho layout, 5 and 3 the slides.
  void switchViewClicked(bool checked);
 private:
  void Apply2DPanelHandles();
  // ---- TfrmMainFormPanoramicLayer.cpp -----------------------------------------------------------
 public:
  // The contrast and brightness sliders of the pano-layer step, made on first use in
  // selectPanoContrastPnl and selectPanoBrightnessPnl over the volume's intensity range; the
  // first slider holds the axial view's first contrast value (its window width), the second its
  // second (the level).  Null without the form's panels.
  class TVLSettingsSlider* GetPanoramicLayerSlider(int index);
  // ---- mainwindow/TfrmMainFormStepPanels.cpp ----------------------------------------------------
  // The pano layer step's brightness and contrast rows (mainwindow/TfrmMainFormStepPanels.cpp):
  // made once while the wizard pages are prepared, over the window range of the volume then
  // loaded.  Moving a row re-windows the 2D views at interactive quality, through the contrast
  // control; releasing either renders them once more at final quality.
 public:
  void PrepareStepPanels();
 public Q_SLOTS:
  // Level = value, the axial view's width kept.
  void selectPanoBrightnessChanged(int value);
  // Width = value, the axial view's level kept.
  void selectPanoContrastChanged(int value);
  // The current width and level once more, at final quality.
  void panoContrastReleased();
 private:
  // Applies the window to the 2D views of the contrast control: quality 1 interactive (the slab
  // views render their fast look), 2 final.
  void ApplyPanoWindow(double width, double level, int quality);

  // ==== The 3D view: pane, panels, planning objects, menus, pick list, crop box ==================
  // ---- TfrmMainForm3DView.cpp -------------------------------------------------------------------
 public:
  void RequestRenderWindowRender() override;
  TPresenterWindow* Get3DPresenterWindow() override;
  void Request3DPresenterRender() override;
  // The 3D view (TfrmMainForm3DView.cpp): its render window for the planning objects and views.
  TRenderWindow* GetRenderWindow() override;
  // The views' option of the middle button: window and level instead of panning.
  int GetWLOnMiddleButton() override;
  // The same window as the 3D view's presenter (templates, camera presets, markers, pictures).
  TPresenter3D* Get3DPresenter() const { return presenter3D_; }
  // The orientation of the 3D item collection's view-aligned implant (its mesh's matrix).
  bool GetViewAlignedOrientation(double matrix[16]) override;
  // Markers of the 3D view are the planning objects' markers (xMarker).
  std::unique_ptr<TViewMarker> CreateViewMarker(TRenderWindow* owner, const double* position,
                                                const QString& text, const QColor& colour,
                                                double radius) override;
  // The 3D view's widget; null where the display offers no OpenGL (the view shows a note then).
  QVTKWidget3* Get3DViewWidget() const;
  // The 3D pane (TfrmMainForm3DView.cpp): the 3D view in its pane, which lays a picture of the
  // view over it for drawing on the scene (sculpting).  Null where the display offers no OpenGL.
  class TPresenterWindow3D* Get3DPane() const { return pane3D_; }
  bool Is3DPaneOverlayShown() override;
  // What the panes' finish toolbars ask of the window: the kind of 2D item being drawn (4 for a
  // polygon, also the sculpting outline and brush; 0 none), the current panoramic curve (-1 none,
  // 0 locked, 1 enabled for editing), and finishing or cancelling the polygon (4) or curve (9).
  int GetDrawingItemKind() override;
  int GetCurrentCurveState() override;
  void FinishDrawing(int kind) override;
  void CancelDrawing(int kind) override;
 public Q_SLOTS:
  // The finish toolbar of panoramic curves: the curve being drawn is finished.
  void FinishCPRCurve();
 private:
  // The 3D view (TfrmMainForm3DView.cpp): the layout manager's 3D window with its view (without
  // OpenGL a render window of the window's own), the volume rendering of the loaded volume with
  // the global slab engine, and their release.  Build3DView runs with the layouts (InitLayout).
  void Build3DView();
  void Show3DVolume();
  // The slice planes of the three views drawn in the 3D view (setting "ScoutMode").
  void Update3DScouts();
  void Release3DView();
  // ---- mainwindow/TfrmMainForm3DPanels.cpp ------------------------------------------------------
 public:
  void SetScoutButtons(int mode) override;
  // The presets of the 3D button bar: applies the clicked preset's volume template to the 3D view
  // and keeps at most one preset checked; without a preset as sender nothing changes.
  void Wizard3DVolumeTemplateClick();
  // The 3D view's panels (TfrmMainForm3DPanels.cpp): icons, texts and connections of the 3D button
  // bar and the view titles; run once at the end of PrepareWizardLayouts.
  void Prepare3DViewPanels();
  // The 3D panels' run-time texts again, after the form's retranslation has put back its own.
  void Retranslate3DViewPanels();
 public Q_SLOTS:
  // The scout pair: the sender takes its clicked state, the other one is unchecked when the
  // sender became checked, and the resulting mode (0 none, 1 lines, 2 planes) is stored as
  // "Volume"/"ScoutMode" and shown in the 3D view.
  void scout3DBtnClicked(bool checked);
  // The presets' hover: the preset under the pointer is shown as it would look while the click
  // decides; leaving it brings back the checked one.
  void Wizard3DVolumeTemplateEnter();
  void Wizard3DVolumeTemplateLeave();
  // The six orientation buttons: turns the 3D view to look from the sender's side.
  void headClicked();
  // ---- TfrmMainForm3DContrast.cpp ---------------------------------------------------------------
 private:
  // The contrast control's share of the 3D view (TfrmMainForm3DContrast.cpp): Control and the
  // right button, or any press while the toolbar keeps it on, drag the volume's window.
  bool Contrast3DPress(const TWidget3DPress& press);
  bool Contrast3DDrag(QMouseEvent* event);
  void Contrast3DHover(QMouseEvent* event);
  bool Contrast3DRelease(QMouseEvent* event);
  // ---- TfrmMainForm3DHooks.cpp ------------------------------------------------------------------
 private:
  // The 3D view's hooks (TfrmMainForm3DHooks.cpp): a press, drag, hover or release goes first to
  // the tool modes of the 3D view (sculpting, 3D measurement; TfrmMainForm3DTools.cpp), then to
  // the planning objects (pick, grab, move, rotate, scale; TfrmMainFormScene3D.cpp); a right click
  // opens the context menu (TfrmMainForm3DMenu.cpp).
  void Install3DViewHooks();
  // ---- TfrmMainFormScene3D.cpp ------------------------------------------------------------------
 public:
  TItem3DCollection* GetItem3DCollection() override { return tItem3DCollection.get(); }
  TWidget3D* Get3DView() const { return view3D_; }
  QObject* ObjectGuard(TObject3D* object) override;
  bool IsSelectableIn3D(TObject3D* object) override;
  void SelectSceneObject(TObject3D* object, int add) override;
  bool IsEnabledImplant(TObject3D* object) override;
  // Handles beyond both ends of the implant's axis, a quarter of its length out; the label is
  // the angle to the main implant while one is set.
  int GetImplantHandles(TObject3D* implant, double first[3], double second[3], QString& label,
                        QColor& colour) override;
  int GetImplantDistanceLines(TObject3D* implant, double lines[4][6]) override;
  std::unique_ptr<ViewDistance> CreateViewDistance(TRenderWindow* owner, const double first[3],
                                                   const double second[3]) override;
  std::unique_ptr<TViewMarker> CreateRegistrationMarker(TRenderWindow* owner, const double* position,
                                                        const QString& text, const QColor& colour,
                                                        double radius) override;
  bool IsViewMarkerDeleted(const TViewMarker* marker) override;
  void RedrawAllViews() override;
  // The slices of the 2D views and the 3D view's volume follow the changed voxels.
  void RefreshVolumeViews(int flag) override;
  void ApplyScoutMode(TRenderWindow* window, int mode) override;
  void SetSceneWireframe(bool on) override;
  void SetSceneShading(bool on) override;
  // The planning marker behind a registration marker of the 3D view (null for other markers).
  xMarker* RegistrationMarkerOf(const TViewMarker* marker) const;
  // A new or changed object of the 3D item collection: pickable from now on, rendered.
  void Notify3DView(TObject3D* object) override;
 private:
  bool Object3DPress(const TWidget3DPress& press);
  // In the tooth-naming step a left press on an implant's number in the 3D view makes that
  // implant the one being named (TfrmMainFormToothNaming.cpp); true when it hit a number.
  bool PressToothNumberLabel(const TWidget3DPress& press);
  bool Object3DMiddleCommand(const TWidget3DPress& press);
  bool Object3DDrag(QMouseEvent* event);
  void Object3DHover(QMouseEvent* event);
  bool Object3DRelease(QMouseEvent* event);
  void Object3DDoubleClick(const TWidget3DPress& press);
  // The object drags of the 3D view (TfrmMainFormScene3D.cpp).
  void GrabObject3D(TImplant* object, const TWidget3DPress& press);
  void MoveObject3D(TImplant* object, QMouseEvent* event);
  void RotateObject3D(TImplant* object, QMouseEvent* event, int handle);
  // Opens the drag's undo step on its first move and keeps the object's pose for the undo.
  void OpenObjectStep(TImplant* object, const QString& text);
  TImplant* GrabbedObject3D() const;
  // The axial, coronal and sagittal slices through the object's origin.
  void CentreSlicesOn(TObject3D* object);
  // The setting "MainSettings"/"IsVesselAnalysis" (a vessel analysis: the scouts follow any
  // panoramic curve), read on first use; -1 until then.
  bool IsVesselAnalysis();
  // The layout manager's sleeve-editing flag (set by the "Edit Sleeves" switch); off until the
  // layout manager keeps it.
  bool IsSleeveEditing() const { return false; }
  // ---- TfrmMainFormCadMirrors.cpp ---------------------------------------------------------------
 public:
  // The CAD module's state; while it runs, the meshes' visibility and opacity are mirrored to it
  // (TfrmMainFormCadMirrors.cpp).
  bool IsCadModuleCreated() override;
  static void InstallCadMirrors(bool on);
  // ---- TfrmMainForm3DMenu.cpp -------------------------------------------------------------------
 public:
  // The main window's entries of the 3D view's menu: the view reset runs; the cut-scan,
  // surgical-guide and tray wizards are not built yet and show disabled.
  bool Is3DMenuCommandAvailable(T3DMenuCommand command) override;
  void Run3DMenuCommand(T3DMenuCommand command) override;
  bool IsCurrentPanoramicCurveMaxilla() override;
  // resetViewOrientation: no implant aligns the 3D view any more, the camera looks at the face
  // and the view renders at full quality.
  void ResetViewOrientation();
 private:
  void Show3DContextMenu(const TWidget3DPress& press);
  // The deletion an object's menu in the 3D view asked for, after the user confirmed it.
  void ConfirmDeletion(class TObject3D* item);
  // ---- mainwindow/TfrmMainFormPickList.cpp ------------------------------------------------------
 public:
  void OnChangeItemCount(int flag) override;
  // The meshes of the 3D item collection (implants, pins, teeth, models and their parts) become
  // pickable in the 3D view (the prop pick list of its render window); other entries stay.
  void RefreshPickList() override;
 public Q_SLOTS:
  void UpdatePickList();
 private:
  // The guide whose actor the point picker skips while extrusions are drawn on the tray's
  // source in the guide, undercut and tray steps; null otherwise.
  TObject3D* ExtrusionGuide() const;
  // ---- mainwindow/TfrmMainFormDrawingPage.cpp ---------------------------------------------------
 public:
  // The 3D pane's drawing page and its measurement bar (mainwindow/TfrmMainFormDrawingPage.cpp).
  void CancelDrawingPageItems(QWidget* pane) override;
  void ShowMeasurementToolbar(TPresenterWindow* window, int flag) override;
  // ---- TfrmMainFormCropBox.cpp ------------------------------------------------------------------
 public:
  // Adds the checkable "Crop Box" action to the planning toolbar (call once after the toolbar
  // and the 3D view exist; later calls do nothing).  Checked, the 3D view's crop box shows (on
  // the volume's bounds unless the volume is already cropped); unchecked, it hides and the
  // cropping stays.  Disabled when there is no 3D view.
  void BuildCropBoxAction();
  QAction* GetCropBoxAction() const { return cropBoxAction_; }
  // Shows or hides the crop box of the 3D view (Get3DView()); nothing without the view.
  void SetCropBoxShown(bool on);

  // ==== The 3D view's tool modes and the ways in to tools ========================================
  // ---- TfrmMainForm3DToolModes.cpp --------------------------------------------------------------
 public:
  // The panels that switch the 3D view's tools on (stand-in state until the panels exist).
  class T3DToolPanels& Get3DToolPanels();
  // 2 while the sculpting panel cuts objects with its brush, 1 while the volume is sculpted, 0.
  int GetSculptingState() override;
  // The tray tool's size is the tray panel's row (Brush diameter), false (nothing set) without
  // the panel; the sculpting brush's is the sculpting panel's.
  bool Get3DToolSize(T3DToolSize size, double& value) override;
  void Set3DToolSize(T3DToolSize size, double value) override;
  bool IsObjectBrushCutting();
  // The sculpting panel's queries the 3D view's mouse asks: scans are cut with the brush (the
  // release applies the cut), and a left press starts sculpting ("With Points", or the brush on
  // the volume) instead of turning objects.  Both false without the panel.
  bool IsScanBrushMode() const;
  bool IsSculptingByClick() const;
  // The texts of the undo steps the tool modes opened, oldest first.
  QStringList Get3DToolUndoTexts() const { return toolUndoTexts3D_; }
  // The tools' marker (brush and voxel-brush previews, green, with its outer sphere); null until
  // first shown.  Its outer sphere radius (world units) and whether it shows.
  TViewMarker* Get3DToolMarker() const { return toolMarker3D_.get(); }
  double Get3DToolMarkerRadius() const { return toolMarkerRadius3D_; }
  bool Is3DToolMarkerShown() const;
  bool IsPlacementPreviewShown() const;
  // A left press in the 3D view that no tool took starts the panel's selection there.
  bool SculptingPanel3DPress(const TWidget3DPress& press);
 private:
  // The tool modes' side of the 3D view's hooks (TfrmMainForm3DToolModes.cpp); each answers
  // whether it took the event.
  bool ToolMode3DPress(const TWidget3DPress& press);
  bool ToolMode3DMiddle(const TWidget3DPress& press);
  bool ToolMode3DDrag(QMouseEvent* event);
  void ToolMode3DHover(QMouseEvent* event);
  bool ToolMode3DRelease(QMouseEvent* event);
  bool ToolMode3DRightClick(const TWidget3DPress& press);
  int StartToolUndo3D(class TUndoObject* object, const QString& text, int flag);
  // The mesh object of a picked actor (scene objects, the shell objects); null for none.
  TPolyObjectVTK* MeshOfProp3D(vtkProp* prop);
  // A prop (kind 0) or cell (kind 1) pick at a widget position; the result of TRenderWindow::Pick.
  int Pick3DAt(const QPoint& position, int kind, double point[3], vtkProp** prop);
  double ModelUnits3D(double millimetres);
  void ShowToolMarker3D(const double* point, double outerRadius);
  // The pick requests: the export's (state 2; the clicked object is the answer and the reference
  // of the pending export) and the matching layout's use-transformation-from button.
  bool PickRequestPress(const TWidget3DPress& press);
  // ---- TfrmMainForm3DToolModesBrush.cpp ---------------------------------------------------------
 private:
  // Brush on meshes (TfrmMainForm3DToolModesBrush.cpp): marker, and with `paint` the labels.
  bool MeshBrushStep(const QPoint& position, Qt::KeyboardModifiers modifiers, bool paint);
  // ---- TfrmMainForm3DToolModesCurve.cpp ---------------------------------------------------------
 private:
  // Selection curve (TfrmMainForm3DToolModesCurve.cpp).
  void CurveHover(QMouseEvent* event);
  bool CurvePress(const TWidget3DPress& press);
  bool CurveDrag(QMouseEvent* event);
  bool CurveRightClick(const TWidget3DPress& press);
  // ---- TfrmMainForm3DToolModesMeasure.cpp -------------------------------------------------------
 public:
  // The measurement toolbox's measurements in the 3D view (TfrmMainForm3DToolModesMeasure.cpp).
  // Point `index` (0..2) of the current measurement (made first when missing) goes to the point
  // with the label; type 1 clears the measurement instead.
  void SetMeasurementPoint(const double point[3], int type, int index, const QString& label);
  // The label given with point `index` of the current measurement (empty when none).
  QString GetMeasurementPointLabel(int index) const;
  // The handle being dragged (-1 none), the implant distance it belongs to (-1: the current
  // measurement) and the label the next point gets ("Volume" or the object's name).
  int GetMeasurementPoint3D() const { return measurementPoint3D_; }
  int GetActiveMeasurement3D() const { return activeMeasurement3D_; }
  QString GetMeasurementPointLabel3D() const { return pointLabel3D_; }
 private:
  // The measurement toolbox's part of the tool modes (TfrmMainForm3DToolModesMeasure.cpp).
  bool MeasurementPress(const TWidget3DPress& press);
  bool MeasurementDrag(QMouseEvent* event);
  bool MeasurementHover(QMouseEvent* event);
  // The handle (0..2) of the current measurement under the widget position, -1 none.
  int MeasurementHandleAt(const QPoint& position);
  // "Volume" without an actor, else the name of the object the actor belongs to.
  QString MeasurementLabelOf(vtkProp* prop);
  // ---- TfrmMainForm3DToolModesPick.cpp ----------------------------------------------------------
 private:
  // Pick requests (TfrmMainForm3DToolModesPick.cpp): the export's reference object (state 2)
  // and the matching panel's use-transformation-from button in layout 19.
  bool PickRequestTake(const TWidget3DPress& press);
  bool UseTransformationFromPress(const TWidget3DPress& press);
  // The current scan (the undercut item's mesh, else the selected placed mesh) takes the
  // object's registration transformation: in this form the object's whole actor matrix.
  // False when there is no scan or no object.
  bool STLRegistrationUseTransformationFrom(TObject3D* object);
  // ---- TfrmMainForm3DToolModesPlacement.cpp -----------------------------------------------------
 public:
  // The point and text of the placement preview (the 3D view's marker) while it shows.
  QString GetPlacementPreviewText() const { return placementText3D_; }
  // A numbered registration marker at the point of the view (the main 3D view or the matching
  // view), coloured by its number, of `radius` when positive; one undo step "Add Marker".  False
  // beyond 16 markers or while the registration page's Fit points is disabled.
  bool AddRegistrationMarker(TWidget3D* view, const double point[3], double radius);
 private:
  // Placement and registration markers (TfrmMainForm3DToolModesPlacement.cpp).
  bool PlacementHover(QMouseEvent* event);
  bool PlacementRelease(QMouseEvent* event);
  bool RegistrationMarkerPress(const TWidget3DPress& press);
  // A left click placing nothing in the implant and matching layouts moves the sections' centre
  // to the volume or model point under it.
  void PositionSectionsByClick(QMouseEvent* event);
  // ---- TfrmMainForm3DToolModesSlab.cpp ----------------------------------------------------------
 public:
  // The thin slab handle being dragged (1 and 3 move the slab along the curve, 2 and 4 change its
  // thickness), 0 none.
  int GetThinSlabHandle() const { return thinSlabHandle3D_; }
 private:
  // The thin slab's handles in the 3D view (TfrmMainForm3DToolModesSlab.cpp).
  bool SlabHandleHover(QMouseEvent* event);
  bool SlabHandlePress(const TWidget3DPress& press);
  bool SlabHandleDrag(QMouseEvent* event);
  bool SlabHandleRelease(QMouseEvent* event);
  // ---- TfrmMainForm3DTools.cpp ------------------------------------------------------------------
 public:
  // The 3D view's distance (or angle) measurement; null while there is none.
  class T3DMeasurement* Get3DMeasurement() const;
 private:
  bool Tool3DPress(const TWidget3DPress& press);
  bool Tool3DDrag(QMouseEvent* event);
  void Tool3DHover(QMouseEvent* event);
  bool Tool3DRelease(QMouseEvent* event);
  // The 3D measurement mode: the actions switch it; a picked point extends the measurement.
  void Start3DMeasurement(bool on);
  void Add3DMeasurementPoint(const double point[3]);
  void Clear3DMeasurement();
  // ---- TfrmMainForm3DToothTools.cpp -------------------------------------------------------------
 private:
  // TfrmMainForm3DToothTools.cpp: the "Tooth Tools" toolbar ("Rotate", "Tilt", "Turn", "In
  // Plane", "Along Axis", "Group") and the drag of the grabbed object under its options; true
  // when the options took the drag step.
  void BuildToothToolbar();
  bool ToothToolDrag3D(class TImplant* object, QMouseEvent* event);
  // A scaling drag step of the grabbed tooth; at the release the scale is applied (one undo step
  // "Scale Tooth") and the leader line goes: true when a scaling drag ended.
  void ScaleTooth3D(class TImplant* tooth, QMouseEvent* event);
  bool FinishToothScaling3D();
  // ---- TfrmMainFormToolEntries.cpp --------------------------------------------------------------
 public:
  // The "Change Orientation" menu ("Flip X", "Flip Y", "Flip Z", "Rotate Axial 90 +", "Rotate
  // Axial 90 -", "Rotate Coronal 90 +", "Rotate Coronal 90 -", "Rotate Sagittal 90 +", "Rotate
  // Sagittal 90 -": the 3D view's mirrors and turns of the volume), the measuring toolbar's
  // "Probe Tool" and the sculpting toolbar's "Invert"; GetToolEntryAction finds them by text.
  void BuildToolEntries();
  QAction* GetToolEntryAction(const QString& text) const;
  // The sphere probe of the 3D collection (made on first use): on, it is enabled and placed at
  // the axial view's slice origin; off, disabled.  The views redraw.
  void EnableProbeTool(bool on);
  class TSphereIndicator* GetProbe() const;
  // The scan's brush selection turns over, or else the sculpting selection of the volume keeps
  // its outside instead of its inside (and back); nothing without either.
  void inverSculpting();
  // The 3D view's pointer feedback over objects while no tool sets its own cursor: the arrow
  // over an enabled planned object or a nerve (not in the project-manager layout), otherwise the
  // cursor is unset (but over a crop-box handle).
  void ObjectCursor3D(QMouseEvent* event);
 private:
  // TfrmMainFormToolEntries.cpp
  bool IsObjectCursorFree3D();
  // The sculpting toolbar's "Invert" (TfrmMainFormToolEntries.cpp), once that toolbar exists.
  void BuildSculptingInvertAction();

  // ==== The volume: its menus, options, voxel tools and surfaces =================================
  // ---- TfrmMainFormVolumeMenu.cpp ---------------------------------------------------------------
 public:
  // The commands of the "Volume" and "Panorama" menus and of the 3D view's measurement, by their
  // texts: "Median Filter", "Sharpen Filter", "Cut Outside Box", "Trim to Box", "Shape Indicator",
  // "Export Curve Coordinates...", "Export Cross Sections...", "3D Measurement", "3D Angle",
  // "Clear 3D Measurement".  Null for any other text.
  QAction* GetVolumeMenuAction(const QString& text) const;
  // Voxel edits of the loaded volume, each one undo step under a wait cursor; the volume views
  // follow afterwards.  False (with the volume's own message, or one saying why) when nothing was
  // changed.  The two box commands work on the 3D view's crop box (TRenderWindow::GetClippingBox),
  // once it is switched on and smaller than the volume; trimming keeps the voxels inside the
  // closed box (as the cut does) and asks first when planned objects it does not move exist.
  bool ApplyMedianFilter(int kernelSize);
  bool ApplySharpenFilter(double amount);
  bool CutVolumeOutsideCropBox();
  bool TrimVolumeToCropBox();
  // After an edit of the voxels: with 0 the slices stay where they are and show the new voxels;
  // with 1 (the volume's size and place changed: trimming) everything starts over through
  // RefreshVolumeViews (slices through the middle, the crop box around the whole volume).
  void RefreshEditedVolume(int geometryChanged);
  // The panoramic shape indicator of the axial view: 1 makes a new one (an old one goes), 0
  // deletes it.  The indicator is null while none is shown.
  void EnableCPShapeIndicator(int flag);
  class TCPRShapeIndicator* GetCPRShapeIndicator() const;
  void HidePanoramicShapeIndicator() override;
  // The current panoramic curve's coordinate file; false (reported) without a curve or when the
  // file cannot be written.
  bool ExportPanoramicCurveCoordinates(const QString& path) override;
  // A report store file ("IMAGES::", "OBJECTS::") with the panorama and the cross sections along
  // the current panoramic curve, stepMm apart, each image with the report records of the curve
  // and the nerves; false (reported) without a curve or when the file cannot be written.
  bool ExportCrossSectionReport(const QString& path, double stepMm = 1.0);
  // A presenter's report image under the images prefix, then the records of the panoramic curve
  // (panoramic images) and of every nerve for that image under the objects prefix.
  bool SaveReportImage(TPresenter2D* presenter, CXml* store, const QString& imagesPrefix,
                       const QString& objectsPrefix) override;
 private:
  // Builds the "Volume" and "Panorama" menus and the 3D measurement actions (end of BuildWindow).
  void BuildVolumeMenus();
  // ---- mainwindow/TfrmMainFormVolumeOptions.cpp -------------------------------------------------
 public:
  // Once, from PrepareWizardLayouts: the panel made hidden (its compact controls in the 3D view
  // panel), the anatomy window editor in widgetVolumeOptions, the template buttons.
  void PrepareVolumeOptions();
  // The 3D view's transfer function changed: the panel and the anatomy editor follow it.
  void RefreshVolumeOptions() override;
  class ShadeWidget* GetAnatomyEditor() const;
  // The wizard's own curve editor of the volume rendering: made with the anatomy editor, not
  // placed; its changes render the 3D view and are kept in the wizard's current template.
  class ShadeWidget* GetWizardVolumeEditor() const;
  // The Volume menu's entries of the 3D options and the background colour panels.
  void AddVolumeOptionsEntries(QMenu* menu);
 public Q_SLOTS:
  void ShowVolumeOptions(bool checked);
  void WizardVolumeOptionsWidgetForAnatomyChange();
  void WizardVolumeOptionsWidgetChange();
  // ---- mainwindow/TfrmMainFormVolumeTools.cpp ---------------------------------------------------
 public Q_SLOTS:
  void ShowBoneRemoval(bool checked);
  void ShowPathTracker(bool checked);
  // ---- mainwindow/TfrmMainFormThresholdHighlight.cpp --------------------------------------------
 public:
  // The slice views tint the voxels whose value lies in low..high (the volume tools' value
  // windows); Clear ends the tint.
  void SetThresholdHighlight(int low, int high);
  void ClearThresholdHighlight();
  // ---- TfrmMainFormSurface.cpp ------------------------------------------------------------------
 public:
  double SurfacePresetThreshold(SurfacePreset preset) const;
  // Quality 3 (high) keeps every voxel (1, 1, 1); 2 (middle) halves x and y (2, 2, 1); 1 (low)
  // and any other value halve every axis (2, 2, 2).
  static void SurfaceReduction(int quality, int reduction[3]);
  // The "generate surface" command: the render window writes the iso-surface at the threshold
  // as an STL file (batch STL mode: to the create entry's output path, with the marker file),
  // which becomes a planning object (type and sub type 33) named `name` in the surface colour;
  // then the views are redrawn.  The new object, or null after the reason was shown (no volume,
  // no surface at that threshold, a failed generation or import).
  TImplant* GenerateSurface(double threshold, int quality, const QString& name);
  TImplant* GenerateSurface(SurfacePreset preset, int quality);
  // Imports an STL file (millimetres) as a surface object that keeps the file's placement.  With
  // readMarkers (the surface of a batch run) the batch marker file is read back into
  // GetImportedSurfaceMarkers and then removed.  Null after the reason was shown.
  TImplant* ImportSurfaceFile(const QString& path, const QString& name, bool readMarkers);
  // Stand-in for the layout manager's marker detection at the surface threshold: the marker
  // points (model coordinates) a batch STL run writes into the marker file.
  void SetSurfaceMarkerPointsStandIn(const std::vector<std::array<double, 3>>& points);
  // The threshold and markers (world millimetres) the last import read back; empty without.
  double GetImportedSurfaceThreshold() const { return importedSurfaceThreshold_; }
  const std::vector<std::array<double, 3>>& GetImportedSurfaceMarkers() const {
    return importedSurfaceMarkers_;
  }
  // The object the last generation made (null when none or deleted).
  TImplant* GetGeneratedSurfaceObject() const;
  // The generation with explicit sampling steps per axis; `storedQuality` goes to
  // "Generate_Surface"/"Quality".
  TImplant* GenerateSurfaceSampled(double threshold, const int reduction[3], int storedQuality, const QString& name);
  // ---- mainwindow/TfrmMainFormSurfacePages.cpp --------------------------------------------------
 public:
  // The threshold surface panel's controller (made by PrepareSurfacePages; null before).
  class TGenerateSurfaceToolBox* GetGenerateSurfaceToolBox() const;
  // The surface pages' set-up, from PrepareWizardLayouts; the template check is its last step.
  void PrepareSurfacePages();
  void CheckWizardTemplates();
  // ---- mainwindow/TfrmMainFormSurfaceSlots.cpp --------------------------------------------------
 public:
  void SetSurfaceColor(const QColor& colour) { surfaceColour_ = colour; }
  QColor GetSurfaceColor() const { return surfaceColour_; }
  // The "Generate STL" page: a save button (the tissue name by the button: "Bone", "Face", any
  // other "Gingiva") generates at the "Surface Threshold" row's value with the sampling of the
  // checked quality button; the new object takes the surface colour and enables the export.
  void GenerateSurfaceFrom(QObject* button);
  // A swatch gives the surface colour Qt's colour of the name its style sheet shows, and
  // recolours the last generated surface.
  void SetSurfaceColorFrom(QObject* swatch);
  // The object export of the last generated surface; nothing without one.
  void ExportSurface();
  // ---- mainwindow/TfrmMainFormThresholdSurfacePanel.cpp -----------------------------------------
 public:
  // The threshold surface panel (pnlGenerateSurface) floats over the views below the toolbar
  // strip, from the Volume menu's "Threshold Surface"; while it shows, the slices tint its
  // threshold range.  Every layout change hides it again (TfrmMainFormThresholdSurfacePanel.cpp).
  void ShowThresholdSurfacePanel(bool show);
  bool IsThresholdSurfacePanelShown() const;
  // ---- mainwindow/TfrmMainFormDicomSurface.cpp --------------------------------------------------
 public:
  static ChildRunner& DicomSurfaceRunner();
  // The folder the first run's import leaves the series in.
  static QString DicomSurfaceImportFolder();
 public Q_SLOTS:
  void showDICOMImportForm();
  // The surface of another DICOM series: a run of this program asks for the series and imports
  // it, a second run makes its surface, which is then registered as "Prosthesis".  The runs get
  // argument lists and private files and are waited for with a cancel (mainwindow/
  // TfrmMainFormDicomSurface.cpp).
  void LoadObjectFromDicom();

  // ==== Sculpting and scan edits =================================================================
  // ---- TfrmMainFormSculpting.cpp ----------------------------------------------------------------
 public:
  // The sculpting item of the 2D collection: finishing cuts the volume under it and the models
  // with it as one step each, then deletes it; cancelling deletes it.
  void FinishSculpting() override;
  void CancelSculpting() override;
  // Sculpting (TfrmMainFormSculpting.cpp): the tools "Sculpting" and "Sculpting Brush" of the
  // sculpting toolbar; null for other texts.
  QAction* GetSculptAction(const QString& text) const;
  // The picture of the 3D view is laid over the pane and the 2D collection's sculpting mode (10
  // polygon, 12 brush) starts on it, with the finish toolbar.  False without a 3D view or volume.
  bool StartSculpting(int mode);
  // Whether the sculpting picture is up.
  bool IsSculpting() const;
 public Q_SLOTS:
  // The finish toolbar of polygons: finishes the polygon being drawn (the sculpting outline or
  // brush: FinishSculpting) or drops it (the sculpting one: CancelSculpting).
  void FinishPoly();
  void CancelPoly();
 private:
  // The sculpting toolbar (called by Build3DView once the pane exists).
  void BuildSculptingToolbar();
  // Sculpting ends: the mode, the finish toolbar and the picture go, the tools are released.
  void EndSculpting();
  // ---- mainwindow/TfrmMainFormSculptingPanel.cpp ------------------------------------------------
 public:
  // The panel closing or being destroyed: the reference goes (a closing panel is deleted later).
  void ForgetSculptingWidget(TSculptingWidget* widget);
  // Whether a left press in the 3D view starts a panel selection: "With Points", or "With Brush"
  // on the volume.
  bool CanStartPanelSelection() const;
  // The Ctrl wheel on the drawing page steps the panel's brush.
  void ChangeBrushSize(int step) override;
 public Q_SLOTS:
  // The sculpting slots behind the "CUT SCAN" panel (mainwindow/TfrmMainFormSculptingPanel.cpp).
  // Shows the panel (made once, floating) with the sculpting toolbar; b false from one of the two
  // sculpting buttons closes it (and cancels a selection) instead.
  void showSculptingToolbox(bool b = true);
  // Starts a selection on the 3D pane's drawing page at the press (outline or volume brush, by
  // the panel's marking mode), or, without a press, notes a brush stroke on a scan; the panel's
  // buttons follow.  Nothing without a panel.
  void initSculpting(QMouseEvent* mouse, bool checked);
  // Applies the selection by the panel's target: the outline or the painted parts cut off the
  // visible scans ("Cut Scan" each), or the outline or brush cuts the volume ("Sculpting"),
  // with the joined visible scans as cutting surface when asked.  No scan for the scan target,
  // or an outline of fewer than three points: a message, and nothing is lost.  Without a panel
  // the sculpting toolbar's finish.
  void finishSculpting();
  // Keeps only the voxels inside the bounding box of the first selected scan ("Sculpting").
  void finishSculptingWithObject();
  // Drops the selection (outline, brush, a scan's painted part) and leaves the drawing page; the
  // panel's action buttons go grey and every window gets its plain cursor back.
  void cancelSculpting();
  // The panel's brush size (clamped into its range); the toolbar brush's size unless the panel
  // paints with its brush.
  void SetBrushSize(int bsize);
  int GetBrushSize() override;
 private:
  // The 3D pane's drawing page for a sculpting selection (the picture of the 3D view laid over
  // the pane), opened in a 2D collection mode and closed again.
  bool OpenSculptingPage(int mode);
  void CloseSculptingPage();
  // The panel's action buttons and section captions go grey.
  void DisableSculptingActions();
  // Every presenter window of the layout gets its plain cursor back.
  void ResetPresenterCursors();
  // ---- TfrmMainFormScanEdits.cpp ----------------------------------------------------------------
 public:
  // The mesh the sculpting brush paints on (null: none, also once the mesh is destroyed).
  // Finishing removes the painted cells in one undo step "Cut Scan" (no step when nothing is
  // painted), cancelling clears the labels, inverting swaps painted and unpainted points; each
  // renders the 3D view.
  void SetSculptTarget(TPolyObjectVTK* mesh);
  TPolyObjectVTK* GetSculptTarget() const;
  void FinishObjectSculpting();
  void CancelObjectSculpting();
  void InvertObjectSculpting();

  // ==== Planning items and implants: toolbar, panels, placement, library, tooth names ============
  // ---- TfrmMainFormPlanning.cpp -----------------------------------------------------------------
 public:
  // The planning toolbar's tools by their texts: "Upper Jaw", "Lower Jaw", "Panoramic Curve",
  // "Nerve", "Implant", "Fixation Pin", "Tooth Library".
  QAction* GetPlanAction(const QString& text) const;
  // The 3D collection's warning recount runs (collisionCheckRunning).
  void SetInCheck(int flag) override { collisionCheckRunning = flag != 0; }
  // The 3D item side (TfrmMainFormPlanning.cpp).
  void ClearItem3DCollectionMode() override;
  bool IsJawChosen() override;
  bool IsLowerJawButtonOn() override;
  void ResetToolState() override;
  void MirrorJawOnPlanToolbar(bool mandible);
  void MirrorNerveSideOnPlanToolbar(bool right);
 public Q_SLOTS:
  // Its "Cancel": the curve being drawn is dropped, the curve shown before it (if any) comes
  // back and the curve tool ends.  A finished curve is left as it is.
  void CancelCPRCurve();
 private:
  void JawChosenWhileDrawingCurve();
  // The planning toolbar and the curve and nerve pages show one jaw and one nerve side: a choice
  // on either side is shown quietly on the other (TfrmMainFormPlanning.cpp).
  void MirrorJawOnCurvePage(bool mandible);
  void NerveSideChosenOnToolbar(bool right);
  bool IsNerveSideRight() const;
  void BuildPlanToolbar();
  // The planning toolbar's tool: the 3D item collection's creation mode starts or ends.
  void StartPlanTool(QAction* action, bool on);
  // The panoramic curve tool: a new curve of the chosen jaw is drawn point by point in the slices.
  void StartPanoramicCurveTool(bool on);
  // ---- mainwindow/TfrmMainFormImplantPanels.cpp -------------------------------------------------
  // The implant, selected-implant and finish panels of the form
  // (mainwindow/TfrmMainFormImplantPanels.cpp).
 public:
  // Icons, captions, states and connections of the panels' buttons, the reference implant's
  // degree-difference row; once, from PrepareWizardLayouts.
  void PrepareImplantPanels();
  // The captions of the implant and finish panels' kit buttons, from one table each: the same at
  // set-up and after a language change.
  void RetranslateImplantPanelCaptions();
  // The edit buttons follow (which: 0 implants, 1 pins); switching on makes that kind editable.
  void ModifyImplants(bool on, bool redraw, int which) override;
  // The selected implant of the 3D item collection (not a pin's sleeve) shows in the
  // selected-implant panel; a selected scan shows in the preview (outside the wizard steps) with
  // the reference button disabled; with none selected the preview strip empties (unless the
  // reference implant is being picked) and the reference button is disabled.
  void ShowSelectedImplant();
  // An object selected in the 3D item collection (from any view): the selected-implant panel
  // follows.
  void SelectObjectRows(TObject3D* object) override;
  // In the implant layouts the side panel at the left shows the implant panel, the selected
  // implant and the change-measurement line; elsewhere the implant panel and the line are hidden.
  // Part of every window arrangement.
  void ArrangeImplantPanels();
  class TVLSettingsSlider* GetDegreeDifferenceSlider() const { return degreeDifferenceSlider_; }
 public Q_SLOTS:
  void addImplantBtnClicked(bool checked);
  void addPinBtnClicked(bool checked);
  void modifyImplantBtnClicked(bool checked);
  void btnBoneAnalysisClicked(bool checked);
  void setMainImplant(bool checked);
  void defineDegreeDifferenceSliderChanged(int value);
  void showModelCreationWizard();
  // Drops every connection of the change-measurement line and of the preview's two clickable
  // labels; with true connects their clicks to the preview's change of measurement.
  void SetChangeMeasurementEnabled(bool enable);
  // ---- mainwindow/TfrmMainFormImplantPlacement.cpp ----------------------------------------------
 public:
  TImplant* SetImplantFromLibrary(const QString& name) override;
  // The names the next implants get: nextImplantNumber up to 31 (none from 32 on).
  static QStringList ImplantNamesFrom(int nextNumber);
  void IncreaseImplantCounter() override;
  // After a project is read: numbering goes on after the highest number an implant holds.
  void ContinueImplantNumbering();
  // The status line's hint while an implant is placed in the slice views (the text before it
  // comes back afterwards).
  void ShowPlacementHint();
  // The question of ModifyImplants: true when the handles may come on (nothing to ask, or the
  // guide was deleted), false when the user keeps the guide.
  bool ConfirmOutdatedGuide();
 public Q_SLOTS:
  // Arm the placement of one implant or fixation pin (the planning toolbar's tools).
  void addImplant();
  void addPin();
  // The tooth chart's choice names the implant being named (the layout manager's namingImplant):
  // its name and tooth flag, the occupied teeth, Next once every implant has its tooth.
  void selectedToothNumber(QString toothName);
  // With a flag: obj becomes the implant being named.
  void updateToothNaming(TImplant* obj, int flag);
 private:
  // The add tools' arming: the library is asked once, a curve being drawn is finished, invalid
  // items go, and implants get the name list.
  void ArmPlacement(int mode);
  // ---- mainwindow/TfrmMainFormImplantSelection.cpp ----------------------------------------------
 public:
  // What an implant's selection and placement ask (TfrmMainFormImplantSelection.cpp): the 3D view
  // and its tool mode and camera, the implant layouts' sleeve stage (the guide view) with its
  // measurements check box, the panoramic frame's angle, and the tooth naming.
  TWidget3D* GetMain3DView() override { return view3D_; }
  void Set3DToolMode(int mode) override;
  bool GetCameraDirection(double out[3]) override;
  bool IsImplantLayout() override;
  bool IsGuideView() override;
  bool IsSleeveAnnotationChecked() override;
  bool GetPanoramicFrameAngle(double* angle) override;
  int GetImplantPartView() override;
  void ImplantSelectionChanged(TImplant* implant, int selected) override;
  // ---- mainwindow/TfrmMainFormImplantPreview.cpp ------------------------------------------------
 public:
  void UpdateModeActions() override;
  bool ShowImplantPreviewPanel(const QImage& picture, const QString& text, const QString& title,
                               const QStringList& siblings, TImplant* implant, const QString& sizeName,
                               int keepSelection) override;
  // Nothing selected: the implant preview strip empties (unless the reference implant is being
  // picked).
  void ShowEmptyImplantPreview();
  // ---- mainwindow/TfrmMainFormImplantMenu.cpp ---------------------------------------------------
 public:
  // The implant menu's requests (TfrmMainFormImplantMenu.cpp).
  TControl3DCollection* GetViewControls() override;
  bool EditImplantFromLibrary(TImplant* implant) override;
  void StartTeethNameWizard() override;
  void ToggleBoneAnalysis() override;
  void SetFrontalViewOfReference() override;
  bool RequestExportReferencePick(TImplant* implant, const QString& file,
                                  const QString& format) override;
  // ---- mainwindow/TfrmMainFormImplantLibrary.cpp ------------------------------------------------
 public:
  // Through the main toolbar's library access (TfrmMainFormImplantLibrary.cpp).
  void RestoreImplantSTLCopy(const QString& path, QString* plainCopyPath, TObject3D* implant) override;
  // ---- mainwindow/TfrmMainFormImplantLayout.cpp -------------------------------------------------
 public:
  // The change-measurement line and the preview's info label and area open the preview's change
  // of measurement when enabled.  In the implant layouts the layout manager's
  // measurementChangeEnabled decides instead of the caller, so the sleeve stage keeps them dead.
  void ConnectChangeMeasurement(bool enable);
 public Q_SLOTS:
  // The panoramic panel between its full and its collapsed size; the handle's arrow follows.
  void hideCPRSlot();
  // The slides panel one size up (collapsed, normal, expanded) or down; the handle of a size it
  // cannot go further in hides.
  void showCSSlot();
  void hideCSSlot();
  // ---- mainwindow/TfrmMainFormImplantDisplays.cpp -----------------------------------------------
 public:
  static void SetModelFileChooser(ModelFileChooser chooser);
 public Q_SLOTS:
  // 0 sleeves, 1 guide parts, 2 model tools built (show) or removed on all implants; other values
  // only re-check the warnings and redraw.  A caller that redraws once after several changes
  // passes redraw false.
  void showGuideSleevesCBSlot(int whatToModify, int show, bool redraw = true);
  // The scan model (29) or prosthesis (30): -1 removes it, 0 hides it, otherwise shows it or, when
  // there is none, loads one from a chosen file (start folder MainSettings/VL_FOLDER, else
  // Implant/ObjectsPath).  0 when the file choice was cancelled, else 1.
  int SetImplantSTLModelVisibility(int visible, int modelName, QString modelText, int transparency = -1);
  // ---- mainwindow/TfrmMainFormImplantToolBox.cpp ------------------------------------------------
  // The paged object tables the Objects button opens (mainwindow/TfrmMainFormImplantToolBox.cpp).
 public:
  // Opens the tool box where it was last (floating or docked), or brings the open one up.
  class TImplantToolBox* OpenImplantToolBox();
  // The tool box docked into the implant table strip (or taken out): the strip is kept above the
  // view while it holds the tool box, in place of the implant layouts' own table.
  void SetImplantToolBoxDocked(bool docked);
  // The "Objects" entry of the plan toolbar and the mode toolbar's Extras menu, which works the
  // Objects button (once, with the other links).
  void ConnectObjectsEntry();
  void RefreshImplantTable() override;
  void UpdateObjectRow(TObject3D* object) override;
 public Q_SLOTS:
  // The nerve drawing step, as a side trip from the current layout.
  void startNerveWizard();
  // ---- mainwindow/TfrmMainFormToothNaming.cpp ---------------------------------------------------
 public Q_SLOTS:
  // The chart's request to free a tooth: the implants named after the chart label lose name,
  // tooth position, tooth number and marker; an empty label means the selected named implants.
  // Then the occupied teeth and Next follow (TfrmMainFormToothNaming.cpp).
  void removeToothName(QString chartLabel);
  // ---- mainwindow/TfrmMainFormToolLibrary.cpp ---------------------------------------------------
 public:
  QSettings* GetToolLibrary(int kind) override;
  // ---- mainwindow/TfrmMainFormToolBoxOpeners.cpp ------------------------------------------------
 public Q_SLOTS:
  // The tool boxes the toolbars open (TfrmMainFormToolBoxOpeners.cpp): the panoramic curve's
  // shape panel; the CPR report export with the curve's range (through its installed runner,
  // ExportCPRToolBoxRunner.h); a new "Export Series" panel; and the 2D item of that name selected.
  void OpenCPRToolBox();
  void OpenExportCPRToolBox();
  void OpenExportSeriesBox();
  void ChangeCollection(const QString& name, QObject* object);
  // ---- mainwindow/TfrmMainFormRuler.cpp ---------------------------------------------------------
 public:
  TMeasurementPanel* GetMeasurementPanel() override;
 public Q_SLOTS:
  // The ruler panel (mainwindow/TfrmMainFormRuler.cpp): the mode toolbar's Ruler button and the
  // measuring toolbar's "Spacer" tool toggle it; placed beside the layout area.
  void showMeasurementWidget();
  void placeMeasurementWidget();
  class TMeasurementToolbox* GetMeasurementToolbox() const;
  // The main window's side of the 3D ruler, fed by the 3D view and the ruler panel: mode 1
  // re-places the ruler's display (nothing without a ruler); with a point, point `index` goes
  // there (a new ruler is an angle when the panel's active mode is 0) and the panel learns what
  // the ruler still lacks; without a point, mode 2 or 3 makes the ruler (when missing) in
  // distance or angle mode and gives the ruler item that sub type, any other mode deletes it.
  void Set3DMeasurementPoint(const double* point, int subType, int index, const QString& name);
 private:
  // The ruler panel closed (its measurement cleared) and its frame gone; nothing without one.
  void CloseMeasurementWidget();
  // The open ruler panel switched to angle mode, as its "Angle" button does.
  void SelectRulerAngleMode();
  // ---- mainwindow/TfrmMainFormObjectImport.cpp --------------------------------------------------
 public:
  // The common import of a mesh file as a planning object of the type and sub type: asks for the
  // file ("Select 3D Object") when the path is empty; a model (type 29) is named "UpperJaw" or
  // "LowerJaw" by its file name, else "Cast Model", and takes "Implant"/"Model_Color"; a
  // prosthesis (30) is named "Prosthesis"; other objects keep the name and take
  // "Implant"/"Prosthesis_Color".  The path is kept as "Implant"/"ObjectsPath".  Null when no file
  // was chosen or the file is no mesh (reported).
  TImplant* ImportObjectFile(const QString& name, int type, int subType, QString path, int enabled);
  static QString ImportedObjectName(const QString& name, int type, const QString& path);

  // ==== Guides and trays: shells, generation, panels, tools, the guide markers ===================
  // ---- TfrmMainFormShellServices.cpp ------------------------------------------------------------
 public:
  // The shell volume object and the undercut item are guarded: once their object is destroyed
  // they read null.  The undercut item is the planning item whose mesh was handed over (or, for
  // a mesh of no item, that mesh itself).
  TPolyObjectVTK* GetShellVolumeObject() override;
  void SetShellVolumeObject(TPolyObjectVTK* object) override;
  TPolyObjectVTK* GetUndercutItemMesh() override;
  void SetUndercutItem(TPolyObjectVTK* mesh) override;
  void SetItemColor(TPolyObjectVTK* mesh, const QColor& colour) override;
  // A new placed-mesh object (kind 8, sub kind 33) of the 3D item collection showing a copy of
  // the mesh; null without a collection or mesh, or when the collection is full (reported).
  TPolyObjectVTK* AddPolyDataObject(vtkPolyData* mesh, const QString& name, const QColor& colour,
                                    vtkActor* placement, const QString& secondName,
                                    bool visible) override;
  // Items kept for undo (marked deleted) are skipped.
  TPolyObjectVTK* FindObjectMesh(const QString& name) override;
  // type matches the item's kind or its sub kind; -1 any.
  int DeleteObjectsByName(const QString& name, int type) override;
  double MmToModel(double millimetres) override;
  // World unit directions; a zero or non-finite direction reads as missing (false).  The undercut
  // orientation is the one the project keeps, (0, 0, 1) until set; the insertion direction is the
  // undercut display's arrow (the layout manager's undercutDirection), missing before a display.
  bool GetUndercutOrientation(double direction[3]) override;
  bool GetInsertionDirection(double direction[3]) override;
  void SetUndercutOrientationStandIn(const double direction[3]);
  // The 3D item collection keeps no guide lock yet: the window keeps it.
  void SetGuideLock(bool on) override { guideLock_ = on; }
  bool IsGuideLocked() const { return guideLock_; }
  // The undercut panel's colour check box (a stand-in flag until the panel exists).
  bool IsUndercutColoringOn() override { return undercutColoring_; }
 public Q_SLOTS:
  // The colour check box: the flag follows and the undercut item's surface is rebuilt in full
  // (only while a shell volume object exists).
  void ShowColorDifference(bool on);
  // ---- TfrmMainFormGuide.cpp --------------------------------------------------------------------
 public:
  // The sleeve supports (MergeGuides) and the sleeve openings (ExtrudeGuideTops) of every implant
  // not deleted, written into the shell volume of `shell` (the scan's mesh carrying it).
  void MergeGuides(TPolyObjectVTK* shell) override;
  void ExtrudeGuideTops(TPolyObjectVTK* shell) override;
  // Generates the guide shell around the scan's mesh (TPolyObjectVTK::GenerateOffsetSurface) with
  // the three lengths in millimetres, then stores them as "Guide_Offset", "Guide_Perimeter" and
  // "Guide_Occlusion" of "MainSettings".  False (a message was shown, the previous shell kept)
  // when no shell could be made; the lengths are stored only after a shell was made.
  bool GenerateGuide(TPolyObjectVTK* scan, double offsetMm, double occlusionMm, double perimeterMm);
 public Q_SLOTS:
  // The same on the scan: the current shell volume object, else the selected placed mesh.
  bool GenerateGuide(double offsetMm, double occlusionMm, double perimeterMm);
  // The guide step's Apply without the CAD module: an existing "Surgical Guide" goes only after
  // the user agrees; the region drawn in the 3D view is cut with the occlusion thickness as its
  // border size and the main offset as its border offset (CutSelectedRegion), and the guide is
  // made on the scan of that region with the panel's three lengths.  Then the guide can be
  // deleted again and the modelling tools work on it.  Nothing more when the cut refuses.
  void GenerateGuide();
  // ---- TfrmMainFormGuideRegion.cpp --------------------------------------------------------------
 public Q_SLOTS:
  // Cuts the guide region of the scan that the 3D view's selection points lie on (sizes in
  // millimetres): the footprint and the hidden objects "border" and "insertion_border"
  // (TPolyObjectVTK::CutSelectedRegion).  Without selected points the last region's points are
  // used again, but only on the scan they were picked on.  Stores the selection as the last
  // region, renders and clears the selection.  1 when the region was cut; 0 after a message
  // (fewer than three points, points of another scan, no region could be cut), scan unchanged.
  int CutSelectedRegion(double border_size, double border_offset);
  // The scan of the last region cut, while it exists.
  TPolyObjectVTK* GetLastRegionScan() const;
  // ---- TfrmMainFormTrayHandle.cpp ---------------------------------------------------------------
 public Q_SLOTS:
  // Fuses the planning item "tray_handle" into the tray shell (undo step "Create Tray Handle"),
  // re-imposes the clearance around the scan, deletes the handle item and rebuilds the shell's
  // surface.  Without a shell or a handle a message says so and nothing changes.
  void MergeTrayHandle();
  // ---- mainwindow/TfrmMainFormGuidePanels.cpp ---------------------------------------------------
 public:
  // Builds both panels under pnlParent (undercut first), puts the slider rows into their
  // placeholders, dresses the buttons and wires the sleeve-support and sleeve-offset rows (once,
  // from PrepareWizardLayouts).  The two sleeve-support diameters of "Guides" are written (10
  // and 5 mm) only when the settings hold none, so a user's diameters survive a start.
  void PrepareGuidePanels();
  // The panels' run-time captions and row captions in the current language (also from
  // retranslateText).
  void RetranslateGuidePanels();
  // The guide panel's lengths in millimetres (main offset, occlusion and perimeter thickness), the
  // guide's and the tray's; the form's start values before the panel exists.
  double GuideOffsetMm() const;
  double GuideOcclusionMm() const;
  double GuidePerimeterMm() const;
  // Stores the eight wizard values of both panels under their "MainSettings" keys.
  void SaveDefaultValues();
 public Q_SLOTS:
  void sleeveOffsetChanged(int value);
  // ---- mainwindow/TfrmMainFormGuideTools.cpp ----------------------------------------------------
 public:
  // Re-wires the panels' buttons and rows for the tool now active and sets their states by the
  // tool id alone (0: every action button off); the panels are shown or hidden by the layout.
  void OnCADToolChanged(int toolId);
  // The block-out and outline objects of the current wizard exist (stand-ins: the undercut item
  // and the "Surgical Guide" or "Tray" item).
  bool HasWizardUndercut();
  bool HasWizardGuide();
  QObject* GetGuideSourceObject() const { return guideSourceObject.data(); }
  // The CAD module's tool listener: a tool switch goes to the CAD tool handler.
  void OnCADToolChanged(IxKelmoCADToolChangeEvent* sender, int tool) override;
  void OnCADToolStateChanged(IxKelmoCADToolChangeEvent*) override {}
 public Q_SLOTS:
  void UndercutCancelSlot();
  void OffsetCancelSlot();
  void CancelBiteMarginClick();
  // The guide step without the CAD module: the region is drawn as the 3D view's selection curve
  // (a new, empty one for true, none for false); the guide panel's buttons follow.
  void DrawPlannerGuideRegion(bool on);
  // ---- mainwindow/TfrmMainFormCadToolBindings.cpp -----------------------------------------------
 public:
  // The undercut and guide panels' buttons and rows bound to the tool's parameters (a parameter
  // change moves its row, a row's move sets the parameter and writes the defaults).
  void BindUndercutParams(class xVolumeUndercutParams* params);
  void BindDrawGuideParams(class xDrawSurgicalGuideParams* params);
  // The block-out rows, while no block-out tool runs: the values the module's block-out was made
  // with when it was made in this window, else what the next block-out tool starts from (the
  // module's current block-out values), never whatever the rows held before.
  void ShowBlockOutStartValues();
  // The guide panel's Apply under the drawing tool: fewer than 3 outline points are refused with
  // a warning, otherwise the guide (or tray) is made and the tool ends.
  void FinishGuideContour();
  // ---- mainwindow/TfrmMainFormCadViewServices.cpp -----------------------------------------------
 public:
  // Each visible imported surface (sub type 33) is clipped to the 3D window's thin slab (its far
  // side 0.4 mm deeper), or shown whole without a slab; hidden ones keep their clipping.
  void ClipScansToSlab();
  // The screen labels of the window's scene follow its camera before it renders.
  void UpdateScreenLabels(TRenderWindow* window);
  void OnRenderStart(TRenderWindow* window) override;
  void UpdateImplantSlabClipping() override;
  // ---- mainwindow/TfrmMainFormGuideSource.cpp ---------------------------------------------------
 public:
  // Chooses the scan the guide, tray and model steps work on (the source kept while it exists,
  // else the first model scan, prosthesis scan or imported surface); false when there is none.
  bool CheckScanSource();
  // ---- mainwindow/TfrmMainFormGuideWizards.cpp --------------------------------------------------
 public Q_SLOTS:
  // The guide and tray wizards need a scan ("Please import some scan data." otherwise).
  void showUndercutWizard();
  void showTrayCreationWizard();
  // ---- mainwindow/TfrmMainFormGuideMarkers.cpp --------------------------------------------------
 public:
  // The guide-marker navigation panel bound to the implant made at a marker (its steps rebuild
  // the implant's parts) and shown; null unbinds and hides it.
  void ShowGuideMarkerPanel(class TImplant* implant);
  // The workflow's page (the marker commands, Next, Back, Exit) shown in layouts 20 and 21, the
  // marker commands enabled in 20 only; the navigation panel only in layout 21.
  void UpdateGuideMarkerPages();
 public Q_SLOTS:
  void startSorbelixRegistrationWizard();
  // The branded guide markers' commands (TfrmMainFormGuideMarkers.cpp): a marker on the current
  // cross section, the volume search, the best fit of the selected marker, the volume-template
  // buttons rebuilt, every view redrawn.  The workflow's page (a floating dock shown in layouts
  // 20 and 21) holds the first three.
  void SorbelixAddSlot();
  void SorbelixRegistrationSlot();
  void SorbelixBestFitSlot();
  void SorbShow3DTemplates();
  void SorbShowObject();
  // ---- mainwindow/TfrmMainFormGuideMarkerFrame.cpp ----------------------------------------------
 public:
  // From the guide-marker navigation panel (mainwindow/TfrmMainFormGuideMarkerFrame.cpp).
  bool GetGuideMarkerFrame(const TObject3D* implant, double position[3], double vertical[3], double tangent[3],
                           double cross[3]) override;

  // ==== Wizards and steps: panels, guided workflows, wizard bar, registration ====================
  // ---- mainwindow/TfrmMainFormWizardPanels.cpp --------------------------------------------------
 public Q_SLOTS:
  // Turns the form's widgets into working panels (once, from the layout initialisation): the
  // wizard bar, the view-title panels, the title font, the CAD wizards, Back, Next, Undo, Redo.
  void PrepareWizardLayouts();
  // The wizard bar's Next and Back: the layout manager's wizard steps.
  void WizardNext();
  void WizardBack();
 private:
  void DressWizardBar(const QString& kitFolder);
  void DressUndoButtons();
  // ---- mainwindow/TfrmMainFormWizardPanelsCAD.cpp -----------------------------------------------
 public:
  // The CAD workflow wizard of a layout type 35 to 54 (null for other types or before
  // PrepareWizardLayouts).
  QWidget* GetCADWizardWidget(int layoutType) const;
 private:
  void CreateCADWizards();
  // ---- mainwindow/TfrmMainFormWizardPanelsTexts.cpp ---------------------------------------------
 public:
  // The captions of the wizard panels (view titles, Next and Back, the panorama's height
  // buttons) in the current language; part of the window's re-translation.
  void RetranslateWizardPanelTexts();
 private:
  void DressPanoramicHeightButtons();
  // ---- mainwindow/TfrmMainFormWizardPanelsTitles.cpp --------------------------------------------
 public:
  // The host widget of view-title panel 0 to 6; null outside.
  QWidget* GetViewTitlePanel(int index) const;
  QLabel* GetViewTitle(int index) const;
 private:
  void BuildViewTitlePanels();
  void ApplyWizardTitleFont();
  // ---- mainwindow/TfrmMainFormWizardSteps.cpp ---------------------------------------------------
  // The guided workflows' entries and ends (mainwindow/TfrmMainFormWizardSteps.cpp): the side
  // wizards started from menus and toolbars, the wizard bar's Exit and tutorial, the start of a
  // reconstruction wizard, the curves drawn outside the wizard.
 public:
  // The wizard of the first reconstruction the CAD document holds, in a fixed order of kinds;
  // without one "Please select a reconstruction first." and the set-up page 37.
  void StartReconstructionWizard();
  // The segmentation pages (mainwindow/TfrmMainFormSegmentationPages.cpp).
  // The CAD module's bone segmentation on its own page (53, CAD mode 4, the module started with
  // the stored ".bspr" project when it ran another mode): the document's workflow, or a new one,
  // selected and shown at its step with the step's tool.
  void StartBoneSegmentation();
  // The bone threshold the CAD's bone segmentation last set; the surface page's threshold row
  // takes it as its value (clamped to its range), without a preview.
  void TakeBoneThreshold(int value);
  // The CAD module's tooth segmentation on its own page (54, CAD mode 5, the module started with
  // the stored ".tspr" project when it ran another mode): the slice views with the tooth tool,
  // its seeds those stored; without a CT a message says so.
  void StartToothSegmentation();
  // Switches to a segmentation page unless it is up with the module running; false without the
  // layout manager.
  bool EnterSegmentationPage(int page);
  // The surface-export run's surface exists: nothing is left to save, the window closes.
  void CloseAfterSurfaceExport();
  // Asks for the tutorial archive and unpacks it into the data folder's "tutorials/" (replacing
  // what was there); true when an archive was unpacked.
  bool ImportTutorials(QWidget* parent);
  // The mode toolbar's mode entries and its Close button (once, from PrepareWizardLayouts).
  void ConnectModeToolbar();
 public Q_SLOTS:
  void startTrim();
  void startSurfaceWizard();
  void ShowWizard(bool checked);
  void startTeethWizard();
  void startDentalWizardCPR();
  void startCustomCPR();
  void startDentalCPR();
  void WizardExit();
  void WizardTutorial();
  void startTeethNameWizard();
  void startCutScanWizard();
  void startTeethLibraryWizard();
  // ---- mainwindow/TfrmMainFormWizardToolbar.cpp -------------------------------------------------
 public:
  // Dresses and wires the wizard bar's undo and redo and the panoramic-curve and nerve pages
  // (icons, captions, states, slider rows, connections); run once from PrepareWizardLayouts.
  void PrepareWizardToolbarPanels();
  // The captions the main window gives the two pages over the form's, again after a language
  // change.
  void RetranslateWizardToolbarPanels();
  // "maxilla" or "mandible" (case-sensitive): the jaw's stored curve shape replaces the current
  // curve; any other text does nothing.
  void LoadJawShapeTemplate(const QString& jaw);
  // The curve page's buttons, told apart by the button (the slots pass their sender).
  void CPRShapeButtonClicked(QObject* button);
  void CPRHeightButtonClicked(QObject* button);
  // The nerve of one side becomes the one drawn (right: true), the other is finished.
  void ChooseNerveSide(bool right);
  // The "Nerves diameter" row: set clamped to [1, 5] mm, read in mm (3 without the row).
  void SetNerveDiameter(double diameter);
  double GetNerveDiameter() const;
  // The "Slide distance" row, in mm (2 without the row).
  int GetNextNerveStepDst() const;
  int GetNerveStepDistance() override;
  bool IsAutoAdvanceOn() override;
  void ResetNerve(bool checked) override;
 public Q_SLOTS:
  void WizardCPRShapeClick();
  void WizardCPRHeightClick();
  void WizardDrawManualButtonRightClick();
  void WizardRightNerveClick(bool checked);
  void WizardLeftNerveClick(bool checked);
  void WizardAutoMoveToNextNerveClick(bool checked);
  void defineNerveDiameterChanged(int value);
  void defineNextStepDstChanged(int value);
  // ---- mainwindow/TfrmMainFormStepExits.cpp -----------------------------------------------------
 public:
  // The surfaces generated while the surface step is shown are its work: Exit deletes them
  // (TfrmMainFormStepExits.cpp), Next keeps them; either way the step forgets them.
  void DeleteSurfacesMadeInStep();
  void ForgetSurfacesMadeInStep() { surfacesMadeInStep_.clear(); }
  // Those still in the plan; Next with none says so and the step stays.
  int SurfacesMadeInStepCount() const;
 public Q_SLOTS:
  // The implant tool box's model and prosthesis boxes are checked when such a scan exists
  // (TfrmMainFormStepExits.cpp).
  void UpdateSTLModelCheckboxes();
  // ---- mainwindow/TfrmMainFormRegistration.cpp --------------------------------------------------
 public:
  // The registration page (TfrmMainFormRegistration.cpp): its buttons dressed and wired to the
  // registration slots, the point-diameter slider made in its panel (once); the captions again
  // after a language change.
  void PrepareRegistrationPage();
  void RetranslateRegistrationPage();
  void SetRunTimeCaptions(struct Ui_matchingWizardFrm& page);
  // The page's "Select Object for Transformation" is checked: a click on an object in the 3D view
  // gives its transformation to the scan.
  bool PicksTransformationSource() const;
  static ScanFilesChooser& ScanFileChooser();
  // Services: matching an existing surface object again (its context menu).
  void MatchObject(TObject3D* object) override;
 public Q_SLOTS:
  void STLRegistrationPointsSlot();
  void STLRegistrationBestFitSlot();
  void STLRegistrationXSlot();
  void STLRegistrationRadiusSlot(int value);
  // Forward when the sender is the page's Next button, backward otherwise.
  void STLRegistrationNextObjectSlot();
  void STLRegistrationUseLastMatchingSlot();
  void STLRegistrationUseLastMatchingAllSlot();
  void STLRegistrationUseOriginalPositionSlot();
  void SelectTransformationSource(bool on);
  void RematchObject(bool checked);
  // The sender Left removes the matching view's last point, any other the volume view's.
  void deleteLastRegistrationPointSlot();
  void startSTLRegistrationWizard();
 private:
  // True (after telling the user) when no scan file is being registered.
  bool NoScanToRegister();

  // ==== Undo and Redo ============================================================================
  // ---- mainwindow/TfrmMainFormUndo.cpp ----------------------------------------------------------
 public:
  // Undo brackets opened and closed so far over the window's life (see StartUndoOperation).
  int OpenedUndoSteps() const { return undoStepsOpened_; }
  int ClosedUndoSteps() const { return undoStepsClosed_; }
  // The undo brackets (mainwindow/TfrmMainFormUndo.cpp).
  int StartUndoOperation(TUndoObject* object, const QString& text, int objectCreated) override;
  int EndUndoOperation(int index, int objectCreated) override;
  void UpdateUndoInformation(TUndoObject* object) override;
  // Without the CAD module (which then undoes itself): reverts the step at undoIndex to its
  // "before" snapshot.  1 when an older step remains.  Also the views' undo (Escape, Control+Z).
  int Undo() override;
  // Without the CAD module: brings the step after undoIndex to its "after" snapshot.
  void Redo();
  // Drops every undo step (not the hidden objects).
  void ClearUndoStack();
  // The undo list as it stands, for the panels and tests.
  int UndoCount() const { return static_cast<int>(undoList.size()); }
  int UndoIndex() const { return undoIndex; }
  QString UndoText(int index) const;
 public Q_SLOTS:
  void undoBtnClicked();
  void redoBtnClicked();
 private:
  // The undo and redo buttons by object name ("undoBtn", "redoBtn"); null while none exists.
  class QAbstractButton* UndoButton(const char* name) const;
  // Restores one snapshot of the entry and refreshes what shows it; false when the snapshot is
  // missing, reused by a later save or the object refused it.
  bool RestoreUndoSnapshot(const TUndoRecord& record, int slot, quint64 stamp);
  // Removes the undo and hide entries of a destroyed object.
  void DropUndoRecordsOf(TUndoObject* object);
  // ---- mainwindow/TfrmMainFormUndoCad.cpp -------------------------------------------------------
 private:
  // Whether the CAD module exists and takes Undo and Redo over (TfrmMainFormUndoCad.cpp), and its
  // side of the undo and redo buttons.
  bool CadUndoActive() const;
  void CadUndo();
  void CadRedo();
  void ShowCadUndoState();
  // ---- mainwindow/TfrmMainFormUndoHidden.cpp ----------------------------------------------------
 public:
  // Undoes the 3D view's last object step ("Move Object", "Rotate Object") when it is the step
  // Undo would revert now (mainwindow/TfrmMainFormUndoHidden.cpp).  False when there is no such
  // step, its object is gone or a later step came after it.
  bool UndoLastObjectStep();
  // Pushes a hide entry: the object (the caller hid it in its own step), "Hide Object" with the
  // hidden part (1 object, 2 centre line, 3 abutment, 4 scan abutment, 5 sleeve), "Hide DICOM
  // Image" or "Hide Scout Image" with part 0.  Most recent first.
  void HideObject(TUndoObject* object, const QString& text, int subObject = -1);
  // Shows the most recently hidden object again as an undo step "Show Object", "Show DICOM
  // Image" or "Show Scout Image"; the entry is gone either way.  1 when something was shown.
  int ShowLastHiddenObject();
  int HiddenObjectCount() const { return static_cast<int>(hiddenObjects.size()); }

  // ==== Projects, bookmarks, reports and exports =================================================
  // ---- mainwindow/TfrmMainFormProjectRead.cpp ---------------------------------------------------
 public Q_SLOTS:
  // Reads the project at the ".pr" path into this window.  1 when read; 0 after a message when
  // the store cannot be loaded (nothing of the window changes then).
  int LoadProjectFile(QString fname);
  // Opens the project the host handed over (projectPath) when the file exists, once however often
  // it is called: 1, or 0 when it cannot be read; otherwise prepares the default dental
  // templates: 0.
  int LoadProjectFile();
  // ---- mainwindow/TfrmMainFormProjectWrite.cpp --------------------------------------------------
 public:
  QString GetPlannerDataFolder() override { return PlannerDataFolder(); }
  // Writes the project `name` into projectsFolder: the ".pr" store, the ".prinfo" voxels and the
  // ".stlinfo" items (TProjectFileSet).  1 when written; 0 when the user kept an existing
  // project or a file could not be written (the old files then stay and the reason was shown).
  // An items file that could not be read when the project was opened holds objects the window
  // does not have: before it is replaced it is copied to "<name>.stlinfo.unread" (or
  // ".unread2", ... when that exists) and the user is told where; no copy, no save.
  int WriteProjectFiles(const QString& name);
  // The voxel file alone, in ten chunks advancing the splash.  1 when written, 0 after showing
  // why not (an existing file then stays).
  int WriteVoxelFile(const char* bytes, qint64 byteCount, const QString& path);
  // The ".pr" path of the last project written; empty before the first save.
  QString LastSavedProject() const { return lastSavedProject_; }
  // Whether the collections or the volume hold changes not saved yet.
  bool IsProjectModified() const;
  // The folder of the planner's data ("3D_Templates", "patientinfo.xml"), ending in "/".
  QString PlannerDataFolder() const;
  // ---- mainwindow/TfrmMainFormProjectSave.cpp ---------------------------------------------------
 public Q_SLOTS:
  // The save button: asks for the name (and without a volume for the folder), writes the
  // project, marks everything saved and notes the date in patientinfo.xml.  1 saved, 0 not.
  int SaveProjectFile();
  // The top bar's project label once the project is saved as newName ("<patient> - <name>").
  static QString ProjectLabelAfterSave(const QString& label, const QString& oldName, const QString& newName);
  // Offers to save changes, then hands the saved ".pr" path to the host.  1 handed over, 0 not.
  int sendProjectToDentist();
  void CopyDefaultDentalTemplates();
  // The CAD module opened its project of that name: the top bar names it as after a save.
  void ShowOpenedProject(const QString& name);
 private:
  void MarkProjectSaved();
  // After a save: the top bar names the project, and a box says where it was written.
  void ShowSavedProject(const QString& oldName, const QString& newName);
  // Renames the project at the end of the top bar's label; `oldName` is what it ended in when
  // neither a save nor the CAD module's open has named a project since the window opened.
  void ShowProjectInLabel(const QString& oldName, const QString& newName);
  // The project the label was last made to end in by ShowProjectInLabel (empty before).
  QString labelProjectName;
  // ---- mainwindow/TfrmMainFormProjectSections.cpp -----------------------------------------------
 private:
  // The sections other parts of the window own (TfrmMainFormProjectSections.cpp): the guide-tool
  // families, the layout manager's bookmarks and matrices, the guide and tray sources, the DICOM
  // text, the CAD module's project pair and the send button.
  void SaveProjectToolSection(CXml& store);
  void LoadProjectToolSection(CXml& store);
  void SaveProjectLayoutSections(CXml& store);
  void LoadProjectLayoutSections(CXml& store);
  void LoadProjectSourceObjects(CXml& store);
  void PassProjectDicomText(const QString& text);
  void OpenProjectInCad(const class TProjectFileSet& files);
  void SaveProjectInCad(const QString& name);
  QWidget* SendProjectButton() const;
  // ---- mainwindow/TfrmMainFormProjectTemplates.cpp ----------------------------------------------
 public:
  // The 3D render window with the dental template of the name and the background colour, for
  // the report pictures; null without a 3D view.
  TRenderWindow* ApplyDentalVolumeTemplate(const QString& name, const QColor& colour);
 public Q_SLOTS:
  // The panoramic shape templates (TfrmMainFormProjectTemplates.cpp): a missing file is reported
  // ("No templates found. ..."); loading makes a new panoramic curve in the template's shape.
  void LoadCPRShapeData(QString shapeXMLfilename);
  void SaveCPRShapeData(QString shapeXMLfilename);
  void saveCPRasMaxillaTemplateSlot();
  void saveCPRasMandibleTemplateSlot();
  // The guide and undercut tools' CAD properties to their default values and limits, when the
  // CAD document exists.
  void LoadDefaultValues();
  // ---- mainwindow/TfrmMainFormBookmarks.cpp -----------------------------------------------------
 public:
  void AddBookmarkForItem(const QString& name) override;
  void RemoveBookmarkOfItem(const QString& name) override;
  // The bookmark menu and the 2D items that bookmark themselves: forwarded to the layout
  // manager; applying a bookmark redraws every view.  0 without a layout manager.
  int AddBookmark(const QString& name);
  int ApplyBookmark(const QString& name);
  // The collections delete an item's bookmark with the item (and the bookmark menu deletes one).
  void DeleteBookmarkOfObject(const QString& name);
 private:
  // The panoramic frame when it is enabled, bound to a panoramic view and on a curve of at least
  // two samples: a bookmark then keeps and gives back its position and cross-section angle.
  class TDentalCoordinate* BookmarkFrame();
  // ---- mainwindow/TfrmMainFormReportData.cpp ----------------------------------------------------
 public:
  // The report data pass (mainwindow/TfrmMainFormReportData.cpp): the layout manager's capture
  // flag, the 3D view prepared for report pictures, the data folder and the layout's 2D views.
  int GetReportCaptureFlag() override;
  void SetReportCaptureFlag(int flag) override;
  TPresenter3D* GetReportRenderWindow(const QString& templateName, const QColor& background) override;
  TWidget2D* GetLayoutWidget2D(int imageType) override;
  // ---- mainwindow/TfrmMainFormExportServices.cpp ------------------------------------------------
 public:
  // The layout manager's scan registration for the exports (mainwindow/TfrmMainFormExportServices.cpp).
  bool GetScanRegistration(vtkMatrix4x4* userMatrix, vtkMatrix4x4* actorMatrix, double stlOffset[3]) override;

  // ==== Data members, in construction order ======================================================
  // Kept in this order: the members are made in it and destroyed in the reverse order.
 public:
  bool collisionCheckRunning = false;
 private:
  class TPanoramicFrameSliders* frameSliders_ = nullptr;
 public:
  struct Ui_createSurgicalGuideFrm* surgicalGuideForm = nullptr;
  QWidget* surgicalGuideHost = nullptr;
  struct Ui_modelUndercutFrm* modelUndercutForm = nullptr;
  QWidget* modelUndercutHost = nullptr;
  class TVLSettingsSlider* mainOffsetSlider = nullptr;
  class TVLSettingsSlider* occlusionThicknessSlider = nullptr;
  class TVLSettingsSlider* perimeterThicknessSlider = nullptr;
  class TVLSettingsSlider* sleeveOffsetSlider = nullptr;
  class TVLSettingsSlider* implantSleeveSupportSlider = nullptr;
  class TVLSettingsSlider* pinSleeveSupportSlider = nullptr;
  class TVLSettingsSlider* blockOutOffsetSlider = nullptr;
  class TVLSettingsSlider* blockOutAngleSlider = nullptr;
  class TVLSettingsSlider* undercutsUpToSlider = nullptr;
  class TVLSettingsSlider* smoothDiameterSlider = nullptr;
  class TVLSettingsSlider* repairMeshFilterSlider = nullptr;
 private:
  int lastGuideTool_ = 0;
  QPointer<QObject> lastRegionScan_;  // a TPolyObjectVTK
  class TPresenterWindow2D* crossSectionPane_ = nullptr;
  QToolBar* crossSectionBar_ = nullptr;
  std::vector<QAction*> crossSectionActions_;
  class TPresenterWindow3D* pane3D_ = nullptr;
  QToolBar* sculptBar_ = nullptr;
  QAction* sculptAction_ = nullptr;
  QAction* brushAction_ = nullptr;
  // While EndSculpting releases the tools' buttons.
  bool sculptEnding_ = false;
  int vesselAnalysis_ = -1;
  QPointer<QObject> grabbed3D_;
  double grabOrigin3D_[3] = {0, 0, 0};
  double grabLastWorld3D_[3] = {0, 0, 0};
  double grabDistance3D_ = 0;
  // The origins at the press of the multi-selection's members moved with the grabbed implant.
  std::vector<std::pair<QPointer<QObject>, std::array<double, 3>>> grabGroup3D_;
  int objectUndo3D_ = -1;
  QPointer<QObject> objectStep3D_;
  // The actors RefreshPickList put into the pick list, and the item count it saw.
  std::vector<vtkSmartPointer<vtkProp>> objectPickProps_;
  int pickListItemCount_ = -1;
  // The collection goes after its clients.
  std::unique_ptr<TControl3DCollection, ControlsDeleter> tControl3DCollection;
  std::unique_ptr<ControlViewClient, ControlsDeleter> controlsFirst_;
  std::unique_ptr<ControlViewClient, ControlsDeleter> controlsLast_;
  QAction* cropBoxAction_ = nullptr;
  std::unique_ptr<VolumeMenuState, VolumeMenuStateDeleter> volumeMenu_;
  // The placeholder voxel of a run without a volume (a volume works on the host's buffer) and the
  // orientation the volume works on; the volume goes before them.
  std::unique_ptr<short[]> voxels_;
  double orientation_[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  std::unique_ptr<TRawData> rawData_;
  QImage slice_;
  QLabel* patientLabel_ = nullptr;
  QLabel* studyLabel_ = nullptr;
  QLabel* status_ = nullptr;
  // The panoramic view (the layout manager's window 4): one widget on the current panoramic curve.
  TPresenterWindow* panoramicPane_ = nullptr;
  QToolBar* measureBar_ = nullptr;
  QAction* distanceAction_ = nullptr;
  QAction* annotationAction_ = nullptr;
  QAction* angleAction_ = nullptr;
  QAction* spacerAction_ = nullptr;
  QAction* spacerAngleAction_ = nullptr;
  bool toothScaling3D_ = false;
  QToolBar* toothBar_ = nullptr;
  QMenu* orientationMenu_ = nullptr;
  QAction* probeAction_ = nullptr;
  std::vector<QAction*> toolEntryActions_;
  QAction* areaAction_ = nullptr;
  QToolBar* planBar_ = nullptr;
  QAction* upperJawAction_ = nullptr;
  QAction* lowerJawAction_ = nullptr;
  QAction* nerveAction_ = nullptr;
  QAction* rightNerveAction_ = nullptr;
  QAction* leftNerveAction_ = nullptr;
  QAction* implantAction_ = nullptr;
  QAction* pinAction_ = nullptr;
  QAction* toothAction_ = nullptr;
  QAction* curveAction_ = nullptr;
  // While a finished placement releases its tool's button.
  bool planToolFinishing_ = false;
  bool viewsFitted_ = false;
  // While a finished item releases its tool's button.
  bool itemFinishing_ = false;
  // The main window's fonts (the overlay, view text and label fonts).
  QFont overlayFont;
  QFont viewTextFont;
  QFont labelFont;
  int mouseHandled_ = 0;
  QPointer<QObject> shellVolumeObject_;  // a TPolyObjectVTK
  QPointer<QObject> undercutItem_;       // a TImplant, or a bare TPolyObjectVTK
  double undercutOrientation_[3] = {0, 0, 1};
  // The block-out rows' values when the module's block-out of that id was made here, so that
  // coming back to its step shows what it was made with; another block-out matches no record.
  struct BlockOutRecord {
    int objectId = -1;
    double values[5] = {};
  } blockOutRecord_;
  bool guideLock_ = false;
  bool undercutColoring_ = false;
  // The mesh the sculpting brush paints on; clears itself when the mesh goes.
  QPointer<TPolyObjectVTK> sculptTarget_;
  std::vector<std::array<double, 3>> surfaceMarkerPoints_;
  double importedSurfaceThreshold_ = 0.0;
  std::vector<std::array<double, 3>> importedSurfaceMarkers_;
  QPointer<QObject> generatedSurface_;
  QList<QPointer<QObject>> surfacesMadeInStep_;
  QColor surfaceColour_{255, 255, 255};
  QPointer<class TGenerateSurfaceToolBox> generateSurfaceToolBox_;
  class T3DToolPanels* toolPanels3D_ = nullptr;
  QStringList toolUndoTexts3D_;
  int contourPoint3D_ = -1;
  int contourUndo3D_ = -1;
  std::unique_ptr<TViewMarker> toolMarker3D_;
  double toolMarkerRadius3D_ = 0;
  double placementPoint3D_[3] = {0, 0, 0};
  QString placementText3D_;
  int thinSlabHandle3D_ = 0;
  int measurementPoint3D_ = -1;
  int activeMeasurement3D_ = -1;
  QString pointLabel3D_;
  QString measurementLabels3D_[3];
  double slabPressWorld3D_[3] = {0, 0, 0};
  double slabPressPick3D_[3] = {0, 0, 0};
  int undoStepsOpened_ = 0;
  int undoStepsClosed_ = 0;
  // The ruler panel while it is open, and the window's side of it (mainwindow/TfrmMainFormRuler.cpp).
  QPointer<class TMeasurementToolbox> measurementToolbox_;
  std::shared_ptr<class TMeasurementHost> rulerHost_;
  bool syncingSpacerTool_ = false;
  // The 2D items drawn in the views; goes before the views and the volume.
  std::unique_ptr<TItem2DCollection> tItem2DCollection;
  // The 3D items: made once the services answer (its tooth dialog is a child of this window),
  // gone before them.
  std::unique_ptr<TItem3DCollection> tItem3DCollection;
  // Offers the views' mouse events and overlay pass to the 3D item collection.
  std::unique_ptr<TItem3DViewClient> item3DClient_;
  // The global slab engine (published in x3DEngineGlobal) and the 3D view's presenter, its render
  // window, which may share the engine's CPU ray caster: the render window goes first.  The 3D
  // view owns its presenter; without OpenGL the main window keeps one of its own (renderWindow_).
  std::unique_ptr<x3DEngine> engine_;
  std::unique_ptr<TPresenter3D> renderWindow_;
  TPresenter3D* presenter3D_ = nullptr;
  TWidget3D* view3D_ = nullptr;
  bool volumeInitialised_ = false;
 public:
  // The generated widget tree of the window (owned) and the layout manager (owned; null until
  // InitLayout makes it).
  struct Ui_TfrmMainFormClass* ui = nullptr;
  class TLayoutManager* tLayoutManager = nullptr;
  // True while the layout manager re-arranges the windows after a resize; refreshes wait for it.
  bool arrangingWindows = false;
  TProjectSetupWizard* projectSetupWizard = nullptr;
  TEditObjectWizard* editObjectWizard = nullptr;
  TReconstructionSetupWizard* reconstructionSetupWizard = nullptr;
  TCrownBridgeWizard* crownBridgeWizard = nullptr;
  TILProvisionalWizard* ilProvisionalWizard = nullptr;
  TCustomAbutmentWizard* customAbutmentWizard = nullptr;
  TWaxupBridgeWizard* waxupBridgeWizard = nullptr;
  TScanAbutmentWizard* scanAbutmentWizard = nullptr;
  TCrownBridgeWaxupWizard* crownBridgeWaxupWizard = nullptr;
  TScanAbutmentWaxupWizard* scanAbutmentWaxupWizard = nullptr;
  TCrownBridgeMockupWizard* crownBridgeMockupWizard = nullptr;
  TEggShellWizard* eggShellWizard = nullptr;
  TDentureWizard* dentureWizard = nullptr;
  TDigitalWaxupWizard* digitalWaxupWizard = nullptr;
  TBarCustomAbutmentWizard* barCustomAbutmentWizard = nullptr;
  TBarScanAbutmentWizard* barScanAbutmentWizard = nullptr;
  TEggShellWaxupWizard* eggShellWaxupWizard = nullptr;
  TInlayOnlayWizard* inlayOnlayWizard = nullptr;
  TBoneSegmentationWizard* boneSegmentationWizard = nullptr;
  TToothSegmentationWizard* toothSegmentationWizard = nullptr;
 private:
  std::array<QWidget*, kViewTitlePanelCount> viewTitlePanels{};
  std::array<std::unique_ptr<Ui_TLabelBorderPanel, WizardPanelsDeleter>, kViewTitlePanelCount> viewTitlePanelForms;
  std::unique_ptr<TSculptingWidget, WizardPanelsDeleter> sculptingWidget_;
  int modelMode_ = 0;
 public:
  int startFlags = 0;
  bool startInDentalWizard = false;
  QString surfaceOutputPath;
  QString projectPath;
  QString hostObjectPath;
  QString studyId;
  short placeholderVoxel = 0;
  bool inFirstShow = false;
  bool firstShown = false;
  bool closingDown = false;
  int frameBorderWidth = 0;
  QColor backgroundColour{Qt::white};
  QFont fontSmall;
  QFont fontMedium;
  QFont fontMeasurement;
  QFont fontLarge;
  QString volumeTemplateNames[5] = {"X-Ray", "Bones", "Soft Tissues", "Teeth", "Default"};
  QWidget* spareChild = nullptr;
  class TMainToolbar* mainToolbar = nullptr;
  class TVLViewerToolbar* viewerToolbar = nullptr;
  class TImplantPreview* implantPreview = nullptr;
  class TImplantInformation* implantInformation = nullptr;
  std::unique_ptr<QStringList> itemNames;
  // The registration form on its host (a child of the window); the form record is owned.
  QWidget* matchingHost = nullptr;
  struct Ui_matchingWizardFrm* matchingForm = nullptr;
  class TVLSettingsSlider* registrationPointDiameterSlider = nullptr;
  // The name registered objects take ("Registered_STL", or the name of an object matched again).
  QString registrationObjectName;
 private:
  std::vector<std::unique_ptr<TUndoRecord>> undoList;
  int undoIndex = -1;
  std::vector<std::unique_ptr<TUndoRecord>> hiddenObjects;
  UndoHandlerGuard undoHandlerGuard_{this};
 public:
  // The folder projects are saved in (ends in "/") and the name of the current project.
  QString projectsFolder;
  QString projectFileName;
  // The scans the guide and tray workflows work on; saved by name with the project
  // (UNDERCUT_SOURCE, TRAY_SOURCE).
  QPointer<QObject> guideSourceObject;
  QPointer<TObject3D> traySourceObject;
 private:
  QString lastSavedProject_;
  QString openedProject_;  // the handed-over project once LoadProjectFile() has read it
  // The ".stlinfo" file of the opened project when it could not be read (its items are not in the
  // collection); the next save over it keeps a copy first.  Empty otherwise.
  QString unreadItemsFile_;
  // The splash while a project is written (owned by WriteProjectFiles), so the voxel file and the
  // collections' writers can advance it; null otherwise.
  class TProgressSplash* projectSplash_ = nullptr;
  class TVLSettingsSlider* panoContrastSlider = nullptr;
  class TVLSettingsSlider* panoBrightnessSlider = nullptr;
  bool panel2DPrepared_ = false;
  class TCPRToolbar* panoramicViewBar_ = nullptr;
  class TMPRToolbar* slidesViewBar_ = nullptr;
  class TVLSettingsSlider* offsetSettingsSlider_ = nullptr;
  class TVLSettingsSlider* implantLayoutSlider_ = nullptr;
  int slidesArrangement_ = 3;
 public:
  class TVLSettingsSlider* nerveDiameterSlider = nullptr;
  class TVLSettingsSlider* nextStepDistanceSlider = nullptr;
 private:
  class TVLSettingsSlider* degreeDifferenceSlider_ = nullptr;
 public:
  // The surface threshold row whose value SurfaceThresholdChange reads; its value argument
  // stands in while none is set.
  class TVLSettingsSlider* surfaceThresholdSlider_ = nullptr;
 private:
  QPointer<TBackColorPickerToolbox> backColorPicker_;
 public:
  // The "3D OPTIONS" panel while it exists (hidden or shown); cleared by its close event.
  QPointer<class TVolumeOptionsToolBox> volumeOptionsToolBox;
 private:
  QPointer<class ShadeWidget> anatomyEditor_;
  QPointer<class ShadeWidget> wizardShadeWidget_;
  QObject* volumeOptionsHost_ = nullptr;
  std::vector<vtkSmartPointer<vtkProp>> cellPickProps_;
  std::unique_ptr<SectionalView, SectionalViewDeleter> sectionalView_;
  QPointer<class TGroupWidget> groupWidget_;
 public:
  // The volume template the wizard's template buttons applied last.
  QString wizardTemplatePath;
  // The number the next implant is named by; the collection counts it up per named implant.
  int nextImplantNumber = 1;
  // Set by the guide and tray workflows when they build from the current implants; moving the
  // implants afterwards asks before the guide ("Surgical Guide", "Tray" in the tray layouts) goes.
  bool guideFromImplants = false;
  // Null while no tool box is open; the tool box's close button clears it.
  QPointer<class TImplantToolBox> implantToolBox;
};

// The single planner main window; null while no planner runs.
extern TfrmMainForm* frmmainform;

// The planner's mode switches, read from the group "MainSettings" when the main window is built:
// IsVesselAnalysis equal to 1, SorbelixMode, FreeFormMode (all 0 by default).
extern int vesselAnalysisMode;
extern int sorbelixMode;
extern int freeFormMode;
