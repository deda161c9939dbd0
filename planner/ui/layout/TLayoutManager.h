#pragma once
// TLayoutManager: decides which views and panels of the planner's main window are shown.  The
// main window owns exactly one (tLayoutManager), made by its layout initialisation, which calls
// Init with the view host (the form's pnlParent) and then selects the first layout.
//
// It keeps the current layout type (TLayoutType.h: viewing layouts, the planner's wizard steps and
// the CAD wizards are all layout types), the presenter windows in one ordered list, the wizard
// bookkeeping, the panels and sub-forms the layouts show, the view matrices and a few values of
// the registration workflows.
//
// presenterWindows after Init: 0 axial, 1 coronal, 2 sagittal (TPresenterWindow2D), 3 the 3D
// window (TPresenterWindow3D), 4 the panorama (TPresenterWindow2D, hidden).  The TMJ layout
// appends a second group of three 2D windows and a 3D window once (layoutGroupStart); the
// enlarged arrangement swaps the chosen window into position 0.
//
// Files: TLayoutManager.cpp (data, construction, Init, look-ups, drawing, predicates),
// TLayoutManagerSwitch*.cpp (the layout switch and the wizard steps),
// TLayoutManagerArrange*.cpp (the window arrangement and the resize refresh).
//
// Ownership: panels, sub-forms and presenter windows have the main window or parentWidget as Qt
// parent, so Qt deletes them with the main window; the manager frees only its own data.
//
// TLayoutManager: the whole manager: data, Init with the five presenter windows, look-ups,
// drawing, predicates, the layout switch with side wizards, full screen, cross-section strips,
// the TMJ group and registration views, and the arrangement of every layout type; the implant
// layouts 9 and 10 have their own arrangement (side panel, cross-section column, panoramic
// strip, superposition without the 3D option; geometry in TImplantLayoutGeometry) but leave out
// the thin-slab switch-off and the "CPR mode"/"Free mode" actions, which the viewer toolbar
// lacks, the CAD layouts (27, 35-54) show no CAD view (the CAD module never runs), and the
// registration's template buttons that its form lacks are left out; the registration (layout 19,
// TLayoutManagerRegistration*.cpp) fits scans by point pairs (the scan's view and the volume's
// view, 16 markers each) and best fit (one undo step), steps between scan files, applies the
// last matching, the original position or another object's registration, keeps (Next) or undoes
// (Exit) the matching, hands a scan to an outside best fit, and finds marker balls; its start
// asks for the scan files itself (Ctrl+Shift+R or the tools menu's "From STL") until the object
// import's LoadSTLObject brings them, and the point markers' undo step is the marker's own.
//
// Commands of later work the layout switch and the wizard panels call: CheckScanSource keeps a
// living source or picks the first model scan, prosthesis scan or imported surface, and shows
// it; SetModelMode only keeps the value; CloseImplantOptions hides the object tool panel;
// SetModellingToolsEnabled enables the free-modelling panel with its tools; UpdateImplantPanel rebuilds the
// selected-implant and sleeve panels; WizardNext, WizardBack, WizardExit and WizardTutorial walk
// the whole step graph (layout/TLayoutManagerWizard*.cpp), and Exit takes a step's work back
// (the surface step's generated surfaces, the block-out's modelling tools, the teeth step's
// markers; mainwindow/TfrmMainFormStepExits.cpp); the planning toolbar's jaws, curve and nerve
// tool share their choice with the curve and nerve pages; since the CAD module never runs, the
// guide and tray steps count the main window's stand-ins (the block-out scan, the "Surgical
// Guide" or "Tray" item) and no reconstruction wizard applies ("Please select a reconstruction
// first."); the branded guide markers are placed, searched (xSorbelixRegistration) and fitted
// from the workflow's own floating page, and the implant made at each certified marker gets its
// pin, piece, sleeve and slope part from the navigation panel's steps (TSorbNavi::AttachImplant
// binds the panel: the pins step's selection and, with SorbelixMode 1, a click on the implant's
// table row; layout/TLayoutManagerGuideMarkers.cpp, meshes of our own from
// scripts/make_guide_marker_parts.py); the layouts 20 and 21 keep the panoramic layout's views
// with the current cross section (one in 20, three in 21) and the workflow's floating page; they
// arrange no wizard panel of their own.
//
// @warning GUI thread only; the constructor needs the global frmmainform.

#include "TBookmark.h"
#include "TLayoutType.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>

#include <vtkSmartPointer.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class CXml;
class QLabel;
class QWidget;
class TCreateModelWidget;
class TCreateTrayWidget;
class TFreeModellation;
class TImplant;
class TImplantVTK;
class TObject3D;
class TOrientationWidget;
class TPresenterWindow;
class TPresenterWindow2D;
class TPresenterWindow3D;
class TRenderWindow;
class TSleeveLibrary;
class TTabContentGuides;
class TTabContentModels;
class TTabContentSleeves;
class TTabContentImplant;
class TTabContentAbutment;
class TThreeDWidget;
class TVLMaxillaMandible;
class TVLSelectToothWidget;
class TWidget2D;
class vtkMatrix4x4;
class vtkPolyDataNormals;
class xUndercut;
class Ui_guideToolsForm;
class Ui_teethLibraryFrm;

class TLayoutManager : public QObject {
  Q_OBJECT

 public:
  // Creates the panels with the main window (frmmainform) as parent and reads the layout
  // settings; the presenter windows come with Init.
  TLayoutManager();
  // Writes the implant layout back to the settings and frees the manager's own data.
  ~TLayoutManager() override;

  TLayoutManager(const TLayoutManager&) = delete;
  TLayoutManager& operator=(const TLayoutManager&) = delete;

  // Creates the five presenter windows inside `parent` (which becomes parentWidget); once.
  void Init(QWidget* parent);

  // ---- layout type ----------------------------------------------------------------------------------
  // implantLayoutType when the 3D item collection holds a panoramic curve that is not deleted,
  // else the first step of the dental wizard (14).
  int GetDefaultLayoutType() const;
  // Closing the program stops the CAD module like leaving it for a planner layout does: a
  // reconstruction or a segmentation running is asked about first, so its work since the last
  // save is not lost without a word.  False when the program should stay open: the user chose
  // Cancel, or asked for a save that could not be written.
  bool AskToSaveCADProjectBeforeClose() { return AskToSaveCADProject(GetDefaultLayoutType(), true); }
  bool HasCPRView() const { return vl::layout::HasCPRView(currentLayoutType); }
  bool IsPanoramicLayout() const { return vl::layout::IsPanoramicLayout(currentLayoutType); }
  // Of the given type; of the current type when `type` is 0.
  bool IsImplantLayout(int type = 0) const;
  bool IsWizardLayout() const { return vl::layout::IsWizardLayout(currentLayoutType); }
  bool HasFullScreenWindow() const { return fullScreenWindow != nullptr; }
  int GetLayoutType() const { return currentLayoutType; }

  // ---- window look-up (presenterWindows from the front) ----------------------------------------------
  // The first window of the image type that is visible, or any such window with includeHidden;
  // null when none matches.
  TPresenterWindow* GetPresenterWindow(int imageType, bool includeHidden) const;
  // The current 2D view of the window of the image type (hidden ones included), or null.
  TWidget2D* GetWidget2D(int imageType) const;
  // Set while the implant report renders its pictures: the implants then draw afresh instead of
  // handing out their cached pictures.
  int GetReportCaptureFlag() const { return reportCaptureFlag; }
  void SetReportCaptureFlag(int flag) { reportCaptureFlag = flag; }
  // The visible 3D window once the main window has been shown for the first time, else the 3D
  // window even while hidden.
  TPresenterWindow* Get3DPresenterWindow() const;
  // The render window of the 3D view of the 3D window found with the flag, or null.
  TRenderWindow* GetRenderWindow(bool includeHidden) const;
  // Window `position` (0 to 3) of the TMJ layout's second group; null for other positions and
  // while that group does not exist.
  TPresenterWindow* GetLayoutWindow(int position) const;
  int GetCreatedBookmarkCount() const { return bookmarkCount; }
  // The image type a window stands for: 3 for a 3D window (also one whose view could not be
  // made), else the image type of its 2D presenter.
  static int WindowImageType(const TPresenterWindow* window);
  // Whether this display can show a 3D view (an OpenGL context; not on the offscreen platform).
  static bool Has3DViewSupport();

  // ---- drawing ------------------------------------------------------------------------------------------
  // With a view, redraws only that view; without, every visible presenter window in list order.
  void Draw(TWidget2D* view = nullptr);
  // Draw while the 3D render windows skip their render updates (slice-only changes); the flag is
  // only touched while the CAD module does not exist.
  void QuickDraw(TWidget2D* view = nullptr);
  // Refreshes every visible presenter window.
  void RefreshVisibleWindows();
  // The 3D pane's drawing page (TLayoutManagerDrawingPage.cpp): the 2D picture over the 3D view on
  // which the 2D items are drawn, with the page's bar of that kind (1: the measurement bar); the
  // 2D item collection takes the page's mouse.  Leaving it (nothing unless it is shown) redraws
  // and hides the page, renders the 3D view again and redraws the other views.
  void Enter3DDrawingPage(TPresenterWindow* pane, int kind);
  void Leave3DDrawingPage(TPresenterWindow* pane);
  // The settings dialog's navigation-bar switch: every window takes it and makes or drops its
  // navigation column.
  void SetShowZappers(bool show);
  // Every visible 2D window re-reads its views' slices (panoramic views excepted).
  void ReloadSlices();
  // Enables the free-modelling tool buttons.
  void EnableModellingTools();

  // ---- the undercut display (TLayoutManagerUndercut.cpp) --------------------------------------
  // A new undercut display over the main window's guide source in the 3D view, replacing the old
  // one: its arrow up over a maxilla, down over a mandible (reversed on the model page, which
  // shows no shading); undercutPoint and undercutDirection take its tip and direction.  False,
  // nothing made, without a source mesh or a 3D view.
  bool InitUndercutObject();
  // Turns the display's arrow to the direction, re-renders, and takes the new direction.
  void SetUndercutDirection(const double direction[3]);
  // Reads the arrow back into undercutDirection and undercutPoint (false without a display).
  bool UpdateUndercutDirection();
  // True while the pointer is over the shown arrow's tip: a left press there grabs the tip, so
  // the 3D view's tools let it through to the arrow.
  bool IsUndercutTipArmed() const;

  // ---- layout switching (TLayoutManagerSwitch*.cpp) --------------------------------------------------------
  // 1 when a switch was made, 0 when the type equals the current one.  keepFullScreen keeps the
  // maximised window; wizardStep marks a switch made by a wizard's Next, Back or Exit.
  int SetLayoutType(int type, bool keepFullScreen = false, bool wizardStep = false);
  // Remembers where to return (returnLayoutType) and switches to `type`.
  void StartSideWizard(int type);
  // The scan files to import: a multi-file dialog ("Face Scan" offers only face scans) starting in
  // MainSettings/VL_FOLDER or Implant/ObjectsPath, which then keeps the first file chosen.
  QStringList SelectObjectFiles(const QString& kind);
  // Moves the face scans ("-Face-" in the name) behind the other files, keeping both orders.
  static void SortFaceScansLast(QStringList& files);
  void Set3DLayout();
  void SetMPRLayout();
  void SetDrawPanoramicLayout();
  void SetShow3DForCPR(int value, bool keepLayout);
  void ToggleFullScreen(TPresenterWindow* window);
  void SetEnlargedWindow(TPresenterWindow* window);
  void ShowCrossSections(TPresenterWindow2D* window, int columns, int rows);
  void ShowCrossSectionsForCurrentLayout();
  void ApplyCrossSectionSize();
  void ArrangeOrthoViews(bool stacked);
  // The implant layouts' view windows follow the cross-section strip: shown (the maximised cross
  // sections rebuilt, or the orthogonal views side by side) and raised with the implant panels,
  // or hidden with the orthogonal view labels while the strip is collapsed.
  void ShowImplantViewWindows(bool show);
  void SetPanelsVisible(bool visible);
  void ResetFilters();
  void RestoreWindowOrder();
  void ReapplyDisplayModes();
  void CreateTMJGroup();
  void StartRegistrationViews();
  void EndRegistrationViews();
  void SetTrimMode();
  bool IsGuideToolOptionChecked() const;
  bool IsPanoramicPanelShown() const { return panoramicPanelShown; }
  bool IsCrossSectionPanelShown() const { return crossSectionPanelShown; }
  bool IsCrossSectionPanelExpanded() const { return crossSectionPanelExpanded; }
  // The wizard bar's buttons: Next (the argument goes to the reconstruction wizards), Back,
  // Exit (switching the layout afterwards when `switchLayout`), the tutorial.
  void WizardNext(int argument = 0);
  void WizardBack();
  void WizardExit(bool switchLayout = true);
  void WizardTutorial();

  // ---- window arrangement (TLayoutManagerArrange*.cpp) --------------------------------------------------
  // Places every presenter window and layout panel for currentLayoutType.
  void ArrangeWindows();
  // The main window was resized: arrange, update the visible 2D views, draw.  The geometry is not
  // read; the arrangement takes its sizes from the widgets.
  void OnMainWindowResized(const QRect& geometry);
  // The window gets the container's rectangle in the coordinates of the container's grandparent.
  static void PlaceWindowOverContainer(QWidget* container, QWidget* window);
  void SizeViewButtons();
  void PlaceViewerToolbarGroup();

  // ---- data, in declaration order ------------------------------------------------------------------------
  int currentLayoutType = _LAYOUT_NONE;
  int implantLayoutType = _LAYOUT_IMPLANT_SLIDES;
  int returnLayoutType = _WIZARD_DENTAL_VOLUME;
  int outerReturnLayoutType = _WIZARD_DENTAL_VOLUME;
  TPresenterWindow* fullScreenWindow = nullptr;
  int crossSectionCount = 3;
  int bookmarkCount = 0;
  double stlOffset[3] = {0.0, 0.0, 0.0};
  // The branded guide-marker registration: the markers (the vector is the manager's, its objects
  // are not) and their auxiliary objects.
  std::unique_ptr<std::vector<TObject3D*>> sorbelixMarkers;
  QList<TObject3D*> sorbelixImplants;
  QList<TObject3D*> sorbelixSleeves;
  QList<TObject3D*> sorbelixPins;
  QList<TObject3D*> sorbelixPieces;
  QList<TObject3D*> sorbelixSlopeParts;
  bool enlargedArrangement = false;
  int show3DForCPRLayouts = 1;
  int objectToolbarVisible = 0;
  int layoutGroupStart = -1;
  bool sideTripActive = false;
  bool objectToolbarHiddenByLayout = false;
  int treatRegion = -1;
  int wizardJaw = -1;
  QWidget* teethLibraryHost = nullptr;
  // The collapsible panels: panorama shown, cross sections shown, cross sections expanded,
  // matching panel shown.
  bool panoramicPanelShown = true;
  bool crossSectionPanelShown = true;
  bool crossSectionPanelExpanded = false;
  bool matchingPanelShown = true;
  TVLSelectToothWidget* selectToothWidget = nullptr;
  QWidget* selectToothInner = nullptr;
  TObject3D* registrationReference = nullptr;
  bool sleeveStage = false;
  bool finishReached = false;
  int undercutReturnLayoutType = _LAYOUT_NONE;
  bool trayMode = false;
  vtkSmartPointer<vtkMatrix4x4> actorMatrix;
  vtkSmartPointer<vtkMatrix4x4> userMatrix;
  vtkSmartPointer<vtkMatrix4x4> savedUserMatrix;
  int reportAfterNaming = 0;
  bool switchingLayout = true;
  // The undercut display over the guide source (its arrow gives the insertion direction); null
  // until InitUndercutObject makes it.
  vtkSmartPointer<xUndercut> undercutObject;
  // What the display shades: the source's mesh with point normals facing the arrow.
  vtkSmartPointer<vtkPolyDataNormals> undercutSurface;
  double undercutDirection[3] = {0.0, 0.0, 0.0};
  double undercutPoint[3] = {0.0, 0.0, 0.0};
  std::unique_ptr<TVLMaxillaMandible> maxillaMandible;
  // The labels over the cross sections.
  std::array<QLabel*, 3> crossSectionLabels{};
  TThreeDWidget* threeDWidget = nullptr;
  TOrientationWidget* orientationWidget = nullptr;
  TFreeModellation* freeModellation = nullptr;
  // The registration (matching) workflow: the scan being registered, the two views, its file,
  // the files still to register and the picked point pairs.
  TObject3D* currentScan = nullptr;
  TPresenterWindow* registrationView = nullptr;
  TPresenterWindow* matchingView = nullptr;
  QString currentScanFile;
  QStringList pendingScanFiles;
  std::vector<std::array<double, 3>> registrationPoints;
  QList<TLayoutBookmark> bookmarks;
  bool firstLayoutPending = false;
  bool matchingPanelState = false;
  std::unique_ptr<Ui_teethLibraryFrm> teethLibraryUi;
  QWidget* sleevePanel = nullptr;
  std::unique_ptr<Ui_guideToolsForm> guideToolsUi;
  TImplant* namingImplant = nullptr;
  TTabContentSleeves* tabContentSleeves = nullptr;
  TTabContentGuides* tabContentGuides = nullptr;
  TTabContentModels* tabContentModels = nullptr;
  // The implant table of the implant layouts' table strip and the hidden abutment table whose slots
  // serve abutment controls outside a table (TLayoutManagerImplantTables.cpp).
  TTabContentImplant* tabContentImplant = nullptr;
  TTabContentAbutment* tabContentAbutment = nullptr;
  TSleeveLibrary* sleeveLibrary = nullptr;
  QWidget* parentWidget = nullptr;
  std::vector<TPresenterWindow*> presenterWindows;
  TCreateModelWidget* createModelWidget = nullptr;
  TCreateTrayWidget* createTrayWidget = nullptr;

  // ---- read by the window arrangement ----------------------------------------------------------------------
  // The implant table strip is docked above a view: so in the implant layouts.
  int implantTableDocked = 0;
  // Set at the start of every arrangement; the implant layouts clear it in the sleeve stage.
  unsigned char measurementChangeEnabled = 1;

 private:
  void BuildPanels();
  void ConnectPanelButtons();

  // ---- layout switching: the steps of SetLayoutType (TLayoutManagerSwitch*.cpp) ----
 public:
  // The style rule that leaves the Next button's caption room before its trailing icon.
  static constexpr const char* kNextButtonPadding = "TVLButton#nextVLBtn { padding-left: 45px; }";
  // The CAD workflow wizard of a layout type 35 to 54; null for other types.
  QWidget* CADWizardWidget(int type) const;
  // The selected-implant panel rebuilt for the implant (TLayoutManagerImplantPanel.cpp).
  void UpdateImplantPanel(TImplant* implant);
  // Makes the implant table in the implant table strip and the hidden abutment table (once).
  void PrepareImplantTables();
  // Brings the implant table in step with the collection after the current event: a refill when
  // the implants changed, else the selected implant's row marked.
  void RefreshImplantTables();
  // The same once the tables are made: what changes implants (placing, deleting, resizing,
  // naming) calls it; a strip not made yet is filled when a layout docks it.
  void RefreshMadeImplantTables();
  // The implant layouts without a maximised window dock the implant table strip above their 3D
  // view; leaving them undocks it again unless something else had docked it.
  void DockImplantTableForLayout();
  // The docked strip (of an implant layout, or holding the implant tool box) keeps between the
  // side panel and the cross-section column, which float over the 3D view, and stays above them.
  void FitDockedImplantTable();
  bool implantTableDockedByLayout = false;
  // Closes the floating object tool panel (TLayoutManagerFloatingWidgets.cpp).
  void CloseImplantOptions();
  // Enables or disables the free-modelling panel of the guide and tray steps together with its
  // brush and hole buttons and their rows (TLayoutManagerGuideWorkflow.cpp).
  void SetModellingToolsEnabled(bool on);

 private:
  void DropImplantImages();
  // Asks about the running CAD work when a switch to `type` stops it, and saves it on Yes.  With
  // `mayStay` the question offers Cancel too; the result says whether to go on (always true
  // without `mayStay`).
  bool AskToSaveCADProject(int type, bool mayStay = false);
  void LeaveLayout(int old, int type, bool keepFullScreen, bool oldWasWizard);
  void LeaveObjectToolPanel(int type);
  void EnterLayout(int old, int type, bool keepFullScreen);
  void FinishSwitch(const std::function<void()>& restoreCursor);
  void RestoreAfterFailedSwitch(int old);
  bool SwitchCADModule(int type);
  void AttachItemsToViews();
  void ApplyScoutDisplay(int type);
  void SelectCoordinateControl(int type);
  void SelectTMJControls(int type);
  void FocusViews(int old, int type);
  void DressWizardButtons(int type);
  bool SetUpLayoutType(int old, int type, bool cadWasActive);
  void SetUpGuideStep(int type, bool cadWasActive);
  // The guide step with the module's contour tool: tool 35 on the loaded undercut.
  void StartGuideDrawing();
  // Step 34 with the module's tools in charge: the tray is selected for the handle tools.
  void StartTrayModelling();
  void SetUpDentalPanoramic();
  void SetUpDentalEditCPR();
  void SetUpDentalNerve();
  void AskTreatRegion(int type);
  void UpdateSculptingWidget(int type);
  void RearrangeAfterWindowChange(bool followUp);
  struct SwitchDeleter {
    void operator()(TImplantVTK* mesh) const;
  };
  // The scan of the registration layout, shown in registrationView.
  std::unique_ptr<TImplantVTK, SwitchDeleter> registrationMesh;
  // ---- projects and bookmarks (TLayoutManagerBookmarks.cpp) ----
 public:
  // The manager's project sections.  Under prefix + "LAYOUT::": BOOKMARKS_COUNT and per record i
  // BOOKMARK_<i>:: (SaveBookmarkToXML); under prefix + "WINDOWS::": WINDOWS_COUNT and per
  // presenter window i its bookmark states under WINDOW_<i>::.  Reading a count larger than the
  // records stored, or a record whose layout type is no layout (outside 0 to 54), is reported
  // and reads only the sound records.
  void SaveLayoutToXML(CXml* store, QString prefix);
  void LoadLayoutFromXML(CXml* store, QString prefix);
  // INDEXID, STATEID, LAYOUT_TYPE, BOOK_TYPE, ORIGIN, CPR_ANGLE; the reader keeps the record's
  // value for a key the store lacks (LAYOUT_TYPE excepted: it reads as 0).
  void SaveBookmarkToXML(const TLayoutBookmark& bookmark, CXml* store, QString prefix);
  void LoadBookmarkFromXML(TLayoutBookmark& bookmark, CXml* store, QString prefix);
  // prefix alone: userMatrix row by row; prefix + "Actor": actorMatrix; prefix + "STLOffset";
  // prefix + "Frame" 1: made against scans read at their patient coordinates.  A store without
  // it holds a matching from before, which the reader carries over (RegistrationFrame.h).
  void SaveUserMatrixToXML(CXml* store, QString prefix);
  void LoadUserMatrixFromXML(CXml* store, QString prefix);

  // Stores the visible windows' view states under a bookmark of the name (asking before it
  // replaces one of the same name, which keeps its number).  1 when stored, 0 when declined.
  int AddBookmark(QString name);
  // Goes to the bookmark of the name (switching to its layout first).  1 when found, else 0.
  int ApplyBookmark(QString name);
  // The index of the first record of the name, or the number of records when there is none.
  int FindBookmarkIndex(QString name) const;
  // The number (INDEXID) of the first record of the name, or -1.
  int FindBookmarkId(QString name) const;
  // Removes the first record of the name; every presenter window drops that number.
  void DeleteBookmark(QString name);

  // ---- 3D button panel (TLayoutManagerArrange3DButtons.cpp) ----
 public:
  // Puts the 3D view's buttons at the lower right of the free area of width x height: the
  // volume-template and scout buttons into threeDWidget's row, the head buttons into the
  // orientation widget (sx(250) from the right, sy(40) from the bottom), and shows both.
  void Place3DButtonPanel(double width, double height);
  // Switches the layout's thin-slab display: the 3D pane's navigation column (of the visible 3D
  // pane) goes into or out of its thin-slab state; nothing without that pane or column.
  void SetThinSlabDisplay(bool on);
  void SetThinSlabToolbarState(bool on);
  // The 3D view panel placed from the anchor (x, y) of the main window (its lower right corner
  // stands W(10) left of x and H(50) above y), the orientation widget W(240) x H(40) at
  // (x - W(250), y - H(40)), the preset and scout buttons in the panel's row; both shown and the
  // floating group widget placed again.
  void PlaceViewPanels(double x, double y);

  // ---- registration entry (TLayoutManagerSwitchRegistration.cpp) ----
 public:
  // Set when the registration step starts with a registration object already placed: the object
  // keeps its position and no matching choice is offered.
  bool keepPositionMark = false;
  // When the registration step starts with one scan waiting and an earlier matching or several
  // scans exist, asks what to do with the scan (TSelectMatchingDialog) and does it: the last
  // matching applied and the next step, the object choice armed, the position kept, or back.
  // Returns the choice, -1 when nothing was asked.
  int OfferMatchingChoice();
  // The name and object code of an imported scan from its file: "UpperJaw" or "LowerJaw" in the
  // name give that name and code 29, "-Face-" "Face Scan" and 33 (case-sensitive); any other
  // file asks the kind (TImportObjectProperties): 29 for anatomy data, else 33, and "Object"
  // with 33 when the question is dismissed.
  static QString ScanNameFromFile(const QString& file, int& objectCode);
  // The registration page's buttons for the scan entering the step: best fit off until points are
  // paired, point picking only for a scan matched anew (no keep-position mark), the last matching
  // only when a scan object exists.
  void UpdateRegistrationButtons();

  // ---- the registration's steps (TLayoutManagerRegistration*.cpp) ----
  // Names: registrationView is the main 3D window with the volume (the target of every fit),
  // matchingView the extra 3D window with the scan alone (registrationMesh, the reference).  The
  // user clicks point pairs in both; pair i is marker i of each view.
  //
  // A fresh instance of currentScanFile as the scan being registered (currentScan): an earlier
  // instance is deleted and its name and object code kept, else they come from the file name
  // (ScanNameFromFile).  Records scanPlacement and actorMatrix (the inverse of its placement) and
  // gives the scan an identity registration.  False (told to the user) when the file is no mesh.
  bool ImportCurrentScan();
  // Fit points: the rigid fit of the matching view's markers onto the registration view's
  // (pairs up to the smaller count) applied to a fresh import.  Without a pair only best fit and
  // the export are disabled; fewer than three pairs, or pairs on one line, are refused with a
  // message and change nothing.  True when the scan was fitted.
  bool FitPointsRegistration();
  // Best fit: closest points of the scan's patches around the markers (half-size: the point
  // diameter in model units) against the volume's iso-surface at the lower edge of the 3D view's
  // transfer window, inside its clipping box; one undo step "Best Fit".  Before fit points, or
  // with a zero diameter, nothing moves (the first with a message).  False when nothing moved.
  bool BestFitRegistration();
  // userMatrix := the scan's placement times actorMatrix, kept on the scan as its registration;
  // stlOffset := the reference mesh's box centre.
  void StoreCurrentRegistration();
  void HideCurrentScan(bool redraw);
  void RemoveLastRegistrationPoint(bool inMatchingView);
  // The index the file stepping moves to: forward wraps from the last to the first, backward
  // from the first to the last; a file not in the list (index -1) goes to the last.  -1 for an
  // empty list.
  static int StepScanFileIndex(int index, int count, bool forward);
  // The suffix of the file the outside best fit reads: "_Down" for a mandible curve (jaw 1),
  // "_Up" for a maxilla curve (-1) or no curve.
  static QString RegistrationExportSuffix(int jaw);
  // Moves to the next (or previous) pending scan file, storing the registration of the scan
  // being left and dropping its file from the list when it had been imported.
  void StepScanFile(bool forward);
  // The apply actions: the last matching for this scan or every pending one, the imported place,
  // or the registration of another object (userMatrix for none); each then moves on.
  void UseLastMatching();
  void UseLastMatchingAll();
  void UseOriginalPosition();
  void UseTransformationFrom(TImplant* source);
  // More than one file pending: the next file; else the wizard's Next.
  void MoveOnFromScan();
  // A point of the last registered scan's file (millimetres of the file) in model coordinates.
  void MapScanPointToModel(const double point[3], double out[3]) const;
  // Ball-shaped radiopaque markers (boxes between 1.15 and 3.5 mm on every axis) in the volume's
  // iso-surface at the smaller of its maximum and threshold + 2500; their centres in model
  // coordinates replace `out`.  The number found.
  int DetectMarkerBalls(std::vector<std::array<double, 3>>& out, double threshold);
  // The outside best fit's hand-over: a reduced project "_reg_x", the scan written beside it as
  // <project>.pr + suffix + ".stl", and the fitted result <that>_out.stl imported as "XResult"
  // when it exists (otherwise the user is told where it is awaited).  False when nothing came
  // back.
  bool ExportRegistrationResult();
  // Matching an existing object again: it stays where it is until pairs are fitted.
  void MatchObject(TImplant* object);
  // The registration's end: kept (Next) stores the scan's registration and leaves it shown but
  // not selectable; not kept (Exit) puts an object matched again back where it was, or deletes
  // the imported scan and restores the last matching.  The markers go in both cases.
  void FinishRegistration(bool keep);
  // Next before the scan of the step was fitted or placed: nothing of it would be kept, so the
  // user is asked first.  True when the step may end (nothing unmatched, or Yes).
  bool ConfirmLeavingUnmatchedScan() const;
  // Replaces the reference in the matching view by the file's mesh; false when it is no mesh.
  bool LoadRegistrationReference(const QString& file);
  // The radius of the matching view's markers: the point diameter in model units.
  double MatchingMarkerRadius() const;
  // The point-diameter value (millimetres), the half-size of best fit's patches and the radius of
  // the matching view's markers.
  double registrationPointDiameterMm = 3.0;
  double scanPlacement[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  double matchedObjectOrigin[3] = {0, 0, 0};
  double matchedObjectAxes[6] = {1, 0, 0, 0, 1, 0};
  int matchingExistingObject = 0;
  // The marker points of a registration view (world coordinates of that view).
  std::vector<std::array<double, 3>> RegistrationPointsOf(TPresenterWindow* window) const;
  class TWidget3D* RegistrationWidget(TPresenterWindow* window) const;
  // The reference's mesh in the matching view (null outside the registration).
  TImplantVTK* GetRegistrationMesh() const { return registrationMesh.get(); }

 private:
  // The scan's REGISTRATION_MATRIX: its placement times the inverse of its imported placement.
  void UpdateScanRegistration();
  TImplant* CurrentScanImplant() const;
 public:

  // ---- mwizard ----
  // The step after the panoramic-curve step (17 for a mandible curve, else the implant layout);
  // -1 when the step must stay (no curve, or fewer than two points, which the user is told).
  int NextFromPanoramicCurve();

  // ---- wview ----
  // (TLayoutManagerViewCommands.cpp)
 public:
  // Every view of the visible windows that are not 3D windows fits its image, then zooms out to
  // 1.1 times that fit.
  void FitSliceViews();
  // True when a view of a visible window that is not a 3D window shows a slab (its provider's
  // render mode is not the plain slice).
  bool AnySlabView() const;

  // (TLayoutManagerFloatingPlacement.cpp) The 3D settings widget's rectangle (empty without it);
  // the group tree placed above it (or left of the orientation widget when there is no room),
  // then the sectional view widget beside the tree.
  QRect GetThreeDWidgetGeometry() const;
  void PlaceGroupWidgetAtThreeDWidget();
  // The bookmark list: its length and an entry's name (empty outside the list).
  int GetBookmarkCount() const;
  QString GetBookmarkName(int index) const;

 private:
  std::vector<TWidget2D*> VisibleSliceViews() const;
  // ---- wsteps ----
  // The steps of the guided workflows (TLayoutManagerWizardSteps*.cpp) and the tutorial videos
  // (TLayoutManagerWizardTutorial.cpp).
 public:
  // The video of a layout type's step below the data folder's "tutorials/"; empty for a step
  // without one.
  static QString TutorialFileName(int layoutType);
  // Opens a tutorial file's URL; the desktop's default handler unless a test installs its own.
  using UrlOpener = std::function<bool(const class QUrl&)>;
  // Installs an opener (an empty one restores the desktop's) and returns the one replaced.
  static UrlOpener SetTutorialOpener(UrlOpener opener);
  // Step 13 and 14: the volume keeps only what the 3D view's active clipping box shows; the box
  // and the views start over in every case.
  void CropVolumeToClippingBox();
  // After the markers of the branded guide are certified: one disabled implant of 4 mm at each
  // marker, facing away from the dental arch, the last one selected.
  void CreateImplantsFromMarkers();

  // ---- branded guide markers (TLayoutManagerGuideMarkers.cpp) ---------------------------------
  // Layout 20: a reference marker on the plane of the current cross section, named with the
  // registration object name and its number; false (told to the user) without a panoramic curve
  // and its cross-section view or when the marker file does not load.
  bool AddSorbelixMarker();
  // Layout 20: every copy of the reference marker the volume holds, found at the 3D view's upper
  // window edge, with a progress splash; the number found (a first provisional marker is removed
  // again when there is none).
  int SearchSorbelixMarkers();
  // Layout 20: the first selected marker fitted rigidly (iterative closest points) to the
  // volume's surface in a box of 8 x 8 x 12 mm around it; false when nothing was fitted.
  bool FitSorbelixMarker();
  // The pin, piece, sleeve and slope part of an implant of sorbelixImplants, rebuilt from its
  // navigation state (slope, piece, tangent angle, the translation as offset) at its marker; the
  // implant turns with the sleeve.  Other objects are ignored.
  void BuildSorbelixParts(TObject3D* item, const struct TGuideMarkerState& state);
  // The parts of the implant deleted, its entries set to null.
  void RemoveSorbelixParts(TObject3D* item);
  // Every sleeve back to its colour, then each pair of touching sleeves flagged and coloured;
  // the item collection's own collision check after it.
  void CheckSorbelixSleeveCollisions();
  // Every part deleted and the implant and part lists emptied (the workflow's end).
  void RemoveAllSorbelixParts();
  // The guide-marker mesh files (the folder below the program's, the tables by slope 0..4 and
  // piece 0..8; an empty name for a value outside them).
  static QString SorbelixMeshFolder();
  static QString SorbelixSlopeFile(int slope);
  static double SorbelixSlopeAngle(int slope);
  static QString SorbelixPieceFile(int piece);
  // The marker each implant of sorbelixImplants was made at.
  QList<QPointer<TObject3D>> sorbelixLinkedMarkers;
  // The nerve path tracker's path as a custom panoramic curve "PathTracker" (voxel indices,
  // `count` points; 0 gives an empty curve).
  void StartVClayoutFromPoints(const int* x, const int* y, const int* z, int count);

 private:
  // The clean-up of the step that is left, shared by Exit, Back and the Next of step 18.
  void CleanUpTeethStep();
  void CleanUpStepOnExit(int type);
  // Next of the CAD steps and the reconstruction wizards; -1 when the step stays.
  int NextInCADStep(int type, int argument);
  int BackInReconstruction(int type);
  // The surface-export run ends with the main window: true when it did.
  bool EndSurfaceExportRun();
  // The surface objects of imported scans (sub type 33) back to their own colour.
  void SwitchOffScanColourCoding();
  // The finish page shows the implants alone: the items it hid on entry, which the page's
  // leaving shows again where they are still hidden, so that the user's objects are as they
  // were in every later layout and in a project saved there.
  void HideForFinishPage();
  void ShowAgainAfterFinishPage();
  QList<QPointer<TObject3D>> hiddenByFinishPage;
  // ---- wimpl ----
 public:
  // The strips over the view area (TLayoutManagerArrangeImplantStrips.cpp): the panoramic strip
  // open or collapsed, the cross-section strip in mode 0 (collapsed), 1 (normal) or 2 (enlarged;
  // other modes place only what all modes share), each with the 3D view behind them centred on
  // what they leave free.
  void ArrangePanoramicPanel(bool shown);
  void ArrangeCrossSectionPanel(int mode);
  void SetPanoramicPanelShown(bool shown);
  void SetCrossSectionPanelShown(bool shown);
  void SetCrossSectionPanelExpanded(bool expanded);
  // The state last given to ArrangePanoramicPanel; the implant layouts show the panorama with it.
  bool panoramicStripShown = true;
  // The sleeve panel (TLayoutManagerSleevePanel.cpp): made with its form and the sleeve library on
  // the first update, its buttons wired to the library, its rows enabled for an implant or a pin.
  void PrepareSleevePanel(TImplant* implant);
  // In the implant layouts: shown in the sleeve stage while the preview shows an implant, whose
  // sleeve the "Selected implant" box then describes; hidden otherwise.
  void ShowSleevePanelForStage();
  void ShowImplantInPanel(TImplant* implant);
  // The selected-implant panel's two hidden sleeve tables (TLayoutManagerSleeveTables.cpp): made
  // on its first update (the first becomes tabContentSleeves), told the kind of object shown.
  void PrepareSelectedSleeveTables(TImplant* implant);
  TTabContentSleeves* selectedSleeveTables[2] = {nullptr, nullptr};
  // The tooth chart marks the teeth that named implants occupy.
  void MarkOccupiedTeeth();
  // The tooth-naming step (TLayoutManagerToothNaming.cpp).  Entering it makes the first implant
  // without a tooth number current (the one being named, selected); once a tooth is given the
  // next one without a number follows, so a click on its tooth names it.  The panel says which
  // implant is current, or how to choose one.
  void BeginToothNaming();
  void SetNamingImplant(TImplant* implant);
  void NameNextImplant();
  void ShowNamingState();
  // The implant being named while it is still one of the collection's, else null.
  TImplant* LiveNamingImplant() const;
 private:
  int reportCaptureFlag = 0;
};

// Whether the main window's layout manager shows an airways layout (7 or 8); false without one.
bool IsAirwaysLayout();
