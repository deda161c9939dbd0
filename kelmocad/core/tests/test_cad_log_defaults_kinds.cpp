// The CAD log's lines and file, the defaults' palette rows and the name tables.
#include "xCADDefaults.h"
#include "xCADKinds.h"
#include "xCADLog.h"
#include "xDocument.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <QTime>

namespace {

// The tests compare results with literal expected values. Contents reads the log back byte for
// byte and returns "<missing>" when the file cannot be opened, so an absent file is never mistaken
// for an empty one. The defaults are read both from a local xCADDefaults, which a test may change,
// and from the shared one, which is only read. The name tables come back by reference and are
// shared, so a test that adds a key has to take it out again.
QByteArray Contents(const std::string& path) {
  QFile file(QString::fromStdString(path));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

TEST(CADLog, LinesAndOneRunPerFile) {
  QTemporaryDir dir;
  // The slash matters: the log's path is this string followed directly by "logCAD.txt".
  const std::string folder = dir.path().toStdString() + "/";
  {
    // The inner block destroys this log before the second opens the same folder, which then meets
    // a file with a line in it.
    xCADLog first(folder);
    first.Write("first run");
  }
  xCADLog log(folder);
  EXPECT_EQ(log.GetPath(), folder + "logCAD.txt");
  EXPECT_EQ(Contents(log.GetPath()), QByteArray()) << "a new log empties the file";
  // A fixed clock makes the stamp predictable: 9:05:03 and 7 ms give 09:05:03.007, each field
  // padded with zeros.
  log.SetClock([] { return QDateTime(QDate(2024, 3, 2), QTime(9, 5, 3, 7)); });
  log.Write("Loading project");
  log.Write("plain", false);
  EXPECT_EQ(Contents(log.GetPath()), QByteArray("[2024.03.02 09:05:03.007] Loading project\nplain\n"));

  // A folder that cannot be written loses the line without a word.
  xCADLog lost("/proc/no-such-folder/");
  lost.Write("gone");
  EXPECT_FALSE(QFile::exists(QString::fromStdString(lost.GetPath())));
}

TEST(CADDefaults, PaletteRowsAndSetters) {
  xCADDefaults defaults;
  std::uint8_t rgb[3];
  defaults.GetToolColorA(rgb);
  EXPECT_EQ((std::array<int, 3>{rgb[0], rgb[1], rgb[2]}), (std::array<int, 3>{229, 158, 47}));
  defaults.GetProgressColor(rgb);
  EXPECT_EQ((std::array<int, 3>{rgb[0], rgb[1], rgb[2]}), (std::array<int, 3>{41, 110, 179}));
  const std::uint8_t blue[3] = {41, 110, 179};
  defaults.Set2DViewBackground(blue);
  float rgba[4];
  defaults.Get2DViewBackground(rgba);
  // The bytes are divided by 255: 41 / 255 = 0.160784, 110 / 255 = 0.431373, 179 / 255 = 0.701961.
  EXPECT_NEAR(rgba[0], 0.160784f, 1e-6);
  EXPECT_NEAR(rgba[1], 0.431373f, 1e-6);
  EXPECT_NEAR(rgba[2], 0.701961f, 1e-6);
  EXPECT_EQ(rgba[3], 1.0f);
  EXPECT_EQ(GetCADDefaults(), GetCADDefaults());
  EXPECT_EQ(GetCADDefaults()->GetResampleDistance(), 0.025f);
  EXPECT_EQ(GetCADDefaults()->GetDefaultLayoutType(), 2);
}

TEST(CADKinds, TablesAndModes) {
  vltest::App();
  xDocument document;
  auto& kinds = GetObjectKindNames();
  EXPECT_EQ(kinds.size(), 77u);
  EXPECT_EQ(kinds.begin()->first, 0);
  EXPECT_EQ(kinds.rbegin()->first, 87);
  // Keys 0 to 87 make 88 numbers; less these 11 gaps that is 77, so the checks together fix the
  // exact key set.
  for (int missing : {26, 28, 39, 40, 41, 42, 43, 45, 46, 54, 55}) EXPECT_EQ(kinds.count(missing), 0u) << missing;
  EXPECT_EQ(kinds.at(0), kinds.at(47));
  EXPECT_EQ(kinds.at(0), "Model");
  EXPECT_EQ(kinds.at(87), "Bone Graft");
  EXPECT_NE(kinds.at(6), kinds.at(7));
  EXPECT_EQ(GetReconstructionKindNames().size(), 20u);
  EXPECT_EQ(GetReconstructionKindNames().count(5), 0u);
  EXPECT_EQ(GetReconstructionKindNames().at(20), "Inlay/Onlay");
  EXPECT_EQ(GetReconstructionFamilyNames().size(), 5u);
  EXPECT_EQ(GetJawNames().at(-1), "Unspecified");
  // An inserting lookup adds an empty name.
  EXPECT_TRUE(GetReconstructionKindNames()[5].isEmpty());
  GetReconstructionKindNames().erase(5);

  EXPECT_EQ(document.GetMode(), 0);
  EXPECT_EQ(document.GetModeName(), "CAD_UNKNOWN");
  const struct {
    int mode;
    const char* name;
  } modes[] = {{1, "CAD_SURGICAL_GUIDE"}, {2, "CAD_TRAY"}, {3, "CAD_RECONSTRUCTION"}, {5, "CAD_TOOTH_SEGMENTATION"},
               {7, "CAD_MODEL"}, {8, "CAD_UNKNOWN"}, {9, "CAD_EDIT_STL_ONLY"}, {-3, "CAD_UNKNOWN"}};
  for (const auto& row : modes) {
    document.SetMode(row.mode);
    // A number without a name, such as 8 or -3, is still stored as given; only its name falls
    // back.
    EXPECT_EQ(document.GetMode(), row.mode);
    EXPECT_EQ(document.GetModeName(), row.name);
  }
}

}  // namespace
