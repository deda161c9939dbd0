#pragma once
// TProjectsTable: the planning projects of the selected patient and series.  Each row is one
// <name>.pr store with its companions; the owner collects them (CollectProjects) and adds them
// with AddProjectRow.  The table renames and describes projects itself (all companions or none),
// writes the hand-over file patientinfo.xml for the planner, opens a project's folder and starts
// the configured tooth-segmentation program; opening, deleting and ZIP export are requested from
// the owner through projectAction.
//
// Row buttons and export actions carry "row" (the row at insertion); RowOfSender finds the row
// wherever sorting has moved it.

#include "TProjectActions.h"

#include <QString>
#include <QTableWidget>
#include <QUrl>

#include <functional>

class QAction;
class QMenu;
class QSettings;
class TButton;
class TVLButton;
struct ProjectRow;

class TProjectsTable : public QTableWidget {
  Q_OBJECT
 public:
  enum Column { ColName = 0, ColDescription = 1, ColModified = 2, ColActions = 3, ColumnCount = 4 };
  // Data of the name cell.
  static constexpr int FolderRole = Qt::UserRole + 1;
  static constexpr int FileNameRole = Qt::UserRole + 2;

  // `folder` (ending in "/") holds the state file read here; empty: the per-user data folder.
  explicit TProjectsTable(QWidget* parent = nullptr, const QString& folder = QString());
  ~TProjectsTable() override;

  void AddProjectRow(const ProjectRow& row, bool highlighted);
  void ClearProjects();
  void SetStudiesTable(QTableWidget* studies);
  void RestoreSortState();
  void SaveSortState();
  int RowOfSender(QObject* object) const;
  // The number of distinct rows that have a selected cell.
  int SelectedRowCount() const;

  TVLButton* addButton = nullptr;
  QMenu* contextMenu = nullptr;
  QAction* editAction = nullptr;
  QAction* deleteAction = nullptr;
  QAction* browseAction = nullptr;
  QAction* segmentationAction = nullptr;
  int cellsPerRow = 3;
  bool importPreview = false;
  QTableWidget* studiesTable = nullptr;

  // ---- set by the owner ----
  QString dataFolder;                    // holds patientinfo.xml, options.ini and the state file
  QSettings* browserSettings = nullptr;  // the browser's KelmoOpen.ini store, when it has one
  // Opens a folder in the desktop's file manager (QDesktopServices by default; tests replace it).
  std::function<bool(const QUrl&)> openUrl;
  // Starts a program detached with its arguments (QProcess by default; tests replace it).
  std::function<bool(const QString&, const QStringList&)> startDetached;

 signals:
  void projectAction(QString text, QString folder, TProjectActions action);
  void projectSelected(QString fileName, QString folder);
  void updatePatientInfo(QString text);

 public slots:
  void btn3DClicked();
  void btnExportClicked();
  void btnEditClicked(TButton* sendButton);
  void btnEditClicked();
  void btnDeleteClicked(TButton* btn);
  void btnDeleteClicked();
  void btnExportSelected(QAction* action);
  void rightMenuSelected(QAction* action);
  void saveCurrentProjectInfo();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void CreateActionsCell(int row);
  TButton* FirstButtonOfRow(int row) const;
  void MakeRowCurrent(int row);
  // Name cell of the row (null when none): FolderRole, FileNameRole and the shown name.
  QTableWidgetItem* NameCell(int row) const;
  void OpenFolder(const QString& folder);
  void StartSegmentation(const QString& projectFile);
  void DeleteSelectedRows();
};
