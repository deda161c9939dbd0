// The implant STL library: opening the library database against reading the same catalogue
// files with the store reader alone, and one manufacturer click of the planner's library dialog
// (the whole cascade down to an implant, its trees included) against the same library queries
// called directly.  Counter `ratio` is ours / reference of the median times.
//
// Data: 30 generated collections (3 in a smoke run), each one manufacturer with 50 models of 60
// implants (about 1.4 MB of catalogue) and one abutment company, framed as the store files are.

#include "BenchTiming.h"
#include "CXml.h"
#include "MessageSink.h"
#include "TGuid.h"
#include "TSTLLibraryDatabase.h"
#include "TSTLWidget.h"
#include "TTreeWidget.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace {

using benchtiming::Clock;
using benchtiming::Seconds;

// A leaf states the byte count of its value in the opening tag: Leaf("NAME", "Maker 0") gives
// <NAME len=7>Maker 0</NAME> and a line end. The count comes from value.size(), so it stays right
// for names of any length.
std::string Leaf(const std::string& name, const std::string& value) {
  return "<" + name + " len=" + std::to_string(value.size()) + ">" + value + "</" + name + ">\r\n";
}
// A parent element carries no length. Its children must already be framed by Leaf or Inner, each
// ending in its own line break.
std::string Inner(const std::string& name, const std::string& children) {
  return "<" + name + ">\r\n" + children + "</" + name + ">\r\n";
}

// `folder` doubles as the mark that the files have been written; `files` lists them in writing
// order, two per collection, for the reference reader.
struct Library {
  QString folder;
  std::vector<QString> files;
};

// Writes the catalogue on the first call and returns the same one afterwards, so both benchmarks
// share its files and the GUIDs drawn for them. The first call must come after main has set
// VARNOLITH_DATA_DIR.
Library& TheLibrary() {
  static Library library;
  if (!library.folder.isEmpty()) return library;
  library.folder = TSTLWidget::LibraryRootFolder() + "/stldb";
  const int collections = benchtiming::Sized(30, 3);
  const int models = benchtiming::Sized(50, 2);
  const int implants = benchtiming::Sized(60, 5);
  // One GUID serves as the abutment size of the whole library: each implant's ABREF_0 names it and
  // each collection's SIZES_0 carries it, so every reference has a matching entry.
  const std::string size = TGuid::Create().ToText();
  for (int c = 0; c < collections; ++c) {
    const std::string maker = "Maker " + std::to_string(c);
    std::string modelList = Leaf("MODELS_COUNT", std::to_string(models));
    for (int m = 0; m < models; ++m) {
      std::string implantList = Leaf("IMPLANTS_COUNT", std::to_string(implants));
      for (int i = 0; i < implants; ++i) {
        // The first number cycles through four values while the second grows with i, which keeps
        // names unique within a model: i = 5 gives "4.5 x 11 mm". The DIAMETER and LENGTH leaves
        // below stay at 3.5 and 10 whatever the name says.
        const std::string name = std::to_string(3 + i % 4) + ".5 x " + std::to_string(6 + i) + " mm";
        const std::string guid = TGuid::Create().ToText();
        if (c == 0 && m == 0) {
          // The clicked manufacturer's first model has its stored files, so the click reaches an implant.
          const QString kind = library.folder + "/" + QString::fromStdString(maker) + "/implant";
          QDir().mkpath(kind);
          // The file is named after the GUID written into the catalogue entry below, which ties
          // the two together.
          QFile stl(kind + "/" + QString::fromStdString(guid) + ".stl");
          stl.open(QIODevice::WriteOnly);
          // A solid without facets: the file exists but adds no triangles to the click.
          stl.write("solid x\nendsolid x\n");
        }
        implantList += Inner("IMPLANTS_" + std::to_string(i),
                             Leaf("NAME", name) + Leaf("GUID", guid) + Leaf("DIAMETER", "3.5") +
                                 Leaf("LENGTH", "10") + Leaf("CONNECTOR_HEIGHT", "1.5") + Leaf("COLOR", "12632256") +
                                 Leaf("SLEEVE_STRING", "Sleeve " + name) + Leaf("GUIDE_STRING", "Guide " + name) +
                                 Inner("ABREF", Leaf("ABREF_COUNT", "1") + Leaf("ABREF_0", size)) +
                                 Inner("SCREF", Leaf("SCREF_COUNT", "0")) + Inner("IAREF", Leaf("IAREF_COUNT", "0")));
      }
      modelList += Inner("MODELS_" + std::to_string(m),
                         Leaf("NAME", "Model " + std::to_string(m)) + Inner("IMPLANTS", implantList));
    }
    const QString dir = library.folder + "/" + QString::fromStdString(maker);
    QDir().mkpath(dir);
    // The text ends in a zero byte. It is added as a one-character string because appending the
    // literal "\0" would add nothing.
    const std::string implantText = Leaf("NAME", maker) + Inner("MODELS", modelList) + std::string(1, '\0');
    const std::string sizes = Inner("SIZES", Leaf("SIZES_COUNT", "1") +
                                                 Inner("SIZES_0", Leaf("NAME", "GH 1") + Leaf("GUID", size) +
                                                                      Leaf("ANGLE", "0") + Leaf("COLOR", "7")));
    // The abutment company takes the manufacturer's own name and offers one abutment with one
    // size.
    const std::string abutmentText =
        Leaf("NAME", "parts") +
        Inner("COMPANIES", Leaf("COMPANIES_COUNT", "1") +
                               Inner("COMPANIES_0", Leaf("NAME", maker) +
                                                        Inner("ABUTMENTS", Leaf("ABUTMENTS_COUNT", "1") +
                                                                               Inner("ABUTMENTS_0", Leaf("NAME", "Straight") + sizes)))) +
        std::string(1, '\0');
    for (const auto& [file, text] : {std::pair<QString, std::string>{"implant_manufacturers.cxml", implantText},
                                     {"abutment_manufacturers.cxml", abutmentText}}) {
      QFile out(dir + "/" + file);
      out.open(QIODevice::WriteOnly);
      // Written by explicit size, so the closing zero byte reaches the file too.
      out.write(text.data(), qint64(text.size()));
      library.files.push_back(dir + "/" + file);
    }
  }
  return library;
}

void BM_DatabaseOpen(benchmark::State& state) {
  const Library& library = TheLibrary();
  std::vector<double> ours, reference;
  size_t manufacturers = 0;
  // Only Open is timed. The database is constructed before the clock starts, and the manufacturer
  // count, which shows that the catalogue was really read, is taken after it stops.
  const auto oursSide = [&]() {
    TSTLLibraryDatabase db;
    const auto start = Clock::now();
    db.Open(library.folder);
    const double seconds = Seconds(start, Clock::now());
    TSTLLibraryDatabase::Texts names;
    manufacturers = size_t(db.GetManufacturers(names));
    return seconds;
  };
  // Parses every file with a fresh CXml, 60 files in a full run (30 collections of two), without
  // building a database from them.
  const auto referenceSide = [&]() {
    const auto start = Clock::now();
    for (const QString& file : library.files) {
      CXml xml;
      benchmark::DoNotOptimize(xml.LoadFromFile(file));
    }
    return Seconds(start, Clock::now());
  };
  benchtiming::RunAlternating(state, oursSide, referenceSide, ours, reference);
  benchtiming::ReportRatio(state, ours, reference);
  state.counters["manufacturers"] = double(manufacturers);
}
BENCHMARK(BM_DatabaseOpen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(benchtiming::Iterations(7));

void BM_ManufacturerClick(benchmark::State& state) {
  // The files must be on disk before the dialog is constructed.
  TheLibrary();
  TSTLWidget dialog;
  TTreeWidget* makers = dialog.Tree("MANUFACTURER");
  QTreeWidgetItem* item = makers->topLevelItem(0);
  // The name in column 1 is the key for the reference's queries, so both sides work on the same
  // manufacturer.
  const std::string maker = item->data(1, Qt::EditRole).toString().toStdString();
  // The dialog's own database, so the reference needs no second opening and queries the same data.
  const TSTLLibraryDatabase& db = dialog.Database();
  std::vector<double> ours, reference;
  const auto oursSide = [&]() {
    item = makers->topLevelItem(0);
    // A click on the chosen manufacturer clears the choice, so from the second round on the timed
    // click would otherwise measure a deselection. This extra click stays outside the timing.
    if (!dialog.CurrentChoice().implantManufacturer.isEmpty()) dialog.manufacturerSelected(item, 0);  // deselect
    // Fetched again, so that the timed click does not rest on an item pointer taken before the
    // deselection.
    item = makers->topLevelItem(0);
    const auto start = Clock::now();
    dialog.manufacturerSelected(item, 0);
    return Seconds(start, Clock::now());
  };
  // Repeats the cascade's queries without any widgets, following the first model and the first
  // length. Both lists must be non-empty, since front() is taken unchecked.
  const auto referenceSide = [&]() {
    const auto start = Clock::now();
    TSTLLibraryDatabase::Texts models, implants, lengths, t;
    db.GetModels(maker, models);
    db.GetImplants(maker, models.front(), implants);
    std::vector<std::string> labels;
    for (const std::string& e : implants) {
      // The text before the first space, so "4.5 x 11 mm" gives "4.5"; a name without a space is
      // kept whole. Repeated labels are dropped, and the 60 generated names of a model share four.
      const std::string label = e.substr(0, e.find(' '));
      if (std::find(labels.begin(), labels.end(), label) == labels.end()) labels.push_back(label);
    }
    db.GetLengths(maker, models.front(), std::string(), lengths);
    const std::string implant = lengths.front();
    db.GetImplantFile(maker, models.front(), implant, t);
    db.GetImplantConnectorHeight(maker, models.front(), implant, t);
    db.GetImplantColor(maker, models.front(), implant, t);
    db.GetImplantSleeveString(maker, models.front(), implant, t);
    db.GetImplantGuideString(maker, models.front(), implant, t);
    db.GetAbutmentCompanies(maker, models.front(), implant, t);
    db.GetScanAbutments(maker, models.front(), implant, std::string(), t);
    db.GetImplantAnalogueCompanies(maker, models.front(), implant, t);
    benchmark::DoNotOptimize(t.size());
    return Seconds(start, Clock::now());
  };
  benchtiming::RunAlternating(state, oursSide, referenceSide, ours, reference);
  benchtiming::ReportRatio(state, ours, reference);
  // 1 when the last click got as far as an implant; 0 means the cascade stopped early and the
  // ratio compares unequal work.
  state.counters["implant_chosen"] = dialog.CurrentChoice().implantName.isEmpty() ? 0 : 1;
}
BENCHMARK(BM_ManufacturerClick)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(benchtiming::Iterations(15));

}  // namespace

int main(int argc, char** argv) {
  // Qt reads the platform when the application object is built, so this must come first. A
  // platform set by the caller is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir data;
  // Set before any benchmark runs, so that the library is generated under the temporary folder,
  // which is removed when main returns.
  qputenv("VARNOLITH_DATA_DIR", data.path().toLocal8Bit());
  // Messages are answered with OK at once, so none waits for a user during a run.
  vl::SetMessageSink([](const vl::MessageRequest&) { return int(QMessageBox::Ok); });
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
