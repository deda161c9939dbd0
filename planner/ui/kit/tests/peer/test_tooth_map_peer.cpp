// Qt's lconvert reads back the US tooth-number relabelling that the build made with lrelease:
// every chart label of both jaws is there, in its chart's context, with the Universal number the
// ISO 3950 rule gives (quadrant 1: 9 - n, 2: 8 + n, 3: 25 - n, 4: 24 + n).  lupdate over the chart
// form confirms that these are the texts the charts translate.

#include "TJawChartForm.h"
#include "TMaxillaMandible.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QXmlStreamReader>

namespace {

using Messages = QMap<QString, QMap<QString, QString>>;  // context -> source -> translation

Messages ReadTs(const QString& path) {
  Messages messages;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return messages;
  QXmlStreamReader xml(&file);
  QString context;
  QString source;
  while (!xml.atEnd()) {
    xml.readNext();
    if (!xml.isStartElement()) continue;
    if (xml.name() == QLatin1String("name")) context = xml.readElementText();
    if (xml.name() == QLatin1String("source")) source = xml.readElementText();
    if (xml.name() == QLatin1String("translation")) messages[context][source] = xml.readElementText();
  }
  return messages;
}

QString Universal(const QString& fdi) {
  const int quadrant = fdi.left(1).toInt();
  const int n = fdi.mid(1).toInt();
  const int us[] = {0, 9 - n, 8 + n, 25 - n, 24 + n};
  return QString::number(us[quadrant]);
}

bool RunTool(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForFinished(60000)) return false;
  EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
  return process.exitCode() == 0;
}

TEST(ToothMapPeer, LconvertShowsTheUniversalNumberOfEveryChartLabel) {
  vltest::App();
  const QString built = TMaxillaMandible::ToothMapFile();
  ASSERT_TRUE(QFileInfo(built).isFile()) << built.toStdString();
  QTemporaryDir dir;
  const QString dump = dir.filePath(QStringLiteral("dump.ts"));
  // The suffix is our own, so the input format is named.
  const QStringList dumpArguments{"-if", "qm", "-i", built, "-of", "ts", "-o", dump};
  ASSERT_TRUE(RunTool("lconvert", dumpArguments));
  const Messages messages = ReadTs(dump);
  QSet<QString> numbers;
  for (TJawChartForm::Jaw jaw : {TJawChartForm::Jaw::Upper, TJawChartForm::Jaw::Lower}) {
    const TJawChartForm form(jaw);
    const QMap<QString, QString> context = messages.value(QString::fromLatin1(form.Context()));
    const std::vector<QString> labels = TJawChartForm::FdiLabels(jaw);
    ASSERT_EQ(labels.size(), 16u);
    for (const QString& fdi : labels) {
      EXPECT_EQ(context.value(fdi), Universal(fdi)) << form.Context() << " " << fdi.toStdString();
      numbers.insert(context.value(fdi));
    }
  }
  EXPECT_EQ(numbers.size(), 32) << "every tooth its own number";
  for (int n = 1; n <= 32; ++n) EXPECT_TRUE(numbers.contains(QString::number(n))) << n;

  // The charts mark their labels for translation in the same contexts.
  const QString marked = dir.filePath(QStringLiteral("chart.ts"));
  const QStringList markArguments{QStringLiteral(VL_KIT_SOURCE_DIR) + "/TJawChartForm.cpp", "-ts", marked};
  ASSERT_TRUE(RunTool("lupdate", markArguments));
  const Messages sources = ReadTs(marked);
  for (const char* context : {"maxillaWidget", "mandibleWidget"}) {
    int teeth = 0;
    for (const QString& source : sources.value(QString::fromLatin1(context)).keys()) {
      if (source.toInt() == 0) continue;  // "Form", the jaw label
      ++teeth;
      EXPECT_TRUE(messages.value(QString::fromLatin1(context)).contains(source)) << context << " " << source.toStdString();
    }
    EXPECT_EQ(teeth, 16) << context;
  }
}

}  // namespace
