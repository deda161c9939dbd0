// TSubseriesDialog on real sub-series (dcmodify clones of pydicom's CT_small.dcm): the rows it
// lists, the preview of the current row against DCMTK's rendering, how each way out ends the
// dialog, and what the offscreen window shows.

#include "SubseriesSplit.h"
#include "TSubseriesDialog.h"
#include "TestSupport.h"
#include "tests/DicomPeerSupport.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

using namespace vltest::dialogs;

// Two stacks of five clones at z 0-4; the second stack carries a soft-tissue window of its own,
// so the two previews differ.
class SubseriesDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vltest::App();
    if (CtSmallPath().isEmpty()) GTEST_SKIP() << "python3-pydicom is not installed";
    if (!HaveTool("dcmodify") || !HaveTool("dcmj2pnm")) GTEST_SKIP() << "dcmtk is not installed";
    ASSERT_TRUE(dir.isValid());
    for (int i = 0; i < 10; ++i) {
      const QString name = QString("IM%1.dcm").arg(i, 2, 10, QLatin1Char('0'));
      QStringList settings{"(0020,0032)=0\\0\\" + QString::number(i % 5),
                           QString("(0020,4000)=") + (i < 5 ? "plain" : "soft tissue")};
      if (i >= 5) settings << "(0028,1050)=40" << "(0028,1051)=400";
      ASSERT_EQ(MakeClone(dir.path(), name, settings), QString());
      names << name;
    }
    const auto slice = PickSlicePositions(Positions());
    ASSERT_TRUE(slice);
    groups = GroupIntoSubseries(*slice);
    ASSERT_EQ(groups.size(), 2u);
    ASSERT_EQ(DescribeSubseries(dir.path(), names, groups), QStringList());
  }

  std::vector<ImagePosition> Positions() const {
    QStringList paths;
    for (const QString& n : names) paths << dir.filePath(n);
    std::vector<ImagePosition> positions;
    QString failedPath, error;
    EXPECT_TRUE(ReadImagePositions(paths, positions, failedPath, error)) << error.toStdString();
    return positions;
  }

  // Made as the browser makes it: no parent, folder, rows, first row selected.
  std::unique_ptr<TSubseriesDialog> MakeDialog(const std::vector<SubseriesInfo>& rows) const {
    auto dialog = std::make_unique<TSubseriesDialog>();
    dialog->imageFolder = dir.path() + "/";
    dialog->SetSubseries(rows);
    dialog->SelectFirst();
    return dialog;
  }

  QImage Preview(const TSubseriesDialog& dialog) const {
    return dialog.Form().img->pixmap(Qt::ReturnByValue).toImage();
  }

  QTemporaryDir dir;
  QStringList names;
  std::vector<SubseriesInfo> groups;
};

TEST_F(SubseriesDialogTest, ListsTheStacksAndPreviewsTheCurrentRow) {
  auto dialog = MakeDialog(groups);
  const Ui_Dialog& ui = dialog->Form();
  EXPECT_EQ(dialog->windowTitle(), "Subseries selection");
  ASSERT_EQ(ui.lw->rowCount(), 2);
  const QStringList headers{"Slices", "Thickness", "Comment"};
  for (int c = 0; c < 3; ++c) EXPECT_EQ(ui.lw->horizontalHeaderItem(c)->text(), headers[c]);
  const QStringList rows[2] = {{"5", "5.000000", "plain"}, {"5", "5.000000", "soft tissue"}};
  for (int r = 0; r < 2; ++r) {
    for (int c = 0; c < 3; ++c) {
      SCOPED_TRACE(QString("row %1 column %2").arg(r).arg(c).toStdString());
      EXPECT_EQ(ui.lw->item(r, c)->text(), rows[r][c]);
      EXPECT_FALSE(ui.lw->item(r, c)->flags() & Qt::ItemIsEditable);
    }
  }
  EXPECT_EQ(dialog->middleFiles, (QStringList{names[2], names[7]}));

  // Row 0: the file has no window, the preview's defaults apply; DCMTK gets the same window.
  EXPECT_EQ(dialog->selectedRow, 0);
  const QImage first = RenderWithDcmtk(dir.filePath(names[2]), 1000, 4000, dir.path());
  EXPECT_LE(MaxGreyDifference(Preview(*dialog), first), 1);

  // Row 1 made current: its own middle image under its own window.
  ui.lw->selectRow(1);
  EXPECT_EQ(dialog->selectedRow, 1);
  const QImage second = RenderWithDcmtk(dir.filePath(names[7]), 40, 400, dir.path());
  EXPECT_LE(MaxGreyDifference(Preview(*dialog), second), 1);
  EXPECT_GT(MaxGreyDifference(first, second), 10);
}

TEST_F(SubseriesDialogTest, EachWayOutEndsAsItShould) {
  // Three rows, so that a double click on the last row is told apart from the first.
  std::vector<SubseriesInfo> rows = groups;
  rows.push_back(groups[0]);
  struct Case {
    const char* name;
    std::function<void(TSubseriesDialog&)> act;
    int result;
    int selectedRow;
  };
  const Case cases[] = {
      {"OK untouched", [](TSubseriesDialog& d) { QTest::mouseClick(d.Form().b1, Qt::LeftButton); }, QDialog::Accepted,
       0},
      {"double click on row 2",
       [](TSubseriesDialog& d) {
         QTableWidget* lw = d.Form().lw;
         const QPoint at = lw->visualItemRect(lw->item(2, 0)).center();
         QTest::mouseClick(lw->viewport(), Qt::LeftButton, {}, at);
         QTest::mouseDClick(lw->viewport(), Qt::LeftButton, {}, at);
       },
       QDialog::Accepted, 2},
      {"row 1 then OK",
       [](TSubseriesDialog& d) {
         d.Form().lw->selectRow(1);
         QTest::mouseClick(d.Form().b1, Qt::LeftButton);
       },
       QDialog::Accepted, 1},
      {"Cancel", [](TSubseriesDialog& d) { QTest::mouseClick(d.Form().b2, Qt::LeftButton); }, QDialog::Rejected, 0},
      {"Escape", [](TSubseriesDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }, QDialog::Rejected, 0},
      {"window closed", [](TSubseriesDialog& d) { d.close(); }, QDialog::Rejected, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto dialog = MakeDialog(rows);
    dialog->open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    c.act(*dialog);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), c.result);
    if (c.result == QDialog::Accepted) {
      EXPECT_EQ(dialog->selectedRow, c.selectedRow);
    }
  }
}

TEST_F(SubseriesDialogTest, MiddleImageThatDoesNotOpenKeepsThePreviousPicture) {
  std::vector<SubseriesInfo> rows = groups;
  rows[1].middleFile = "gone.dcm";
  const vltest::MessageRecorder messages;
  auto dialog = MakeDialog(rows);
  dialog->show();
  const qint64 before = dialog->Form().img->pixmap(Qt::ReturnByValue).cacheKey();
  ASSERT_FALSE(Preview(*dialog).isNull());
  dialog->Form().lw->selectRow(1);
  EXPECT_EQ(dialog->selectedRow, 1);
  EXPECT_EQ(dialog->Form().img->pixmap(Qt::ReturnByValue).cacheKey(), before);
  EXPECT_TRUE(messages.Messages().empty());
  // Still a choice: OK takes the row without a picture.
  QTest::mouseClick(dialog->Form().b1, Qt::LeftButton);
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  EXPECT_EQ(dialog->selectedRow, 1);

  // An empty list: no rows, no preview, OK still answers row 0.
  TSubseriesDialog empty;
  empty.SetSubseries(std::vector<SubseriesInfo>{});
  empty.SelectFirst();
  EXPECT_EQ(empty.Form().lw->rowCount(), 0);
  EXPECT_TRUE(empty.Form().img->pixmap(Qt::ReturnByValue).isNull());
}

// Mean grey of a rectangle of a picture.
double MeanGrey(const QImage& image, const QRect& rect) {
  double sum = 0;
  for (int y = rect.top(); y <= rect.bottom(); ++y) {
    for (int x = rect.left(); x <= rect.right(); ++x) sum += qGray(image.pixel(x, y));
  }
  return sum / (rect.width() * rect.height());
}

TEST_F(SubseriesDialogTest, WindowShowsPreviewAndSelectedRow) {
  auto dialog = MakeDialog(groups);
  dialog->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
  const Ui_Dialog& ui = dialog->Form();
  const QImage shot = dialog->grab().toImage();
  ASSERT_EQ(shot.size(), dialog->size());

  // The preview fills the label: the label's pixels carry the picture's mean grey.
  const QRect label(ui.img->mapTo(dialog.get(), QPoint(0, 0)), ui.img->size());
  EXPECT_GE(label.width(), 300);
  EXPECT_GE(label.height(), 300);
  EXPECT_NEAR(MeanGrey(shot, label), MeanGrey(Preview(*dialog), Preview(*dialog).rect()), 3.0);
  // The table takes most of the width (80 : 20 with the preview).
  EXPECT_GT(ui.lw->width(), 2 * ui.img->width());

  // The selected row is light grey, the other the dark grey of the table; both at a blank spot
  // of the stretched comment column.
  auto spot = [&](int row) {
    const QRect cell = ui.lw->visualItemRect(ui.lw->item(row, 2));
    return ui.lw->viewport()->mapTo(dialog.get(), QPoint(cell.right() - 10, cell.center().y()));
  };
  const QRgb selected = shot.pixel(spot(0));
  const QRgb other = shot.pixel(spot(1));
  EXPECT_NEAR(qRed(selected), 150, 3);
  EXPECT_EQ(qRed(selected), qBlue(selected));
  EXPECT_LT(qRed(other), 100);
  EXPECT_GT(qRed(other), 40);
  // The header is black with white titles.
  QHeaderView* header = ui.lw->horizontalHeader();
  const QRect headerRect(header->mapTo(dialog.get(), QPoint(0, 0)), header->size());
  const QPoint blank = header->mapTo(dialog.get(), QPoint(header->width() - 5, header->height() / 2));
  EXPECT_LT(qGray(shot.pixel(blank)), 20);
  int bright = 0;
  for (int y = headerRect.top(); y <= headerRect.bottom(); ++y) {
    for (int x = headerRect.left(); x <= headerRect.right(); ++x) bright += qGray(shot.pixel(x, y)) > 160 ? 1 : 0;
  }
  EXPECT_GT(bright, 100) << "no header titles drawn";
}

}  // namespace
