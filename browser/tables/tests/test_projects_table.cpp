// The projects table on a real project folder: rows from CollectProjects, the rename through the
// edit dialog (all companions or none, with a message), the hand-over file, multi-delete, the
// folder and segmentation commands, and the header state file.

#include "CXml.h"
#include "CollectProjects.h"
#include "ProjectRow.h"
#include "TButton.h"
#include "TProjectsTable.h"
#include "TTableWidgetItemDate.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// Takes raw bytes, so the tests can also write scripts and deliberately broken state files. An
// existing file is truncated first.
void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// Reads the store from disk on its own, so a test can compare the saved file with what the table's
// cells claim.
QString Description(const QString& path) {
  CXml store;
  QString text;
  if (store.LoadFromFile(path) != 0) return "<unreadable>";
  store.GetStringData(QString("DESCRIPTION"), text);
  return text;
}

// Answers the next modal dialog: fills the project name and description and presses OK.
void AnswerEditDialog(const QString& name, const QString& description) {
  // A modal dialog blocks its caller, so the answer is queued beforehand and runs inside the
  // dialog's own event loop. Call this before the code that opens the dialog. The texts are
  // captured by value because the lambda outlives this call.
  QTimer::singleShot(0, [name, description] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    // findChild matches object names exactly, so both strings must stay the same as those set in
    // the dialog.
    dialog->findChild<QLineEdit*>("projectNameEdit")->setText(name);
    dialog->findChild<QLineEdit*>("desctiptionEdit")->setText(description);
    dialog->accept();
  });
}

// Three projects a, b and c lie in one temporary folder and the table's own files in another. The
// tests drive the table through its buttons, menus and keys, then check signals, cells and files
// on disk.
class ProjectsTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Qt needs the application object before a widget is created, so this precedes MakeTable.
    vltest::App();
    folder = projects.path() + "/";
    for (const auto& [name, description] : {std::pair<QString, QString>{"a", "first"}, {"b", "second"}, {"c", ""}}) {
      CXml store;
      // Project c gets no DESCRIPTION entry at all, which is not the same as an empty one; its row
      // must still show an empty text.
      if (!description.isEmpty()) store.SetStringData(QString("DESCRIPTION"), description);
      ASSERT_EQ(store.SaveToFile(folder + name + ".pr"), 1);
      WriteFile(folder + name + ".prinfo", name.toUtf8() + " voxels");
      WriteFile(folder + name + ".stlinfo", name.toUtf8() + " objects");
    }
    WriteFile(folder + "notes.PR", "not a project: suffix differs in case");
    // A directory whose name ends in .pr must not be taken for a project. Together with notes.PR
    // it makes the expected list exactly a.pr, b.pr and c.pr.
    QDir().mkpath(folder + "dir.pr");
    table = MakeTable();
    Refill();
  }

  // Builds a table on the shared data folder, so a second table finds what an earlier one saved
  // there. The opener is replaced to record addresses instead of starting a file manager.
  std::unique_ptr<TProjectsTable> MakeTable() {
    auto made = std::make_unique<TProjectsTable>(nullptr, data.path() + "/");
    made->openUrl = [this](const QUrl& url) {
      openedUrls << url;
      return true;
    };
    made->resize(600, 200);
    return made;
  }

  // Clears before adding, since the rows are appended one by one. Used again whenever the files on
  // disk or the table's mode have changed.
  void Refill() {
    table->ClearProjects();
    QList<ProjectRow> rows;
    names = CollectProjects(folder, rows);
    for (const ProjectRow& row : rows) table->AddProjectRow(row, false);
  }

  // Rows move with sorting and renaming, so tests look them up by the shown name each time. The
  // result is -1 when no row has that name; check it before passing it to item().
  int RowOf(const QString& name) const {
    for (int r = 0; r < table->rowCount(); ++r) {
      if (table->item(r, TProjectsTable::ColName)->text() == name) return r;
    }
    return -1;
  }

  // The index is the position in the layout of the actions cell: 0 open, 1 export menu, 2 edit, 3
  // delete.
  TButton* Button(int row, int index) const {
    return qobject_cast<TButton*>(table->cellWidget(row, TProjectsTable::ColActions)->layout()->itemAt(index)->widget());
  }

  QTemporaryDir projects;
  QTemporaryDir data;
  QString folder;
  QStringList names;
  QList<QUrl> openedUrls;
  // Declared last and so destroyed first. The table writes its header state when it goes, and the
  // data folder must still exist then.
  std::unique_ptr<TProjectsTable> table;
};

TEST_F(ProjectsTableTest, CollectsOnlyProjectFilesAndShowsTheirNames) {
  EXPECT_EQ(names, (QStringList{"a.pr", "b.pr", "c.pr"}));
  ASSERT_EQ(table->rowCount(), 3);
  const int a = RowOf("a");
  ASSERT_GE(a, 0);
  EXPECT_EQ(table->item(a, TProjectsTable::ColDescription)->text(), "first");
  // The cell shows the name without its suffix, while the file name and folder travel along as
  // item data.
  EXPECT_EQ(table->item(a, TProjectsTable::ColName)->data(TProjectsTable::FileNameRole).toString(), "a.pr");
  EXPECT_EQ(table->item(a, TProjectsTable::ColName)->data(TProjectsTable::FolderRole).toString(), folder);
  EXPECT_EQ(table->item(RowOf("c"), TProjectsTable::ColDescription)->text(), "");
  // Cells are not edited in place; changes go through the edit dialog.
  EXPECT_FALSE(table->item(a, 0)->flags() & Qt::ItemIsEditable);
  // Last modified is shown first.
  EXPECT_EQ(table->horizontalHeader()->logicalIndex(0), TProjectsTable::ColModified);
}

TEST_F(ProjectsTableTest, RenameThroughTheDialogMovesAllCompanionsOrReportsAndKeepsEverything) {
  struct Case {
    const char* newName;
    bool accepted;
  };
  // The accepted name must stay last: it removes project a, and the cases before it need that row.
  // "b" is refused because that project exists.
  const Case cases[] = {{"", false}, {"../x", false}, {"a/b", false}, {"b", false}, {"renamed", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.newName);
    Refill();
    const int row = RowOf("a");
    ASSERT_GE(row, 0);
    // Must exist before the click so that it catches a message box. A refusal is expected to give
    // exactly one message, an accepted name none.
    vltest::MessageRecorder messages;
    AnswerEditDialog(c.newName, "edited");
    table->btnEditClicked(Button(row, 2));
    const QString expectedName = c.accepted ? c.newName : "a";
    EXPECT_EQ(messages.Messages().size(), c.accepted ? 0u : 1u);
    for (const char* suffix : {".pr", ".prinfo", ".stlinfo"}) {
      EXPECT_TRUE(QFile::exists(folder + expectedName + suffix)) << suffix;
    }
    // The new description must be dropped along with a refused name, so the store still says
    // "first".
    EXPECT_EQ(Description(folder + expectedName + ".pr"), c.accepted ? "edited" : "first");
    EXPECT_EQ(Description(folder + "b.pr"), "second") << "another project stays untouched";
    const int shown = RowOf(expectedName);
    ASSERT_GE(shown, 0);
    EXPECT_EQ(table->item(shown, TProjectsTable::ColDescription)->text(), c.accepted ? "edited" : "first");
    // The item data has to follow the rename, otherwise later actions on this row would name a
    // file that is gone.
    EXPECT_EQ(table->item(shown, 0)->data(TProjectsTable::FileNameRole).toString(), expectedName + ".pr");
  }
  EXPECT_FALSE(QFile::exists(folder + "a.pr"));
  EXPECT_FALSE(QFile::exists(folder + "x.pr"));
  // Where "../x" would have ended up had it been joined to the folder path.
  EXPECT_FALSE(QFile::exists(projects.path() + "/../x.pr"));
}

TEST_F(ProjectsTableTest, ButtonsActOnTheirOwnRowAfterSortingAndWriteTheHandOverFile) {
  // Descending order shows c, b, a, the reverse of the order in which the rows were added. A
  // button tied to its original row number would hit the wrong project.
  table->sortByColumn(TProjectsTable::ColName, Qt::DescendingOrder);
  QSignalSpy actions(table.get(), &TProjectsTable::projectAction);
  for (const QString& name : QStringList{"a", "b", "c"}) {
    SCOPED_TRACE(name.toStdString());
    const int row = RowOf(name);
    Button(row, 3)->click();
    ASSERT_EQ(actions.count(), 1);
    EXPECT_EQ(actions.at(0).at(0).toString(), name + ".pr");
    EXPECT_EQ(actions.at(0).at(1).toString(), folder);
    // The delete button sends the unconfirmed action. Deleting through the menu with several rows
    // selected sends ProjectDeleteConfirmed instead.
    EXPECT_EQ(actions.at(0).at(2).value<TProjectActions>(), ProjectDelete);
    EXPECT_EQ(table->currentRow(), row);
    actions.clear();
  }
  // The hidden open button saves the hand-over file and then asks for the project by name.
  const int b = RowOf("b");
  Button(b, 0)->click();
  ASSERT_EQ(actions.count(), 1);
  // Opening passes the bare name "b", whereas deleting passes the file name "b.pr". Receivers of
  // the signal must expect both forms.
  EXPECT_EQ(actions.at(0).at(0).toString(), "b");
  EXPECT_EQ(actions.at(0).at(2).value<TProjectActions>(), ProjectOpen);
  // The hand-over file is in INI format in spite of its .xml suffix, so it has to be read with
  // IniFormat.
  QSettings info(data.path() + "/patientinfo.xml", QSettings::IniFormat);
  EXPECT_EQ(info.value("PROJECT_NAME").toString(), "b");
  // The date as the planner writes it at a save, without the time the cell shows.
  const auto* modified = dynamic_cast<const TTableWidgetItemDate*>(table->item(b, TProjectsTable::ColModified));
  ASSERT_NE(modified, nullptr);
  EXPECT_TRUE(modified->text().contains('(')) << modified->text().toStdString();
  // Month first with leading zeros: 5 March 2024 becomes 03/05/2024.
  EXPECT_EQ(info.value("LAST_MODIFIED").toString(), modified->dateTime.toString("MM/dd/yyyy"));
}

TEST_F(ProjectsTableTest, ExportMenuEntriesReachTheirRow) {
  const int c = RowOf("c");
  QMenu* menu = Button(c, 1)->menu();
  ASSERT_NE(menu, nullptr);
  QSignalSpy actions(table.get(), &TProjectsTable::projectAction);
  // Keyed by the text stored in the action's data, so the check does not depend on menu order or
  // captions.
  const std::pair<QString, int> expected[] = {{"zip_series", ProjectZipSeries}, {"zip_only_one_image", ProjectZipOnlyOneImage}};
  for (QAction* action : menu->actions()) {
    actions.clear();
    action->trigger();
    const QString key = action->data().toString();
    if (key == "open_series_in_explorer") {
      EXPECT_EQ(actions.count(), 0);
      ASSERT_EQ(openedUrls.size(), 1);
      // Compared as QDir, so a trailing slash or a different spelling of the same path makes no
      // difference.
      EXPECT_EQ(QDir(openedUrls.front().toLocalFile()), QDir(folder));
      continue;
    }
    ASSERT_EQ(actions.count(), 1) << key.toStdString();
    EXPECT_EQ(actions.at(0).at(0).toString(), "c.pr");
    bool found = false;
    for (const auto& [data, value] : expected) {
      if (data == key) {
        EXPECT_EQ(int(actions.at(0).at(2).value<TProjectActions>()), value);
        found = true;
      }
    }
    // An entry that is neither in the list above nor the explorer one fails here, so a new menu
    // entry needs a line in expected.
    EXPECT_TRUE(found) << key.toStdString();
  }
}

TEST_F(ProjectsTableTest, DeletingTwoSelectedRowsAsksOnceAndConfirmsBoth) {
  table->selectRow(RowOf("a"));
  // A second selectRow would replace the first selection; the Select flag adds row c to it.
  table->selectionModel()->select(table->model()->index(RowOf("c"), 0),
                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
  ASSERT_EQ(table->SelectedRowCount(), 2);
  // Cancel comes first because it must change nothing, which leaves the same two rows selected for
  // the OK pass.
  for (const int answer : {int(QMessageBox::Cancel), int(QMessageBox::Ok)}) {
    QSignalSpy actions(table.get(), &TProjectsTable::projectAction);
    vltest::MessageRecorder messages(answer);
    table->rightMenuSelected(table->deleteAction);
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].text, "Delete selected projects?");
    if (answer == QMessageBox::Cancel) {
      EXPECT_EQ(actions.count(), 0);
      continue;
    }
    ASSERT_EQ(actions.count(), 2);
    QStringList files;
    for (const auto& args : actions) {
      EXPECT_EQ(args.at(2).value<TProjectActions>(), ProjectDeleteConfirmed);
      files << args.at(0).toString();
    }
    // Sorted because the order of the signals among the selected rows is not part of what is
    // tested.
    files.sort();
    EXPECT_EQ(files, (QStringList{"a.pr", "c.pr"}));
  }
}

TEST_F(ProjectsTableTest, SegmentationStartsTheConfiguredProgramWithTheProjectPath) {
  QTemporaryDir bin;
  const QString stub = bin.path() + "/segment-stub";
  const QString out = bin.path() + "/arguments.txt";
  // The script writes the argument count and then each argument on its own line. It writes to a
  // temporary name and moves the file into place, so the file awaited below is complete as soon as
  // it exists.
  WriteFile(stub, QString("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '%1.tmp' && mv '%1.tmp' '%1'\n").arg(out).toUtf8());
  // A newly written file is not executable, and the script could not be started without this.
  QFile::setPermissions(stub, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  // No button is involved here; the command works on the current row.
  table->setCurrentCell(RowOf("b"), 1);

  {
    // The inner scope ends this recorder before the second run gets its own, so the messages of
    // the two runs stay apart.
    vltest::MessageRecorder messages;
    table->rightMenuSelected(table->segmentationAction);
    ASSERT_EQ(messages.Messages().size(), 1u) << "no program set up";
  }
  {
    // The scope matters: QSettings writes its changes out at the latest when destroyed, so
    // options.ini is on disk before the table needs it.
    QSettings options(data.path() + "/options.ini", QSettings::IniFormat);
    options.setValue("MainSettings/SegmentationProgram", stub);
  }
  vltest::MessageRecorder messages;
  table->rightMenuSelected(table->segmentationAction);
  EXPECT_TRUE(messages.Messages().empty());
  // The program runs on its own, so the test keeps events going until the output appears instead
  // of reading at once.
  ASSERT_TRUE(vltest::ProcessUntil([&] { return QFile::exists(out); }));
  QFile file(out);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // The leading 1 shows that the path arrived as a single argument and that nothing else was
  // passed.
  EXPECT_EQ(QString::fromUtf8(file.readAll()), "1\n" + QDir::cleanPath(folder + "b.pr") + "\n");
}

TEST_F(ProjectsTableTest, HeaderStateIsReadBackAndAGarbageFileIsIgnored) {
  const QString stateFile = data.path() + "/state_projectss.xlb";
  table->horizontalHeader()->moveSection(table->horizontalHeader()->visualIndex(TProjectsTable::ColDescription), 0);
  // The old table must be gone before the new one is built. A plain assignment would construct the
  // new table first, and it would look for the state file before the old one had written it.
  table.reset();
  ASSERT_TRUE(QFile::exists(stateFile));
  table = MakeTable();
  EXPECT_EQ(table->horizontalHeader()->logicalIndex(0), TProjectsTable::ColDescription);
  table.reset();

  // Text that is not base64, a short string in base64 form that holds no header state, and an
  // empty file.
  for (const QByteArray& garbage : {QByteArray("not base64 at all !!"), QByteArray("aGVsbG8="), QByteArray()}) {
    SCOPED_TRACE(garbage.toStdString());
    WriteFile(stateFile, garbage);
    table = MakeTable();
    // A rejected state must leave the columns intact, not just their order.
    EXPECT_EQ(table->columnCount(), 4);
    EXPECT_EQ(table->horizontalHeader()->logicalIndex(0), TProjectsTable::ColModified) << "the default look";
    table.reset();
  }
}

TEST_F(ProjectsTableTest, ImportPreviewOffersOnlyDeleteAndOpensNothing) {
  // Set before Refill, so that the rows and their buttons are built anew in preview mode.
  table->importPreview = true;
  Refill();
  const int row = RowOf("b");
  EXPECT_EQ(table->columnWidth(TProjectsTable::ColActions), 30);
  const bool visible[4] = {false, false, false, true};
  // isVisibleTo tells whether a button would show once the table does, so this works before
  // show().
  for (int b = 0; b < 4; ++b) EXPECT_EQ(Button(row, b)->isVisibleTo(table.get()), visible[b]) << b;
  table->show();
  QSignalSpy actions(table.get(), &TProjectsTable::projectAction);
  QSignalSpy selected(table.get(), &TProjectsTable::projectSelected);
  const QPoint centre = table->visualItemRect(table->item(row, TProjectsTable::ColName)).center();
  QTest::mouseDClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
  EXPECT_EQ(actions.count(), 0);
  // A double click includes an ordinary press, which may still announce the project; only opening
  // is ruled out.
  EXPECT_GE(selected.count(), 1);
  // No busy cursor may be left behind by an opening that did not take place.
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  // click() also works on a hidden button as long as it is enabled, so hiding the open button is
  // not enough to pass this check.
  Button(row, 0)->click();
  EXPECT_EQ(actions.count(), 0);
}

TEST_F(ProjectsTableTest, UpAndDownMoveAndAnnounceTheProject) {
  table->sortByColumn(TProjectsTable::ColName, Qt::AscendingOrder);
  table->setCurrentCell(0, TProjectsTable::ColName);
  // Starting at row 0, the steps lead to rows 1, 2 and back to 1, hence b, c, b.
  const std::pair<Qt::Key, QString> steps[] = {{Qt::Key_Down, "b.pr"}, {Qt::Key_Down, "c.pr"}, {Qt::Key_Up, "b.pr"}};
  for (const auto& [key, expected] : steps) {
    QSignalSpy selected(table.get(), &TProjectsTable::projectSelected);
    QTest::keyClick(table.get(), key);
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selected.at(0).at(0).toString(), expected);
  }
  QSettings info(data.path() + "/patientinfo.xml", QSettings::IniFormat);
  // The hand-over file follows the keyboard as well: after the last step it names b, not c.
  EXPECT_EQ(info.value("PROJECT_NAME").toString(), "b");
}

// With no rows there is no item under the pointer and no current row, and neither the clicks nor
// Delete may raise a signal.
TEST_F(ProjectsTableTest, AnEmptyTableIgnoresPointerAndKeys) {
  table->ClearProjects();
  QSignalSpy selected(table.get(), &TProjectsTable::projectSelected);
  QSignalSpy actions(table.get(), &TProjectsTable::projectAction);
  QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
  QTest::mouseDClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
  QTest::keyClick(table.get(), Qt::Key_Delete);
  EXPECT_EQ(selected.count(), 0);
  EXPECT_EQ(actions.count(), 0);
}

}  // namespace
