// The kit's tree widget: row text files, drag reorder, millimetre sorting and its style sheet.

#include "KitTestSupport.h"
#include "RowTextFile.h"
#include "TTreeWidget.h"
#include "TVLTreeWidgetItem.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileDevice>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMimeData>
#include <QProcess>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

using vl::kit::Rows;

// A file that cannot be opened gives the same empty array as an empty one, so comparing with no
// bytes does not prove that the file exists.
QByteArray ReadBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The ASSERT macros need a void function, and a failure leaves only this helper: the calling test
// goes on.
void WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  ASSERT_EQ(file.write(bytes), bytes.size());
}

// Gives -1 when the program cannot be started, runs longer than ten seconds or crashes, so a
// caller that tests for 0 treats a missing tool like a failed one.
int RunTool(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForFinished(10000) || process.exitStatus() != QProcess::NormalExit) return -1;
  return process.exitCode();
}

// The tree owns the added items, and clear() deletes those of the previous case.
void Fill(TTreeWidget& tree, const Rows& rows) {
  tree.clear();
  for (const QStringList& row : rows) tree.addTopLevelItem(new QTreeWidgetItem(row));
}

// Uses the column count of each item instead of the tree's, so rows of different widths compare
// exactly, trailing empty columns included.
Rows RowsOf(const TTreeWidget& tree) {
  Rows rows;
  for (int r = 0; r < tree.topLevelItemCount(); ++r) {
    QStringList row;
    for (int c = 0; c < tree.topLevelItem(r)->columnCount(); ++c) row << tree.topLevelItem(r)->text(c);
    rows << row;
  }
  return rows;
}

class TreeWidgetTest : public ::testing::Test {
 protected:
  TreeWidgetTest() { vltest::App(); }
  QString Path(const QString& name) const { return dir.filePath(name); }

  // Members are built in the order of declaration and before the constructor's body, so the call
  // in that body alone would come too late for the tree below.
  QApplication* app = vltest::App();  // before any widget
  QTemporaryDir dir;
  TTreeWidget tree;
};

TEST_F(TreeWidgetTest, RowsSaveAsLinesAndReadBack) {
  struct Case {
    const char* name;
    Rows rows;
    QByteArray bytes;
  };
  // The separator stands between columns and a line feed ends each row. An empty middle column
  // therefore gives six colons in a row, two empty columns give ":::", and one empty column gives
  // a blank line that must read back as a row. The cases share one file, so the last, with no
  // rows, also shows that earlier content is replaced.
  const Case cases[] = {
      {"three columns", {{"Bone", "1500", "400"}}, "Bone:::1500:::400\n"},
      {"empty middle column", {{"Bone", "", "400"}}, "Bone::::::400\n"},
      {"rows of their own width", {{"Soft tissue", "400", "40"}, {"Single"}, {"", ""}}, "Soft tissue:::400:::40\nSingle\n:::\n"},
      {"one empty column", {{""}, {"Enamel", "2000"}}, "\nEnamel:::2000\n"},
      {"colons inside a text", {{"ratio 1:2", "a::b"}}, "ratio 1:2:::a::b\n"},
      {"non-ASCII as UTF-8", {{QString::fromUtf8("Kn\xc3\xb6" "chel \xe2\x82\xac"), "12"}},
       "Kn\xc3\xb6" "chel \xe2\x82\xac:::12\n"},
      {"no rows", {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fill(tree, c.rows);
    QString error;
    ASSERT_TRUE(tree.SaveRows(Path("rows.dat"), &error)) << error.toStdString();
    EXPECT_EQ(ReadBytes(Path("rows.dat")), c.bytes);
    // Loading appends, so the saved rows have to go first or they would appear twice.
    tree.clear();
    ASSERT_TRUE(tree.LoadRows(Path("rows.dat"), &error)) << error.toStdString();
    EXPECT_EQ(RowsOf(tree), c.rows);
  }
}

TEST_F(TreeWidgetTest, ReadsFilesOfOtherMakers) {
  struct Case {
    const char* name;
    QByteArray bytes;
    Rows rows;
  };
  // Nine colons are three separators and so four empty columns. The NUL case passes its length of
  // 24 because a plain literal would end at the NUL; the rest of that line is dropped and reading
  // resumes at "Next". Literals are split before "chel" because "c" would otherwise be read as
  // part of the hex escape.
  const Case cases[] = {
      {"no final line break", "A:::1\nB:::2", {{"A", "1"}, {"B", "2"}}},
      {"carriage returns", "A:::1\r\nB:::2\r\n", {{"A", "1"}, {"B", "2"}}},
      {"empty file", "", {}},
      {"empty fields", ":::::::::\n", {{"", "", "", ""}}},
      // Old files hold Windows-1252 bytes: umlauts, the euro sign and curly quotes.
      {"Windows code page", "Kn\xf6" "chel \x80:::\x93q\x94\n", {{QString::fromUtf8("Kn\xc3\xb6" "chel \xe2\x82\xac"),
                                                                   QString::fromUtf8("\xe2\x80\x9cq\xe2\x80\x9d")}}},
      // A byte the code page leaves undefined reads as Latin-1; UTF-8 lines beside it stay UTF-8.
      {"mixed lines", "\x81x\n\xc3\xa9t\xc3\xa9\n", {{QString(QChar(0x81)) + "x"}, {QString::fromUtf8("\xc3\xa9t\xc3\xa9")}}},
      {"NUL ends a line", QByteArray("Bone:::15\0junk:::x\nNext\n", 24), {{"Bone", "15"}, {"Next"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(Path("old.dat"), c.bytes);
    tree.clear();
    ASSERT_TRUE(tree.LoadRows(Path("old.dat")));
    EXPECT_EQ(RowsOf(tree), c.rows);
  }
  // Loading appends: the same file twice gives every row twice.
  WriteBytes(Path("twice.dat"), "A\nB\n");
  tree.clear();
  ASSERT_TRUE(tree.LoadRows(Path("twice.dat")));
  ASSERT_TRUE(tree.LoadRows(Path("twice.dat")));
  EXPECT_EQ(RowsOf(tree), (Rows{{"A"}, {"B"}, {"A"}, {"B"}}));
}

TEST_F(TreeWidgetTest, RefusesWhatCannotBeStoredAndKeepsTheOldFile) {
  const QByteArray old = "Old:::1\n";
  struct Case {
    const char* name;
    Rows rows;
    QString reasonHolds;
  };
  // Rows are numbered from 1 in the message. In the first case "Fine" could be stored and only the
  // second row is refused, so the untouched file shows that nothing is written before all rows
  // have passed.
  const Case cases[] = {
      {"separator in a column", {{"Fine"}, {"a:::b", "2"}}, "Row 2"},
      {"line feed in a column", {{"two\nlines"}}, "line break"},
      {"carriage return in a column", {{"x", "y\r"}}, "line break"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(Path("keep.dat"), old);
    Fill(tree, c.rows);
    QString error;
    EXPECT_FALSE(tree.SaveRows(Path("keep.dat"), &error));
    EXPECT_TRUE(error.contains(c.reasonHolds)) << error.toStdString();
    EXPECT_EQ(ReadBytes(Path("keep.dat")), old);
  }

  // A missing file is reported and adds nothing.
  tree.clear();
  QString error;
  EXPECT_FALSE(tree.LoadRows(Path("missing.dat"), &error));
  EXPECT_TRUE(error.contains("missing.dat"));
  EXPECT_EQ(tree.topLevelItemCount(), 0);

  // A folder that cannot be written (immutable, which holds for root too, else read-only):
  // reported, the old file untouched, no stray temporary file.
  const QString locked = dir.filePath("locked");
  ASSERT_TRUE(QDir().mkpath(locked));
  WriteBytes(locked + "/rows.dat", old);
  const bool immutable = RunTool("chattr", {"+i", locked}) == 0;
  // Taking write permission from the folder leaves rows.dat itself writable; only creating,
  // renaming or removing entries is barred. The expected refusal thus also means that the file is
  // not overwritten in place.
  if (!immutable) QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  Fill(tree, {{"New", "2"}});
  error.clear();
  const bool saved = tree.SaveRows(locked + "/rows.dat", &error);
  // The lock is undone before any check can leave the test, as the temporary directory could not
  // be removed otherwise. The flag goes first because an immutable folder also refuses a change of
  // permissions.
  if (immutable) RunTool("chattr", {"-i", locked});
  QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  // A user such as root is not held by permission bits, so without the flag a successful save says
  // nothing about error handling.
  if (!immutable && saved) GTEST_SKIP() << "no immutable flag here, and rights over every folder";
  EXPECT_FALSE(saved);
  EXPECT_TRUE(error.contains("rows.dat")) << error.toStdString();
  EXPECT_EQ(ReadBytes(locked + "/rows.dat"), old);
  EXPECT_EQ(QDir(locked).entryList(QDir::Files), QStringList{"rows.dat"});

}

// A drag of the given text entering the viewport and dropped on its point.  Qt hands a drop only
// to the widget that accepted the drag's entry.
void Drop(TTreeWidget& tree, const QString& text, const QPoint& at) {
  // The events only point to this object, so it has to outlive both; sendEvent delivers at once,
  // which makes the stack good enough.
  QMimeData mime;
  mime.setText(text);
  QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(tree.viewport(), &enter);
  ASSERT_TRUE(enter.isAccepted());
  QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(tree.viewport(), &drop);
}

TEST_F(TreeWidgetTest, DroppedRowGoesWhereItLands) {
  tree.resize(200, 300);
  tree.setAcceptDrops(true);
  tree.show();
  const Rows abc{{"A"}, {"B"}, {"C"}};
  // Looks the row up when called, so it must be used after Fill has put the rows of the current
  // case in place.
  const auto centre = [this](int row) { return tree.visualItemRect(tree.topLevelItem(row)).center(); };
  const QPoint below(20, tree.viewport()->height() - 5);
  ASSERT_FALSE(tree.indexAt(below).isValid());

  struct Case {
    const char* name;
    QString text;
    int onRow;  // -1: below the last row
    QStringList order;
    int changes;
  };
  // The text holds the dragged row's index, a comma and its label. "0,A" dropped on row 2 takes A
  // out, leaving B, C, and puts it in at index 2: B, C, A. A row dropped on itself keeps the order
  // but is still reported once.
  const Case cases[] = {
      {"first below the last", "0,A", -1, {"B", "C", "A"}, 1},
      {"first on the last", "0,A", 2, {"B", "C", "A"}, 1},
      {"last on the first", "2,C", 0, {"C", "A", "B"}, 1},
      {"on itself", "1,B", 1, {"A", "B", "C"}, 1},
      // Text that names no row of the tree changes nothing.
      {"text from elsewhere", "hello", 2, {"A", "B", "C"}, 0},
      {"row outside", "7,X", 0, {"A", "B", "C"}, 0},
      {"negative row", "-1,X", 0, {"A", "B", "C"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fill(tree, abc);
    // Created after Fill so that only signals from the drop are counted.
    QSignalSpy changed(&tree, &TTreeWidget::treeChanged);
    Drop(tree, c.text, c.onRow < 0 ? below : centre(c.onRow));
    QStringList order;
    for (const QStringList& row : RowsOf(tree)) order << row.first();
    EXPECT_EQ(order, c.order);
    EXPECT_EQ(changed.count(), c.changes);
    if (c.changes == 1) {
      ASSERT_NE(tree.currentItem(), nullptr);
      // The moved row must end up as the current one; section(',', 1) is the text after the first
      // comma, "A" for "0,A".
      EXPECT_EQ(tree.currentItem()->text(0), c.text.section(',', 1));
    }
  }
}

TEST_F(TreeWidgetTest, PressesAndKeysAreReported) {
  Fill(tree, {{"A"}, {"B"}});
  tree.resize(200, 200);
  tree.show();
  QSignalSpy clicks(&tree, &TTreeWidget::treeClicked);
  QSignalSpy keys(&tree, &TTreeWidget::keyPressed);
  struct Case {
    Qt::MouseButton button;
    QPointF at;
    QPoint kept;  // the press position afterwards
  };
  // Only the left button moves the point a drag starts from; every press is reported.
  const Case cases[] = {{Qt::LeftButton, {10.6, 5.4}, {11, 5}}, {Qt::RightButton, {50, 60}, {11, 5}},
                        {Qt::LeftButton, {30, 2}, {30, 2}}};
  int expected = 0;
  for (const Case& c : cases) {
    QMouseEvent press(QEvent::MouseButtonPress, c.at, c.button, c.button, Qt::NoModifier);
    QCoreApplication::sendEvent(tree.viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, c.at, c.button, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(tree.viewport(), &release);
    // Counted after press and release together, so a release that also reported a click would show
    // up here.
    EXPECT_EQ(clicks.count(), ++expected);
    EXPECT_EQ(tree.GetPressPosition(), c.kept);
  }
  tree.setCurrentItem(tree.topLevelItem(0));
  QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
  QCoreApplication::sendEvent(&tree, &down);
  ASSERT_EQ(keys.count(), 1);
  EXPECT_EQ(keys.at(0).at(0).toInt(), int(Qt::Key_Down));
  EXPECT_EQ(tree.currentItem()->text(0), "B");  // the tree's own key handling ran first
}

TEST_F(TreeWidgetTest, MillimetreItemsSortByValue) {
  QTreeWidget host;
  // Qt's item comparison takes its column from the tree that holds the items, so both need a host
  // with a sort column set.
  host.sortByColumn(0, Qt::AscendingOrder);
  struct Case {
    QString first;
    QString second;
    bool firstLess;
  };
  // The display texts run against the values ("z" before "a" is false), so a result that
  // follows the value was not decided by the text.
  const Case cases[] = {
      {"4.1 mm", "10 mm", true},
      {"10mm", "4.1mm", false},
      {" 3.5 ", "3.50 mm", false},
      {"-2 mm", "0.5", true},
      // Either one not a number: the display texts decide.
      {"abc", "10 mm", false},
      {"4 MM", "10 mm", false},  // "mm" only in lower case
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.first + " / " + c.second).toStdString());
    // Items on the stack take themselves out of the host when they are destroyed, so each round
    // starts with an empty tree.
    TVLTreeWidgetItem a(&host);
    TVLTreeWidgetItem b(&host);
    a.setData(0, TVLTreeWidgetItem::kSortRole, c.first);
    b.setData(0, TVLTreeWidgetItem::kSortRole, c.second);
    a.setText(0, "z");
    b.setText(0, "a");
    EXPECT_EQ(a < b, c.firstLess);
  }
  // Sorting the tree puts 4.1 before 10 (as text "10" would come first).
  host.clear();
  for (const char* text : {"10 mm", "4.1 mm", "12 mm"}) {
    auto* item = new TVLTreeWidgetItem(&host);
    item->setText(0, text);
    item->setData(0, TVLTreeWidgetItem::kSortRole, text);
  }
  host.sortItems(0, Qt::AscendingOrder);
  EXPECT_EQ(host.topLevelItem(0)->text(0), "4.1 mm");
  EXPECT_EQ(host.topLevelItem(2)->text(0), "12 mm");
}

TEST_F(TreeWidgetTest, StyleSheetParsesAndCarriesTheColours) {
  EXPECT_EQ(tree.selectionMode(), QAbstractItemView::ExtendedSelection);
  EXPECT_TRUE(tree.styleSheet().isEmpty());  // the tree keeps Qt's look until styled
  // The scroll bars carry a sheet of their own from construction on, even while the tree's is
  // empty.
  EXPECT_EQ(tree.verticalScrollBar()->styleSheet(), TTreeWidget::TreeStyleSheet("rgba(90, 90, 90, 50%)", "#797979"));
  EXPECT_EQ(tree.horizontalScrollBar()->styleSheet(), tree.verticalScrollBar()->styleSheet());

  tree.SetColors("", "#123456");
  // An empty colour keeps the present one, so only the border changes here.
  EXPECT_EQ(tree.GetBackgroundColor(), "rgba(90, 90, 90, 50%)");
  EXPECT_EQ(tree.GetBorderColor(), "#123456");
  // Set up before the sheet is applied, because Qt reports a sheet it cannot parse only as a
  // warning; showing and grabbing the filled tree then makes it use the sheet.
  kittest::StyleSheetWarnings warnings;
  TTreeWidget::ApplyTreeWidgetStyle(&tree, nullptr);
  const QString sheet = tree.styleSheet();
  EXPECT_TRUE(sheet.startsWith("TTreeWidget { background-color: rgba(90, 90, 90, 50%); selection-color: #a0a0a0; "
                               "color: #a0a0a0;border: 1px outset #123456;}"));
  EXPECT_TRUE(sheet.endsWith("QScrollBar::sub-page:vertical {\t\tbackground: #444444;}"));
  Fill(tree, {{"A"}, {"B"}});
  tree.resize(200, 100);
  tree.show();
  tree.grab();
  EXPECT_TRUE(warnings.Warnings().isEmpty()) << warnings.Warnings().join('\n').toStdString();
}

}  // namespace
