// The PDF implant report judged by poppler's tools and qpdf, and the settings files read by
// python's configparser.

#include "../ReportFixture.h"
#include "CXml.h"
#include "GlobalSettings.h"
#include "ImplantReportSettings.h"
#include "TBitmap.h"
#include "TImplantReportAdvanced.h"
#include "TImplantReportItem.h"
#include "TImplantReportPage.h"
#include "TestSupport.h"
#include "Ui_implantReportAdvanced.h"

#include <QDialog>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Blocks for up to two minutes and returns standard output only. If the program does not start or
// runs out of time, the result is empty and exitCode is left untouched; the QProcess destructor
// then kills a process that is still running.
QString RunTool(const QString& program, const QStringList& arguments, int* exitCode = nullptr) {
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForFinished(120000)) return QString();
  if (exitCode) *exitCode = process.exitCode();
  return QString::fromLocal8Bit(process.readAllStandardOutput());
}

// Mean of |a - b| over the grey values of both pictures reduced to a 263 x 186 grid.
double MeanDifference(const QImage& a, const QImage& b) {
  // An eighth of the 2104 x 1488 page picture in each direction. Smooth scaling to this grid
  // averages out differences in edge smoothing and a size that is off by one pixel.
  const QSize grid(263, 186);
  // Ignoring the aspect ratio gives both pictures exactly the grid's size, so the loops below stay
  // inside them.
  const QImage x = a.convertToFormat(QImage::Format_Grayscale8).scaled(grid, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  const QImage y = b.convertToFormat(QImage::Format_Grayscale8).scaled(grid, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  double sum = 0;
  for (int r = 0; r < grid.height(); ++r)
    for (int c = 0; c < grid.width(); ++c) sum += std::abs(qGray(x.pixel(c, r)) - qGray(y.pixel(c, r)));
  // The result runs from 0 for equal pictures to 255 for black against white.
  return sum / (grid.width() * grid.height());
}

// The thirteen pages are information, overview, two of details, two of pictures, one for the pins
// and six for the implants.
TEST(ImplantReportPeer, ThirteenLandscapePagesOnePicturePerPageThatPopplerRendersAsComposed) {
  vltest::App();
  GlobalSettingsOpen();
  QTemporaryDir folder;
  CXml report;
  CXml settings;
  reportfixture::WriteReport(report, 6, 2);
  reportfixture::WriteSettings(settings);
  // CreateReport takes file paths, so both stores go to disk first.
  ASSERT_EQ(report.SaveToFile(folder.filePath("implantReport.xml")), 1);
  ASSERT_EQ(settings.SaveToFile(folder.filePath("implantSettings.xml")), 1);
  {
    // The inner block ends the life of this QSettings, whose destructor writes the file, before
    // the composer runs.
    QSettings ini(folder.filePath("implantSettings.ini"), QSettings::IniFormat);
    ini.setValue("PatientName", "Jane Roe");
  }
  const QString pdf = folder.filePath("report.pdf");
  // Replaces the file dialog so the test runs unattended. The lambda captures pdf by reference, so
  // it is usable only while this test's locals exist.
  TImplantReportAdvanced::PdfFileChooser() = [&](QWidget*, const QString&, const QString&, const QString&) { return pdf; };
  TImplantReportAdvanced composer;
  composer.SetLayoutFile(reportfixture::ShippedLayout());
  ASSERT_EQ(composer.CreateReport(folder.filePath("implantSettings.xml"), folder.filePath("implantReport.xml")),
            TImplantReportAdvanced::Outcome::Saved);
  TImplantReportAdvanced::PdfFileChooser() = nullptr;

  const QString info = RunTool("pdfinfo", {pdf});
  EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+13\\n"))) << info.toStdString();
  // 297 x 210 mm exactly, not the whole points Qt 5's writer gives the page box.
  EXPECT_TRUE(info.contains("Page size:       841.89 x 595.28 pts")) << info.toStdString();

  // pdfimages prints two heading lines before the rows, and mid(2) drops them.
  const QStringList rows = RunTool("pdfimages", {"-list", pdf}).split('\n', Qt::SkipEmptyParts).mid(2);
  ASSERT_EQ(rows.size(), 13) << "one page picture per page";
  for (int i = 0; i < rows.size(); ++i) {
    // simplified reduces the column padding to single spaces, so the split gives no empty fields.
    // Field 0 is the page, 3 the width and 4 the height.
    const QStringList fields = rows[i].simplified().split(' ');
    ASSERT_GE(fields.size(), 5);
    EXPECT_EQ(fields[0].toInt(), i + 1);
    // At 180 dpi, 297 mm is 297 / 25.4 * 180 = 2104.7 and 210 mm is 1488.2; both are cut to whole
    // pixels.
    EXPECT_EQ(fields[3], "2104");
    EXPECT_EQ(fields[4], "1488");
  }
  // Starts at -1 so that a qpdf that never ran fails the check instead of passing as 0.
  int qpdfCode = -1;
  RunTool("qpdf", {"--check", pdf}, &qpdfCode);
  EXPECT_EQ(qpdfCode, 0);

  // Page 3 as poppler renders it against the page bitmap the composer draws.
  EXPECT_EQ(composer.Pages()[2]->FindItem(12)->text, QStringLiteral("Page 3/13"));
  // Page indexes count from zero, so 2 is the page poppler calls 3.
  composer.RenderPage(2);
  const QImage composed = composer.Pages()[2]->Canvas()->toImage();
  // The resolution equals the composer's 180 dpi, so the pictures can be compared directly. With
  // -singlefile the name gets no page number, which makes the output page3.png.
  RunTool("pdftoppm", {"-f", "3", "-l", "3", "-r", "180", "-png", "-singlefile", pdf, folder.filePath("page3")});
  const QImage rendered(folder.filePath("page3.png"));
  ASSERT_FALSE(rendered.isNull());
  // One pixel of tolerance, because the page is not a whole number of pixels wide and the two
  // programs may round it differently.
  EXPECT_LE(std::abs(rendered.width() - composed.width()), 1);
  EXPECT_LE(std::abs(rendered.height() - composed.height()), 1);
  EXPECT_LT(MeanDifference(rendered, composed), 3.0);
  // And it is not a blank page.
  QImage white(composed.size(), QImage::Format_RGB32);
  white.fill(Qt::white);
  // Two blank pages would also pass the comparison above with a difference of 0.
  EXPECT_GT(MeanDifference(composed, white), 5.0);
}

TEST(ImplantReportPeer, ConfigParserReadsTheSettingsIniAndThePatientInformation) {
  vltest::App();
  QTemporaryDir folder;
  QDialog dialog;
  Ui_implantReportAdvanced form;
  form.setupUi(&dialog);
  // The comma is there to bring out the quoting that the expected text shows; the other two values
  // have none.
  form.nameTxt->setText(QStringLiteral("Roe, Jane"));
  form.projectNameTxt->setText(QStringLiteral("Upper jaw"));
  form.physicianTxt->setText(QStringLiteral("Dr. Who"));
  const QString ini = folder.filePath("implantSettings.ini");
  ASSERT_TRUE(implantreport::WriteSettingsIni(form, ini));
  const QString script = QStringLiteral(
      "import configparser, sys\n"
      "c = configparser.ConfigParser(interpolation=None)\n"
      "c.optionxform = str\n"
      "c.read(sys.argv[1])\n"
      "g = c['General']\n"
      "print(g['PatientName'] + '|' + g['ProjectName'] + '|' + g['DoctorName'])\n");
  // trimmed removes the line end that print adds. If Python does not start, the text is empty and
  // the comparison fails.
  const QString out = RunTool("/usr/bin/python3", {"-c", script, ini}).trimmed();
  // QSettings quotes a value holding a comma; configparser keeps the quotes.
  EXPECT_EQ(out, QStringLiteral("\"Roe, Jane\"|Upper jaw|Dr. Who"));
}

}  // namespace
