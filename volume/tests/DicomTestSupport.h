#pragma once
// Helpers of the DICOM tests: the real files of Debian's python3-pydicom, DCMTK's command-line
// tools run as child processes, a parser of dcmdump's text, and small DICOM files written on the
// spot.

#include "CbctSeriesWriter.h"
#include "ImageDicomData.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dcuid.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace vltest::dicom {

// The folder of pydicom's test files, or an empty text when python3-pydicom is not installed.
inline QString PydicomFolder() {
  static const QString folder = [] {
    const QString debian = QStringLiteral("/usr/lib/python3/dist-packages/pydicom/data/test_files");
    if (QFileInfo(debian + "/CT_small.dcm").exists()) return debian;
    QProcess python;
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"), QStringLiteral("import pydicom,os;print(os.path.dirname(pydicom.__file__))")});
    if (!python.waitForFinished(30000) || python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0) {
      return QString();
    }
    const QString found = QString::fromUtf8(python.readAllStandardOutput()).trimmed() + "/data/test_files";
    return QFileInfo(found + "/CT_small.dcm").exists() ? found : QString();
  }();
  return folder;
}

struct ToolRun {
  bool ok = false;
  QByteArray output;
  QString error;
};

// Runs a program with an argument list (never a shell), with a time-out; ok only for a normal
// exit with code 0.
inline ToolRun RunTool(const QString& program, const QStringList& arguments, int timeoutMs = 120000) {
  ToolRun run;
  const QString path = QStandardPaths::findExecutable(program);
  if (path.isEmpty()) {
    run.error = program + " not found";
    return run;
  }
  QProcess process;
  process.start(path, arguments);
  if (!process.waitForStarted(timeoutMs)) {
    run.error = program + " did not start";
    return run;
  }
  if (!process.waitForFinished(timeoutMs)) {
    process.kill();
    process.waitForFinished();
    run.error = program + " timed out";
    return run;
  }
  run.output = process.readAllStandardOutput();
  run.ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
  if (!run.ok) run.error = program + " failed: " + QString::fromLocal8Bit(process.readAllStandardError());
  return run;
}

inline bool HaveTool(const QString& program) { return !QStandardPaths::findExecutable(program).isEmpty(); }

// One element line of dcmdump's output.
struct DumpedElement {
  QString tag;      // "0010,0010", lower-case hex as dcmdump prints it
  int depth = 0;    // 0 at the top level of the data set
  QString vr;
  QByteArray value;  // inside the brackets for texts, as printed for numbers; empty for "no value"
  int itemIndex = -1;  // index of the enclosing directory record (DICOMDIR dumps), -1 at the top
};

struct DirectoryRecordDump {
  unsigned offset = 0;
  QString type;
  std::vector<DumpedElement> elements;
};

struct Dump {
  std::vector<DumpedElement> dataset;  // data set elements in file order (meta header left out)
  std::vector<DirectoryRecordDump> records;
};

// Parses `dcmdump -q +L -Un` output.
inline Dump ParseDump(const QByteArray& text) {
  static const QRegularExpression element(
      QStringLiteral(R"(^( *)\(([0-9a-f]{4},[0-9a-f]{4})\) (\S\S) (.*\S)\s+#\s*\S+, \d+ \S+$)"));
  static const QRegularExpression record(QStringLiteral(R"(^ *\(fffe,e000\) na "Directory Record" (\S+) )"));
  static const QRegularExpression offset(QStringLiteral(R"(^ *#  offset=\$(\d+))"));
  Dump dump;
  bool inDataset = false;
  for (const QByteArray& rawLine : text.split('\n')) {
    const QString line = QString::fromLatin1(rawLine);
    if (line.startsWith(QStringLiteral("# Dicom-Data-Set"))) inDataset = true;
    if (!inDataset) continue;
    if (const auto m = record.match(line); m.hasMatch()) {
      dump.records.push_back({0, m.captured(1), {}});
      continue;
    }
    if (const auto m = offset.match(line); m.hasMatch() && !dump.records.empty()) {
      dump.records.back().offset = m.captured(1).toUInt();
      continue;
    }
    const auto m = element.match(line);
    if (!m.hasMatch()) continue;
    DumpedElement e;
    e.depth = m.captured(1).size() / 2;
    e.tag = m.captured(2);
    e.vr = m.captured(3);
    const QString value = m.captured(4);
    // Values are in the line's bytes (Latin-1 round trip keeps them exact).
    if (value.startsWith('[') && value.endsWith(']')) {
      e.value = value.mid(1, value.size() - 2).toLatin1();
    } else if (value.startsWith(QStringLiteral("(no value available)"))) {
      e.value.clear();
    } else {
      e.value = value.toLatin1();
    }
    if (!dump.records.empty() && e.depth >= 2) {
      e.itemIndex = static_cast<int>(dump.records.size()) - 1;
      dump.records.back().elements.push_back(e);
    }
    dump.dataset.push_back(e);
  }
  return dump;
}

// The first element with the tag in file order (depth-first), optionally at the top only.
inline const DumpedElement* FindDumped(const std::vector<DumpedElement>& elements, const QString& tag, bool topOnly,
                                       int minDepth = 0) {
  for (const DumpedElement& e : elements) {
    if (e.tag == tag && (!topOnly || e.depth == minDepth)) return &e;
  }
  return nullptr;
}

inline Dump DumpFile(const QString& path, QString* error = nullptr) {
  const ToolRun run = RunTool(QStringLiteral("dcmdump"), {"-q", "+L", "-Un", path});
  if (!run.ok && error != nullptr) *error = run.error;
  return run.ok ? ParseDump(run.output) : Dump{};
}

// key=value lines of our dumps.
inline std::map<std::string, std::string> ParseKeyValues(const char* text) {
  std::map<std::string, std::string> values;
  const std::string all(text);
  size_t start = 0;
  while (start < all.size()) {
    const size_t end = all.find('\n', start);
    const std::string line = all.substr(start, end - start);
    const size_t eq = line.find('=');
    if (eq != std::string::npos) values[line.substr(0, eq)] = line.substr(eq + 1);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return values;
}

// A minimal single-frame grey image; callers add or replace attributes before saving.
inline void FillMinimalImage(DcmDataset& d, uint16_t rows, uint16_t columns, const std::vector<uint16_t>& pixels) {
  char uid[100];
  d.putAndInsertString(DCM_SOPClassUID, UID_CTImageStorage);
  d.putAndInsertString(DCM_SOPInstanceUID, dcmGenerateUniqueIdentifier(uid));
  d.putAndInsertString(DCM_Modality, "CT");
  d.putAndInsertUint16(DCM_SamplesPerPixel, 1);
  d.putAndInsertString(DCM_PhotometricInterpretation, "MONOCHROME2");
  d.putAndInsertUint16(DCM_Rows, rows);
  d.putAndInsertUint16(DCM_Columns, columns);
  d.putAndInsertUint16(DCM_BitsAllocated, 16);
  d.putAndInsertUint16(DCM_BitsStored, 16);
  d.putAndInsertUint16(DCM_HighBit, 15);
  d.putAndInsertUint16(DCM_PixelRepresentation, 1);
  d.putAndInsertUint16Array(DCM_PixelData, pixels.data(), static_cast<unsigned long>(pixels.size()));
}

inline bool Save(DcmFileFormat& file, const QString& path) {
  return file.saveFile(QFile::encodeName(path).constData(), EXS_LittleEndianExplicit).good();
}

// A small generated CBCT series in a temporary folder.
struct GeneratedSeries {
  QTemporaryDir dir;
  vl::dicomgen::CbctSeriesOptions options;
  vl::dicomgen::WrittenCbctSeries written;
  std::string error;
  bool ok = false;

  explicit GeneratedSeries(const vl::dicomgen::CbctSeriesOptions& o) : options(o) {
    ok = dir.isValid() && vl::dicomgen::WriteCbctSeries(options, dir.path().toStdString(), written, error);
  }
};

// The series every test uses unless it needs another: 48 x 40 voxels (rows differ from
// columns), 12 slices over the jaws.
inline vl::dicomgen::CbctSeriesOptions SmallSeries() {
  vl::dicomgen::CbctSeriesOptions o;
  o.geometry = vl::dicomgen::SeriesGeometry::FieldOfView(48, 40, 12);
  o.geometry.sliceSpacing = 7.0;
  return o;
}

// The values OpenDicomFile gives for a stored slice: truncated stored x slope, plus the
// intercept (all values of the phantom stay in the 16-bit range).
inline std::vector<int16_t> ExpectedValues(const vl::dicomgen::CbctSeriesOptions& o, int slice) {
  return vl::dicomgen::RescaledSlice(o, slice);
}

}  // namespace vltest::dicom
