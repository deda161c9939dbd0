#pragma once
// The browser's list of studies: one row per study of the local study database.  Selecting a row
// announces the study (`selected`), which the browser wires to the series table and the preview.
// A row opens in the planner by double-click or Return (the study's series with the most images,
// in instance-number order, through the loader); per-row buttons start a CD or folder export, an
// edit and a deletion, which the table only announces by signals (the browser window does the
// work).  A type-ahead search over the current column, a time filter and a remembered sort order
// complete it.
//
// Rows move when the user sorts: every row button and menu action carries the row index it was
// made for ("row") and its study key ("studyId"), and RowOfSender finds the row the sender sits
// in now.  A row's buttons are made when the row first comes into view (a practice database
// holds thousands of studies, and four widgets per row would dominate the fill); the row index
// of the fill is kept on the row's key cell for them.
//
// What the table needs from its owner is set after construction: `database`, the series table
// with its refill (SetSeriesTable), the loader, the folders and the browser's current study key
// (CurrentStudyKey).  Everything the browser window must do is a signal.
//
// Settings (in the browser's KelmoOpen.ini, settingsPath): DateTimeFilterValue,
// StudiesTable/SortColumn, StudiesTable/SortOrder, AlwaysFindSubseries.  The header's state goes
// to "<data folder>/state_studies.xlb" when the table is destroyed.
//
// Time filter: "week" keeps today and the six days before, "month" the studies whose date plus a
// month has not yet passed, "today" only the studies dated today, anything else keeps every row.
//
// @warning GUI thread only.

#include <QDateTime>
#include <QIcon>
#include <QList>
#include <QPointer>
#include <QString>
#include <QTableWidget>
#include <QVariant>

#include <functional>

class QAction;
class QMenu;
class QSettings;
class QTableWidgetItem;
class TLoader;
class TXmlDatabase;

class TStudiesTable : public QTableWidget {
  Q_OBJECT
 public:
  enum Column {
    ColStudyKey = 0,
    ColPatientName = 1,
    ColPatientId = 2,
    ColExamId = 3,
    ColDate = 4,
    ColDescription = 5,
    ColModality = 6,
    ColImages = 7,
    ColRefPhysician = 8,
    ColBirthDate = 9,
    ColActions = 10,
    ColStudyUid = 11,
    ColumnCount = 12
  };
  // The series table's columns the table reads: the series key and the image count.
  static constexpr int SeriesKeyColumn = 3;
  static constexpr int SeriesImagesColumn = 5;
  // On the key cell: the row index at fill time, which the row's buttons carry as "row".
  static constexpr int FillRowRole = Qt::UserRole + 20;

  explicit TStudiesTable(QWidget* parent = nullptr);
  ~TStudiesTable() override;

  // --- set by the owner ---
  // The series table, and the call that refills it for a study key (TSeriesTable::FillFromDatabase).
  void SetSeriesTable(QTableWidget* table, std::function<void(const QString&)> refill);
  // The study whose series the browser's preview shows; a press on its row announces nothing.
  std::function<QString()> CurrentStudyKey;
  // Runs the loader once its inputs are set (TLoader::Run unless replaced).
  std::function<void(TLoader&)> RunLoader;

  // The folder that holds "Storage" and the three lists (default: the browser's database folder).
  QString DatabaseFolder() const;
  void SetDatabaseFolder(const QString& folder) { databaseFolder_ = folder; }
  // The folder of the settings file and the state file (default: the per-user data folder).
  QString DataFolder() const;
  void SetDataFolder(const QString& folder) { dataFolder_ = folder; }
  QString SettingsPath() const;

  // --- operations ---
  void FillFromDatabase();
  void SelectStudy(const QString& studyKey);
  // Makes cell (row, patient name) current and selects only that row.
  void SelectStudyRow(int row);
  // SelectStudyRow, then SelectStudy(studyKey); nothing when the row is -1.
  void SelectAndAnnounceRow(int row, const QString& studyKey);
  // The row in which the button or action (carrying "row" and "studyId") sits now, -1 when none.
  int RowOfSender(const QObject* sender, const QString& studyKey = QString()) const;
  void SaveSortState();
  void SetHeaderLabels();
  // Files one image into a series of a study (see the .cpp); false when nothing was filed.
  bool AddImageFile(const QString& filePath, const QString& studyKey, const QString& seriesKey,
                    TXmlDatabase* db, bool copy, bool refresh, const QString& dbFolder);
  // Opens the current row's study: the series with the most images goes to the loader.
  void OpenCurrentStudy();

  // The table that files the planner's saved screenshots: the first table made, unless set.
  static TStudiesTable* SavedImagesTable();
  static void SetSavedImagesTable(TStudiesTable* table);

  // --- members ---
  QString searchString;
  QMenu* contextMenu = nullptr;
  QAction* editAction = nullptr;
  QAction* deleteAction = nullptr;
  bool previewPending = false;
  QString timeFilter;
  bool busy = false;
  TXmlDatabase* database = nullptr;
  bool importPreview = false;
  TLoader* loader = nullptr;  // the browser's loader (KelmoOpen::Loader)

 public slots:
  void editSelected(QAction* act = nullptr);
  void menuCDSelectedButton();
  void menuCDSelectedAction(QAction* action);
  void btnEditPressed();
  void deleteBtnPressed();
  QTableWidgetItem* searchInTable(const QString& string, int column = -1, bool startsWith = false, int startRow = 0,
                                  bool forward = true);
  void rightMenuSelected(QAction* act);
  void updateSearchPreview();

 signals:
  void selected(const QString& studyKey);
  void callSubSeries(const QString& studyKey, const QString& seriesKey);
  void menuCDSignal(const QString& actionKey, const QString& studyKey);
  void editSignal(const QString& studyKey);
  void deleteSignal(const QString& studyKey, bool dontAsk = false);
  void searchSignal(const QString& searchString);
  void searchColumn(const QString& headerText);
  // The patient name of a pressed row, for the browser's patient panel.
  void patientInfo(const QString& patientName);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void updateGeometries() override;

 private:
  void SetTextCell(int row, int column, const QString& text);
  void SetDateCell(int row, int column, const QString& text, bool withAge);
  void SetActionsCell(int row, const QString& studyKey, int fillRow);
  // The icon of a row's button (0 CD, 1 edit, 2 delete).
  const QIcon& ActionIcon(int button);
  // Makes the actions cells of the rows in view that have none yet.
  void EnsureActionsCells();
  int FillRowOf(int row) const;
  bool RowPassesFilter(int row) const;
  QString StudyKeyOfRow(int row) const;
  // The edit file beside the first series of the study; the dialog's values.
  void WriteStudyChanges(const QString& path, const QStringList& values) const;

  QPointer<QTableWidget> seriesTable_;
  std::function<void(const QString&)> refillSeries_;
  QString databaseFolder_;
  QString dataFolder_;
  bool makingCells_ = false;
  QVariant cellFont_;  // one font value shared by every cell
  QDateTime fillNow_;
  QIcon actionIcons_[3];

  // ---- barchive ----
 public:
  // 1: rows of the local study database; 2: answers of an archive query, where a double-click
  // asks for the retrieve (startServerCopy) instead of opening.
  int listMode = 1;
 signals:
  void startServerCopy();
};
