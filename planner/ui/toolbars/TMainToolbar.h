#pragma once
// TMainToolbar: the planner's main toolbar, a child of the main window named "Main Toolbar".  The
// main window hides it right after making it (and the layout switch hides it again), yet it is
// built in full: its slots are what the viewer toolbar's entries, the main window's shortcuts and
// the layout manager's clipping steps run.
//
// It is a row of 24 kit buttons in ten group widgets (then Tutorial and Exit on their own), the
// Save, Tools, View Mode (with its Pano submenu) and Reports menus, a status read-out, three
// member dialogs (window/level presets, settings, implant report) with the report store, and the
// four guide-tool library files.  Files: TMainToolbar.cpp (construction, painting, geometry,
// destruction), TMainToolbarButtons.cpp (the buttons and groups), TMainToolbarMenus.cpp (the
// menus), TMainToolbarDialogs.cpp (the member dialogs and the settings and report slots),
// TMainToolbarSlots.cpp (the view and tool slots still to come), TMainToolbarTools.cpp (the
// guide-tool library and the copies a project carries).
//
// The guide-tool library is four INI files in the planner's data folder, one group per tool:
// implant sleeves "sleeves.imp", pin sleeves "sleeves.pin", implant model tools "models.imp" and
// pin model tools "models.pin".  A saved project carries a copy of every tool its implants use,
// under a name of its own ("0_" + name + " (from Project)"), and the implants record those names;
// opening the project adds the copies to the library, marked FromProject, and closing the
// planner removes them again.
//
// The destructor deletes the report work files implantSettings.xml, implantReport.xml and
// patientinfo.xml of the data folder.
//
// Lives on the GUI thread; owned by the main window.
//
// TMainToolbar, MyStyle, TVLViewerToolbar: the main toolbar built in full though hidden: 24 kit
// buttons in ten groups, the Save, Tools, View Mode/Pano and Reports menus, painting and
// orientation, the edition flags, the preset and report dialogs (least forms), the settings
// dialog (row Ui_settingsDialog), the four guide-tool library files with the project copies of
// their tools (TMainToolbarTools.cpp), report work files removed with it; the view and tool
// slots forward to the window, layout manager and collections (TMainToolbarSlots.cpp: draw
// modes, W/L pair, cropping, fly-camera placement, crosshair modes, bookmark submenus, user
// volume-template buttons, 6x screenshot, tutorial, exit, texts under icons; exportSeries opens
// the "Export Series" panel TExportSeries (planner/tools/volume/, also in the Volume menu as
// "Export Series...", host TMainFormExportSeriesHost), the Tools menu's "Filter Image" runs the
// window's filter dialog through the modal seam, the fly camera stands on the panoramic curve at
// the cursor where the layout shows the panorama (planner/ui/mainwindow/FlyCameraPlacement.cpp,
// also the Volume menu's "Fly Camera") and is placed by two clicks elsewhere, the registration
// wizard's exits give the clipping planes the Cropping switch's state), the implant report entry
// runs the report data pass (TItem3DCollection::ExportReportData); the four export entries and
// the slot ExportImplantsToTXT run the exports (TMainToolbarExport.cpp, file question behind
// ExportFileChooser), the other report slots log "not available"; Extras has a "Guide Tools"
// submenu with the library's export and import; the viewer toolbar's indexed widgets (plain
// panels), its left, centre and logo areas with the project label of patientinfo.xml, its nine
// mode buttons as kit buttons with captions fitted to their width (tool tip: the whole caption)
// with their pictures in the flat style, the logos, the dark frameless menus with entry pictures
// and top strips, its More menu (Language opens the one TLanguageViewer of planner/ui/kit/;
// screenshot, settings, STL library to the main toolbar; help link; Info runs the about box
// shared with the browser, planner/ui/kit/AboutDialog), its Scan Actions menu (the wizards;
// "Import scans", "Generate STL from DICOM" and the Matching button reach the window's
// LoadSTLObject and showDICOMImportForm; the Ruler button toggles the ruler panel through
// showMeasurementWidget) and Extras menu (mode entries, Sectional View and CAD submenus; the CAD
// entries switch to the set-up layouts and the reconstruction wizard), UpdateModeActions after
// every layout switch and implant, the version label, the window buttons over the logo with the
// full-screen switch (MainForm/GeometryFull, the window hands over its windowed rectangle), its
// area and its thin-slab entry; the import, export and start chooser panels
// (TVLViewerToolbarChoosers.cpp) send their keys through importMenuClickedSignal, and nothing in
// the planner opens them.

#include "CXml.h"
#include "GuideToolApply.h"
#include "TButton.h"
#include "TEditionStyle.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QToolBar>

#include <array>
#include <functional>
#include <memory>

class QAbstractButton;
class QDialog;
class QHBoxLayout;
class QLabel;
class QMenu;
class QSettings;
class TImplant;
class TObject3D;
class TSTLWidget;
class TStatusInfo;
struct TImplantParameters;
class TfrmMainForm;
struct Ui_contrastSettingsDlg;
struct Ui_implantReportAdvanced;
class QButtonGroup;
class TJawChartForm;
struct Ui_settingsDialog;

class TMainToolbar : public QToolBar, public TEditionStyleProvider {
  Q_OBJECT
 public:
  // `parent` is the main window (null in tests of the toolbar alone: the main-window connections
  // are then left out).
  TMainToolbar(const QString& name, int startFlags, QWidget* parent);

  int StartFlags() const { return startFlags_; }
  // The toolbar's orientation as an int (Qt::Horizontal 1, Qt::Vertical 2).
  int Orientation() const { return int(orientation()); }
  // The window/level preset menu (rebuilt by contrastButtonPressed).
  QMenu* ContrastMenu() const { return contrastMenu_; }

  // ---- edition style flags ----
  // One flag per partner edition, read at construction from its int setting in "MainSettings"
  // (1 sets it).  The standard edition has none set and is what the button and menu tables give.
  //   EditionLab ("MainSettings/EditionLab"): the Save menu keeps only the project and STL
  //     exports, the Reports button opens the implant report directly;
  //   EditionClinic ("MainSettings/EditionClinic"): no Airways and TMJ layouts, borderless buttons;
  //   EditionPartner ("MainSettings/EditionPartner"): a dark grey background and an Exit button
  //     that returns to the partner program.
  // While it lives the toolbar is the kit's edition-style provider: the lab edition gives the
  // dialogs light gradient buttons, the clinic edition white ones.
  enum Edition { EditionLab = 0, EditionClinic = 1, EditionPartner = 2, kEditionCount = 3 };
  static const char* EditionKey(int edition);
  bool EditionFlag(int edition) const;
  const std::array<unsigned char, kEditionCount>& EditionFlags() const { return editionFlags_; }
  bool LightGradientButtons() const override { return EditionFlag(EditionLab); }
  bool WhiteButtons() const override { return EditionFlag(EditionClinic); }
  // The planner's data folder, ending in "/".
  QString DataFolder() const override;

  // ---- buttons, groups and menus ----
  static constexpr int kGroupCount = 10;
  static constexpr int k3DToolGroupCount = 2;
  QWidget* Group(int index) const;
  TStatusInfo* StatusInfo() const { return statusInfo_; }
  // The toolbar's actions of the groups and of Tutorial and Exit: first the two 3D tool groups
  // (groups 6 and 7), then the others in the order they were added.
  const QList<QAction*>& ToolbarActions() const { return toolbarActions_; }
  QMenu* ToolsMenu() const { return mnuTools_.get(); }
  QMenu* ViewModeMenu() const { return mnuViewMode_.get(); }
  QMenu* PanoMenu() const { return mnuPano_.get(); }
  QMenu* SaveMenu() const { return mnuSave_.get(); }
  QMenu* ReportsMenu() const { return mnuReports_.get(); }
  QMenu* BookmarksMenu() const { return mnuBookmarks_; }
  QMenu* FindMeasurementsMenu() const { return mnuFindMeasurements_; }

  // The buttons (null when an edition leaves one out).
  TButton* btn3D = nullptr;
  TButton* btnAnnotate = nullptr;
  TButton* btnMeasureSurface = nullptr;
  TButton* btnMeasureAngle = nullptr;
  TButton* btnMeasureDistance = nullptr;
  TButton* btnDeleteAnnotations = nullptr;
  TButton* btnTools = nullptr;
  TButton* btnChangeWL = nullptr;
  TButton* btnCursorRotate = nullptr;
  TButton* btnUndo = nullptr;
  TButton* btnObjects = nullptr;
  TButton* btnPresetWL = nullptr;
  TButton* btnViewMode = nullptr;
  TButton* btnSave = nullptr;
  TButton* btnShowInfo = nullptr;
  TButton* btnSelect3DType = nullptr;
  TButton* btnCustom3DType = nullptr;
  TButton* btnCropping = nullptr;
  TButton* btn3DSlice = nullptr;
  TButton* btnSculpting = nullptr;
  TButton* btnCameraFly = nullptr;
  TButton* btnReports = nullptr;
  TButton* btnExit = nullptr;
  TButton* btnTutorial = nullptr;
  // The volume-template buttons shown in the templates panel (rebuilt on use).
  QList<TButton*> templateButtons;

  // ---- member dialogs ----
  QDialog* ContrastDialog() const { return contrastDialog_.get(); }
  // The window/level preset file: the data folder's "contrasts.dat".
  QString ContrastFile() const;
  QDialog* SettingsDialog() const { return settingsDialog_.get(); }
  QDialog* ReportDialog() const { return reportDialog_.get(); }
  Ui_contrastSettingsDlg* ContrastForm() const { return contrastForm_.get(); }
  Ui_settingsDialog* SettingsForm() const { return settingsForm_.get(); }
  Ui_implantReportAdvanced* ReportForm() const { return reportForm_.get(); }
  CXml& ReportStore() { return reportStore_; }
  // The report settings and per-tooth notes, saved as implantSettings.xml; kept for the
  // toolbar's life and never read back from the file.
  CXml& ImplantNotesStore() { return implantNotesStore_; }
  // The tooth buttons of the report dialog's charts (rebuilt each time the dialog opens).
  QButtonGroup* TeethButtonGroup() const { return teethButtonGroup_.get(); }
  // What the last report OK ended with: 0 saved, 1 cancelled, 2 failed, -1 none yet.
  int LastReportOutcome() const { return lastReportOutcome_; }
  // The PDF composer's layout file for the report (tests); empty: the program's resource.
  QString reportLayoutFile;
  // The report store saved before the editor runs: the desktop's "autosave.rpt".
  static QString ReportAutosaveFile();
  // An image the report editor saved, handed to the host with the project folder and study.
  static void ForwardImageToHost(const QString& imagePath);
  // The implant library dialog, made on first use by the implant library access and deleted
  // with the toolbar.
  std::unique_ptr<TSTLWidget> stlWidget;

  // ---- implant library access (TMainToolbarImplantLibrary.cpp) ----
  // Runs the library dialog for the record (TSTLWidget::ShowForImplant, preset from it); the
  // record becomes the choice made, and its implant (and abutment) file is remembered as
  // Implant/LastImplantSelected (LastAbutmentSelected).  Cancelled: the record's implant name,
  // file and model come back empty.  True when the user applied.
  bool OpenImplantLibraryForImplant(TImplantParameters* record);
  // The library run of an implant's creation or edit (the only way those reach the library):
  // OpenImplantLibraryForImplant, then a choice with an implant name is remembered by its names,
  // which replace the file names: LastImplantSelected := the implant name, LastAbutmentSelected
  // := the abutment name, LastScanAbutmentSelected := the scan abutment's name (its file when it
  // has none), each only when not empty.  True when an implant was chosen; *applied tells
  // whether the user applied at all (an empty choice included).
  bool ChooseImplantFromLibrary(TImplantParameters* record, bool* applied = nullptr);
  // The plain working copy of a catalogue implant's STL file: *plainCopyPath becomes
  // <plain-copy folder><file name>dec in every case, written from
  // <data folder>/stldb/<maker>/implant/<file name> (the maker is the implant's MANUFACTURER_NAME
  // as it stands; one with "/", "" or ".." is refused).  Failures are reported; the caller
  // loads the copy only when it exists.
  void RestoreImplantSTLCopy(const QString& path, QString* plainCopyPath, TObject3D* implant);
  // The library dialog, made on first use.
  TSTLWidget* STLWidget();

  // ---- guide-tool library (TMainToolbarTools.cpp) ----
  // The four library files in the planner's data folder, opened at construction and kept.
  QSettings* PinSleeveLibrary();
  QSettings* PinModelLibrary();
  QSettings* ImplantSleeveLibrary();
  QSettings* ImplantModelLibrary();
  // The implants (kind 8) of the 3D collection that use the tool, in collection order, with the
  // use: 1 sleeve, 2 model tool, 3 guide.  True when there is at least one.
  bool CollectToolUsers(const QString& name, QList<TImplant*>& users, QList<int>& kinds) const;
  // The name a tool gets in a project: "0_" + name + suffix, or for a copy from a project the
  // counter before its first "_" plus one, "_" and the rest.
  QString ProjectToolName(const QString& name) const;
  // The settings dialog's four selectors refilled from their library files (the current entry
  // is the family's last-shown tool, else the first).
  void LoadImplantSleeveList();
  void LoadPinSleeveList();
  void LoadImplantModelList();
  void LoadPinModelList();
  // ---- guide tools on the implants, archive exchange (TMainToolbarGuideTools.cpp) ----
  // The four library objects as one set.
  vl::guidetools::Libraries GuideToolLibraries();
  // Answers the archive question of the exchange (save true for the export) from its start
  // folder instead of the file dialog (tests); empty function: the dialog.
  using GuideToolArchiveAsk = std::function<QString(bool save, const QString& startFolder)>;
  static GuideToolArchiveAsk& GuideToolArchiveChooser();
  // The report logo's open-file question (caption, start folder, filter): the chosen path, empty
  // when cancelled.  Tests install an answer; an empty function opens the file dialog.
  using ReportLogoAsk = std::function<QString(QWidget* parent, const QString& caption, const QString& folder,
                                              const QString& filter)>;
  static ReportLogoAsk& ReportLogoChooser();

  // ---- view and tool actions (TMainToolbarSlots.cpp) ----
  // The Bookmarks submenu rebuilt from the layout manager's view bookmarks (kind 0): one entry
  // each, "Save Bookmark" and a "Delete Bookmark" submenu; entries are told apart by tool tip.
  void UpdateBookmarkMenu();
  // The Find Measurements submenu: one entry per measurement bookmark (kind 1).
  void UpdateFindMeasurementsMenu();
  // The user volume-template buttons rebuilt; the template file names found.
  QStringList UpdateTemplateButtons();
  // The 3D view panel's template grid built again (one button per user template).
  void RefreshVolumeTemplates() { UpdateTemplateButtons(); }
  ~TMainToolbar() override;

 public Q_SLOTS:
  // ---- window/level presets (to come) ----
  // Rebuilds the window/level preset menu and, with show, pops it up under the toolbar.
  void contrastButtonPressed(bool show = true);
  void contrastMenuSlot(QAction* action);
  void addContrastSlot();
  void deleteContrastSlot();
  void selectContrastSlot();

  // ---- construction's own slots ----
  // Shows "Open Pano Layout" and "Open Free Form CPR" only while a panoramic curve of their kind
  // exists.
  void aboutToShowCprMenu();
  void aboutSelected();
  void initSculpting(bool checked);
  void movableChangedSlot(bool movable);
  void orientationChangedSlot(Qt::Orientation orientation);

  // ---- view and tool actions (TMainToolbarSlots.cpp) ----
  void ClippingPlanesOn();
  void ClippingPlanesOff();
  void toggleClippPlanes();
  void normalCoordinates();
  void hideCoordinates();
  void showCoordinates();
  void smallCoordinates();
  void bookmarkClick();
  void ShowToolMenu();
  void mnuBookmarkTriggered(QAction* action);
  void volumeTemplateClick();
  void mnuVolumeTemplatesTriggered(bool checked);
  void ShowContextMenu(QPoint point);
  void deleteActionTriggered(bool checked);
  void takeScreenshot();
  void btnTutorialSlot();
  void btnExitSlot();
  void openRuler(bool checked);
  void openAnnotation(bool checked);
  void openAngle(bool checked);
  void openPoly(bool checked);
  void openDeleteanntotation(bool checked);
  void annotationFinish();
  void distanceFinish();
  void angleFinish();
  void polyFinish();
  void sculptingFinish();
  void toggleContrast(bool checked);
  void toggle3DToolbar(bool checked);
  void toggleFlyCamera();
  void textIconActSelected(bool checked);
  void WLOnMiddleButtonClicked(bool checked);
  void screenCaptureDialogClicked(bool checked);
  void ShowFilterImageDialog(bool checked);
  void ShowVolumeMeasurement(bool checked);
  void exportSeries();

  // ---- settings dialog and guide-tool library (TMainToolbarDialogs.cpp) ----
  // Opens the settings dialog on the page `openTab` (0 .. 5; another value keeps the page).
  void settingsSelected(int openTab = 0);
  // With true, pops up the Tools menu, whose "Settings..." opens the dialog.
  void openSettings(bool checked = true);
  void setSettingsSize(int tabIndex);
  // The sending speed slider's value label shows position x 0.2 (frames per second).
  void setupDialogSlidersSlot(int value);
  void fontSettingsChanged();
  void setFontSettings();
  void newPinSleevePressed();
  void delPinSleevePressed();
  void savePinSleevePressed();
  void saveAsPinSleevePressed();
  void selectPinSleeveChanged(int index);
  void defaultSleevePinPressed();
  void newImplantSleevePressed();
  void delImplantSleevePressed();
  void saveImplantSleevePressed();
  void saveAsImplantSleevePressed();
  void selectImplantSleeveChanged(int index);
  void defaultSleeveImplantPressed();
  void newPinModelPressed();
  void delPinModelPressed();
  void savePinModelPressed();
  void saveAsPinModelPressed();
  void selectPinModelChanged(int index);
  void defaultModelPinPressed();
  void newImplantModelPressed();
  void delImplantModelPressed();
  void saveImplantModelPressed();
  void saveAsImplantModelPressed();
  void selectImplantModelChanged(int index);
  void defaultModelImplantPressed();
  void updateSleevesGuidesModels();
  // Removes the tools that a project added from the four tool files; removeAddedTool from one.
  void removeAddedTools();
  void removeAddedTool(QSettings* currentIni);
  // The four families under prefix ("TOOLS::" in a project) + "ImplantSleeves::",
  // "PinSleeves::", "ImplantModels::", "PinModels::"; each used tool under its project name,
  // which its implants take.
  void saveSleevesGuidesModelsToXML(CXml* xml, QString prefix);
  void saveToolToXML(CXml* xml, QString prefix, QStringList group, QSettings* currentIni);
  // Reads the families back into the library files, each group marked FromProject, and refills
  // the settings dialog's selectors.
  void loadSleevesGuidesModelsFromXML(CXml* xml, QString prefix);
  void loadToolFromXML(CXml* xml, QString prefix, QSettings* currentIni);
  void exportModelTools();
  void importModelTools();
  void ExportToSTL();
  void ExportToSTLFiles();
  void ExportGroupsToSTLFiles();
  void ExportEachObjectToSTLFiles();
  void ExportImplantsToTXT();
  // The shared body of the four mesh exports (TMainToolbarExport.cpp): mode 1 every shown object
  // to its own STL, 2 the part families and the objects, 3 the parts of every object on their
  // own; an empty path asks for the file.
  void ExportObjects(int mode, QString path);

  // ---- implant report (TMainToolbarImplantReport.cpp, the editor in TMainToolbarReportEditor.cpp) ----
  void showImplantReport(bool checked);
  void startImplantReport(bool checked);
  void showReportEditor(bool checked);
  void clearReportEditor(bool checked);
  void changeLogoPressed(QString logoFileName = QString());
  void saveImplantReportCommentButtonPressed();
  void implantReportButtGroupClicked(QAbstractButton* button);
  void implantReportSettingsDlgOK();
  void implantReportSettingsDlgCancel();
  void implantReportSaveDefaultsPressed();
  void implantReportLoadDefaults();

  // ---- implant library access (TMainToolbarImplantLibrary.cpp) ----
  // "STL Library...": the dialog preset with the last choices, which it then remembers.
  void stlLibrarySelected();

 Q_SIGNALS:
  // The toolbar was moved, docked elsewhere or floated.
  void toolbarMovedSignal();
  void toggleAnnotation(bool checked);
  void implantSleevesChangedSignal(int index = -1);
  void implantGuidesChangedSignal();
  void implantModelsChangedSignal();
  void pinSleevesChangedSignal();
  void pinGuidesChangedSignal();
  void pinModelsChangedSignal();

 protected:
  // Black, with two dotted grip lines at the leading edge (left when horizontal, top when
  // vertical).
  void paintEvent(QPaintEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  TfrmMainForm* MainWindow() const;
  void ReadEditionFlags();
  void CreateMemberDialogs();
  void BuildReportDialog();
  void BuildContrastDialog();
  void BuildSettingsDialog();
  void ConnectSettingsDialog();
  void ConnectToolPages();
  void CreateGroups();
  void CreateButtons();
  void CreateMenus();
  void ConnectMainWindowButtons();
  void AddGroupsToToolbar();
  void ApplyEditionVariants();
  // A kit button of the table: images (icon, pressed), tool tip, text under the icon,
  // checkability, icon size 40 x 40 and the main window's information text on enter.
  TButton* MakeButton(int group, const QString& icon, const QString& pressed, const QString& toolTip,
                      const QString& text, bool checkable, bool iconSize40 = true);
  QAction* MenuEntry(QMenu* menu, const QString& text);
  void LoadToolList(class QComboBox* selector, QSettings* library, const char* lastShownKey,
                    void (TMainToolbar::*select)(int));
  void DeleteTool(class QComboBox* selector, QSettings* library);
  void SelectTool(class QComboBox* selector, int index, const char* lastShownKey);
  // ---- settings dialog (TMainToolbarSettings.cpp, TMainToolbarSettingsPages.cpp) ----
  // OK of the settings dialog: the keys written and applied to the open plan.
  void ApplyConfirmedSettings();
  // The guide-tool pages by family: 0 implant sleeves, 1 pin sleeves, 2 implant models, 3 pin
  // models.
  struct ToolFamily;
  ToolFamily Family(int family);
  void SelectFamilyTool(int family, int index);
  void SaveFamilyTool(int family);
  void SaveFamilyToolAs(int family);
  void NewFamilyTool(int family);
  // Whether the library file took the last changes; reports the failure when not.
  bool LibraryWritten(QSettings* library);
  // What each page showed, so that a save keeps the values nobody edited (made on first use).
  std::shared_ptr<struct SettingsToolPages> toolPages_;

  int startFlags_;
  std::array<unsigned char, kEditionCount> editionFlags_{};
  QMenu* contrastMenu_;
  QList<QAction*> toolbarActions_;
  TStatusInfo* statusInfo_ = nullptr;
  QString menuArrowImage_;
  // Parentless menus kept for the toolbar's life.
  std::unique_ptr<QMenu> mnuTools_;
  std::unique_ptr<QMenu> mnuViewMode_;
  std::unique_ptr<QMenu> mnuPano_;
  std::unique_ptr<QMenu> mnuSave_;
  std::unique_ptr<QMenu> mnuReports_;
  QMenu* mnuBookmarks_ = nullptr;
  QMenu* mnuFindMeasurements_ = nullptr;
  // Parentless member dialogs and their forms.
  std::unique_ptr<QDialog> contrastDialog_;
  std::unique_ptr<QDialog> settingsDialog_;
  std::unique_ptr<QDialog> reportDialog_;
  std::unique_ptr<Ui_contrastSettingsDlg> contrastForm_;
  // The preset table reloaded from the file; saving it reports a failure and reloads.
  void ReloadContrastTable();
  bool SaveContrastTable();
  std::unique_ptr<Ui_settingsDialog> settingsForm_;
  std::unique_ptr<Ui_implantReportAdvanced> reportForm_;
  CXml reportStore_;
  // ---- implant report (TMainToolbarImplantReport.cpp) ----
  void BuildToothCharts();
  void FillTemplateList();
  CXml implantNotesStore_;
  // Children of the dialog's chart holders.
  QPointer<QWidget> maxillaChart_;
  QPointer<QWidget> mandibleChart_;
  std::unique_ptr<TJawChartForm> maxillaForm_;
  std::unique_ptr<TJawChartForm> mandibleForm_;
  std::unique_ptr<QButtonGroup> teethButtonGroup_;
  int lastReportOutcome_ = -1;
  std::array<QWidget*, kGroupCount> groups_{};
  std::array<QHBoxLayout*, kGroupCount> groupLayouts_{};
  // ---- guide-tool library ----
  QSettings* Library(std::unique_ptr<QSettings>& library, const char* file);
  std::unique_ptr<QSettings> pinSleeves_, pinModels_, implantSleeves_, implantModels_;
  // " (from Project)", translated once.
  QString fromProjectSuffix_;

  // ---- layout toggles ----
 public:
  // The buttons whose checked state the layout switch keeps in line: the 3D view shown, the
  // object tool panel shown, the clipping planes on, the thin slab (3D Slice).
  TButton* Show3DToggle() const { return btn3D; }
  TButton* ObjectToolbarToggle() const { return btnObjects; }
  TButton* ClippingPlanesToggle() const { return btnCropping; }
  TButton* ThinSlabToggle() const { return btn3DSlice; }
  // Sets the entry's checked state with its signals blocked; a null entry is skipped.
  static void SetCheckedSilently(QAction* toggle, bool checked);
  static void SetCheckedSilently(QAbstractButton* toggle, bool checked);
};
