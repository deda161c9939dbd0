// A patient CD written into an image file by the real CD writer, read back by xorriso (label and
// layout), its database lists checked by xmllint and its settings by Python's configparser.

#include "PeerTools.h"
#include "../../cd/tests/CdFixture.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

using vltest::peer::RunTool;
using vltest::peer::ToolRun;
using vltest::peer::ConfigParserKeys;
using vltest::cd::Boxes;
using vltest::cd::CdFixture;

TEST(CdPeer, ImageFileCarriesTheLabelTheLayoutAndCleanLists) {
  for (const char* tool : {"xorriso", "xmllint", "python3"}) {
    if (QStandardPaths::findExecutable(tool).isEmpty()) GTEST_SKIP() << tool << " is not installed";
  }
  CdFixture f;
  ASSERT_EQ(f.imported, 12);
  const QString iso = f.root.path() + "/cd.iso";
  f.window->seams.chooseBurnTarget = [&] { return iso; };
  f.window->cdMenuPressed("write_to_cd", f.studyKey);
  EXPECT_EQ(Boxes(f.messages), QStringList({"Info|CD folder created!"}));
  ASSERT_TRUE(QFileInfo(iso).isFile());

  const ToolRun pvd = RunTool("xorriso", {"-indev", iso, "-pvd_info"});
  ASSERT_EQ(pvd.exitCode, 0) << pvd.output.toStdString();
  EXPECT_TRUE(pvd.output.contains(QRegularExpression("Volume Id\\s*: KelmoView3D\\n"))) << pvd.output.toStdString();

  const ToolRun find = RunTool("xorriso", {"-indev", iso, "-find", "/"});
  ASSERT_EQ(find.exitCode, 0) << find.output.toStdString();
  // The CD folder is the image's root.
  const QString name = "";
  const QString storage = name + "/bin/Storage/" + f.studyKey;
  for (const QString& path :
       {name + "/start.sh", name + "/bin/START", name + "/bin/KelmoOpen.ini", name + "/bin/options.ini",
        name + "/bin/xmlStudiesList.xml", name + "/bin/xmlSeriesList.xml", name + "/bin/xmlImagesList.xml",
        name + "/bin/Sleeves", name + "/bin/3D_Templates/CT/bone.xml", name + "/Resources", name + "/language",
        storage + "/" + f.seriesKey + "/plan.pr", storage + "/SavedImages/shot.bmp"}) {
    EXPECT_TRUE(find.output.contains("'" + path + "'\n")) << path.toStdString() << "\n" << find.output.toStdString();
  }
  EXPECT_EQ(find.output.count("'" + storage + "/" + f.seriesKey + "/"), 12 + 3) << find.output.toStdString();
  // The patient's files are owner-only on this disk, but anybody may read them on the disc.
  const ToolRun modes = RunTool("xorriso", {"-indev", iso, "-find", storage, "-exec", "lsdl"});
  ASSERT_EQ(modes.exitCode, 0) << modes.output.toStdString();
  for (const QString& line : modes.output.split('\n')) {
    if (!line.contains("'" + storage)) continue;
    EXPECT_TRUE(line.startsWith("-rw-r--r--") || line.startsWith("drwxr-xr-x")) << line.toStdString();
  }

  // Read back from the image: well-formed lists, settings without the practice's or other
  // patients' keys.
  const QString back = f.root.path() + "/back";
  const ToolRun extract = RunTool("xorriso", {"-osirrox", "on", "-indev", iso, "-extract", "/bin", back});
  ASSERT_EQ(extract.exitCode, 0) << extract.output.toStdString();
  for (const char* list : {"xmlStudiesList.xml", "xmlSeriesList.xml", "xmlImagesList.xml"}) {
    const ToolRun lint = RunTool("xmllint", {"--noout", back + "/" + list});
    EXPECT_EQ(lint.exitCode, 0) << list << lint.output.toStdString();
  }
  const QStringList browser = ConfigParserKeys(back + "/KelmoOpen.ini");
  const QStringList options = ConfigParserKeys(back + "/options.ini");
  EXPECT_TRUE(browser.contains("General/ShowLoginDialog=0")) << browser.join('\n').toStdString();
  EXPECT_TRUE(options.contains("MainSettings/TextIconShow=0")) << options.join('\n').toStdString();
  EXPECT_TRUE(options.contains("Volume/USE_GPU=0")) << options.join('\n').toStdString();
  for (const QString& key : browser + options) {
    EXPECT_FALSE(key.startsWith("LiabilityForm/") || key.startsWith("General/FTPUserName=") ||
                 key.startsWith("MainSettings/argv"))
        << key.toStdString();
  }
  EXPECT_FALSE(QFileInfo::exists(f.window->burnTempFolder));
}

}  // namespace
