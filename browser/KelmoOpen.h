#pragma once
// KelmoOpen: the study browser window's base, the state and operations that the program's main
// body and the planner start use.  The window's form and look (the application style sheet, the
// translators from ../language/), Escape, the data folders, the command-line file lists (reading,
// DICOM order, the axial check of a create-STL run), the second-instance lock, the browser's
// settings objects, the study database with what its tables ask of the window (the study, series
// and project chain, the series preview, deletions, opening series and projects, project packs
// and series exports), the import road (files, folders and zip archives through the import
// wizard), patient CDs and burning (cd/), the DICOM archive (archive/), the asset-cloud login
// (assetcloud/), and the 3D and plus menus of the browser toolbar's 3D and Fusion buttons.
//
// Where the code lives: the study database, tables and preview in KelmoOpen.cpp and
// KelmoOpenPreview.cpp; the data folders at start in KelmoOpenStartup.cpp; opening series with
// the sub-series choice and the 3D and plus menus in KelmoOpenSubseries.cpp; the import road in
// KelmoOpenImportRoute.cpp (the analysis and storage copy in KelmoOpenImport.cpp, import/);
// deletions in KelmoOpenDelete.cpp, files first and rows only when every file went; project packs
// with the accepted liability form in KelmoOpenProjectPack.cpp; series exports (ZIP, folder view)
// in KelmoOpenExport.cpp; patient CDs in cd/, the DICOM archive in archive/, the asset cloud in
// assetcloud/.  Every 7za run goes through import/SevenZip (listing checked before unpacking,
// exit codes read, fresh archives).  Tests reach the dialogs and desktop services through
// `seams` (KelmoOpenSeams).
//
// KelmoOpen::BuildCDFolder, CopyStudyToCD, burnCDPressed, createCDFolderPressed,
// BurnFromCommandLine, ImportFileListFromTemp: the patient CD: a folder with the program as
// bin/START (the executable itself; the planner is linked in, so no separate library goes along,
// and the system's 7za is used), the start script start.sh (shipped in Resources/), the
// resources, catalogues, the user's libraries and settings (without LiabilityForm/*,
// FTPUserName, MainSettings/argv*) and a database of its own in bin/ whose study has a
// study_code; written by xorriso -outdev <drive or image file> -volid KelmoView3D -map <folder>
// / -chmod_r a+r / -- -find / -type d -exec chmod a+x -- -commit (readable by all on the disc;
// target: MainSettings/CDBurnTarget or a file dialog), exit code checked; the command-line runs
// -burn and -burntofolder copy the listed files into a private temporary folder;
// TSeriesTable::AddSeriesFiles files saved images (cd/SavedImages.cpp).

#include "ArchiveTools.h"
#include "KelmoOpenSeams.h"
#include "ProjectFilePass.h"
#include "QKelmoZQPDelegate.h"
#include "TProjectActions.h"
#include "Ui_KelmoOpenClass.h"

#include <QMainWindow>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <optional>

class QAction;
class QMenu;
class QUrl;
class QImage;
struct ImageDicomData;
class QKeyEvent;
class QTranslator;
class QLabel;
class QLockFile;
class QSettings;
class TButton;
class TLoader;
class TProjectsTable;
class TScrollVLLabel;
class TSeriesTable;
class TStudiesTable;
class TVLMainToolbar;
class TVLOpenerSettingsSlider;
class TXmlDatabase;
class TDicomToolbar;
class ZQPBackgroundServiceHandler;
class ImportCopyQueue;
class ImportReadAhead;
class TImportWizard;
class StudyRecord;
class SeriesRecord;
struct ImportImageRecord;
struct ProjectRow;

class KelmoOpen : public QMainWindow {
  Q_OBJECT
 public:
  // Answers whether a DICOM file is one the create-STL run can use (it opens as DICOM with an axial
  // orientation).  The constructor installs IsAxialDicomFile.
  using DicomFileFilter = std::function<bool(const QString& path)>;
  // Reads the instance number of a DICOM file as text (empty when it has none); no answer when the
  // file does not read as DICOM.  The constructor installs ReadInstanceNumber.
  using InstanceNumberReader = std::function<std::optional<QString>(const QString& path)>;

  // Builds the form, the preview's slice slider, the study database, the settings objects, the
  // browser log, the translators and the application style sheet, in this order.
  explicit KelmoOpen(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
  // Stores the window geometry and the three tables' sort state in KelmoOpen.ini.
  ~KelmoOpen() override;

  // Prepares the per-user data folder before any window exists: moves a database left in it by an
  // earlier version to "../KelmoView40-DB/" beside it, copies in the defaults of
  // "../Resources/userdata/" that are missing when options.ini is, and creates the study database
  // folder (DataBase/Path in database.set) with its Storage folder and the STL library folder, all
  // owner-only.  Runs SetupDataFolders(ProgramFolder(), AppDataFolder()).
  static void SetupDataFolders();
  // The study database folder as database.set names it, ending in "/".
  static QString DatabaseFolder();

  // The DICOM hooks' defaults, from the file's header only (ReadDicomImageIdentity; the answers
  // are those of OpenDicomFile's record): the file opens as a DICOM image and its rows run along x
  // and its columns along y (no y or z in the row direction, no x or z in the column direction);
  // the file's Instance Number text, trimmed (empty when it has none; no answer when the file
  // does not read as DICOM).
  static bool IsAxialDicomFile(const QString& path);
  static std::optional<QString> ReadInstanceNumber(const QString& path);

  // --- command-line operations ---
  void OpenDicomFromCommandLine(const QString& listFile, const QString& secondListFile, bool createStl);
  void SortFileListByDicomOrder();
  void SetProjectPath(const QString& path);
  void SetCreateStlOutput(const QString& path);
  void ImportDicomFilesDialog();
  void BurnFromCommandLine();
  void ImportFileListFromTemp();
  void projectPressed(const QString& projectFile, const QString& folder, int mode);
  void ConnectAssetCloud();
  // False for the first running instance of the program (which then holds the lock until it ends),
  // true when another live instance holds it.
  bool IsAnotherInstanceRunning();

  // --- state the main body and the loader use ---
  QSettings* Settings() const { return settings_.get(); }
  // After a planner run: a new settings object on options.ini (so values the planner wrote are
  // read from now on), and the global settings, which the planner closed, opened again on the
  // browser's folder.
  void ReopenSettings();
  // The loader disables the browser's tables while it reads and enables them again afterwards.
  virtual void SetTablesEnabled(bool enabled);
  // Shows or hides the preview, patient and treatment-plan panels (in this order); the browser
  // toolbar hides them while its import/export chooser is open.
  void SetPanelsVisible(bool visible);
  // KelmoOpen.ini: the window's geometry, the tables' sort state and the browser's choices.
  QSettings* BrowserSettings() const { return browserSettings_.get(); }
  // The preview's data text of one image: position, thickness, dimensions, pixel size, the two
  // directions and "instance/count", one per line.
  static QString PreviewDataText(const ImageDicomData& data, int imageCount);
  // "patientinfo.xml" in the data folder: the preview writes the shown patient's values there.
  QString PatientInfoPath() const;
  // The application style sheet the constructor installs (the standard edition's colours: none,
  // so the platform palette shows through).
  static QString BuildStyleSheet(const QString& background, const QString& text, const QString& tableBackground);
  QString ApplicationFolder() const { return applicationFolder_; }
  TLoader* Loader() const { return loader_.get(); }

  bool IsOneShot() const { return oneShot_; }
  void SetOneShot(bool oneShot) { oneShot_ = oneShot; }
  QString TargetFolderText() const { return targetFolderText_; }
  void SetTargetFolderText(const QString& text) { targetFolderText_ = text; }
  bool BurnFlag() const { return burn_; }
  void SetBurnFlag(bool burn) { burn_ = burn; }
  QString CdTargetFolder() const { return cdTargetFolder_; }
  void SetCdTargetFolder(const QString& folder) { cdTargetFolder_ = folder; }
  bool OrderFilesFlag() const { return orderFiles_; }
  void SetOrderFilesFlag(bool order) { orderFiles_ = order; }
  bool CreateStlFlag() const { return createStl_; }
  void SetCreateStlFlag(bool createStl) { createStl_ = createStl; }
  QString StartFolder() const { return startFolder_; }
  void SetStartFolder(const QString& folder) { startFolder_ = folder; }
  // The start options of the studies table, handed to the planner by the loader.
  int StartOptions() const { return startOptions_; }
  void SetStartOptions(int options) { startOptions_ = options; }

  const QStringList& FirstFileList() const { return firstFileList_; }
  const QStringList& SecondFileList() const { return secondFileList_; }
  void SetFirstFileList(const QStringList& files) { firstFileList_ = files; }

  // Hooks for the DICOM reading, which lives in the volume library.
  void SetDicomFileFilter(DicomFileFilter filter) { dicomFilter_ = std::move(filter); }
  void SetInstanceNumberReader(InstanceNumberReader reader) { instanceNumber_ = std::move(reader); }

  // Stand-ins for the dialogs, desktop services and program exit (tests, batch runs).
  KelmoOpenSeams seams;

  // ---- study database, tables and preview ----
  // The one study database of the browser, loaded from DatabaseFolder() by the constructor.
  TXmlDatabase* XmlDatabase() const { return database_.get(); }
  // The database folder this window works on (DatabaseFolder() at construction), ending in "/".
  QString DatabaseFolderPath() const { return databaseFolder_; }
  // "<database folder>Storage/<study>/<series>/".
  QString SeriesFolderPath(const QString& studyKey, const QString& seriesKey) const;
  // Files one DICOM file into a study database (the browser's own when `database` is null): the
  // missing study, series and image rows, the counts and, with `copy`, an owner-only copy in
  // "<root>Storage/<study>/<series>/" (root: `targetRoot`, the database folder when empty).  With
  // `lastOfBatch` the browser's database is saved and the tables and preview show the file's
  // series.  True when the file's image row was new.
  bool ImportDicomFile(const QString& path, bool lastOfBatch, TXmlDatabase* database = nullptr, bool copy = true,
                       bool axialOnly = false, const QString& targetRoot = QString());
  // Imports every file of the folder tree into the browser's database, with the edit files and
  // project files found beside them; returns the number of new files.
  int ImportFolderIntoDatabase(const QString& folder, bool axialOnly = false);

  // The 3D menu: "3D Reconstruction", "Choose a Sub-series" and the checkable
  // "Always Use Sub-series" (AlwaysFindSubseries), to threeDMenuPressed.  The plus menu: "Add
  // Fusion" (addFusionPressed) and the two checkable fusion modes (Fusion/Mode) to
  // plusMenuPressed.  Both menus are given empty.
  void FillThreeDMenu(QMenu* menu);
  void FillPlusMenu(QMenu* menu);
  // The plus menu's two fusion modes and the 3D menu's sub-series switch; null until filled.
  QAction* compareImagesAction = nullptr;
  QAction* mergeImagesAction = nullptr;
  QAction* alwaysSubseriesAction = nullptr;

  // The form's widgets; the tables go into its holder layouts.
  Ui_KelmoOpenClass ui;
  // Set by the window that places them (TKelmoViewImpl).
  TStudiesTable* studiesTable = nullptr;
  TSeriesTable* seriesTable = nullptr;
  TProjectsTable* projectsTable = nullptr;
  // The form's preview picture; the slider, the data text and the "Open Image" button are its
  // children.
  TScrollVLLabel* imgLbl = nullptr;
  TVLOpenerSettingsSlider* sliceSlider = nullptr;
  QLabel* previewTextLabel = nullptr;    // the data text in white
  QLabel* previewShadowLabel = nullptr;  // the same text in black, one pixel down and right
  TButton* viewImageButton = nullptr;
  // The browser toolbar's project label (the patient or project being looked at).
  TVLMainToolbar* mainToolbar = nullptr;

  QString currentStudyUid;
  QString currentSeriesUid;
  QString currentProjectName;
  // The image of the previewed series shown now (a frame of a multi-frame file).
  int currentImageIndex = 0;
  // The image files of the previewed series in instance order, kept while its slices are stepped.
  QStringList previewImageFiles;
  // Set by Escape; the long browser operations poll it and reset it before they start.
  bool cancelRequested = false;

 public slots:
  void cleanImage(const QString& studyKey);
  // Shows image currentImageIndex of the series; a non-zero `slice` keeps the cached file list,
  // `save` opens the file in the system's viewer instead.
  void updateImage(const QString& studyKey, const QString& seriesKey, int slice = 0, bool save = false);
  void sliderMove(int position);
  void previewWheelMoved(int step);
  void showImagePressed();
  void splitterMovedSlot(int pos, int index);
  void showSettingsFileBtnPressed();
  void showSettingsFolderBtnPressed();
  void updateProjectsTable(const QString& studyKey, const QString& seriesKey);
  void updateProjectsTable();
  void deleteStdPressed(const QString& studyKey, bool dontAsk);
  void deleteSerPressed(const QString& studyKey, const QString& seriesKey);
  void deleteSerPressedNoAsk(const QString& studyKey, const QString& seriesKey);
  void openZipExpPressed(QAction* action, const QString& studyKey, const QString& seriesKey);
  void cdMenuPressed(const QString& actionKey, const QString& studyKey);
  void callSubSeriesSlot(const QString& studyKey, const QString& seriesKey);
  void projectPressed(const QString& text, const QString& folder, TProjectActions action);
  void projectSelectSlot(const QString& fileName, const QString& folder);
  void updatePatientInfoSlot(const QString& text);
  void showHidePatientNameClicked(bool show);
  void updateProgressBar(const QString& text, double value);
  void importMenuPressed(const QString& actionKey);
  void subSerPressed();
  void openExlorerSerPressed(const QString& studyKey, const QString& seriesKey);
  void createCDFolderPressed();
  void burnCDPressed();
  void emptyDBPressed();
  void exportMenuPressed(const QString& actionKey);
  void openZipSerPressed(const QString& studyKey, const QString& seriesKey);
  void addFusionPressed();
  void burnError(QProcess::ProcessError error);
  void openSerPressed();
  void localDBPressed();
  void dicServerPressed();
  void dcQueryPressed();
  void twCellDoubleClicked(int row, int column);
  void threeDMenuPressed(QAction* action);
  void plusMenuPressed(QAction* action);
  void finishServerCopy();

 protected:
  // Escape asks the running load or browser operation to stop; no other key does anything here.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void ShowPreviewPicture(const QImage& image);
  void ClearPreview();
  void PlaceSliceSlider();
  void ShowPreviewImage(bool save);
  void WritePatientInfo(const QString& sliceThickness);
  bool DeleteSeriesFiles(const QString& studyKey, const QString& seriesKey);
  void InstallTranslators();

  std::unique_ptr<TXmlDatabase> database_;
  QString databaseFolder_;
  std::unique_ptr<QSettings> browserSettings_;
  QTranslator* qtTranslator_ = nullptr;
  QTranslator* openerTranslator_ = nullptr;

 private:
  QStringList ReadListFile(const QString& listFile, bool createStl) const;

  QString applicationFolder_;
  std::unique_ptr<QSettings> settings_;
  std::unique_ptr<TLoader> loader_;
  std::unique_ptr<QLockFile> instanceLock_;

  bool oneShot_ = false;
  QString targetFolderText_;
  bool burn_ = false;
  QString cdTargetFolder_;
  bool orderFiles_ = false;
  bool createStl_ = false;
  QString startFolder_;
  int startOptions_ = 0;
  QStringList firstFileList_;
  QStringList secondFileList_;

  DicomFileFilter dicomFilter_;
  InstanceNumberReader instanceNumber_;

  // ---- data folders, database location and command-line passes (KelmoOpenStartup.cpp) ----
 public:
  // SetupDataFolders on given folders: `programFolder` is the executable's folder (its
  // "../Resources/userdata/" holds the defaults), `dataFolder` the per-user data folder.
  static void SetupDataFolders(const QString& programFolder, const QString& dataFolder);

  // Where a window keeps its settings and finds its study database.
  struct DatabaseLocation {
    QString dataFolder;            // options.ini, KelmoOpen.ini (and database.set unless portable)
    QString databaseFolder;        // the three lists and Storage/
    bool portable = false;         // the database beside the program is used
    bool oldDatabaseLeft = false;  // Storage/ still lies in the data folder: nothing is loaded
  };
  // A database beside the program whose first study has a study code makes the program folder
  // the data and database folder (a portable installation); otherwise the per-user data folder
  // holds the settings and database.set names the database folder.  Folders end in "/".
  static DatabaseLocation LocateDatabase(const QString& programFolder, const QString& userDataFolder);
  // Fixes this window's folders by LocateDatabase (DatabaseFolder() answers the portable folder
  // from then on) and loads the database unless an old one is still to be moved.  The
  // constructor calls it; false when a list did not load.
  bool OpenDatabaseAtStart(const QString& programFolder);

  // Copies the database of `oldFolder` (Storage/ and the three lists) into `newFolder`, which
  // is created.  Refused with a message when `newFolder` already holds a Storage folder or a list,
  // or is `oldFolder` or lies inside it: nothing there is ever replaced.  A failed copy removes
  // what it made and is reported.  True when everything was copied.
  static bool ChangeDatabaseFolder(const QString& oldFolder, const QString& newFolder);

  // The first file list and the target folder to the loader, run as a command-line start in mode 1.
  void RunForBrowser();
  // The first file list in mode 2, then the second in mode 3; the target folder is left as it is.
  void RunBatchPasses();

  // Applies "changesStudy.ini" and "changesSeries.ini" of the series folder to the study's and the
  // series' rows of the database (in memory; the caller saves).  A missing file or row is skipped;
  // a key missing from a file empties its attribute.  (EditFiles.cpp)
  static void ApplyEditFiles(TXmlDatabase& database, const QString& seriesFolder,
                             const QString& studyKey, const QString& seriesKey);

 public slots:
  // The used share of the volume holding `drive`, in percent, from whole free and total GiB (not
  // finite for a volume under 1 GiB or a path on no volume).
  double getDiskFreeSpaceInGB(const QString& drive);
  // ---- the import analysis and storage copy (KelmoOpenImport.cpp, import/) ----
 public:
  // Reads one file into the three records (keys, stored name); false when it is not imported
  // (empty path, a DICOMDIR, not DICOM, or not axial with `axialOnly`).  `multiFrame` tells
  // whether the file holds two or more frames.
  bool ReadImportRecords(const QString& path, StudyRecord& study, SeriesRecord& series, ImportImageRecord& image,
                         bool axialOnly, bool& multiFrame);
  // Copies every readable DICOM file below `sourceFolder` into the temporary store
  // "<tempFolder>Storage/..." with rows in `tempDatabase`, takes the edit and project files along,
  // and writes "<tempFolder>existingfiles.txt" with what the browser's storage already holds.
  // False when cancelled (the list is then not written).
  bool AnalyseImportFolder(const QString& sourceFolder, const QString& tempFolder, TXmlDatabase* tempDatabase,
                           bool axialOnly);

  // The file read last with copying on: its keys and series folder (ending in "/").
  QString importStudyKey;
  QString importSeriesKey;
  QString importSeriesFolder;
  // The number in provisional study UIDs; set anew at the start of every folder import.
  int provisionalStudyCounter = 1;
  // Files of the last run that were stored under a free name because another file had taken
  // their name in the series ("<source path> -> <stored name>").
  QStringList importRenamedFiles;

 private:
  ProjectDecision AskProjectQuestion(const QString& baseName);
  void ReportUnwritable(const QString& folder, const QString& file);
  int CountProvisionalStudies() const;
  // The series key of the file read last before any clash was resolved, and its raw series UID:
  // the browser's own database may file that series under another key than a temporary one.
  QString importBaseSeriesKey_;
  QString importRawSeriesUid_;
  // The headers of the folder being imported, read ahead on several threads (during a folder
  // import only).
  ImportReadAhead* readAhead_ = nullptr;
  // The queue that makes the storage copies of a folder import (during a folder import only).
  ImportCopyQueue* copyQueue_ = nullptr;

  // The import road from the toolbar's chooser (KelmoOpenImportRoute.cpp).
 public:
  // The direct route: the chosen files straight into the database; the number of new files.
  int ImportSelectedFiles();
  // The zip entry: the chosen archive, once its listing shows only entries that stay inside the
  // target, unpacked into a private folder that goes again when the entry ends, then analysed,
  // reviewed in the wizard and imported.
  void ImportZipArchive();
  // The wizard sequence on `sourceFolder` (asked for when empty): analysis into a private
  // temporary store, the wizard, and on acceptance ImportAnalysedFolder.  The number of new files,
  // or -1 when nothing was imported (no folder, cancelled, refused).
  int RunWizardImport(const QString& sourceFolder, bool axialOnly);
  // Imports an analysed folder (asked for when empty) into the study database, reports the count,
  // selects the imported study and tells when a provisional study key was given.  The number of
  // new files, -1 when no folder was chosen.
  int ImportAnalysedFolder(const QString& folder, bool axialOnly);
  // The exit code a command-line start asks for (-1 when a named list file cannot be read).
  int CommandLineExitCode() const { return commandLineExitCode_; }

  // The temporary store of the last wizard sequence (removed when the sequence ended).
  QString lastImportTempFolder;
  // The start folder the last import dialog was given.
  QString lastImportDialogStart;

 private:
  QStringList ChooseImportPaths(const QString& caption, const QString& start, int kind);
  // An import dialog's start folder and the folder chosen there, kept in KelmoOpen.ini.
  QString ImportStartFolder(const char* key, const QString& fallback) const;
  void RememberImportFolder(const char* key, const QString& folder);
  int RunImportWizard(TImportWizard& wizard, TXmlDatabase* temporaryDatabase);
  void DeleteSeriesRows(const QString& studyKey, const QString& seriesKey, bool dontAsk);
  void ReportUndeletedFolders(const QString& report);
  int commandLineExitCode_ = 0;

  // ---- the settings panel's database folder (settings/) ----
 public:
  // Makes `folder` (ending in "/") the database folder of this window and of its tables; the
  // caller loads or saves the database.  (settings/KelmoOpenDatabaseFolder.cpp)
  void SetDatabaseFolderPath(const QString& folder);

  // ---- projects of a folder, as the import wizard lists them ----
 public:
  // The planning projects of a folder: appends one row per "*.pr" file (file name, description,
  // modification time, the folder as given) and returns their file names.
  // (KelmoOpenListProjects.cpp)
  QStringList ListProjects(const QString& folder, QList<ProjectRow>& records) const;

  // ---- patient CDs (cd/) ----
 public:
  // Builds a patient CD folder: chooses it (a base folder, the directory dialog when there is
  // none, the name of the study or patient, numbered when taken) and fills it with the viewer,
  // its resources, catalogues and settings and the study's data in a database of its own.  On
  // entry `folder` is the base (ignored in command-line runs); on return it is the chosen CD
  // folder, empty when none was chosen.  True when the folder was filled.  (cd/KelmoOpenCdBuild.cpp)
  bool BuildCDFolder(QString& folder);
  // Files every DICOM file below `source` into `cdDatabase` and the storage tree below `cdBin`
  // (the CD folder's "bin/"), with each series' edit files, then the saved images, report images
  // and project files under the keys of the last series.  Returns the number of images placed.
  int CopyStudyToCD(const QString& source, const QString& cdBin, TXmlDatabase* cdDatabase);
  // Opens "UploadLink" of KelmoOpen.ini in the web browser.
  void OpenUploadLink();

  // The private copy of the listed files in the command-line CD runs ("<temporary>/Storage/");
  // empty otherwise.
  QString commandLineFolder;
  // The CD writer while it runs, and the folder it writes.
  QProcess* burnProcess = nullptr;
  QString burnTempFolder;
  // What the last BuildCDFolder could not copy (copies that failed, "no patient images"); the
  // final box reports it.
  QStringList cdBuildProblems;

  // The program put on CDs as "bin/START"; empty: "varnolith" in the program folder.
  QString cdProgramFile;

 private:
  // Creates `path` (with its parents); on failure the "Error while creating CD" box.
  bool MakeCdFolder(const QString& path, const QString& shown);
  // Copies the listed files flat into a fresh commandLineFolder below `scratch`; answers the
  // files that exist but could not be copied.
  QStringList CopyListedFiles(const QString& scratch);
  // Runs the CD writer on burnTempFolder and reports how it ended.
  void RunCdWriter(const QString& program, const QString& target);

  // ---- project packs and series exports (KelmoOpenProjectPack.cpp, KelmoOpenExport.cpp) ----
 public:
  // The archiver program: "7za" beside the program, else on the PATH (empty when there is none).
  QString ArchiverProgram() const;
  // Packs a project with its series images (all, or the first readable DICOM image) and the
  // liability PDF into `archive` (".zip" appended when missing), written fresh.  False with
  // `why` set when nothing usable was written.  (KelmoOpenProjectPack.cpp)
  bool PackProject(const QString& projectFile, const QString& folder, bool oneImage, const QString& pdfPath,
                   const QString& archive, QString* why);
  // Packs every file of a series folder into `archive` (".zip" appended when missing), written
  // fresh.  (KelmoOpenExport.cpp)
  bool ZipSeriesFolder(const QString& seriesFolder, const QString& archive, QString* why);

 private:
  void ProjectPack(const QString& projectFile, const QString& folder, bool oneImage);
  bool OpenDesktopUrl(const QUrl& url);
  QString AskSaveFileName(const QString& title, const QString& start, const QString& filter);
  // Asks whether to open the upload page after a ZIP export (Yes or No, `yesDefault`).
  void OfferUpload(QWidget* parent, bool yesDefault);
  // ---- the DICOM archive (archive/) and the asset cloud (assetcloud/) ----
 public:
  // The DICOM archive bar (made by the browser window; null until then) and the archive servers
  // of Dicom.set, in the chooser's order.  (archive/KelmoOpenArchive.cpp)
  TDicomToolbar* dicomToolbar = nullptr;
  QStringList serverAddresses;
  QStringList serverPorts;
  // The own node's values, copied from the bar when a series query or a retrieve starts.
  QString retrieveAeTitle;
  QString retrievePort;
  // How long each network tool may take to start and, again, to finish (ms).
  int archiveToolTimeoutMs = 30000;
  // The node a query or retrieve talks to: the bar's own AE title, the chooser's text, address
  // and port.  False (with the reason for the user) when no server is chosen or a value is not
  // usable.
  bool ArchiveAssociation(vl::archive::Association& node, QString& problem) const;
  // Runs the query tool with the arguments `arguments` makes for an XML answer file and writes
  // the answer as query text to `textFile`; false when no answer came (the file is then absent).
  bool RunArchiveQuery(const std::function<QStringList(const QString& xmlFile)>& arguments, const QString& textFile,
                       vl::archive::QueryLevel level);
  // The analysed and accepted retrieve from the wizard's temporary folder into the study
  // database; the number of files imported.  (archive/JoinImport.cpp)
  int ImportRetrievedFolder(const QString& tempFolder);
  // In archive mode: the preview emptied and the study's series asked of the archive (true);
  // false in local mode.
  bool ShowArchiveSeries(const QString& studyUid);

  // The cloud asset service (assetcloud/KelmoOpenCloud.cpp): the client (made by
  // ConnectAssetCloud, kept for the rest of the process), the delegate that brings its events to
  // the GUI thread and the background task handler.  Null before ConnectAssetCloud.
  zqp::Client* zqpClient = nullptr;
  QKelmoZQPDelegate* zqpDelegate = nullptr;
  ZQPBackgroundServiceHandler* backgroundServiceHandler = nullptr;

 public slots:
  void OnOpenSessionEvent(zqp::ClientEvent event);
  void OnGetAssetFileEvent(zqp::ClientAssetFileEvent event);

 private:
  // Owns the delegate and the handler; on the window's end it unregisters the delegate and ends
  // the session (the client stays).
  struct CloudLink {
    zqp::Client* client = nullptr;
    std::unique_ptr<QKelmoZQPDelegate> delegate = std::make_unique<QKelmoZQPDelegate>();
    std::unique_ptr<ZQPBackgroundServiceHandler> handler;
    // STL collections whose failed download was reported and that have not arrived since: their
    // retries raise no second box.
    std::set<std::string> reportedFailures;
    ~CloudLink();
  };
  std::unique_ptr<CloudLink> cloud_;
};
