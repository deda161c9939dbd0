#pragma once
// The planner's main window, the single planning window of a planner run, reached through the
// global frmmainform.  It owns the run's volume (TRawData, published in xRawDataGlobal) and the
// 2D item collection, and it is the planning objects' TPlannerServices while it lives.
//
// Built so far: the volume set-up from the host's voxels (LoadRawData), the patient and study
// texts of the first show, one view pane with the axial, coronal and sagittal slice side by
// side with the 3D view of the volume below them, a measuring toolbar ("Distance", "Angle", "Spacer") whose tools draw 2D items in those
// views, and a planning toolbar (jaw buttons, nerve, implant, fixation pin, tooth library) whose
// tools place the 3D items of the 3D item collection in those views.  Not built yet: the layouts
// and the layout manager, the 3D view's mouse navigation and tools, the other toolbars and
// panels, the implant library and projects; the status line says so.  Until the layout manager exists, the layout lookups of the
// services answer for the one pane.
//
// The destructor closes the global settings (the create entry opened them), so the next planner
// start opens them again on its own folder.
#include "PlannerModuleTable.h"
#include "TPlannerServices.h"
#include "TViewServices.h"

#include <QFont>
#include <QImage>
#include <QMainWindow>
#include <QString>
#include <QStringList>

#include <memory>

class QAction;
class QMouseEvent;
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
class x3DEngine;

class TfrmMainForm : public QMainWindow, public TPlannerServices, public TViewServices {
  Q_OBJECT
 public:
  explicit TfrmMainForm(QWidget* parent = nullptr);
  ~TfrmMainForm() override;

  // The create entry's text: the data folder, or with flag 0x20 the STL output path.
  void SetCreateText(const QString& text, int flags);
  QString DataFolderText() const { return createText_; }
  int StartFlags() const { return startFlags_; }

  // Builds the volume from the host's voxels (copied: the host's buffer is released through
  // `release` once the copy exists) and publishes it in xRawDataGlobal.  1 on success; 0 after
  // the reason was shown: "Series must contain more then one image!", "Position vector missing!",
  // "Strange voxel dimensions!", or a volume that could not be built.
  int LoadRawData(const void* volume, const int* dims, const double* spacing, const double* direction,
                  const double* positions, int windowLevel, int windowWidth, PlannerReleaseCallback release);

  // The texts of the first show: stored with the volume; the window title names the patient.
  void SetFirstShowTexts(const QString& patient, const QString& study, const QString& targetFolder,
                         const QString& patientRecord, const QString& projectPath);

  TRawData* RawData() const { return rawData_.get(); }
  QString TargetFolder() const { return targetFolder_; }
  QString ProjectPath() const { return projectPath_; }
  // The middle axial slice windowed by the volume's window, 8-bit grey.
  QImage SliceImage() const { return slice_; }
  QString StatusText() const;

  // The view pane: axial, coronal and sagittal view (widgets 0, 1, 2).
  TPresenterWindow* GetViewPane() const { return viewPane_; }
  // The panoramic pane: one panoramic view (widget 0).
  TPresenterWindow* GetPanoramicPane() const { return panoramicPane_; }
  TItem2DCollection* GetItem2DCollection() const { return tItem2DCollection.get(); }
  // The planning toolbar's tools by their texts: "Upper Jaw", "Lower Jaw", "Panoramic Curve",
  // "Nerve", "Implant", "Fixation Pin", "Tooth Library".
  QAction* GetPlanAction(const QString& text) const;
  // The measuring tools of the toolbar, by their texts "Distance", "Angle", "Area" and "Spacer".
  QAction* GetMeasureAction(const QString& text) const;
  // Undo steps opened and closed so far (see StartUndoOperation).
  int OpenedUndoSteps() const { return undoStepsOpened_; }
  int ClosedUndoSteps() const { return undoStepsClosed_; }

  // ---- TPlannerServices ----------------------------------------------------------------------
  QWidget* GetMainWindow() override { return this; }
  int StartUndoOperation(TUndoObject* object, const QString& text, int flag) override;
  void EndUndoOperation(int index, int itemSetChanged) override;
  void UpdateUndoInformation(TUndoObject* object) override;
  // An empty stub: the texts are dropped.
  void ShowStatusMessage(QString text) override;
  void OnChangeItemCount(int flag) override;
  void onSelectionChange() override;
  QFont GetOverlayFont() override { return overlayFont; }
  QFont GetViewTextFont() override { return viewTextFont; }
  QFont GetLabelFont() override { return labelFont; }
  int GetMouseHandled() override { return mouseHandled_; }
  void SetMouseHandled(int flag) override { mouseHandled_ = flag; }
  void AddItemName(const QString& name) override;
  void RemoveItemName(const QString& name) override;
  void ClearItemNames() override { itemNames_.clear(); }
  QStringList ItemNames() const { return itemNames_; }
  void AddBookmarkForItem(const QString& name) override;
  void RemoveBookmarkOfItem(const QString& name) override;
  void ForgetObject(TObject3D* object) override;
  void SetProgress(int percent) override;
  void RequestRenderWindowRender() override;
  bool HasLayoutManager() override { return true; }
  int GetLayoutType() override { return 0; }
  TPresenterWindow* GetPresenterWindow(int windowType, int includeHidden) override;
  TPresenterWindow* Get3DPresenterWindow() override { return nullptr; }
  void Draw(TPresenterWindow* window) override;
  void RefreshVisibleWindows() override;
  void CloseToolPanel(TPresenterWindow* window) override;
  void Request3DPresenterRender() override;
  TMeasurementPanel* GetMeasurementPanel() override;
  // The 3D item side (TfrmMainFormPlanning.cpp).
  void ClearItem3DCollectionMode() override;
  bool IsJawChosen() override;
  TItem3DCollection* GetItem3DCollection() override { return tItem3DCollection.get(); }
  bool IsLowerJawButtonOn() override;
  TImplant* SetImplantFromLibrary(const QString& name) override;
  void ResetToolState() override;
  // The sculpting item of the 2D collection: finishing cuts the volume under it and the models
  // with it as one step each, then deletes it; cancelling deletes it.
  void FinishSculpting() override;
  void CancelSculpting() override;
  // The 3D view (TfrmMainForm3DView.cpp): its render window for the planning objects and views.
  TRenderWindow* GetRenderWindow() override;
  // The views' option of the middle button: window and level instead of panning.
  int GetWLOnMiddleButton() override;
  // The same window as the 3D view's presenter (templates, camera presets, markers, pictures).
  TPresenter3D* Get3DPresenter() const { return presenter3D_; }
  // ---- TViewServices of the 3D view -------------------------------------------------------------
  // The orientation of the 3D item collection's view-aligned implant (its mesh's matrix).
  bool GetViewAlignedOrientation(double matrix[16]) override;
  // Markers of the 3D view are the planning objects' markers (xMarker).
  std::unique_ptr<TViewMarker> CreateViewMarker(TRenderWindow* owner, const double* position,
                                                const QString& text, const QColor& colour,
                                                double radius) override;
  // The 3D view's widget; null where the display offers no OpenGL (the view shows a note then).
  QVTKWidget3* Get3DViewWidget() const;
  TWidget3D* Get3DView() const { return view3D_; }

  // ---- panes (2D panes, the 3D pane) --------------------------------------------------------------
  // [panes section: public]
  // [3D pane section: public]
  // ---- the 3D view's planning objects (TfrmMainFormScene3D.cpp) -----------------------------------
  // [scene section: public]
  // ---- the 3D view's keys and context menu (TfrmMainForm3DMenu.cpp) -------------------------------
  // [input section: public]
  // ---- the control collection (TfrmMainFormControls.cpp) ----------------------------------------
  // [controls section: public]
  // ---- the 3D view's crop box (TfrmMainFormCropBox.cpp) --------------------------------------------
  // [crop box section: public]
  // ---- volume and curve menus (TfrmMainFormVolumeMenu.cpp) ----------------------------------------
  // [volume menu section: public]

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  class SpacerPointButtons;

  void BuildWindow();
  void BuildMeasureToolbar();
  void BuildPlanToolbar();
  // The planning toolbar's tool: the 3D item collection's creation mode starts or ends.
  void StartPlanTool(QAction* action, bool on);
  // The panoramic curve tool: a new curve of the chosen jaw is drawn point by point in the slices.
  void StartPanoramicCurveTool(bool on);
  // The three views on the loaded volume, each through its centre and fitted to its widget.
  void ShowVolumeInViews();
  void FitViews();
  void ShowMiddleSlice();
  // The toolbar's tools: the action's tool starts (checked) or stops.
  void StartMeasureTool(QAction* action, bool on);
  // The 2D collection's creation mode of a measuring tool other than the spacer.
  int ModeOfTool(const QAction* action) const;
  void ShowSpacerResults(const QString& distance, const QString& angle);
  // The 3D view (TfrmMainForm3DView.cpp): its widget (or a note without OpenGL), the volume
  // rendering of the loaded volume with the global slab engine, and their release.
  QWidget* Build3DView(QWidget* parent);
  void Show3DVolume();
  // The slice planes of the three views drawn in the 3D view (setting "ScoutMode").
  void Update3DScouts();
  void Release3DView();

  // The 3D view's hooks (TfrmMainForm3DHooks.cpp): a press, drag, hover or release goes first to
  // the tool modes of the 3D view (sculpting, 3D measurement; TfrmMainForm3DTools.cpp), then to
  // the planning objects (pick, grab, move, rotate, scale; TfrmMainFormScene3D.cpp); a right click
  // opens the context menu (TfrmMainForm3DMenu.cpp).
  void Install3DViewHooks();
  bool Tool3DPress(const TWidget3DPress& press);
  bool Tool3DDrag(QMouseEvent* event);
  void Tool3DHover(QMouseEvent* event);
  bool Tool3DRelease(QMouseEvent* event);
  bool Object3DPress(const TWidget3DPress& press);
  bool Object3DMiddleCommand(const TWidget3DPress& press);
  bool Object3DDrag(QMouseEvent* event);
  void Object3DHover(QMouseEvent* event);
  bool Object3DRelease(QMouseEvent* event);
  void Object3DDoubleClick(const TWidget3DPress& press);
  void Show3DContextMenu(const TWidget3DPress& press);

  // [panes section: private]
  // [3D pane section: private]
  // [scene section: private]
  // [input section: private]
  // [controls section: private]
  // [crop box section: private]
  // [volume menu section: private]

  QString createText_;
  int startFlags_ = 0;
  QString targetFolder_;
  QString projectPath_;
  // The planner's own copy of the voxels and orientation, which the volume works on; the volume
  // goes before them.
  std::unique_ptr<short[]> voxels_;
  double orientation_[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  std::unique_ptr<TRawData> rawData_;
  QImage slice_;
  QLabel* patientLabel_ = nullptr;
  QLabel* studyLabel_ = nullptr;
  QLabel* status_ = nullptr;
  TPresenterWindow* viewPane_ = nullptr;
  // The panoramic view: one widget on the current panoramic curve.
  TPresenterWindow* panoramicPane_ = nullptr;
  QToolBar* measureBar_ = nullptr;
  QAction* distanceAction_ = nullptr;
  QAction* angleAction_ = nullptr;
  QAction* spacerAction_ = nullptr;
  QAction* areaAction_ = nullptr;
  QLabel* measureResult_ = nullptr;
  QToolBar* planBar_ = nullptr;
  QAction* upperJawAction_ = nullptr;
  QAction* lowerJawAction_ = nullptr;
  QAction* nerveAction_ = nullptr;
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
  QStringList itemNames_;
  int undoStepsOpened_ = 0;
  int undoStepsClosed_ = 0;
  // The point buttons the spacer asks for, until the ruler panel exists.
  std::unique_ptr<SpacerPointButtons> spacerButtons_;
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
};

// The single planner main window; null while no planner runs.
extern TfrmMainForm* frmmainform;
