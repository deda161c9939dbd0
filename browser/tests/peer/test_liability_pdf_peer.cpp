// The printed liability release form read back by independent tools: poppler's pdfinfo (one A4
// page), pdfimages (one raster of 1488 x 2104 pixels, A4 at 180 dpi) and pdftoppm with the
// tesseract OCR engine, which must find the heading, the names and a centre name with markup
// printed verbatim, each word inside the box of the item that holds it.

#include "../../liability/tests/LiabilityFixture.h"
#include "TLiabilityForm.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRectF>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <cmath>
#include <map>

namespace {

QByteArray RunTool(const QString& program, const QStringList& arguments) {
  QProcess process;
  // One thread: tesseract's OpenMP threads crawl on a machine busy with parallel tests.
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("OMP_THREAD_LIMIT", "1");
  process.setProcessEnvironment(env);
  process.start(program, arguments);
  if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
    ADD_FAILURE() << program.toStdString() << ": " << process.readAllStandardError().toStdString();
    return QByteArray();
  }
  return process.readAllStandardOutput();
}

// Word boxes of tesseract's TSV output, by word text (the first of equal words).
std::map<QString, QRect> WordBoxes(const QByteArray& tsv) {
  std::map<QString, QRect> boxes;
  for (const QByteArray& line : tsv.split('\n')) {
    const QList<QByteArray> f = line.split('\t');
    if (f.size() < 12 || f[0] != "5") continue;
    const QString word = QString::fromUtf8(f[11]).trimmed();
    if (word.isEmpty() || boxes.count(word)) continue;
    boxes[word] = QRect(f[6].toInt(), f[7].toInt(), f[8].toInt(), f[9].toInt());
  }
  return boxes;
}

// An item's box in pixels of the A4 page at 180 dpi.
QRectF ItemBox(double left, double top, double width, double height) {
  const double w = 210.0 / 25.4 * 180.0;
  const double h = 297.0 / 25.4 * 180.0;
  return QRectF(w * left / 100.0, h * top / 100.0, w * width / 100.0, h * height / 100.0);
}

TEST(LiabilityPdfPeer, OnePageA4RasterWithTheTextsInTheirBoxes) {
  for (const char* tool : {"pdfinfo", "pdfimages", "pdftoppm", "tesseract"}) {
    if (QStandardPaths::findExecutable(tool).isEmpty()) GTEST_SKIP() << tool << " is not installed";
  }
  vltest::App();
  vltest::liability::LiabilityFolder folder;
  folder.SetBrowserValue("LastLiabilitySetting", "Alpha Center");
  const QString pdf = folder.Path() + "liability.pdf";
  TLiabilityForm form;
  form.SetDataFolder(folder.Path());
  form.SetPrinterPaper(180, 210, 297);
  form.SetFormData(pdf, "Alice Smith", "Bob Jones", "Upper jaw", "12/01/2026");
  QTimer::singleShot(0, [&form] { form.SettingsUi().okButton->click(); });
  ASSERT_TRUE(form.ShowSettingsDialog());

  const QString info = QString::fromUtf8(RunTool("pdfinfo", {pdf}));
  EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+1\\n"))) << info.toStdString();
  const QRegularExpressionMatch size = QRegularExpression("Page size:\\s+([0-9.]+) x ([0-9.]+) pts").match(info);
  ASSERT_TRUE(size.hasMatch()) << info.toStdString();
  EXPECT_EQ(std::lround(size.captured(1).toDouble()), 595);
  EXPECT_EQ(std::lround(size.captured(2).toDouble()), 842);

  // Header, rule, then one row per image: page, num, type, width, height, ...
  const QList<QByteArray> rows = RunTool("pdfimages", {"-list", pdf}).trimmed().split('\n');
  ASSERT_EQ(rows.size(), 3) << "one image";
  const QList<QByteArray> image = rows[2].simplified().split(' ');
  ASSERT_GE(image.size(), 5);
  EXPECT_EQ(image[3], "1488");
  EXPECT_EQ(image[4], "2104");

  QTemporaryDir scratch;
  ASSERT_TRUE(scratch.isValid());
  RunTool("pdftoppm", {"-r", "180", "-png", "-singlefile", pdf, scratch.path() + "/page"});
  const QString png = scratch.path() + "/page.png";
  const QString text = QString::fromUtf8(RunTool("tesseract", {png, "stdout", "--psm", "3"}));
  for (const char* expected : {"CT Surgical Guide Liability Release Form", "Alice Smith", "Bob Jones",
                               vltest::liability::kMarkupCentre, "Upper jaw",
                               // The last lines of boxes too small for their texts at the set size.
                               "lab@doe.example", "during the live planning."}) {
    EXPECT_TRUE(text.contains(expected)) << expected << "\n" << text.toStdString();
  }

  // Words where their items are: the heading, the statement and the centre's contact block.
  const std::map<QString, QRect> boxes = WordBoxes(RunTool("tesseract", {png, "stdout", "tsv"}));
  const struct {
    const char* word;
    QRectF item;
  } places[] = {
      {"Liability", ItemBox(25, 5, 50, 2)},
      {"INSPECTED", ItemBox(10, 46, 80, 4)},
      {"Bob", ItemBox(10, 46, 80, 4)},
      {"Tel", ItemBox(10, 83, 80, 4)},
      {"ACCEPT,", ItemBox(10, 71, 80, 2)},
  };
  for (const auto& place : places) {
    const auto found = boxes.find(place.word);
    if (found == boxes.end()) {
      ADD_FAILURE() << place.word << " not read";
      continue;
    }
    EXPECT_TRUE(place.item.contains(QRectF(found->second))) << place.word;
  }
}

}  // namespace
