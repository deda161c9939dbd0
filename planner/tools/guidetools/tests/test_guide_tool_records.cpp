// The guide-tool library's records on files other programs read and write: python3's
// configparser reads what the settings library writes and writes what the readers take; the
// values a sleeve and a model tool hand an implant and a fixation pin, with the defaults of absent
// keys, the flags as signs and names matched without regard to case; drill lengths, sleeve names
// and the names of project copies.

#include "GuideToolRecords.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

namespace {

using namespace vl::guidetools;

// Runs python3 with the script and arguments; its standard output, or "<failed>".
QString Python(const QString& script, const QStringList& arguments) {
  QProcess python;
  python.start("python3", QStringList{"-c", script} + arguments);
  // A missing python3, a time-out and a script error all end here. The error text follows the mark
  // so that a failing check can show it.
  if (!python.waitForFinished(20000) || python.exitCode() != 0)
    return "<failed> " + QString::fromLocal8Bit(python.readAllStandardError());
  // Trimming drops the newline of the last print, so splitting the result into lines leaves no
  // empty entry at the end.
  return QString::fromUtf8(python.readAllStandardOutput()).trimmed();
}

// Writes the INI file with configparser, keys kept as written; `sections` is a Python dict.
bool WriteWithConfigParser(const QString& path, const QString& sections) {
  // By default configparser lowercases keys, so optionxform is replaced to keep names like
  // dExtSleeve. The script prints nothing on success, which makes the failure mark the only sign
  // to test for.
  return !Python("import configparser, ast, sys\n"
                 "c = configparser.ConfigParser(interpolation=None)\n"
                 "c.optionxform = str\n"
                 "c.read_dict(ast.literal_eval(sys.argv[2]))\n"
                 "with open(sys.argv[1], 'w') as f: c.write(f)\n",
                 {path, sections})
              .startsWith("<failed>");
}

// Every test gets a fresh temporary folder, so files of the same name in two tests do not meet.
class GuideToolRecords : public ::testing::Test {
 protected:
  void SetUp() override {
    vltest::App();
    // A fatal failure in SetUp keeps the test body from running, so no test goes on without a
    // usable folder.
    ASSERT_TRUE(folder.isValid());
  }
  // Python has finished and closed the file before the settings object opens it. The check is an
  // EXPECT because ASSERT needs a function returning void. The returned object must not outlive
  // the fixture's folder; locals of a test body are destroyed before it.
  std::unique_ptr<QSettings> Written(const QString& file, const QString& sections) {
    const QString path = folder.filePath(file);
    EXPECT_TRUE(WriteWithConfigParser(path, sections));
    return std::make_unique<QSettings>(path, QSettings::IniFormat);
  }
  QTemporaryDir folder;
};

TEST_F(GuideToolRecords, ConfigParserReadsWhatTheLibraryWrites) {
  const QString path = folder.filePath("sleeves.imp");
  {
    // The inner block matters: QSettings writes pending changes when it is destroyed, so both
    // files are on disk before Python opens them.
    QSettings sleeves(path, QSettings::IniFormat);
    sleeves.setValue("Acme__5.0/dExtSleeve", 5.0);
    // The semicolons make QSettings quote this value; the 0 and the -2 are there for DrillLengths
    // to drop later.
    sleeves.setValue("Acme__5.0/drillLengthSleeve", "16;0;-2;20");
    sleeves.setValue("Acme__5.0/double_cutGuide", 1);
    sleeves.setValue("0_Acme__4.5 (from Project)/FromProject", 1);
    QSettings models(folder.filePath("models.imp"), QSettings::IniFormat);
    // A bool is stored as the word "true", the integer flag above as "1"; ReadFlag has to accept
    // both forms.
    models.setValue("Seat/doubleCutModel", true);
    ASSERT_EQ(sleeves.status(), QSettings::NoError);
  }
  // QSettings percent-encodes spaces and parentheses in group names, so the script decodes each
  // section before printing it. Interpolation is off because configparser would otherwise give "%"
  // in values a meaning of its own.
  const QString read = Python(
      "import configparser, sys, urllib.parse\n"
      "for name in sys.argv[1:]:\n"
      "  c = configparser.ConfigParser(interpolation=None)\n"
      "  c.optionxform = str\n"
      "  c.read(name)\n"
      "  for s in c.sections():\n"
      "    for k, v in c[s].items(): print(urllib.parse.unquote(s) + '/' + k + '=' + v)\n",
      {path, folder.filePath("models.imp")});
  const QStringList lines = read.split('\n');
  EXPECT_TRUE(lines.contains("Acme__5.0/dExtSleeve=5")) << read.toStdString();
  // configparser leaves the quotes in the value, so this line shows that the semicolons are
  // protected in the file itself.
  EXPECT_TRUE(lines.contains("Acme__5.0/drillLengthSleeve=\"16;0;-2;20\"")) << read.toStdString();
  EXPECT_TRUE(lines.contains("Acme__5.0/double_cutGuide=1")) << read.toStdString();
  EXPECT_TRUE(lines.contains("0_Acme__4.5 (from Project)/FromProject=1")) << read.toStdString();
  EXPECT_TRUE(lines.contains("Seat/doubleCutModel=true")) << read.toStdString();
  // Read back, the quoted list is one text again.
  QSettings again(path, QSettings::IniFormat);
  // This goes through a newly made settings object, and the quotes are gone: they belong to the
  // file format, not to the value.
  EXPECT_EQ(ReadText(&again, "Acme__5.0", "drillLengthSleeve"), "16;0;-2;20");
  EXPECT_EQ(DrillLengths(ReadText(&again, "Acme__5.0", "drillLengthSleeve")), (QList<double>{16, 20}));
}

// What every family hands an implant (not a pin) and a fixation pin, from files another program
// wrote: signs for the flags, the defaults of absent keys, the pin's own keys only.
TEST_F(GuideToolRecords, SleevesAndModelToolsHandTheirValues) {
  // A drill-length list is quoted in the file: the INI format takes ";" as the start of a comment.
  auto sleeves = Written("sleeves.imp",
                         "{'Acme__5.0': {'dExtSleeve': '5', 'dIntSleeve': '2.5', 'lSlSleeve': '4', 'hSlSleeve': '9',"
                         "  'drillLengthSleeve': '\"16;20\"', 'reductionSystemSleeve': '1', 'hexagon_diameterGuide': '8',"
                         "  'lip_heightGuide': '0.5', 'cut_sizeGuide': '1.5', 'double_cutGuide': '1',"
                         "  'cylinder_hexagonGuide': '1'},"
                         " 'Plain__4': {'dExtSleeve': '4', 'hexagon_diameterGuide': '8', 'cut_sizeGuide': '1.5',"
                         "  'double_cutGuide': '0', 'cylinder_hexagonGuide': 'false'},"
                         " 'Bad__1': {'dExtSleeve': 'wide', 'dIntSleeve': 'nan'}}");
  // The hexagon diameter is an implant key placed in a pin group on purpose; the expected pin
  // values below keep it at 0.
  auto pinSleeves = Written("sleeves.pin",
                            "{'Pin__2': {'dExtSleevePin': '2.5', 'dIntSleevePin': '1.5', 'lPinSleeve': '12',"
                            "  'lSlSleevePin': '5', 'hexagon_diameterGuide': '8'}}");
  // "Bare" leaves out the support and bottom diameters and the double-cut flag, so it shows the
  // 6.2 and 2.2 defaults and a cut that stays positive.
  auto models = Written("models.imp",
                        "{'Seat': {'l1Model': '10', 'l2Model': '5', 'd1Model': '4.1', 'd2Model': '3.5',"
                        "  'cutSizeModel': '2', 'doubleCutModel': 'true', 'bottomExtrusionRModel': '2.4',"
                        "  'supportRModel': '7'},"
                        " 'Bare': {'d1Model': '4', 'cutSizeModel': '2'}}");
  // The d1Model of 9 must not reach the pin, which takes only dModelPin.
  auto pinModels = Written("models.pin", "{'Channel': {'dModelPin': '2.2', 'd1Model': '9'}}");

  // The library pointers are borrowed from the objects above, which live until the end of the
  // test.
  struct SleeveCase {
    const char* what;
    QSettings* library;
    QString group;
    bool pin;
    // Filled by position: outer, inner, length, offset, drill lengths, reduction, hexagon, lip,
    // cut. Reordering the struct's fields would shift the numbers without a compile error. In the
    // first row, 8 with the cylinder flag is expected as -8 and 1.5 with double cut as -1.5; in
    // "Bad__1" both "wide" and "nan" must come out as 0.
    SleeveParameters expected;
  } const sleeveCases[] = {
      {"every key, flags on", sleeves.get(), "Acme__5.0", false, {5, 2.5, 4, 9, "16;20", 1, -8, 0.5, -1.5}},
      {"flags off, no drill lengths", sleeves.get(), "Plain__4", false, {4, 0, 0, 0, "0", 0, 8, 0, 1.5}},
      {"name in other case", sleeves.get(), "acme__5.0", false, {5, 2.5, 4, 9, "16;20", 1, -8, 0.5, -1.5}},
      {"unreadable numbers", sleeves.get(), "Bad__1", false, {0, 0, 0, 0, "0", 0, 0, 0, 0}},
      {"missing group", sleeves.get(), "Gone__1", false, {0, 0, 0, 0, "0", 0, 0, 0, 0}},
      {"pin sleeve", pinSleeves.get(), "Pin__2", true, {2.5, 1.5, 5, 12, "", 0, 0, 0, 0}},
      {"missing pin group", pinSleeves.get(), "Gone", true, {0, 0, 0, 0, "", 0, 0, 0, 0}},
  };
  for (const SleeveCase& c : sleeveCases) {
    SCOPED_TRACE(c.what);
    const SleeveParameters got = ReadSleeve(c.library, c.group, c.pin);
    // Exact comparison of doubles works because nothing is calculated beyond a change of sign: the
    // file's "2.5" and the literal 2.5 give the same number. The values are streamed by hand so
    // that a failure shows which one differs.
    EXPECT_TRUE(got == c.expected) << got.outer << " " << got.inner << " " << got.length << " " << got.offset << " "
                                   << got.drillLengths.toStdString() << " " << got.reduction << " " << got.hexagon
                                   << " " << got.lip << " " << got.cut;
  }

  struct ModelCase {
    const char* what;
    QSettings* library;
    QString group;
    bool pin;
    // Also by position: support, top length, two diameters, two lengths, bottom, bottom length,
    // cut. The 30 and 40 are fixed in the reader and stand in no file; for the pin, 2.2 lands in
    // the bottom diameter and only the 40 joins it.
    ModelToolParameters expected;
  } const modelCases[] = {
      {"every key, double cut written as true", models.get(), "Seat", false, {7, 30, 4.1, 3.5, 10, 5, 2.4, 40, -2}},
      {"defaults of the extrusions, one cut", models.get(), "Bare", false, {6.2, 30, 4, 0, 0, 0, 2.2, 40, 2}},
      {"pin: its diameter and the fixed length only", pinModels.get(), "Channel", true, {0, 0, 0, 0, 0, 0, 2.2, 40, 0}},
  };
  for (const ModelCase& c : modelCases) {
    SCOPED_TRACE(c.what);
    const ModelToolParameters got = ReadModelTool(c.library, c.group, c.pin);
    EXPECT_TRUE(got == c.expected) << got.support << " " << got.topLength << " " << got.diameter1 << " "
                                   << got.diameter2 << " " << got.length1 << " " << got.length2 << " " << got.bottom
                                   << " " << got.bottomLength << " " << got.cut;
  }
  // Group and key are both misspelled in case here, so both steps of the path lookup have to
  // match.
  EXPECT_TRUE(HasKey(pinSleeves.get(), "pin__2", "DEXTSLEEVEPIN"));
  EXPECT_FALSE(HasKey(pinSleeves.get(), "Pin__2", "dModelPin"));
  // A null library must answer false before any lookup is tried.
  EXPECT_FALSE(HasKey(nullptr, "Pin__2", "dExtSleevePin"));
}

// These functions work on plain strings, so the test needs neither the fixture nor a file.
TEST(GuideToolNames, SleeveNamesDrillLengthsAndProjectCopies) {
  struct Split {
    QString group;
    bool listed;
    // For a row that is not listed these stay unused, because the function leaves its outputs
    // alone when it returns false.
    QString company, size;
  } const splits[] = {
      {"Alpha__4.5", true, "Alpha", "4.5"},  {"Gamma", false, "", ""},
      {"Alpha__", true, "Alpha", ""},        {"A__B__C", true, "A", "B"},
      {"__5", true, "", "5"},
  };
  for (const Split& s : splits) {
    QString company, size;
    EXPECT_EQ(SplitSleeveName(s.group, &company, &size), s.listed) << s.group.toStdString();
    if (s.listed) {
      // The "|" keeps the two parts apart: without it, a split in the wrong place could still join
      // to the same text.
      EXPECT_EQ(company + "|" + size, s.company + "|" + s.size) << s.group.toStdString();
    }
  }
  EXPECT_EQ(DrillLengths("16;0;-2;20"), (QList<double>{16, 20}));
  // Covers a padded number, an empty part, a word and an infinity in one text; only 19 and 23.5
  // are finite numbers above zero.
  EXPECT_EQ(DrillLengths(" 19 ;;x;23.5;inf"), (QList<double>{19, 23.5}));
  EXPECT_TRUE(DrillLengths("").isEmpty());

  const QString suffix = " (from Project)";
  // The refused names each break one part of the form: no counter, a counter that is not a number,
  // nothing between counter and suffix, or text after the suffix.
  const std::pair<QString, bool> copies[] = {
      {"0_Acme__S1 (from Project)", true}, {"12_Seat (from Project)", true}, {"Acme__S1", false},
      {"Seat (from Project)", false},      {"x_Seat (from Project)", false}, {"0_ (from Project)", false},
      {"0_Seat (from Project) old", false},
  };
  for (const auto& [name, copy] : copies) EXPECT_EQ(IsProjectToolName(name, suffix), copy) << name.toStdString();
  EXPECT_EQ(ProjectToolName("Acme__S1", suffix), "0_Acme__S1 (from Project)");
  // Only the text before the first "_" is the counter, so 0 becomes 1 and the "__" between company
  // and size survives.
  EXPECT_EQ(ProjectToolName("0_Acme__S1 (from Project)", suffix), "1_Acme__S1 (from Project)");
}

}  // namespace
