// Filling the studies table with 10,000 studies from the study database, against a QTableView on
// a QStandardItemModel holding the same texts, both hidden, in the same run.  Counter `ratio` is
// ours / reference of the median times (`ours_ms`, `reference_ms`).  Ours also builds each row's
// sortable cells, its age mark, its row buttons and CD menu, and applies the time filter and the
// stored sort.
#include "TStudiesTable.h"
#include "TXmlDatabase.h"

#include "BenchTiming.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDate>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr int kStudies = 10000;
constexpr int kColumns = 12;

using benchtiming::Clock;
using benchtiming::Seconds;

struct Fixture {
  Fixture() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "bench_studies_table";
    static char* argv[] = {name, nullptr};
    app = std::make_unique<QApplication>(argc, argv);
    if (!dir.isValid() || !db.Load(dir.path())) std::abort();
    const QDate first(2015, 1, 1);
    for (int i = 0; i < kStudies; ++i) {
      const QString n = QString::number(i);
      db.AddStudyRow({{"study_instance_UID", "Patient_" + n + "_" + QString::number(i * 7919 % 100000)},
                      {"patient_name", "Patient^" + n},
                      {"patient_id_num", "ID" + n},
                      {"patient_dob", first.addDays(-10000 - i).toString("yyyyMMdd")},
                      {"study_description", "CBCT upper jaw " + n},
                      {"study_datetime", first.addDays(i % 3000).toString("yyyyMMdd")},
                      {"study_accession_no", "A" + n},
                      {"study_modalities", "CT"},
                      {"study_ref_phy_name", "Dr " + n},
                      {"images_count", QString::number(400 + i % 100)},
                      {"study_instance_UID_real", "1.2.826.0.1." + n}});
    }
    QList<StudyRecord> records;
    db.ListStudies("*", records, false);
    const char* const names[kColumns] = {"study_instance_UID", "patient_name",    "patient_id_num",
                                         "study_accession_no", "study_datetime",  "study_description",
                                         "study_modalities",   "images_count",    "study_ref_phy_name",
                                         "patient_dob",        "",                "study_instance_UID_real"};
    for (const StudyRecord& r : records) {
      QStringList row;
      for (const char* name : names) row << r.value(name);
      texts.push_back(row);
    }
  }
  static Fixture& Get() {
    static Fixture fixture;
    return fixture;
  }

  std::unique_ptr<QApplication> app;
  QTemporaryDir dir;
  TXmlDatabase db;
  std::vector<QStringList> texts;
};

void BM_FillStudiesTable(benchmark::State& state) {
  Fixture& f = Fixture::Get();
  std::vector<double> ours, reference;
  for (auto _ : state) {
    {
      TStudiesTable table;
      table.database = &f.db;
      table.SetDataFolder(f.dir.path());
      table.resize(1200, 600);
      const auto t0 = Clock::now();
      table.FillFromDatabase();
      QCoreApplication::processEvents();
      ours.push_back(Seconds(t0, Clock::now()));
      if (table.rowCount() != kStudies) std::abort();
    }
    {
      QTableView view;
      view.resize(1200, 600);
      const auto t0 = Clock::now();
      auto* model = new QStandardItemModel(kStudies, kColumns, &view);
      for (int r = 0; r < kStudies; ++r) {
        for (int c = 0; c < kColumns; ++c) model->setItem(r, c, new QStandardItem(f.texts[size_t(r)][c]));
      }
      view.setModel(model);
      view.setSortingEnabled(true);
      view.sortByColumn(0, Qt::AscendingOrder);
      QCoreApplication::processEvents();
      reference.push_back(Seconds(t0, Clock::now()));
    }
  }
  benchtiming::ReportRatio(state, ours, reference);
}
BENCHMARK(BM_FillStudiesTable)->Unit(benchmark::kMillisecond)->Iterations(benchtiming::Iterations(3));

}  // namespace

BENCHMARK_MAIN();
