// Row files as other programs see them: awk splits them at ":::" into our columns, od shows the
// bytes, iconv takes them as UTF-8; and an archive made and listed by 7za through the
// process-output dialog, with a blank in the file name.

#include "KitTestSupport.h"
#include "TTreeWidget.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

struct ToolRun {
  int exitCode = -1;
  QByteArray out;
};

ToolRun RunTool(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  ToolRun run;
  if (!process.waitForFinished(20000) || process.exitStatus() != QProcess::NormalExit) return run;
  run.exitCode = process.exitCode();
  run.out = process.readAllStandardOutput();
  return run;
}

TEST(RowFilePeer, AwkOdAndIconvReadWhatTheTreeSaved) {
  vltest::App();
  QTemporaryDir dir;
  const QString path = dir.filePath("contrasts.dat");
  TTreeWidget tree;
  const QList<QStringList> rows{{"Bone", "1500", "400"},
                                {"Soft", "", "40"},
                                {QString::fromUtf8("Kn\xc3\xb6" "chel \xe2\x82\xac"), "2000"},
                                {"Single"}};
  for (const QStringList& row : rows) tree.addTopLevelItem(new QTreeWidgetItem(row));
  QString error;
  ASSERT_TRUE(tree.SaveRows(path, &error)) << error.toStdString();

  // awk: one record per row, with the row's own number of fields, each field as written.
  const ToolRun awk = RunTool("awk", {"-F:::", "{ printf \"%d\", NF; for (i = 1; i <= NF; i++) printf \"|%s\", $i; "
                                           "printf \"\\n\" }",
                                  path});
  ASSERT_EQ(awk.exitCode, 0);
  EXPECT_EQ(QString::fromUtf8(awk.out), QString::fromUtf8("3|Bone|1500|400\n3|Soft||40\n2|Kn\xc3\xb6" "chel "
                                                          "\xe2\x82\xac|2000\n1|Single\n"));

  // od: the first row's bytes, a bare line feed after it, no separator after the last column.
  const ToolRun od = RunTool("od", {"-An", "-c", "-N", "18", path});
  ASSERT_EQ(od.exitCode, 0);
  EXPECT_EQ(QString::fromLatin1(od.out).simplified(), "B o n e : : : 1 5 0 0 : : : 4 0 0 \\n");

  // iconv accepts the file as UTF-8 and gives back the same bytes.
  const ToolRun iconv = RunTool("iconv", {"-f", "UTF-8", "-t", "UTF-8", path});
  ASSERT_EQ(iconv.exitCode, 0);
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(iconv.out, file.readAll());
}

TEST(RowFilePeer, ArchiveOfAFileWithABlankThroughTheDialog) {
  QTemporaryDir dir;
  const QString stl = dir.filePath("a b.stl");
  {
    QFile file(stl);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("solid a\nendsolid a\n");
  }
  const QString archive = dir.filePath("library.7z");
  const kittest::DialogRun add = kittest::RunDialog("7za", {"a", archive, stl});
  ASSERT_TRUE(add.started) << add.reason.toStdString();
  EXPECT_EQ(add.finished, 1) << add.output.toStdString();
  EXPECT_EQ(add.failed, 0) << add.reason.toStdString();
  ASSERT_TRUE(QFile::exists(archive));

  const kittest::DialogRun list = kittest::RunDialog("7za", {"l", archive});
  EXPECT_EQ(list.finished, 1);
  EXPECT_TRUE(list.output.contains(" a b.stl")) << list.output.toStdString();

  // A damaged archive: 7za fails, the dialog says so and nothing is done.
  const QString broken = dir.filePath("broken.7z");
  {
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not an archive");
  }
  const kittest::DialogRun bad = kittest::RunDialog("7za", {"x", "-o" + dir.filePath("out"), broken});
  EXPECT_EQ(bad.finished, 0);
  EXPECT_EQ(bad.failed, 1);
  EXPECT_TRUE(bad.reason.contains("exit code")) << bad.reason.toStdString();
  EXPECT_TRUE(bad.visible);
}

}  // namespace
