// The keys every bottom kind carries from its base record: "StitchingOffset" and
// "DecimateBeforeMilling" follow the four ids in the crown, shell and support bottoms' elements,
// go out at their exact widths (python's struct reads them) and come back byte for byte; records
// written by hand as older projects hold them read through the one base reader, a value of the
// wrong width fails the read, and a support record from before the keys keeps the defaults.

#include "../../core/tests/CADRuntimeFixture.h"
#include "../crownbridge/tests/StitcherLoops.h"
#include "RecordProjectIO.h"
#include "xCrownBottom.h"
#include "xMeshLabel.h"
#include "xShellBottom.h"
#include "xSupportBottom.h"
#include "xToothInfo.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace {

struct BaseKeyBottomKind {
  const char* element;
  std::function<std::unique_ptr<xReconstructionBottom>(xToothInfo*)> make;
};

// A support: a cap of 12 rim points at z 0 whose centre is lifted to z 2 (open below).
std::shared_ptr<xMeshLabel> AddBaseKeySupport(CADRuntimeFixture& runtime, int id) {
  auto support = std::make_shared<xMeshLabel>(QString("support"), 1, id, stitchtest::Disc(12, 2.0f, 0.0f, 2.0f), false);
  runtime.document->AddObject(support, false);
  return support;
}

const BaseKeyBottomKind kBaseKeyKinds[] = {
    {"CrownBottom", [](xToothInfo* tooth) { return std::make_unique<xCrownBottom>(tooth, 0.05f); }},
    {"ShellBottom", [](xToothInfo* tooth) { return std::make_unique<xShellBottom>(tooth); }},
    {"SupportBottom", [](xToothInfo* tooth) { return std::make_unique<xSupportBottom>(tooth); }},
};

QString BaseKeysByPython(const QString& xmlPath) {
  const char* script =
      "import sys, xml.etree.ElementTree as E, base64, struct\n"
      "r = E.parse(sys.argv[1]).getroot()[0]\n"
      "print(r.tag, ' '.join(c.tag for c in r[:6]))\n"
      "b = lambda k: base64.b64decode(r.find(k).text)\n"
      "s, d = b('StitchingOffset'), b('DecimateBeforeMilling')\n"
      "print(len(s), len(d), '%.4f' % struct.unpack('<f', s)[0], struct.unpack('<B', d)[0],"
      " r.find('StitchingOffset').get('Size'), r.find('DecimateBeforeMilling').get('Size'))\n";
  QProcess python;
  python.start("python3", {"-c", script, xmlPath});
  if (!python.waitForFinished(30000)) return {};
  return QString::fromUtf8(python.readAllStandardOutput()).trimmed() + QString::fromUtf8(python.readAllStandardError());
}

}  // namespace

TEST(BottomBaseKeys, EveryKindWritesThemAfterTheIdsAndReadsThemBackByteForByte) {
  CADRuntimeFixture runtime;
  QTemporaryDir dir;
  xToothInfo tooth(QString("14"), "g", 0);
  auto support = AddBaseKeySupport(runtime, 7);
  // The support kind is made on its support, so that its whole record (rim, border) goes out too.
  const auto Made = [&](const BaseKeyBottomKind& kind) -> std::unique_ptr<xReconstructionBottom> {
    if (QLatin1String(kind.element) == QLatin1String("SupportBottom"))
      return std::make_unique<xSupportBottom>(support.get(), &tooth, true);
    return kind.make(&tooth);
  };
  for (const BaseKeyBottomKind& kind : kBaseKeyKinds) {
    SCOPED_TRACE(kind.element);
    auto bottom = Made(kind);
    EXPECT_FLOAT_EQ(bottom->GetStitchingOffset(), 0.05f);
    EXPECT_TRUE(bottom->GetDecimateBeforeMilling());
    bottom->SetStitchingOffset(0.3f);
    bottom->SetDecimateBeforeMilling(false);
    bottom->CreatedId = 11;
    const SavedRecord first = SaveRecord(*bottom, dir.path());

    auto read = kind.make(&tooth);
    ASSERT_TRUE(LoadRecord(first, dir.path(), *read));
    EXPECT_FLOAT_EQ(read->GetStitchingOffset(), 0.3f);
    EXPECT_FALSE(read->GetDecimateBeforeMilling());
    EXPECT_EQ(read->CreatedId, 11);
    const SavedRecord second = SaveRecord(*read, dir.path());
    EXPECT_EQ(second.xml, first.xml);
    EXPECT_EQ(second.data, first.data);

    QFile file(dir.path() + "/bottom.xml");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(first.xml);
    file.close();
    const QStringList lines = BaseKeysByPython(file.fileName()).split('\n');
    ASSERT_EQ(lines.size(), 2) << lines.join('\n').toStdString();
    EXPECT_EQ(lines[0], QString(kind.element) +
                            " CreatedId CrownId MergedId MinimalThicknessId StitchingOffset DecimateBeforeMilling");
    EXPECT_EQ(lines[1], "4 1 0.3000 0 1 1") << "a float32 and one byte, each one value";
  }
}

// Hand-written records: 7 as CreatedId, 0.25 (00 00 80 3e) as the offset, 0 as the flag, placed
// as the crown bottom always wrote them; then the same with a value of the wrong width.
TEST(BottomBaseKeys, OlderRecordsReadThroughTheBaseAndWrongWidthsFail) {
  CADRuntimeFixture runtime;
  QTemporaryDir dir;
  xToothInfo tooth(QString("14"), "g", 0);
  const struct {
    const char* what;
    const char* offset;
    const char* decimate;
    bool reads;
  } cases[] = {
      {"as written", "AACAPg==", "AA==", true},
      {"offset of two bytes", "AAA=", "AA==", false},
      {"offset of eight bytes", "AAAAAAAAAAA=", "AA==", false},
      {"flag of four bytes", "AACAPg==", "AAAAAA==", false},
      {"flag without bytes", "AACAPg==", "", false},
  };
  for (const BaseKeyBottomKind& kind : kBaseKeyKinds) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(kind.element) + ": " + c.what);
      const QString xml = QString("<Reconstructions><%1><CreatedId Size=\"1\">BwAAAA==</CreatedId>"
                                  "<StitchingOffset Size=\"1\">%2</StitchingOffset>"
                                  "<DecimateBeforeMilling Size=\"1\">%3</DecimateBeforeMilling></%1></Reconstructions>")
                              .arg(kind.element, c.offset, c.decimate);
      auto read = kind.make(&tooth);
      ASSERT_EQ(LoadRecord({xml.toUtf8(), {}}, dir.path(), *read), c.reads);
      if (!c.reads) continue;
      EXPECT_EQ(read->CreatedId, 7);
      EXPECT_FLOAT_EQ(read->GetStitchingOffset(), 0.25f);
      EXPECT_FALSE(read->GetDecimateBeforeMilling());
    }
  }

  // A support record from before the keys reached it: the defaults stay.
  auto support = AddBaseKeySupport(runtime, 7);
  xSupportBottom bottom(support.get(), &tooth, true);
  bottom.SetStitchingOffset(0.3f);
  bottom.SetDecimateBeforeMilling(false);
  SavedRecord older = SaveRecord(bottom, dir.path());
  QDomDocument doc;
  ASSERT_TRUE(doc.setContent(older.xml));
  QDomElement record = doc.documentElement().firstChildElement();
  for (const char* tag : {"StitchingOffset", "DecimateBeforeMilling"}) record.removeChild(record.firstChildElement(tag));
  older.xml = doc.toByteArray();
  xSupportBottom read(&tooth);
  ASSERT_TRUE(LoadRecord(older, dir.path(), read));
  EXPECT_FLOAT_EQ(read.GetStitchingOffset(), 0.05f);
  EXPECT_TRUE(read.GetDecimateBeforeMilling());
  EXPECT_EQ(read.GetSupportId(), 7);
}
