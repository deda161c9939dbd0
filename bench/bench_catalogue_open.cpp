// Opening the implant library (TSTLLibraryDatabase::Open: list the collections, load both
// catalogues of each and read them into records) against CXml::LoadFromFile of the same files,
// in the same run.  30 collections whose implant catalogues are 1 to 5 MB.  Counter `ratio` is
// ours / reference of the median times per iteration.
#include "CXml.h"
#include "TGuid.h"
#include "TSTLLibraryDatabase.h"

#include "BenchTiming.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Also the number of manufacturers that BM_CatalogueOpen expects the opened library to report.
const int kCollections = benchtiming::Sized(30, 2);
constexpr int kModels = 20;

using benchtiming::Clock;
using benchtiming::Seconds;

// An implant catalogue of about `megabytes` MB: kModels models of many implants with references.
void FillImplants(CXml& store, int megabytes, int seed) {
  store.SetStringData("NAME", ("Maker " + std::to_string(seed)).c_str());
  // Paths are nested with "::", and a list X is stored as X::X_COUNT plus the entries X::X_0,
  // X::X_1 and so on. The count is written separately, so it has to match the number of entries
  // the loop writes.
  store.SetIntData("MODELS::MODELS_COUNT", kModels);
  // About 700 bytes per implant.
  const int perModel = benchtiming::Sized(megabytes * 1500 / kModels, 10);
  // For 1 MB perModel is 1 * 1500 / 20 = 75, which makes 1500 implants over the 20 models, or
  // about 1.05 MB at 700 bytes each. For 5 MB it is 375 per model and 7500 in all.
  for (int m = 0; m < kModels; ++m) {
    const std::string model = "MODELS::MODELS_" + std::to_string(m) + "::";
    store.SetStringData((model + "NAME").c_str(), ("Model " + std::to_string(m)).c_str());
    store.SetIntData((model + "IMPLANTS::IMPLANTS_COUNT").c_str(), perModel);
    for (int i = 0; i < perModel; ++i) {
      const std::string p = model + "IMPLANTS::IMPLANTS_" + std::to_string(i) + "::";
      // Gives "D3 x 0", "D4 x 1", "D5 x 2", "D3 x 3": the running index keeps the names within a
      // model distinct.
      store.SetStringData((p + "NAME").c_str(), ("D" + std::to_string(3 + i % 3) + " x " + std::to_string(i)).c_str());
      store.SetStringData((p + "GUID").c_str(), TGuid::Create().ToText().c_str());
      store.SetDoubleData((p + "DIAMETER").c_str(), 3.5 + i % 3);
      store.SetDoubleData((p + "LENGTH").c_str(), 8 + i % 7);
      store.SetDoubleData((p + "CONNECTOR_HEIGHT").c_str(), 0.5 * (i % 4));
      store.SetIntData((p + "COLOR").c_str(), 0xffcc00);
      store.SetStringData((p + "SLEEVE_STRING").c_str(), "sleeve 5.0 / 10 mm");
      store.SetStringData((p + "GUIDE_STRING").c_str(), "guide 2.8 mm");
      store.SetStringData((p + "MODEL_STRING").c_str(), "model");
      for (const char* list : {"ABREF", "SCREF", "IAREF"}) {
        // For ABREF this ends in "ABREF::ABREF", to which "_COUNT" or "_0" is added. Three lists
        // of three make nine references per implant, each a newly created GUID and not one taken
        // from an entry of the catalogues.
        const std::string l = p + list + "::" + list;
        store.SetIntData((l + "_COUNT").c_str(), 3);
        for (int r = 0; r < 3; ++r) store.SetStringData((l + "_" + std::to_string(r)).c_str(), TGuid::Create().ToText().c_str());
      }
    }
  }
}

// Writes 2 companies x 10 types x 20 sizes = 400 entries. This number isn't scaled down by Sized,
// unlike the implants.
void FillAbutments(CXml& store) {
  store.SetIntData("COMPANIES::COMPANIES_COUNT", 2);
  for (int c = 0; c < 2; ++c) {
    const std::string company = "COMPANIES::COMPANIES_" + std::to_string(c) + "::";
    store.SetStringData((company + "NAME").c_str(), ("Company " + std::to_string(c)).c_str());
    store.SetIntData((company + "ABUTMENTS::ABUTMENTS_COUNT").c_str(), 10);
    for (int t = 0; t < 10; ++t) {
      const std::string type = company + "ABUTMENTS::ABUTMENTS_" + std::to_string(t) + "::";
      store.SetStringData((type + "NAME").c_str(), ("Type " + std::to_string(t)).c_str());
      store.SetIntData((type + "SIZES::SIZES_COUNT").c_str(), 20);
      for (int s = 0; s < 20; ++s) {
        const std::string size = type + "SIZES::SIZES_" + std::to_string(s) + "::";
        store.SetStringData((size + "NAME").c_str(), ("Size " + std::to_string(s)).c_str());
        store.SetStringData((size + "GUID").c_str(), TGuid::Create().ToText().c_str());
        store.SetDoubleData((size + "ANGLE").c_str(), 15.0 * (s % 3));
        store.SetIntData((size + "COLOR").c_str(), 7);
      }
    }
  }
}

// Builds the library folder on disk that both sides read. Failures abort the program, as there is
// no benchmark state here to report them to.
struct Fixture {
  Fixture() {
    if (!dir.isValid()) std::abort();
    // Five catalogues of 1-5 MB, each saved into six collections.
    std::vector<std::unique_ptr<CXml>> implants;
    for (int mb = 1; mb <= 5; ++mb) {
      implants.emplace_back(new CXml);
      FillImplants(*implants.back(), mb, mb);
    }
    CXml abutments;
    FillAbutments(abutments);
    for (int c = 0; c < kCollections; ++c) {
      const QString folder = dir.filePath("stldb/Collection " + QString::number(c));
      QDir().mkpath(folder);
      // Collection 7 gets catalogue 7 % 5 = 2, the one of 3 MB. With only two collections just the
      // 1 and 2 MB catalogues are saved. Collections that share a catalogue also share its GUIDs.
      // Note the result codes: success is 1 for SaveToFile but 0 for LoadFromFile.
      if (implants[size_t(c % 5)]->SaveToFile(folder + "/implant_manufacturers.cxml") != 1) std::abort();
      if (abutments.SaveToFile(folder + "/abutment_manufacturers.cxml") != 1) std::abort();
      files.push_back(folder + "/implant_manufacturers.cxml");
      files.push_back(folder + "/abutment_manufacturers.cxml");
    }
  }

  // Built on the first call, before any timing starts, and shared by later calls; the temporary
  // folder is removed when the static is destroyed at program exit.
  static Fixture& Get() {
    static Fixture fixture;
    return fixture;
  }

  QTemporaryDir dir;
  std::vector<QString> files;
};

void BM_CatalogueOpen(benchmark::State& state) {
  Fixture& f = Fixture::Get();
  const QString library = f.dir.filePath("stldb");
  std::vector<double> ours, reference;
  benchtiming::RunAlternating(
      state,
      [&] {
        // A new database each round, so Open never finds collections from the round before. Its
        // construction, the check of the names and its destruction are outside the timed span.
        TSTLLibraryDatabase db;
        const auto t0 = Clock::now();
        db.Open(library);
        const auto t1 = Clock::now();
        TSTLLibraryDatabase::Texts names;
        if (db.GetManufacturers(names) != kCollections) state.SkipWithError("collections missing");
        return Seconds(t0, t1);
      },
      [&] {
        const auto t0 = Clock::now();
        for (const QString& file : f.files) {
          // One document per file, destroyed at the end of each pass, so the reference time
          // includes freeing the trees as well as parsing them.
          CXml store;
          if (store.LoadFromFile(file) != 0) state.SkipWithError("load failed");
          benchmark::DoNotOptimize(store.FirstChild());
        }
        return Seconds(t0, Clock::now());
      },
      ours, reference);
  benchtiming::ReportRatio(state, ours, reference);
}
BENCHMARK(BM_CatalogueOpen)->Iterations(benchtiming::Iterations(7))->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
