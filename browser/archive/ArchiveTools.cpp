/*
 * Prepares, runs and reads back external command-line programs for DICOM queries, moves and
 * receiving. The checks return a verdict and are not called by the argument builders, so a caller
 * has to run them first. Argument lists go to RunTool, which blocks until the program ends or runs
 * out of time. A query's XML file is then turned into numbered text lines by QueryXmlToText, while
 * a move's console output goes through ReadMoveReport and MoveComplete.
 */
#include "ArchiveTools.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QXmlStreamReader>

#include <map>
#include <vector>

namespace vl::archive {

// A tool in the program folder wins over one found on the system's search path. The result is
// empty when neither place has it.
QString ToolPath(const QString& programFolder, const QString& tool) {
  const QFileInfo beside(programFolder + "/" + tool);
  if (beside.isFile() && beside.isExecutable()) return beside.absoluteFilePath();
  return QStandardPaths::findExecutable(tool);
}

// Tests characters and length with one pattern, which is built once. Empty text fails; the
// position of the dots is not looked at.
bool IsValidUid(const QString& uid) {
  static const QRegularExpression pattern(QStringLiteral("^[0-9.]{1,64}$"));
  return pattern.match(uid).hasMatch();
}

// Accepts 1 to 16 characters of printable ASCII that are not all blanks. The length counts
// surrounding spaces too, as the title is passed on untrimmed.
bool IsValidAeTitle(const QString& title) {
  if (title.isEmpty() || title.size() > 16 || title.trimmed().isEmpty()) return false;
  for (const QChar c : title) {
    // The backslash is printable but separates multiple values in DICOM, so it cannot be part of
    // one title.
    if (c.unicode() < 0x20 || c.unicode() > 0x7e || c == '\\') return false;
  }
  return true;
}

// Accepts 1 to 65535. Surrounding blanks are allowed because the argument builders trim the port
// as well; empty or non-numeric text leaves ok false.
bool IsValidPort(const QString& port) {
  bool ok = false;
  const int value = port.trimmed().toInt(&ok);
  return ok && value > 0 && value < 65536;
}

// Rejects control characters only, so empty text and wildcards pass.
bool IsValidFilter(const QString& text) {
  for (const QChar c : text) {
    if (c.category() == QChar::Other_Control) return false;
  }
  return true;
}

// Returns an empty string when all four fields pass, otherwise the message for the first field
// that fails.
QString CheckAssociation(const Association& node) {
  if (!IsValidAeTitle(node.ownAeTitle)) return QStringLiteral("The own AE title is not valid: ") + node.ownAeTitle;
  if (!IsValidAeTitle(node.calledAeTitle))
    return QStringLiteral("The archive's AE title is not valid: ") + node.calledAeTitle;
  if (node.address.trimmed().isEmpty() || node.address.startsWith('-') || !IsValidFilter(node.address))
    return QStringLiteral("The archive's address is not valid: ") + node.address;
  if (!IsValidPort(node.port)) return QStringLiteral("The archive's port is not valid: ") + node.port;
  return QString();
}

namespace {

// Puts the option in front of each pair: two pairs give four arguments.
QStringList Keys(const QStringList& pairs) {
  QStringList arguments;
  for (const QString& pair : pairs) arguments << QStringLiteral("-k") << pair;
  return arguments;
}

// Address and port are positional and come after the options. As separate list entries they need
// no quoting, so a title with a space stays one argument.
QStringList NodeArguments(const Association& node) {
  return {QStringLiteral("-aet"), node.ownAeTitle, QStringLiteral("-aec"), node.calledAeTitle, node.address.trimmed(),
          node.port.trimmed()};
}

QStringList QueryArguments(const QStringList& keys, const Association& node, const QString& xmlFile) {
  QStringList arguments{QStringLiteral("-S")};
  arguments << Keys(keys) << QStringLiteral("-Xs") << xmlFile << NodeArguments(node);
  return arguments;
}

}  // namespace

// A key with a value restricts the search; one with nothing after the equals sign asks for that
// attribute to be returned. An empty patient ID or name therefore does not restrict. Each tag in
// the study table of Attributes must be requested here, or its line stays empty.
QStringList StudyQueryArguments(const QString& patientId, const QString& patientName, const Association& node,
                                const QString& xmlFile) {
  return QueryArguments({"0008,0052=STUDY", "0010,0020=" + patientId, "0010,0010=" + patientName, "0010,0030=",
                         "0020,0010=", "0008,1030=", "0008,0030=", "0008,0050=", "0008,0061=", "0008,0090=",
                         "0008,0020=", "0020,000d="},
                        node, xmlFile);
}

// Lists the series of one study. The series date and time (0008,0021 and 0008,0031) are requested,
// but Attributes has no line for them.
QStringList SeriesQueryArguments(const QString& studyUid, const Association& node, const QString& xmlFile) {
  return QueryArguments({"0008,0052=SERIES", "0020,000d=" + studyUid, "0020,000e=", "0020,0011=", "0008,103e=",
                         "0008,0060=", "0008,0021=", "0008,0031=", "0018,0088=", "0018,0050="},
                        node, xmlFile);
}

QStringList ImageQueryArguments(const QString& studyUid, const QString& seriesUid, const Association& node,
                                const QString& xmlFile) {
  return QueryArguments({"0008,0052=IMAGE", "0020,000d=" + studyUid, "0020,000e=" + seriesUid, "0020,0013="}, node,
                        xmlFile);
}

// Asks the archive to send a whole study. The title after --move is the destination, here the own
// title, so a receiver has to be listening under that same title.
QStringList MoveArguments(const QString& patientId, const QString& studyUid, const Association& node) {
  // -d puts the final response (status and sub-operation counts) into the report.
  QStringList arguments{QStringLiteral("-d"), QStringLiteral("-S")};
  arguments << Keys({"0010,0020=" + patientId, "0020,000d=" + studyUid, "0008,0052=STUDY"});
  arguments << QStringLiteral("-aet") << node.ownAeTitle << QStringLiteral("-aec") << node.calledAeTitle
            << QStringLiteral("--move") << node.ownAeTitle << node.address.trimmed() << node.port.trimmed();
  return arguments;
}

// The port is positional and stays last; the title should equal the one MoveArguments names as
// destination.
QStringList StoreReceiverArguments(const QString& ownAeTitle, const QString& folder, const QString& port) {
  return {QStringLiteral("-v"), QStringLiteral("-d"),   QStringLiteral("-dhl"), QStringLiteral("-aet"),
          ownAeTitle,           QStringLiteral("-od"),  folder,                 port.trimmed()};
}

namespace {

// Tells how a value is written: None gives one line, Date and Time give three lines each.
enum class Split { None, Date, Time };
struct Attribute {
  // Written in lower case, because QueryXmlToText lowers the tags it reads before they are
  // compared.
  const char* tag;
  const char* name;
  Split split;
};

// In the order a result's lines are written; the first one opens a result.
const std::vector<Attribute>& Attributes(QueryLevel level) {
  static const std::vector<Attribute> study = {
      {"0010,0020", "PatientID", Split::None},
      {"0010,0010", "PatientsName", Split::None},
      {"0010,0030", "PatientsBirthDate", Split::Date},
      {"0020,0010", "StudyID", Split::None},
      {"0008,0050", "AccessionNumber", Split::None},
      {"0008,0020", "StudyDate", Split::Date},
      {"0008,0030", "StudyTime", Split::Time},
      {"0008,1030", "StudyDescription", Split::None},
      {"0008,0061", "ModalitiesInStudy", Split::None},
      {"0008,0090", "ReferringPhysiciansName", Split::None},
      {"0020,000d", "StudyInstanceUID", Split::None},
  };
  static const std::vector<Attribute> series = {
      {"0020,000e", "SeriesInstanceUID", Split::None}, {"0020,0011", "SeriesNumber", Split::None},
      {"0008,103e", "SeriesDescription", Split::None}, {"0008,0060", "Modality", Split::None},
      {"0018,0088", "SpacingBetweenSlices", Split::None}, {"0018,0050", "SliceThickness", Split::None},
  };
  return level == QueryLevel::Study ? study : series;
}

// The output has one line per value, so a line break inside a value would look like the start of
// another entry.
QString OneLine(QString value) {
  value.replace('\r', ' ').replace('\n', ' ');
  return value.trimmed();
}

// Name, result number and value are joined directly: StudyID of result 1 with value 42 becomes
// DCM_StudyID1=42.
void AppendLine(QString& text, const QString& name, int result, const QString& value) {
  text += QStringLiteral("DCM_") + name + QString::number(result) + '=' + value + '\n';
}

// Walks the fixed table rather than the values received, so each result of a level has the same
// lines in the same order. A missing attribute gets a line with an empty value.
void AppendResult(QString& text, QueryLevel level, int result, const std::map<QString, QString>& values) {
  for (const Attribute& attribute : Attributes(level)) {
    const auto found = values.find(QLatin1String(attribute.tag));
    const QString value = found == values.end() ? QString() : found->second;
    const QString name = QLatin1String(attribute.name);
    switch (attribute.split) {
      case Split::None:
        AppendLine(text, name, result, value);
        break;
      case Split::Date: {
        // YYYYMMDD; anything else leaves the parts empty.
        const bool whole = value.size() >= 8 && value.left(8).toInt() > 0;
        AppendLine(text, name + "Year", result, whole ? value.mid(0, 4) : QString());
        AppendLine(text, name + "Month", result, whole ? value.mid(4, 2) : QString());
        AppendLine(text, name + "Day", result, whole ? value.mid(6, 2) : QString());
        break;
      }
      case Split::Time: {
        // HH[MM[SS[.frac]]]; a colon form (older archives) is read alike.
        QString digits = value;
        digits.remove(':');
        // 09:30:15.5 becomes 093015.5 and gives 09, 30 and 15. With 0930 the second is empty,
        // since mid past the end returns nothing.
        const bool any = digits.size() >= 2;
        AppendLine(text, name + "Hour", result, any ? digits.mid(0, 2) : QString());
        AppendLine(text, name + "Minute", result, any ? digits.mid(2, 2) : QString());
        AppendLine(text, name + "Second", result, any ? digits.mid(4, 2) : QString());
        break;
      }
    }
  }
}

}  // namespace

// Numbers the data sets from 1 in document order. On malformed XML the reader reports its end, so
// the sets completed before that point are returned and the unfinished one is dropped, without an
// error.
QString QueryXmlToText(const QByteArray& xml, QueryLevel level) {
  QString text;
  QXmlStreamReader reader(xml);
  int result = 0;
  int depth = 0;  // nesting inside a data set: only its own elements count, not sequence items
  std::map<QString, QString> values;
  bool inDataSet = false;
  while (!reader.atEnd()) {
    reader.readNext();
    if (reader.isStartElement()) {
      // A data-set element inside an open one does not start a new result; it falls through and is
      // counted as nesting.
      if (reader.name() == QLatin1String("data-set") && !inDataSet) {
        inDataSet = true;
        depth = 0;
        values.clear();
        continue;
      }
      if (!inDataSet) continue;
      ++depth;
      if (depth == 1 && reader.name() == QLatin1String("element")) {
        const QString tag = reader.attributes().value(QLatin1String("tag")).toString().toLower();
        const QString value = OneLine(reader.readElementText(QXmlStreamReader::IncludeChildElements));
        --depth;  // readElementText consumed the end element
        // If a tag occurs twice at the top level of a data set, the later value replaces the
        // earlier one.
        values[tag] = value;
      }
    } else if (reader.isEndElement()) {
      if (!inDataSet) continue;
      if (depth == 0 && reader.name() == QLatin1String("data-set")) {
        inDataSet = false;
        AppendResult(text, level, ++result, values);
      } else {
        --depth;
      }
    }
  }
  return text;
}

// Without a progress function finishMs limits the whole run. With one it limits the time without
// change: at 60000, a transfer whose count moves every 30 seconds may run on for hours. A failed
// start returns at once with started false.
ToolRun RunTool(const QString& program, const QStringList& arguments, const QString& workingFolder, int startMs,
                int finishMs, const std::function<qint64()>& progress) {
  ToolRun run;
  QProcess process;
  // Both output channels go into one text, in which ReadMoveReport later searches.
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.setWorkingDirectory(workingFolder);
  process.start(program, arguments);
  run.started = process.waitForStarted(startMs);
  if (!run.started) return run;
  QDeadlineTimer deadline(finishMs);
  qint64 seen = progress ? progress() : 0;
  while (!process.waitForFinished(progress ? 250 : finishMs)) {
    // waitForFinished also returns false when the process has already ended. The state tells that
    // case from a timeout, and the loop then leaves with timedOut false.
    if (progress && process.state() != QProcess::NotRunning) {
      const qint64 now = progress();
      if (now != seen) {
        seen = now;
        deadline.setRemainingTime(finishMs);
      }
      if (!deadline.hasExpired()) continue;
    }
    run.timedOut = process.state() != QProcess::NotRunning;
    break;
  }
  if (run.timedOut) {
    process.kill();
    // Gives the killed process up to 5 seconds to end, so that its remaining output can be read.
    process.waitForFinished(5000);
  }
  run.output = process.readAll();
  // After a timeout or a crash exitCode keeps the initial value from ToolRun.
  if (!run.timedOut && process.exitStatus() == QProcess::NormalExit) run.exitCode = process.exitCode();
  return run;
}

// Reads the counts and status that follow the last final response in the output. Without such a
// response the report keeps its initial values and finalResponse is not set.
MoveReport ReadMoveReport(const QByteArray& output) {
  MoveReport report;
  const QString text = QString::fromLocal8Bit(output);
  const int final = text.lastIndexOf(QStringLiteral("Received Final Move Response"));
  if (final < 0) return report;
  report.finalResponse = true;
  const QString tail = text.mid(final);
  const auto count = [&tail](const char* label) {
    const QRegularExpression pattern(QString::fromLatin1(label) + QStringLiteral("\\s*:\\s*(\\S+)"));
    const QRegularExpressionMatch match = pattern.match(tail);
    // A missing label or a value that is not a number also counts as 0.
    return match.hasMatch() ? match.captured(1).toInt() : 0;  // "none" counts 0
  };
  report.completed = count("Completed Suboperations");
  report.failed = count("Failed Suboperations");
  report.warning = count("Warning Suboperations");
  report.remaining = count("Remaining Suboperations");
  // Takes the rest of the status line; it has to begin with 0x0000 to count as success.
  const QRegularExpression status(QStringLiteral("DIMSE Status\\s*:\\s*([^\\r\\n]*)"));
  const QRegularExpressionMatch match = status.match(tail);
  if (match.hasMatch()) {
    report.status = match.captured(1).trimmed();
    report.success = report.status.startsWith(QStringLiteral("0x0000"));
  } else {
    // Without a dump of the response, the headline names the status: "(Success)".
    const int line = tail.indexOf('\n');
    report.status = tail.left(line < 0 ? tail.size() : line).trimmed();
    report.success = report.status.contains(QStringLiteral("(Success)"));
  }
  return report;
}

// Requires every condition at once: a clean exit without a final response is not enough. Warnings
// and the completed count are not tested, so a successful move of zero images passes.
bool MoveComplete(const ToolRun& run, const MoveReport& report) {
  return run.started && !run.timedOut && run.exitCode == 0 && report.finalResponse && report.success &&
         report.failed == 0 && report.remaining == 0;
}

}  // namespace vl::archive
