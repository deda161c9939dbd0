// The key names of the study database: the worked examples, the length edges, and a Python
// re.sub reference on random texts with non-ASCII letters, dots and punctuation.
#include "DatabaseFolderNames.h"
#include "DatabaseTestSupport.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>

#include <random>

namespace {

TEST(DatabaseFolderNames, WorkedExamples) {
  struct Case {
    const char* input;
    int length;
    const char* expected;
  };
  // Dots become underscores, other characters outside A-Z, a-z, 0-9, '_' and '-' are dropped, and
  // only then are the last `length` characters kept: the first UID ends in "283116435_776", whose
  // last ten are "116435_776".
  const Case cases[] = {
      {"1.2.840.113619.2.55.3.283116435.776", 10, "116435_776"},
      {"Müller, Anna-Maria (2)", 40, "MllerAnna-Maria2"},
      {"a.b c", 10, "a_bc"},
      {"abcdef", 3, "def"},
      {"", 5, ""},
      {"äöü€😀", 5, ""},
      {"abc", 0, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SanitizeFileName(QString::fromUtf8(c.input), c.length), QString(c.expected))
        << c.input;
  EXPECT_EQ(BuildStudyFolderName("Doe John", "1.2.840.113619.2.55.3.283116435.776"),
            "DoeJohn_116435_776");
  // The parts are "CT", the last 10 characters of "DentalVolume0_2mm" and the last 22 of the UID;
  // the whole is then cut at the end to 32, so the UID part keeps 18 and loses "34_1".
  EXPECT_EQ(BuildSeriesFolderName("CT", "Dental Volume 0.2mm",
                                  "1.2.392.200036.9116.2.5.1.37.2420753234.1"),
            "CT_olume0_2mm__2_5_1_37_24207532");
}

TEST(DatabaseFolderNames, StudyKeyOfFullLengthPartsIsCutToFifty) {
  const QString name(40, QLatin1Char('N'));
  // 40 + 1 + 10 makes 51 characters, one over the limit.
  const QString key = BuildStudyFolderName(name, "1.2.3.4567890123");
  EXPECT_EQ(key.size(), 50);
  // The UID's safe form "4567890123" loses its last character.
  EXPECT_EQ(key, name + "_456789012");
}

// Random texts against a reference written with Python's re.sub: dots, blanks, punctuation,
// Latin letters with accents, Greek, CJK and characters outside the BMP.
TEST(DatabaseFolderNames, MatchesPythonReferenceOnRandomTexts) {
  const QString alphabet = QString::fromUtf8("aZ09._- ,;:/\\()ÄéßΩжあ中😀\t*?\"'");
  // A fixed seed, used without a library distribution, gives the same texts on every run, so a
  // failure can be repeated.
  std::mt19937 random(20261218);
  QJsonArray inputs;
  QStringList names, modalities, descriptions, uids;
  for (int i = 0; i < 400; ++i) {
    auto randomText = [&](int maxLength) {
      QString text;
      const int length = int(random() % unsigned(maxLength + 1));
      for (int k = 0; k < length; ++k) {
        // Pick whole characters so that surrogate pairs stay together.
        const QString all = alphabet;
        // The index counts UTF-16 units, so it may land on the second half of a pair; stepping
        // back takes the whole character, which adds two units to the text.
        int index = int(random() % unsigned(all.size()));
        if (all.at(index).isLowSurrogate()) --index;
        text += all.at(index);
        if (all.at(index).isHighSurrogate()) text += all.at(index + 1);
      }
      return text;
    };
    // The maximum lengths exceed what the keys keep of each part (40, 3, 10, and 22 or 10), so
    // both cut and uncut parts occur.
    names << randomText(60);
    modalities << randomText(6);
    descriptions << randomText(30);
    uids << randomText(64);
    inputs.append(QJsonArray{names.last(), modalities.last(), descriptions.last(), uids.last(),
                             int(random() % 30)});
  }
  // The slice starts at len(text) - n because text[-n:] would return the whole text for n = 0.
  // Python counts code points and Qt UTF-16 units, but the cut comes after all non-ASCII
  // characters are gone, so both count alike.
  const char* script = R"(
import json, re, sys
def san(text, n):
    text = re.sub(r'[^A-Za-z0-9_-]', '', text.replace('.', '_'))
    return text[len(text) - n:] if len(text) > n else text
out = []
for name, mod, desc, uid, n in json.load(sys.stdin):
    out.append([san(name, n),
                (san(name, 40) + '_' + san(uid, 10))[:50],
                (san(mod, 3) + '_' + san(desc, 10) + '_' + san(uid, 22))[:32]])
json.dump(out, sys.stdout)
)";
  const auto run = dbtest::RunTool("python3", {"-c", script},
                                   QJsonDocument(inputs).toJson(QJsonDocument::Compact));
  // RunTool leaves the exit code at -1 when the program does not start, so a missing python3 fails
  // the test here.
  ASSERT_EQ(run.exitCode, 0) << run.err.constData();
  const QJsonArray expected = QJsonDocument::fromJson(run.out).array();
  // Output that does not parse gives an empty array and stops here, before the loop indexes it.
  ASSERT_EQ(expected.size(), inputs.size());
  for (int i = 0; i < inputs.size(); ++i) {
    const QJsonArray row = expected.at(i).toArray();
    // The length travels as the fifth input value, so both sides cut at the same place.
    const int length = inputs.at(i).toArray().at(4).toInt();
    EXPECT_EQ(SanitizeFileName(names[i], length), row.at(0).toString()) << names[i].toStdString();
    EXPECT_EQ(BuildStudyFolderName(names[i], uids[i]), row.at(1).toString()) << names[i].toStdString();
    EXPECT_EQ(BuildSeriesFolderName(modalities[i], descriptions[i], uids[i]),
              row.at(2).toString())
        << descriptions[i].toStdString();
  }
}

}  // namespace
