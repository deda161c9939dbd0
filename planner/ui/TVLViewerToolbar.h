#pragma once
// TVLViewerToolbar: the planner's mode toolbar.  Its widgets are reached by index (the main
// window styles, moves and hides some of them by their numbers) and it is placed inside an area
// of the main window.
//
// Built so far: the indexed widgets (plain panels), the three areas with the project label, the
// mode buttons (Groups, Antagonist hidden, Extras, Matching, Ruler, Scan Actions, More, Save,
// Close; kit buttons with their pictures on a black ground, captions fitted to their width) with
// the dark Scan Actions, More and Extras menus (TVLViewerToolbarLook.cpp), the CAD entries, the
// availability of buttons and entries per layout (UpdateModeActions), the version label, the
// window buttons with the switch between full-screen and windowed, the language chooser, the help
// link, the about box ("Info"), the import, export and start chooser panels
// (TVLViewerToolbarChoosers.cpp; their keys go out through importMenuClickedSignal to an owner
// that wants them: the planner opens none of them itself), and the area.  The layout manager puts
// the bar into the strip a layout reserves for it and raises it there; every arrangement first
// lowers it again.

#include "TLanguageViewer.h"
#include "TVLImportExportWidget.h"

#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include <array>
#include <memory>
#include <vector>

class QAction;
class QIcon;
class QLabel;
class QMenuBar;
class QMenu;
class QToolButton;
class QWidgetAction;

class TVLViewerToolbar : public QWidget {
  Q_OBJECT
 public:
  // The number of indexed widgets.
  static constexpr int kWidgetCount = 34;

  TVLViewerToolbar(QWidget* parent, int flag);
  ~TVLViewerToolbar() override;

  // The widget of that index; null outside 0 .. kWidgetCount - 1.
  QWidget* GetWidget(int index) const;
  int GetWidgetCount() const { return int(widgets_.size()); }
  // The area of the main window the toolbar lives in; the toolbar takes its geometry.
  void SetArea(const QRect& area);
  QRect Area() const { return area_; }

  QToolButton* btnGroups = nullptr;
  QToolButton* btnAntagonist = nullptr;
  QToolButton* btnExpert = nullptr;
  QToolButton* btnMatching = nullptr;
  QToolButton* btnMeasuring = nullptr;
  QToolButton* btnMeshActions = nullptr;
  QToolButton* btnSave = nullptr;
  QToolButton* btnClose = nullptr;

  // The bar's three areas, left to right: the left one takes what the strip leaves (the project
  // label over the logo and version, then Groups to Scan Actions at its right end), the centre
  // holds More, Save and Close, the right one the square logo with the window buttons.
  QWidget* leftToolbarWidget = nullptr;
  QWidget* centralToolbarWidget = nullptr;
  QWidget* rightToolbarWidget = nullptr;
  // The project label, kept as "TOOLBAR_PROJECT_LABEL" in the data folder's patientinfo.xml
  // (the study browser writes it when it opens a project); read at construction.
  QLabel* patientLabel = nullptr;
  void SetProjectLabel(const QString& text);
  QString GetProjectLabel() const;
  // The row of the window's own menus (Volume, Panorama, Layout, Reports ...), on the left area
  // between the logo and the mode buttons in the bar's look; the main window fills it.
  QMenuBar* MenuRow() const { return menuRow_; }

 private:
  std::vector<QWidget*> widgets_;
  QRect area_;
  QMenuBar* menuRow_ = nullptr;

  // ---- thin slab ----
 public:
  // The checkable thin-slab entry; a layout switch unchecks it (without signals) when it ends
  // the thin slab.
  QAction* ThinSlabAction() const { return thinSlabAction_; }

 private:
  QAction* thinSlabAction_ = nullptr;

  // ---- kitbar ----
 public:
  // The More button and its menu (parentless, kept here): "Language" (the chooser), and the
  // entries that the main toolbar's commands answer: "Screenshot", "Settings" and
  // "Tarvelonix.Help" (the STL library, and the help link), then "Background colour" and "Info".
  QToolButton* btnMore = nullptr;
  QMenu* MoreMenu() const { return moreMenu_.get(); }
  QAction* screenshotAction = nullptr;
  QAction* settingsAction = nullptr;
  QAction* helpAction = nullptr;

 private:
  void BuildMoreMenu(class QHBoxLayout* layout);
  std::unique_ptr<QMenu> moreMenu_;

  // ---- wview ----
  // Entries the main window connects: in the Extras menu "Viewing Options", "Bone Analysis"
  // (checkable), "Assign Teeth # \nfor implants", "Tooth Library", and under "Sectional View"
  // the thin slab as "CPR mode" (ThinSlabAction) and "Free mode" (checkable); in the More menu
  // "Background colour".
 public:
  QAction* viewingOptionsAction = nullptr;
  QAction* boneAnalysisAction = nullptr;
  QAction* teethNameAction = nullptr;
  QAction* toothLibraryAction = nullptr;
  QAction* freeModeAction = nullptr;
  QAction* backgroundColourAction = nullptr;

 private:

  // ---- look (TVLViewerToolbarLook.cpp) ----
 public:
  // The style sheet of the bar's five menus: dark entries 44 pixels high, the checked ones in
  // the orange accent.
  static QString MenuStyleSheet();
  // The picture, and for the disabled mode the same picture under a grey wash.
  static QIcon TintedIcon(const QString& file);
  // A mode button keeps its flat width: a caption too wide for it is set in a smaller font (down
  // to kCaptionMinPixels), and its tool tip always holds the whole caption.
  static void FitCaption(QToolButton* button);
  static constexpr int kCaptionMaxPixels = 11;
  static constexpr int kCaptionMinPixels = 8;
  static constexpr int kCaptionPadding = 6;
  // The grey strips that top the Scan Actions, More and Extras menus (the fourth is spare).
  std::array<QWidget*, 4> spacerWidgets{};
  std::array<QWidgetAction*, 4> spacerActions{};

 private:
  void DressButtons();
  void DressMenus();
  QLabel* logoLabelLeft_ = nullptr;

  // ---- mode ----
 public:
  // Which buttons and entries a layout offers (closed form of the layout type and what the 3D
  // item collection holds).
  struct ModeState {
    bool scanActionsEnabled = false;   // btnMeshActions
    bool matchingEnabled = false;      // btnMatching, and "Import scans" shown
    bool measuringEnabled = false;     // btnMeasuring
    bool guideEntriesVisible = false;  // "Create Surgical Guide", "Create Model", "Create Tray"
    bool cutScanVisible = false;
    bool teethAndBoneVisible = false;  // "Assign Teeth # \nfor implants", "Bone Analysis"
    bool toothLibraryVisible = false;
    bool cprModeVisible = false;
  };
  // `hasImplant` = an item of type or sub type 33; `hasImplantObject` = an item of type 8.
  static ModeState ModeStateFor(int layoutType, bool hasImplant, bool hasImplantObject);
  // Applies ModeStateFor for the main window's current layout and 3D items; called after each
  // layout change and after an implant is added.
  void UpdateModeActions();
  void ApplyModeState(const ModeState& state);

  // The Scan Actions entries: "Import scans", "Generate STL from DICOM", "Create Surgical Guide",
  // "Cut Scan", "Create Model" (disabled), "Create Tray".
  enum ScanEntry { ScanImport = 0, ScanGenerateSTL, ScanSurgicalGuide, ScanCut, ScanCreateModel, ScanCreateTray, kScanEntryCount };
  QAction* scanActions[kScanEntryCount] = {};
  QMenu* scanMenu = nullptr;
  QMenu* extrasMenu = nullptr;
  QMenu* sectionalMenu = nullptr;
  QMenu* cadMenu = nullptr;
  QAction* languageAction = nullptr;
  QAction* infoAction = nullptr;
  QAction* sectionalViewAction = nullptr;
  QAction* cadAction = nullptr;
  // "Project Setup", "Reconstruction Setup", "Active Reconstruction", "Bone Segmentation",
  // "Tooth Segmentation".
  QAction* cadActions[5] = {};
  // The guide-tool library's exchange with other workstations ("Export Guide Tools...",
  // "Import Guide Tools..."): the main toolbar that owns the library answers them.
  QMenu* guideToolsMenu = nullptr;
  QAction* guideToolsAction = nullptr;
  QAction* exportGuideToolsAction = nullptr;
  QAction* importGuideToolsAction = nullptr;

 private:
  void BuildScanMenu();
  void BuildExtrasMenu();
  void WatchMenus();
  // "Project Setup" and "Reconstruction Setup" switch the window to their layouts, "Active
  // Reconstruction" opens the wizard of the reconstruction at hand, "Bone Segmentation" starts the
  // bone segmentation on the project set-up page.
  void ConnectCadEntries();

  // ---- window ----
 public:
  // The build text: "version.txt" of the folder when it exists, else "counter.txt"; the whole
  // content, or "unknown" when the file cannot be read.  The label shows version.txt as it stands
  // and the counter after "v.5.0.".
  static QString ReadBuildText(const QString& folder, bool* fromVersionFile = nullptr);
  static QString VersionLabelText(const QString& buildText, bool fromVersionFile);
  QLabel* versionLabel = nullptr;
  QString versionText;

  // The window buttons, shown by showWindowButtons over the logo.
  QWidget* windowCommandsPnl = nullptr;
  QToolButton* minimizeBtn = nullptr;
  QToolButton* restoreBtn = nullptr;
  QToolButton* closeWindowBtn = nullptr;
  // True while the main window is full-screen (so at construction).
  bool IsMaximised() const { return maximised; }
  // The windowed rectangle of the main window; the main window sets it after construction.
  void SetNormalGeometry(const QRect& rect);
  QRect NormalGeometry() const { return normalGeometry; }

  TLanguageViewer* LanguageChooser() const { return languageChooser; }

  // ---- choosers and about box ----
  // The open chooser panel (import, export or start), or null; the start chooser's form.
  TVLImportExportWidget* Chooser() const { return chooser; }
  class VLImportExporForm* ChooserForm() const { return chooserForm; }

 Q_SIGNALS:
  // The key of the choice pressed in the import, export or start chooser ("import_file",
  // "write_to_cd", ...).
  void importMenuClickedSignal(QString value);

 public Q_SLOTS:
  void showWindowButtons();
  void hideWindowButtons();
  void switchWindowStates();
  void changeLanguageSelected();
  void vlHelpClicked();
  void btnExpertClicked() {}
  void btnMoreClicked() {}
  void trayCreateClicked() {}
  void showImplantLibrary() {}
  // The chooser panels over the main window: "What do you want to import", "What do you want to
  // export" and the start chooser "What do you like to do?".  Each removes an open one first.
  void importClicked();
  void exportClicked();
  void closePreliminary();
  // Emit importMenuClickedSignal with the pressed choice's key.
  void importDialogClicked();
  void exportDialogClicked();
  // A chooser closed: Groups, Extras and More are enabled again.
  void importExportClosed();
  // The about box over the main window, with the build text's version line.
  void aboutClicked();

 protected:
  // Shows the window buttons while the pointer is on the logo.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildWindowButtons();
  QLabel* logoLabel_ = nullptr;
  QWidget* mainWindow = nullptr;
  bool maximised = true;
  QRect normalGeometry;
  // The rectangle the main window gave is moved 50 pixels down once (below the system's top
  // bar); rectangles taken from the window itself are used as they stand.
  bool normalGeometryPlaced = false;
  QPointer<TLanguageViewer> languageChooser;

  // A new chooser panel over the main window with its title, after removing an open one; null
  // without a main window.
  class VLImportExporForm* OpenChooser(const char* objectName, const QString& title);
  void RemoveChooser();
  QPointer<TVLImportExportWidget> chooser;
  class VLImportExporForm* chooserForm = nullptr;
  // The export chooser's own covers (a dimming layer and a band), gone with the chooser.
  QPointer<QWidget> exportDimming;
  QPointer<QWidget> exportBand;
};
