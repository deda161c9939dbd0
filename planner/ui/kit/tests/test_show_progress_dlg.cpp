// The process-output dialog with real programs: what they print reaches the text area, only a
// clean exit counts as done, and a failure says why.

#include "KitTestSupport.h"
#include "TShowProgressDlg.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTextEdit>

namespace {

using kittest::RunDialog;

TEST(ShowProgressDlg, OutputBecomesParagraphsAndACleanExitIsDone) {
  struct Case {
    const char* name;
    QStringList arguments;  // of /bin/sh -c
    QString output;
  };
  const Case cases[] = {
      {"one line", {"-c", "printf 'abc\\n'"}, "abc"},
      // A chunk without a line break keeps its last letter; one letter stays as it is.
      {"no line break", {"-c", "printf 'abc'"}, "abc"},
      {"one letter", {"-c", "printf 'x'"}, "x"},
      {"carriage return", {"-c", "printf 'abc\\r\\n'"}, "abc"},
      {"blanks stay inside one argument", {"-c", "printf '%s\\n' \"$0\"", "a b.stl"}, "a b.stl"},
      {"non-ASCII", {"-c", "printf 'Kn\\303\\266chel\\n'"}, QString::fromUtf8("Kn\xc3\xb6" "chel")},
      // Standard error is shown too, and a clean exit is still done.
      {"only standard error", {"-c", "echo note >&2"}, "note"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const kittest::DialogRun run = RunDialog("/bin/sh", c.arguments);
    EXPECT_TRUE(run.started);
    EXPECT_EQ(run.finished, 1);
    EXPECT_EQ(run.failed, 0) << run.reason.toStdString();
    EXPECT_EQ(run.output, c.output);
    EXPECT_FALSE(run.visible);  // accepted
    EXPECT_EQ(run.result, QDialog::Accepted);
  }
}

TEST(ShowProgressDlg, AFailedRunIsReportedWithItsStandardErrorAndNotDone) {
  struct Case {
    const char* name;
    QStringList arguments;
    QStringList reasonHolds;
  };
  const Case cases[] = {
      {"exit code", {"-c", "echo partial; echo oops >&2; exit 3"}, {"exit code 3", "oops"}},
      {"killed", {"-c", "echo going; kill -9 $$"}, {"stopped unexpectedly"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const kittest::DialogRun run = RunDialog("/bin/sh", c.arguments);
    EXPECT_TRUE(run.started);
    EXPECT_EQ(run.finished, 0);
    EXPECT_EQ(run.failed, 1);
    for (const QString& part : c.reasonHolds) {
      EXPECT_TRUE(run.reason.contains(part)) << run.reason.toStdString();
      EXPECT_TRUE(run.output.contains(part)) << run.output.toStdString();
    }
    EXPECT_TRUE(run.visible);  // stays open so the reason can be read
    EXPECT_NE(run.result, QDialog::Accepted);
  }
  // What the program printed before it failed is kept.
  EXPECT_TRUE(RunDialog("/bin/sh", {"-c", "echo partial; exit 1"}).output.startsWith("partial"));
}

TEST(ShowProgressDlg, AMissingProgramIsAClearFailure) {
  const QString program = "/nonexistent/vl-no-such-program";
  const kittest::DialogRun run = RunDialog(program, {"a b"});
  EXPECT_FALSE(run.started);
  EXPECT_EQ(run.finished, 0);
  EXPECT_EQ(run.failed, 1);
  EXPECT_TRUE(run.reason.contains(program)) << run.reason.toStdString();
  EXPECT_TRUE(run.reason.contains("could not be started")) << run.reason.toStdString();
  EXPECT_TRUE(run.output.contains(program));
  EXPECT_TRUE(run.visible);
}

TEST(ShowProgressDlg, LooksLikeTheKit) {
  vltest::App();
  kittest::StyleSheetWarnings warnings;
  TShowProgressDlg dialog("/bin/true", {});
  EXPECT_EQ(dialog.size(), QSize(700, 200));
  EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
  EXPECT_EQ(dialog.windowModality(), Qt::WindowModal);
  EXPECT_EQ(dialog.GetOutput()->styleSheet(), "QTextEdit { background-color: black; color: white; }");
  EXPECT_EQ(dialog.GetOutput()->parent(), &dialog);
  EXPECT_EQ(dialog.GetOutput()->font().pointSize(), static_cast<int>(QApplication::font().pointSizeF() * 0.8));
  dialog.show();
  dialog.grab();
  EXPECT_TRUE(warnings.Warnings().isEmpty()) << warnings.Warnings().join('\n').toStdString();
}

}  // namespace
