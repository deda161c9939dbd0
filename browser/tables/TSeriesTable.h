#pragma once
// TSeriesTable: the browser's list of the series of one study.  It refills from the study
// database for the study the studies table names, lets the user edit five descriptive attributes
// of a series (into the row, the database and the series folder's changesSeries.ini), delete one
// or several series, open a series folder and, above all, open a series in the planner: a double
// click hands the series' files, ordered by instance number, to the loader.
//
// The table only shows and announces: deleting and exporting are the owner's (signals with the
// study and series keys of the database).  In import preview (the import wizard's copy) it lists
// and deletes series but never opens, edits or exports them.
//
// Row buttons and export-menu actions carry "row" (the row at fill time), "studyId" and
// "seriesId"; since sorting moves rows, a slot finds its row through RowOfSender.

#include <QString>
#include <QStringList>
#include <QTableWidget>

#include <functional>

class QAction;
class QMenu;
class QSettings;
class SeriesRecord;
class TLoader;
class TXmlDatabase;

class TSeriesTable : public QTableWidget {
  Q_OBJECT
 public:
  enum Column {
    ColStudyKey = 0,
    ColDescription = 1,
    ColModality = 2,
    ColSeriesKey = 3,
    ColThickness = 4,
    ColImages = 5,
    ColComment = 6,
    ColBodyPart = 7,
    ColProtocol = 8,
    ColActions = 9,
    ColSeriesUidReal = 10,
    ColumnCount = 11
  };

  explicit TSeriesTable(QWidget* parent = nullptr);
  ~TSeriesTable() override;

  void SetStudiesTable(QTableWidget* studies);
  // Refills the table with the study's series, in the stored sort order.
  void FillFromDatabase(const QString& studyKey);
  // Hands the current row's series to the loader and runs it; nothing without a current row.
  void OpenCurrentSeries();
  // Opens a series: through the sub-series choice when "AlwaysFindSubseries" is on (callSubSeries),
  // otherwise OpenCurrentSeries.
  void OpenSeries(const QString& seriesKey);
  // Paints the rows named "<study> <series> series\n" dark magenta.
  void MarkListedSeries(const QStringList& list);
  void RequestDeleteNoAsk(const QString& studyKey, const QString& seriesKey);
  void SaveSortState();
  // The current row of a row button or export action, -1 when none.
  int RowOfSender(QObject* object) const;
  // The number of distinct rows that have a selected cell.
  int SelectedRowCount() const;

  QString currentStudy;
  bool importPreview = false;
  QTableWidget* studiesTable = nullptr;
  TXmlDatabase* xmlDatabase = nullptr;
  QMenu* contextMenu = nullptr;
  QAction* editAction = nullptr;
  QAction* deleteAction = nullptr;
  QAction* browseAction = nullptr;
  // Kept for callers that read it; rows are counted by SelectedRowCount, not by this divisor.
  int cellsPerRow = 7;

  // ---- set by the owner ----
  TLoader* loader = nullptr;          // the browser's loader; null in the import wizard
  QString databaseFolder;             // the study database folder, ending in "/"
  QString dataFolder;                 // holds KelmoOpen.ini and state_series.xlb, ending in "/"
  QSettings* browserSettings = nullptr;  // the browser's KelmoOpen.ini store, when it has one
  // The series the browser shows in its preview; a press on that row announces nothing.
  std::function<QString()> shownSeriesKey;
  // Runs the loader once its members are filled (the loader's Run by default; tests replace it).
  std::function<void(TLoader&)> runLoader;

 signals:
  void selected(QString studyKey, QString seriesKey);
  void callSubSeries(QString studyKey, QString seriesKey);
  void btnExportSignal(QAction* action, QString studyKey, QString seriesKey);
  void deleteSeriesSignal(QString studyKey, QString seriesKey);
  void deleteSeriesSignalNoAsk(QString studyKey, QString seriesKey);
  // The patient name of the studies table's current row, for the browser's patient label.
  void updatePatientInfo(QString text);

 public slots:
  void updateTbl(const QString& studyKey);
  void btn3DClicked();
  void btnExportClicked();
  void btnEditClicked(QObject* button);
  void btnEditClicked();
  void btnDeleteClicked(QObject* button);
  void btnDeleteClicked();
  void btnExportSelected(QAction* action);
  void rightMenuSelected(QAction* action);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void AddTextCell(int row, int column, const SeriesRecord& record, const QString& name);
  void CreateActionsCell(int row, int column, const SeriesRecord& record);
  // The first widget of the row's actions cell (the open button, the row's identity carrier).
  QWidget* FirstButtonOfRow(int row) const;
  QString SeriesKeyOfRow(int row) const;
  void MakeRowCurrent(int row);
  void DeleteSelectedRows();
  // Writes the five edited texts into changesSeries.ini of the series; false when not written.
  bool WriteSeriesChanges(const QString& studyKey, const QString& seriesKey, const QStringList& values) const;

  // ---- bcd ----
 public:
  // Files a saved image (a screenshot) as an image of the series `seriesKey` of the study in
  // `database`: the series row ("Saved images") when missing, the image row ("bmp",
  // "screenshot") and the counts when the file is new, and with `copy` an owner-writable copy in
  // "<root>/Storage/<study>/<series>/" (root: the database folder when empty; an existing copy is
  // kept).  With `saveAndRefresh` the database is saved into the database folder and the studies
  // and series tables are refilled.  False only when the copy is not there afterwards.
  // (cd/SavedImages.cpp)
  bool AddSeriesFiles(const QString& file, const QString& studyKey, const QString& seriesKey,
                      TXmlDatabase* database, bool copy, bool saveAndRefresh, const QString& root);

  // ---- barchive ----
 public:
  // 1: rows of the local study database; 2: answers of an archive query, where a double-click
  // asks for the retrieve (startServerCopy) instead of opening.
  int listMode = 1;
 signals:
  void startServerCopy();
};
