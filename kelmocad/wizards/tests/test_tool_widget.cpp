// The tool panel base: its style sheet parses (also for a program folder with blanks and
// parentheses) and names its images in Resources/icons beside the program, the images are there,
// and the tool buttons switch tools and are checked exactly while their tool is active.
#include "../../core/tests/CADRuntimeFixture.h"

#include "TToolWidget.h"
#include "TestSupport.h"
#include "xToolFactory.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QPushButton>
#include <QRegularExpression>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <vector>

namespace {

QStringList g_warnings;

void Collect(QtMsgType type, const QMessageLogContext&, const QString& text) {
  if (type != QtDebugMsg) g_warnings << text;
}

TEST(ToolPanelStyleSheet, ParsesForEveryFolderAndNamesTheImagesBesideIt) {
  vltest::App();
  for (const QString folder : {"/opt/app", "/opt/my app (x86)/bin", "/tmp/it's \"odd\"\\x"}) {
    SCOPED_TRACE(folder.toStdString());
    const QString sheet = ToolPanelStyleSheet(folder);
    g_warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(Collect);
    {
      QWidget panel;
      panel.setStyleSheet(sheet);
      auto* tree = new QTreeWidget(&panel);
      new QTreeWidgetItem(tree, QStringList{"a"});
      new QCheckBox(&panel);
      panel.show();
      panel.ensurePolished();
      tree->ensurePolished();
      QCoreApplication::processEvents();
    }
    qInstallMessageHandler(previous);
    EXPECT_TRUE(g_warnings.filter("parse").isEmpty()) << g_warnings.join('\n').toStdString();
    // Eight images, in the order of the rules.
    QStringList images;
    const QRegularExpression url(R"re(url\("((?:[^"\\]|\\.)*)"\))re");
    for (auto it = url.globalMatch(sheet); it.hasNext();) images << it.next().captured(1);
    ASSERT_EQ(images.size(), 8);
    EXPECT_TRUE(images.front().endsWith("/../Resources/icons/close_icon_three.png"));
    EXPECT_TRUE(images.back().endsWith("/../Resources/icons/state1_icon_list.png"));
  }
  EXPECT_TRUE(ToolPanelStyleSheet("/opt/app").contains(R"re(url("/opt/app/../Resources/icons/close_icon_three.png"))re"));
  // The white title rule comes last, so titles are white.
  const QString sheet = ToolPanelStyleSheet("/opt/app");
  EXPECT_GT(sheet.indexOf("QLabel[mainFrameTitle=true]{ color: #ffffff"), sheet.indexOf("QLabel[mainFrameTitle=true]{ color: #ff8c3c"));
}

TEST(ToolPanelStyleSheet, TheProgramShipsItsImages) {
  vltest::App();
  const QString sheet = ToolPanelStyleSheet(QCoreApplication::applicationDirPath());
  const QRegularExpression url(R"re(url\("([^"]*)"\))re");
  int found = 0;
  for (auto it = url.globalMatch(sheet); it.hasNext(); ++found) {
    const QString path = it.next().captured(1);
    EXPECT_FALSE(QImage(path).isNull()) << path.toStdString();
  }
  EXPECT_EQ(found, 8);
}

// The tooth lists' four state pictures, read as the tooth-list panels read them: each there, of
// the list's size, and no two alike.
TEST(ToolPanelStyleSheet, TheToothListStatePicturesLieBesideTheProgram) {
  vltest::App();
  std::vector<QImage> states;
  for (int state = 0; state < 4; ++state) {
    QImageReader reader(QCoreApplication::applicationDirPath() +
                        QStringLiteral("/../Resources/icons/state%1_icon_list.png").arg(state));
    reader.setFormat("png");
    states.push_back(reader.read());
    EXPECT_EQ(states.back().size(), QSize(16, 16)) << state;
  }
  for (size_t a = 0; a < states.size(); ++a)
    for (size_t b = a + 1; b < states.size(); ++b) EXPECT_NE(states[a], states[b]) << a << " " << b;
}

struct ToolPanelButtons : ::testing::Test {
  ToolPanelButtons() {
    vltest::App();
    InstallToolFactory(runtime.mode.get());
  }
  CADRuntimeFixture runtime;
};

TEST_F(ToolPanelButtons, CheckedExactlyWhileTheirToolIsActive) {
  TToolWidget panel(nullptr, 0, "TToolWidget", "Tools");
  auto* a = new QPushButton(&panel);
  auto* b = new QPushButton(&panel);
  auto* twin = new QPushButton(&panel);
  for (QPushButton* button : {a, b, twin}) button->setCheckable(true);
  panel.SetToolButtons({{a, 1}, {b, 13}, {twin, 13}});
  // Before the module starts the panel does not follow switches.
  runtime.mode->SetTool(1);
  EXPECT_FALSE(a->isChecked());
  runtime.mode->SetTool(0);
  panel.OnCADModulStart();
  const struct {
    QPushButton* click;
    int tool;
    bool a, b, twin;
  } steps[] = {
      {a, 1, true, false, false},  {b, 13, false, true, true},  {twin, 0, false, false, false},
      {twin, 13, false, true, true}, {a, 1, true, false, false}, {a, 0, false, false, false},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.tool);
    s.click->click();
    EXPECT_EQ(runtime.mode->GetToolId(), s.tool);
    EXPECT_EQ(a->isChecked(), s.a);
    EXPECT_EQ(b->isChecked(), s.b);
    EXPECT_EQ(twin->isChecked(), s.twin);
  }
  // A tool without a button unchecks all; after the module's end nothing follows.
  b->click();
  runtime.mode->SetTool(14);
  EXPECT_FALSE(a->isChecked() || b->isChecked() || twin->isChecked());
  panel.OnCADModulEnd();
  runtime.mode->SetTool(1);
  EXPECT_FALSE(a->isChecked());
  // Without a document a click does nothing.
  *GetDocumentSlot() = nullptr;
  b->click();
  EXPECT_EQ(runtime.mode->GetToolId(), 1);
  *GetDocumentSlot() = runtime.document.get();
}

}  // namespace
