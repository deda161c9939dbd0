// TLoader::ChooseSubseries on a generated series whose positions the test sets: which lists open
// the dialog, what the user's pick leaves in the list and in slicePositions, and that cancelling
// keeps the list.  The middle files are real, so no file warning may appear.

#include "GeneratedSeries.h"
#include "TestSupport.h"

#include "TLoader.h"
#include "TSubseriesDialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QTableWidget>
#include <QTimer>

#include <array>
#include <vector>

namespace {

using vltest::browser::GeneratedSeries;

constexpr int kFiles = 12;

class LoaderSubseriesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vltest::App();
    vl::dicomgen::CbctSeriesOptions o = vltest::browser::SmallSeries();
    o.geometry = vl::dicomgen::SeriesGeometry::FieldOfView(8, 8, kFiles);
    series_ = std::make_unique<GeneratedSeries>(o);
    ASSERT_TRUE(series_->ok) << series_->error;
    for (const QString& f : series_->Files()) names_ << QFileInfo(f).fileName();
    ASSERT_EQ(names_.size(), kFiles);
    folder_ = series_->dir.path() + "/";
    loader_ = std::make_unique<TLoader>(nullptr);
  }

  // x, y and z of every file in list order, as the caller fills slicePositions.
  void SetPositions(const std::vector<std::array<double, 3>>& p) {
    const size_t n = p.size();
    loader_->slicePositions.assign(3 * n, 0.0);
    for (size_t i = 0; i < n; ++i) {
      for (size_t c = 0; c < 3; ++c) loader_->slicePositions[c * n + i] = p[i][c];
    }
  }

  // Answers the dialog when it shows: picks `row` and accepts, or cancels (row < 0).
  void AnswerDialog(int row) {
    dialogShown_ = false;
    QTimer::singleShot(0, [this, row] {
      auto* dialog = qobject_cast<TSubseriesDialog*>(QApplication::activeModalWidget());
      if (!dialog) return;
      dialogShown_ = true;
      dialogRows_ = dialog->findChild<QTableWidget*>()->rowCount();
      if (row < 0) {
        dialog->cancelClicked();
        return;
      }
      dialog->findChild<QTableWidget*>()->setCurrentCell(row, 0);
      dialog->okClicked();
    });
  }

  std::unique_ptr<GeneratedSeries> series_;
  std::unique_ptr<TLoader> loader_;
  QStringList names_;
  QString folder_;
  bool dialogShown_ = false;
  int dialogRows_ = 0;
};

TEST_F(LoaderSubseriesTest, SingleStackKeepsTheListWithoutAsking) {
  struct Case {
    const char* name;
    std::array<double, 3> (*position)(int i);
  };
  const Case cases[] = {
      {"z varies", [](int i) { return std::array<double, 3>{1, 2, 3.5 * i}; }},
      {"only x varies", [](int i) { return std::array<double, 3>{0.5 * i, 2, 3}; }},
      {"all identical", [](int) { return std::array<double, 3>{1, 2, 3}; }},
      {"below the tolerance", [](int i) { return std::array<double, 3>{1, 2, 3 + 1e-8 * (i % 2)}; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::array<double, 3>> p;
    for (int i = 0; i < kFiles; ++i) p.push_back(c.position(i));
    SetPositions(p);
    QStringList files = names_;
    vltest::MessageRecorder boxes;
    AnswerDialog(0);
    EXPECT_TRUE(loader_->ChooseSubseries(kFiles, folder_, files));
    QCoreApplication::processEvents();
    EXPECT_FALSE(dialogShown_);
    EXPECT_EQ(files, names_);
    EXPECT_EQ(loader_->dims[2], kFiles);
    EXPECT_TRUE(boxes.Messages().empty());
  }
}

// Two acquisitions interleaved over six z positions (x and y constant): the z values decide,
// the dialog lists both stacks, and the pick keeps only its files in list order.
TEST_F(LoaderSubseriesTest, InterleavedStacksAskAndKeepThePick) {
  std::vector<std::array<double, 3>> p;
  for (int i = 0; i < kFiles; ++i) p.push_back({4, 5, 10.0 + 2.0 * (i / 2)});
  for (const int row : {0, 1}) {
    SCOPED_TRACE(row);
    SetPositions(p);
    QStringList files = names_;
    vltest::MessageRecorder boxes;
    AnswerDialog(row);
    ASSERT_TRUE(loader_->ChooseSubseries(kFiles, folder_, files));
    EXPECT_TRUE(dialogShown_);
    EXPECT_EQ(dialogRows_, 2);
    EXPECT_TRUE(boxes.Messages().empty());
    QStringList expected;
    for (int i = row; i < kFiles; i += 2) expected << names_[i];
    EXPECT_EQ(files, expected);
    ASSERT_EQ(loader_->dims[2], kFiles / 2);
    for (int k = 0; k < kFiles / 2; ++k) EXPECT_DOUBLE_EQ(loader_->slicePositions[size_t(k)], 10.0 + 2.0 * k);
  }
}

TEST_F(LoaderSubseriesTest, CancelKeepsTheListAndSaysNo) {
  std::vector<std::array<double, 3>> p;
  // Three positions passed four times: four stacks of three.
  for (int i = 0; i < kFiles; ++i) p.push_back({4, 5, double(i % 3)});
  SetPositions(p);
  QStringList files = names_;
  AnswerDialog(-1);
  EXPECT_FALSE(loader_->ChooseSubseries(kFiles, folder_, files));
  EXPECT_TRUE(dialogShown_);
  EXPECT_EQ(dialogRows_, 4);
  EXPECT_EQ(files, names_);
  EXPECT_EQ(loader_->subseriesDialog, nullptr);
}

// A middle file that does not open is reported and the choice still offered.
TEST_F(LoaderSubseriesTest, UnreadableMiddleFileWarns) {
  std::vector<std::array<double, 3>> p;
  for (int i = 0; i < kFiles; ++i) p.push_back({4, 5, double(i / 2)});  // even and odd files
  SetPositions(p);
  QStringList files = names_;
  ASSERT_TRUE(QFile::remove(folder_ + names_[kFiles / 2]));  // the first stack's middle file
  vltest::MessageRecorder boxes;
  AnswerDialog(1);
  ASSERT_TRUE(loader_->ChooseSubseries(kFiles, folder_, files));
  EXPECT_TRUE(dialogShown_);
  ASSERT_EQ(boxes.Messages().size(), 1u);
  EXPECT_EQ(boxes.Messages()[0].title, "Open File Error");
  EXPECT_TRUE(boxes.Messages()[0].text.contains(names_[kFiles / 2]));
  EXPECT_EQ(files.size(), kFiles / 2);
}

TEST(LoaderPickVaryingCoordinate, FirstNonConstantBlockComesFirst) {
  vltest::App();
  TLoader loader(nullptr);
  struct Case {
    std::vector<double> values;  // x block, y block, z block
    bool varies;
    std::vector<double> front;
  };
  const Case cases[] = {
      {{1, 1, 1, 2, 3, 4, 5, 5, 5}, true, {2, 3, 4}},
      {{1, 1, 1, 2, 2, 2, 7, 8, 9}, true, {7, 8, 9}},
      {{0, 1, 0, 2, 3, 4, 5, 6, 7}, true, {0, 1, 0}},
      {{1, 1, 1, 2, 2, 2, 3, 3, 3}, false, {1, 1, 1}},
  };
  for (const Case& c : cases) {
    loader.dims[2] = 3;
    std::vector<double> values = c.values;
    EXPECT_EQ(loader.PickVaryingCoordinate(values), c.varies);
    EXPECT_EQ(std::vector<double>(values.begin(), values.begin() + 3), c.front);
  }
}

}  // namespace
