// Sub-series: the slice acceptance rule, the grouping of a series' images, the choice of the
// slice axis, and the whole chain on real files (dcmodify clones of pydicom's CT_small.dcm).

#include "SubseriesInfo.h"
#include "SubseriesSplit.h"
#include "tests/DicomPeerSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace vltest::dialogs;

// Lists the image indexes in slice order, so a whole group can be compared at once.
std::vector<int> ImagesOf(const SubseriesInfo& s) {
  std::vector<int> images;
  for (int i = 0; i < s.SliceCount(); ++i) images.push_back(s.SliceImage(i));
  return images;
}

TEST(SubseriesInfo, AcceptsEachPositionOnceWithinItsCapacity) {
  struct Case {
    const char* name;
    double first;
    double second;
    bool secondTaken;
  };
  // The refused pairs lie 0.0000005 apart and the accepted one 0.000002, so the tolerance is
  // somewhere between. The negative pair checks that the distance is taken without regard to sign.
  const Case cases[] = {
      {"same", 5.0, 5.0, false},
      {"closer than the tolerance", 5.0, 5.0000005, false},
      {"further than the tolerance", 5.0, 5.000002, true},
      {"negative neighbour", -5.0, -5.0000005, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Room for four slices, so a refusal here can only come from the position.
    SubseriesInfo s(4);
    EXPECT_TRUE(s.AddSlice(0, c.first));
    EXPECT_EQ(s.AddSlice(1, c.second), c.secondTaken);
    EXPECT_EQ(s.SliceCount(), c.secondTaken ? 2 : 1);
  }

  SubseriesInfo full(2);
  EXPECT_TRUE(full.AddSlice(0, 1));
  EXPECT_TRUE(full.AddSlice(1, 2));
  // Position 3 is new, so only the capacity of two can refuse it.
  EXPECT_FALSE(full.AddSlice(2, 3));  // never past its arrays
  // CopyPositions() is given no length, so the array must have room for each slice held, here two.
  double out[2] = {};
  full.CopyPositions(out);
  EXPECT_EQ(out[0], 1);
  EXPECT_EQ(out[1], 2);
}

TEST(SubseriesSplit, GroupsImagesInListOrder) {
  struct Case {
    const char* name;
    std::vector<double> positions;
    std::vector<std::vector<int>> groups;
  };
  // Each image joins the first group that lacks its position. In {0, 0, 0, 1, 1, 2} images 0 to 2
  // open three groups, image 3 joins the first, image 4 the second, and image 5 the first again.
  // Nothing is sorted: {3, 1, 2} stays one group in list order.
  const Case cases[] = {
      {"two stacks", {0, 1, 2, 3, 4, 0, 1, 2, 3, 4}, {{0, 1, 2, 3, 4}, {5, 6, 7, 8, 9}}},
      {"repeats of different length", {0, 0, 0, 1, 1, 2}, {{0, 3, 5}, {1, 4}, {2}}},
      {"no repeats", {3, 1, 2}, {{0, 1, 2}}},
      {"interleaved stacks", {0, 0, 1, 1}, {{0, 2}, {1, 3}}},
      {"no images", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<SubseriesInfo> groups = GroupIntoSubseries(c.positions);
    ASSERT_EQ(groups.size(), c.groups.size());
    for (size_t g = 0; g < groups.size(); ++g) {
      EXPECT_EQ(ImagesOf(groups[g]), c.groups[g]) << "sub-series " << g;
      // Every group has room for the whole list, since without repeats a single group takes all
      // the images.
      EXPECT_EQ(groups[g].SliceCapacity(), static_cast<int>(c.positions.size()));
    }
  }
}

TEST(SubseriesSplit, PicksTheFirstAxisThatChanges) {
  struct Case {
    const char* name;
    std::vector<ImagePosition> positions;
    bool found;
    std::vector<double> slice;
  };
  // Axes are tried in the order x, y, z, so y wins when both y and z change. All images count, not
  // just the first two: in the third case x differs only in the last one.
  const Case cases[] = {
      {"z changes", {{1, 2, 0}, {1, 2, 1}}, true, {0, 1}},
      {"y before z", {{1, 0, 0}, {1, 3, 1}}, true, {0, 3}},
      {"x changes only at the end", {{0, 5, 5}, {0, 5, 5}, {2, 5, 5}}, true, {0, 0, 2}},
      {"differences below the tolerance", {{1, 1, 1}, {1, 1, 1.0000005}}, false, {}},
      {"one position for all", {{4, 4, 4}, {4, 4, 4}, {4, 4, 4}}, false, {}},
      {"a single image", {{4, 4, 4}}, false, {}},
      {"no images", {}, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto slice = PickSlicePositions(c.positions);
    ASSERT_EQ(slice.has_value(), c.found);
    if (slice) {
      EXPECT_EQ(*slice, c.slice);
    }
  }
}

TEST(SubseriesSplit, RealClonesAtRepeatedDepthsGiveTwoStacks) {
  if (CtSmallPath().isEmpty()) GTEST_SKIP() << "python3-pydicom is not installed";
  if (!HaveTool("dcmodify")) GTEST_SKIP() << "dcmtk is not installed";
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QStringList names, paths;
  for (int i = 0; i < 10; ++i) {
    const QString name = QString("IM%1.dcm").arg(i, 2, 10, QLatin1Char('0'));
    // Depths run 0 to 4 twice, so IM00 and IM05 share z 0 and the second half must form its own
    // stack.
    const QString z = QString::number(i % 5);
    const QString comment = i < 5 ? "first stack" : "second stack";
    // The backslash separates the three coordinates of the image position. x and y are the same in
    // all clones, which leaves z as the axis to be picked.
    ASSERT_EQ(MakeClone(dir.path(), name, {"(0020,0032)=-158.1\\-179.0\\" + z, "(0020,4000)=" + comment}), QString());
    names << name;
    paths << dir.filePath(name);
  }

  std::vector<ImagePosition> positions;
  QString failedPath, error;
  ASSERT_TRUE(ReadImagePositions(paths, positions, failedPath, error)) << error.toStdString();
  const auto slice = PickSlicePositions(positions);
  ASSERT_TRUE(slice);
  EXPECT_EQ(*slice, (std::vector<double>{0, 1, 2, 3, 4, 0, 1, 2, 3, 4}));

  std::vector<SubseriesInfo> groups = GroupIntoSubseries(*slice);
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(DescribeSubseries(dir.path(), names, groups), QStringList());
  const char* comments[2] = {"first stack", "second stack"};
  for (int g = 0; g < 2; ++g) {
    SCOPED_TRACE(g);
    EXPECT_EQ(groups[g].SliceCount(), 5);
    // The middle of five slices is the one at offset 2, so names[2] for the first stack and
    // names[7] for the second.
    EXPECT_EQ(groups[g].middleFile, names[5 * g + 2]);
    EXPECT_EQ(groups[g].thicknessText, "5.000000");
    EXPECT_EQ(groups[g].commentText, comments[g]);
    EXPECT_EQ(FilesOfSubseries(groups[g], names), names.mid(5 * g, 5));
  }

  // A file that is no DICOM stops the reading with its name and the reader's reason; a middle
  // image that went missing is reported and leaves its texts empty.
  QFile junk(dir.filePath("junk.dcm"));
  ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
  junk.write("not a DICOM file");
  // Closing writes the buffered text to disk before the reader opens the file.
  junk.close();
  // The bad file stands between two good ones. Reading stops there, so `positions`, which held ten
  // entries, ends up with just the first file's.
  EXPECT_FALSE(ReadImagePositions({paths[0], junk.fileName(), paths[1]}, positions, failedPath, error));
  EXPECT_EQ(failedPath, junk.fileName());
  EXPECT_FALSE(error.isEmpty());
  EXPECT_EQ(positions.size(), 1u);

  // Image 7 is the middle of the second stack. Grouping works on positions already in memory, so
  // only the description step meets the missing file.
  ASSERT_TRUE(QFile::remove(paths[7]));
  // Grouped anew because `groups` already has its texts filled in, which would hide that the
  // failed one stays empty.
  std::vector<SubseriesInfo> again = GroupIntoSubseries(*slice);
  const QStringList failures = DescribeSubseries(dir.path(), names, again);
  ASSERT_EQ(failures.size(), 1);
  EXPECT_TRUE(failures[0].startsWith(paths[7] + ": "));
  EXPECT_EQ(again[1].middleFile, names[7]);
  EXPECT_TRUE(again[1].commentText.isEmpty());
  // One stack's failure does not stop the other from being described.
  EXPECT_EQ(again[0].commentText, "first stack");
}

}  // namespace
