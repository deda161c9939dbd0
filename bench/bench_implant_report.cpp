// The PDF implant report: the composer builds and prints a report of six implants and two pins
// (13 pages) from its work files, against a plain QPrinter/QPainter loop that prints as many
// 180 dpi pages of the same size, each a white page bitmap with the same pictures drawn into it,
// in the same run.  Both write a PDF into the same private folder; each iteration runs both, in
// alternating order.
//
// Counters: `ratio` (ours / reference of the median times) and `memory_ratio`, the peak resident
// memory each side added over what the process held before it (`ours_peak_mb`,
// `reference_peak_mb`, medians; the peak is reset through /proc/self/clear_refs before each side).
// Aim: both at or below 1.5.
//
// Small mode (the smoke run of every benchmark): one implant (5 pages), 2 iterations.

#include "../planner/tools/report/tests/ReportFixture.h"
#include "CXml.h"
#include "GlobalSettings.h"
#include "TImplantReportAdvanced.h"

#include "BenchMemory.h"
#include "BenchTiming.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPainter>
#include <QPageSize>
#include <QPrinter>
#include <QTemporaryDir>

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using benchtiming::Clock;
using benchtiming::Median;
using benchtiming::Seconds;

bool Small() { return benchtiming::Smoke(); }

using benchmemory::Measure;
using benchmemory::Measured;

// Every picture of the report data store, in store order.
void CollectPictures(const CXml& node, std::vector<QImage>& out) {
  for (const CXml* child = node.FirstChild(); child; child = child->NextSibling()) {
    if (child->HasValue() && child->Length() > 2 && child->Value()[0] == 'B' && child->Value()[1] == 'M') {
      QImage image;
      if (image.loadFromData(reinterpret_cast<const uchar*>(child->Value()), child->Length())) out.push_back(image);
    }
    CollectPictures(*child, out);
  }
}

void BM_ImplantReportPdf(benchmark::State& state) {
  GlobalSettingsOpen();
  QTemporaryDir folder;
  const int implants = Small() ? 1 : 6;
  const int pins = Small() ? 0 : 2;
  CXml report;
  CXml settings;
  reportfixture::WriteReport(report, implants, pins);
  reportfixture::WriteSettings(settings);
  const QString reportPath = folder.filePath("implantReport.xml");
  const QString settingsPath = folder.filePath("implantSettings.xml");
  report.SaveToFile(reportPath);
  settings.SaveToFile(settingsPath);
  std::vector<QImage> pictures;
  CollectPictures(report, pictures);
  const QString oursPdf = folder.filePath("ours.pdf");
  const QString referencePdf = folder.filePath("reference.pdf");
  TImplantReportAdvanced::PdfFileChooser() = [&](QWidget*, const QString&, const QString&, const QString&) {
    return oursPdf;
  };
  int pages = 0;
  {
    TImplantReportAdvanced probe;
    probe.SetLayoutFile(reportfixture::ShippedLayout());
    CXml loadedSettings, loadedReport;
    loadedSettings.LoadFromFile(settingsPath);
    loadedReport.LoadFromFile(reportPath);
    probe.settingsStore = &loadedSettings;
    probe.reportStore = &loadedReport;
    probe.ComposePages();
    pages = static_cast<int>(probe.Pages().size());
  }

  std::vector<double> oursTimes, referenceTimes, oursPeaks, referencePeaks;
  const auto oursSide = [&] {
    const Measured m = Measure([&] {
      TImplantReportAdvanced composer;
      composer.SetLayoutFile(reportfixture::ShippedLayout());
      if (composer.CreateReport(settingsPath, reportPath) != TImplantReportAdvanced::Outcome::Saved)
        state.SkipWithError("report not written");
    });
    oursPeaks.push_back(m.peakMiB);
    return m.seconds;
  };
  const auto referenceSide = [&] {
    const Measured m = Measure([&] {
      QPrinter printer(QPrinter::HighResolution);
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setResolution(180);
      printer.setPageSize(QPageSize(QSizeF(297, 210), QPageSize::Millimeter, QString(), QPageSize::ExactMatch));
      printer.setFullPage(true);
      printer.setOutputFileName(referencePdf);
      QPainter painter(&printer);
      const int perPage = static_cast<int>(pictures.size()) / std::max(1, pages) + 1;
      for (int page = 0; page < pages; ++page) {
        QImage bitmap(2104, 1488, QImage::Format_ARGB32_Premultiplied);
        bitmap.fill(Qt::white);
        QPainter canvas(&bitmap);
        canvas.setRenderHint(QPainter::SmoothPixmapTransform);
        for (int k = 0; k < perPage; ++k) {
          const QImage& picture = pictures[static_cast<size_t>((page * perPage + k) % pictures.size())];
          const QRect box(60 + (k % 4) * 500, 200 + (k / 4) * 400, 480, 380);
          canvas.drawImage(box, picture.scaled(box.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
        }
        canvas.end();
        painter.drawImage(0, 0, bitmap);
        if (page + 1 < pages) printer.newPage();
      }
    });
    referencePeaks.push_back(m.peakMiB);
    return m.seconds;
  };
  benchtiming::RunAlternating(state, oursSide, referenceSide, oursTimes, referenceTimes);
  benchtiming::ReportRatio(state, oursTimes, referenceTimes);
  benchmemory::ReportPeaks(state, oursPeaks, referencePeaks);
  state.counters["pages"] = pages;
  TImplantReportAdvanced::PdfFileChooser() = nullptr;
}

BENCHMARK(BM_ImplantReportPdf)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(Small() ? 2 : 8);

}  // namespace

int main(int argc, char** argv) {
  mallopt(M_MMAP_THRESHOLD, 1 << 20);
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
