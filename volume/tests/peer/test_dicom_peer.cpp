// Our DICOM readers against DCMTK's command-line tools (dcmdump, dcmconv and the decompressors
// of Debian's dcmtk package) on the real files of Debian's python3-pydicom: attribute texts,
// geometry, pixel values and rescale, the record tree of DICOMDIRs, and JPEG-lossless copies.

#include "../DicomTestSupport.h"
#include "DicomDump.h"
#include "DicomFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <set>

namespace {

using namespace vltest::dicom;

// Skips each test when the sample files or dcmdump are absent. File only builds a path, so tests
// that loop over samples check for existence themselves and pass over those an installation lacks.
class DicomPeer : public ::testing::Test {
 protected:
  void SetUp() override {
    if (PydicomFolder().isEmpty()) GTEST_SKIP() << "python3-pydicom is not installed";
    if (!HaveTool("dcmdump")) GTEST_SKIP() << "dcmdump (Debian's dcmtk) is not installed";
  }
  static QString File(const char* name) { return PydicomFolder() + "/" + QString::fromUtf8(name); }
};

// The parts of a DICOM date or time as dcmdump prints the value; empty when absent.
std::vector<std::string> Parts(const QByteArray& value, bool isDate) {
  // Only the first of several values counts, and the blanks that pad DICOM values to an even
  // length are dropped.
  QByteArray v = value.split('\\').value(0).trimmed();
  if (v.isEmpty()) return {"", "", ""};
  if (isDate) {
    // Accepts the old dotted form as well: "1997.04.24" becomes "19970424". What is not eight
    // characters long after that gives three empty parts.
    v.replace(".", "");
    if (v.size() != 8) return {"", "", ""};
    // Going through int drops leading zeros, the form the reader's dump is compared in: "20040119"
    // gives "2004", "1", "19".
    return {std::to_string(v.left(4).toInt()), std::to_string(v.mid(4, 2).toInt()),
            std::to_string(v.mid(6, 2).toInt())};
  }
  v.replace(":", "");
  const int h = v.left(2).toInt();
  // A shortened time is filled with zeros: "10" gives "10", "0", "0", and "072730.5" gives "7",
  // "27", "30" because nothing behind the sixth digit is read.
  const int m = v.size() >= 4 ? v.mid(2, 2).toInt() : 0;
  const int s = v.size() >= 6 ? v.mid(4, 2).toInt() : 0;
  return {std::to_string(h), std::to_string(m), std::to_string(s)};
}

// Compares each key of ParseDicomFile's text with the element dcmdump finds in the same file.
// Dates and times are split by Parts, since the reader writes them as three separate keys.
TEST_F(DicomPeer, ParseDicomFileMatchesDcmdump) {
  // The dump's keys with their tags; "top" attributes are looked up at the top level only.
  struct Key {
    const char* key;
    const char* tag;
    char kind;  // 't' text, 'd' date, 'm' time
    bool top;
  };
  const Key keys[] = {
      {"DCM_PatientID", "0010,0020", 't', false}, {"DCM_PatientsName", "0010,0010", 't', false},
      {"DCM_PatientsSex", "0010,0040", 't', false}, {"DCM_PatientsInsurancePlanCodeSequence", "0010,0050", 't', false},
      {"DCM_OtherPatientNames", "0010,1001", 't', false}, {"DCM_PatientsSize", "0010,1020", 't', false},
      {"DCM_PatientsWeight", "0010,1030", 't', false}, {"DCM_PatientsAddress", "0010,1040", 't', false},
      {"DCM_PatientsTelephoneNumbers", "0010,2154", 't', false}, {"DCM_SmokingStatus", "0010,21a0", 't', false},
      {"DCM_AdditionalPatientHistory", "0010,21b0", 't', false}, {"DCM_PatientComments", "0010,4000", 't', false},
      {"DCM_MedicalAlerts", "0010,2000", 't', false}, {"DCM_Occupation", "0010,2180", 't', false},
      {"DCM_PatientsBirthDate", "0010,0030", 'd', false}, {"DCM_StudyInstanceUID", "0020,000d", 't', true},
      {"DCM_StudyID", "0020,0010", 't', true}, {"DCM_StudyDescription", "0008,1030", 't', false},
      {"DCM_AccessionNumber", "0008,0050", 't', false}, {"DCM_ModalitiesInStudy", "0008,0061", 't', false},
      {"DCM_InstitutionName", "0008,0080", 't', false}, {"DCM_InstitutionAddress", "0008,0081", 't', false},
      {"DCM_InstitutionCodeSequence", "0008,0082", 't', false},
      {"DCM_InstitutionalDepartmentName", "0008,1040", 't', false},
      {"DCM_PhysiciansOfRecord", "0008,1048", 't', false},
      {"DCM_PhysiciansOfRecordIdentificationSequence", "0008,1049", 't', false},
      {"DCM_PerformingPhysiciansName", "0008,1050", 't', false},
      {"DCM_PerformingPhysicianIdentificationSequence", "0008,1052", 't', false},
      {"DCM_NameOfPhysiciansReadingStudy", "0008,1060", 't', false},
      {"DCM_PhysiciansReadingStudyIdentificationSequence", "0008,1062", 't', false},
      {"DCM_OperatorsName", "0008,1070", 't', false}, {"DCM_OperatorIdentificationSequence", "0008,1072", 't', false},
      {"DCM_AdmittingDiagnosesDescription", "0008,1080", 't', false},
      {"DCM_AdmittingDiagnosesCodeSequence", "0008,1084", 't', false},
      {"DCM_ReferringPhysiciansName", "0008,0090", 't', false},
      {"DCM_ReferringPhysiciansAddress", "0008,0092", 't', false},
      {"DCM_ReferringPhysiciansTelephoneNumbers", "0008,0094", 't', false},
      {"DCM_ReferringPhysicianIdentificationSequence", "0008,0096", 't', false},
      {"DCM_StudyDate", "0008,0020", 'd', false}, {"DCM_StudyTime", "0008,0030", 'm', false},
      {"DCM_SeriesDescription", "0008,103e", 't', false}, {"DCM_Modality", "0008,0060", 't', false},
      {"DCM_SeriesInstanceUID", "0020,000e", 't', true}, {"DCM_SeriesNumber", "0020,0011", 't', true},
      {"DCM_SeriesDate", "0008,0021", 'd', false}, {"DCM_SeriesTime", "0008,0031", 'm', false},
      {"DCM_SpacingBetweenSlices", "0018,0088", 't', false}, {"DCM_SliceThickness", "0018,0050", 't', false},
      {"DCM_NumberOfFrames", "0028,0008", 't', false}, {"DCM_InstanceNumber", "0020,0013", 't', false},
      {"DCM_ImageComments", "0020,4000", 't', false},
  };
  const char* files[] = {"CT_small.dcm",    "MR_small.dcm",  "MR_small_implicit.dcm", "MR_small_bigendian.dcm",
                         "MR_small_RLE.dcm", "JPEG-lossy.dcm", "rtplan.dcm",           "test-SR.dcm",
                         "rtdose.dcm",      "nested_priv_SQ.dcm", "reportsi_with_empty_number_tags.dcm"};
  for (const char* name : files) {
    SCOPED_TRACE(name);
    const QString path = File(name);
    if (!QFileInfo::exists(path)) continue;
    QString error;
    const Dump dump = DumpFile(path, &error);
    ASSERT_FALSE(dump.dataset.empty()) << error.toStdString();
    std::vector<char> text(256 * 1024);
    ASSERT_EQ(ParseDicomFile(QFile::encodeName(path).constData(), text.data(), static_cast<int>(text.size())), 1);
    const auto ours = ParseKeyValues(text.data());
    for (const Key& k : keys) {
      SCOPED_TRACE(k.key);
      // The UIDs and numbers marked top can also occur inside sequences that refer to other
      // studies or series, so a nested one must not be taken. For the other keys the first match
      // in file order counts, at whatever depth.
      const DumpedElement* e = FindDumped(dump.dataset, QString::fromLatin1(k.tag), k.top);
      // An absent element and a sequence both stand for an empty text; the key itself must still
      // be in our output, as the count check below demands.
      const QByteArray expected = (e == nullptr || e->vr == "SQ") ? QByteArray() : e->value;
      if (k.kind == 't') {
        ASSERT_EQ(ours.count(k.key), 1u);
        EXPECT_EQ(ours.at(k.key), expected.toStdString());
        continue;
      }
      const auto parts = Parts(expected, k.kind == 'd');
      const char* names[2][3] = {{"Year", "Month", "Day"}, {"Hour", "Minute", "Second"}};
      for (int i = 0; i < 3; ++i) {
        // A date key is extended by its part, so DCM_StudyDate is looked up as DCM_StudyDateYear,
        // DCM_StudyDateMonth and DCM_StudyDateDay.
        const std::string key = std::string(k.key) + names[k.kind == 'd' ? 0 : 1][i];
        ASSERT_EQ(ours.count(key), 1u) << key;
        EXPECT_EQ(ours.at(key), parts[size_t(i)]) << key;
      }
    }
  }
}

// The first value of a dumped attribute as a number; `fallback` when absent.
double Number(const Dump& dump, const char* tag, int index, double fallback, bool top = true) {
  const DumpedElement* e = FindDumped(dump.dataset, QString::fromLatin1(tag), top);
  if (e == nullptr || e->value.isEmpty()) return fallback;
  const QList<QByteArray> values = e->value.split('\\');
  // An index behind the last value gives the fallback as well: for "0.3\0.25", index 1 gives 0.25
  // and index 2 the fallback.
  return index < values.size() ? values[index].trimmed().toDouble() : fallback;
}

// Opens each sample with OpenDicomFile, then checks its attributes against dcmdump and its voxels
// against words unpacked by DCMTK's own tools. Files that must be refused need a reason and must
// hand out no pixel data.
TEST_F(DicomPeer, OpenDicomFileMatchesDcmdump) {
  struct Case {
    const char* file;
    const char* decompressor;  // turns the file into native little-endian pixel data
    const char* error;         // null when the file must load
  };
  // A row names either a decompressor or an error. Files that are already uncompressed go through
  // dcmconv, which brings big-endian and implicit files to one byte order and encoding.
  const Case cases[] = {
      {"CT_small.dcm", "dcmconv", nullptr},
      {"MR_small.dcm", "dcmconv", nullptr},
      {"MR_small_implicit.dcm", "dcmconv", nullptr},
      {"MR_small_bigendian.dcm", "dcmconv", nullptr},
      {"MR_small_padded.dcm", "dcmconv", nullptr},
      {"MR_small_RLE.dcm", "dcmdrle", nullptr},
      {"MR_small_jpeg_ls_lossless.dcm", "dcmdjpls", nullptr},
      {"JPEG-lossy.dcm", "dcmdjpeg", nullptr},
      {"JPGExtended.dcm", "dcmdjpeg", nullptr},
      {"SC_rgb_rle.dcm", nullptr, "unsupported samples per pixel (3)"},
      {"SC_rgb_jpeg_dcmtk.dcm", nullptr, "unsupported samples per pixel (3)"},
      {"liver_1frame.dcm", nullptr, "unsupported bits allocated (1)"},
      {"rtplan.dcm", nullptr, "Error: no image data element"},
      {"MR_truncated.dcm", nullptr, ""},
      {"MR_small_jp2klossless.dcm", nullptr, ""},  // JPEG 2000: no decoder in DCMTK
  };
  QTemporaryDir work;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const QString path = File(c.file);
    if (!QFileInfo::exists(path)) continue;
    ImageDicomData data;
    ClearImageDicomData(data);
    char error[kDicomErrorTextSize] = {};
    const int result = OpenDicomFile(QFile::encodeName(path).constData(), data, error);
    // Closes the file however the iteration ends: by the continue for refused files, by an ASSERT
    // that returns, or normally. A plain call at the end would be missed by the first two, and an
    // earlier one would come before the pixel data is compared.
    struct CloseAfter {
      ~CloseAfter() { CloseDicomFile(); }
    } close;
    if (c.error != nullptr) {
      EXPECT_EQ(result, 0);
      // A substring search, so the reader may put more text around the expected reason.
      EXPECT_NE(std::string(error).find(c.error), std::string::npos) << error;
      EXPECT_GT(std::strlen(error), 0u);
      EXPECT_EQ(data.pixelData, nullptr);
      continue;
    }
    ASSERT_EQ(result, 1) << error;

    const Dump dump = DumpFile(path);
    ASSERT_FALSE(dump.dataset.empty());
    // -1 is no valid size, so an attribute missing from the dump cannot match by chance.
    EXPECT_EQ(data.rows, Number(dump, "0028,0010", 0, -1));
    EXPECT_EQ(data.columns, Number(dump, "0028,0011", 0, -1));
    EXPECT_EQ(data.bitsAllocated, Number(dump, "0028,0100", 0, -1));
    EXPECT_EQ(data.samplesPerPixel, 1);
    // Without rescale attributes the values are expected unchanged: slope 1 and intercept 0.
    const double slope = Number(dump, "0028,1053", 0, 1);
    const double intercept = Number(dump, "0028,1052", 0, 0);
    EXPECT_DOUBLE_EQ(data.rescaleSlope, slope);
    EXPECT_DOUBLE_EQ(data.rescaleIntercept, intercept);
    EXPECT_DOUBLE_EQ(data.windowCenter, Number(dump, "0028,1050", 0, 0));
    EXPECT_DOUBLE_EQ(data.windowWidth, Number(dump, "0028,1051", 0, 0));
    for (int i = 0; i < 2; ++i) EXPECT_DOUBLE_EQ(data.pixelSpacing[i], Number(dump, "0028,0030", i, 1, false));
    for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(data.imagePosition[i], Number(dump, "0020,0032", i, 0, false));
    for (int i = 0; i < 6; ++i) {
      // Where the orientation is absent, indices 0 and 4 fall back to 1, which gives 1, 0, 0, 0,
      // 1, 0: rows along x and columns along y.
      EXPECT_DOUBLE_EQ(data.imageOrientation[i], Number(dump, "0020,0037", i, (i == 0 || i == 4) ? 1 : 0, false));
    }
    EXPECT_DOUBLE_EQ(data.sliceThickness, Number(dump, "0018,0050", 0, 1));
    const auto text = [&dump](const char* tag, bool top) {
      const DumpedElement* e = FindDumped(dump.dataset, QString::fromLatin1(tag), top);
      // The record's texts have a fixed size with room for the closing zero, so a longer value is
      // expected cut to kDicomTextSize - 1 bytes.
      return e == nullptr ? std::string() : e->value.left(kDicomTextSize - 1).toStdString();
    };
    EXPECT_EQ(data.patientName, text("0010,0010", false));
    EXPECT_EQ(data.patientId, text("0010,0020", false));
    EXPECT_EQ(data.studyInstanceUid, text("0020,000d", true));
    EXPECT_EQ(data.seriesInstanceUid, text("0020,000e", true));
    EXPECT_EQ(data.modality, text("0008,0060", false));
    EXPECT_EQ(data.instanceNumberText, text("0020,0013", false));

    // Pixels: DCMTK's tools write native little-endian words, rescaled here by the plain rule.
    const QString native = work.filePath(QString::fromUtf8(c.file) + ".native");
    // +te makes dcmconv write explicit little-endian; the decompressors are called without an
    // option because their output is already uncompressed.
    const QStringList args = QString::fromLatin1(c.decompressor) == "dcmconv" ? QStringList{"+te", path, native}
                                                                               : QStringList{path, native};
    const ToolRun convert = RunTool(QString::fromLatin1(c.decompressor), args);
    ASSERT_TRUE(convert.ok) << convert.error.toStdString();
    // A folder for each case, so that exactly one raw file can be expected in it after dcmdump +W.
    const QString rawFolder = work.filePath(QString::fromUtf8(c.file) + ".raw");
    ASSERT_TRUE(QDir().mkpath(rawFolder));
    const ToolRun write = RunTool(QStringLiteral("dcmdump"), {"-q", "+W", rawFolder, native});
    ASSERT_TRUE(write.ok) << write.error.toStdString();
    const QStringList raws = QDir(rawFolder).entryList({"*.raw"}, QDir::Files);
    ASSERT_EQ(raws.size(), 1);
    QFile raw(rawFolder + "/" + raws[0]);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    const QByteArray bytes = raw.readAll();
    const size_t count = size_t(data.rows) * data.columns;
    // The raw file may be longer than the image, for example through padding; only the first rows
    // * columns words are compared.
    ASSERT_GE(size_t(bytes.size()), count * 2);
    // A slope of 0 is treated as no slope: with intercept 0 the stored words stay as they are,
    // otherwise only the intercept is added.
    const bool rescale = (slope != 1 && slope != 0) || intercept != 0;
    size_t mismatches = 0;
    for (size_t i = 0; i < count; ++i) {
      int16_t v = 0;
      // Copies the two bytes instead of casting the pointer, which avoids alignment and aliasing
      // trouble. The words are little-endian, so this reads them correctly on a little-endian
      // host.
      std::memcpy(&v, bytes.constData() + 2 * i, 2);
      if (rescale) {
        // The product is truncated before the intercept is added, and the sum once more. The order
        // matters: stored 3 with slope 0.5 and intercept -0.5 gives 1.5, cut to 1, then 0.5, cut
        // to 0, whereas a single step would give 1.
        const double scaled = slope != 0 ? std::trunc(v * slope) : v;
        v = static_cast<int16_t>(std::trunc(scaled + intercept));
      }
      // The cast brings the reader's word to the same signed type, so that 0xffff equals -1.
      // Counting gives one failure for each file instead of one for each voxel.
      mismatches += static_cast<int16_t>(data.pixelData[i]) != v;
    }
    EXPECT_EQ(mismatches, 0u);
  }
}

// The record tree of a DICOMDIR as dcmdump shows it: records by file offset, followed from the
// first root record through "next" and "lower level" offsets.
struct ExpectedRecord {
  int depth;
  QString type;
  std::string id;  // the identifying attribute of its kind
};

// Lists the records in the order a reader meets them: a record, then everything below it, then its
// next sibling. Roots have depth 1, so a patient with one study of two series gives the depths 1,
// 2, 3, 3.
std::vector<ExpectedRecord> RecordTree(const Dump& dump) {
  std::map<unsigned, const DirectoryRecordDump*> byOffset;
  for (const auto& r : dump.records) byOffset[r.offset] = &r;
  // Reads an offset from the record's own attributes, which stand at depth 2 in the dump; an
  // element nested deeper is not taken. A missing offset gives 0, which ends the chain.
  const auto number = [](const DirectoryRecordDump& r, const char* tag) {
    const DumpedElement* e = FindDumped(r.elements, QString::fromLatin1(tag), true, 2);
    return e == nullptr ? 0u : e->value.trimmed().toUInt();
  };
  // Records of other types are left out of the list, but the walk still follows their links, and
  // their children keep the deeper level.
  const std::map<QString, const char*> idTag = {
      {"PATIENT", "0010,0020"}, {"STUDY", "0020,000d"}, {"SERIES", "0020,000e"}, {"IMAGE", "0004,1500"}};
  std::vector<ExpectedRecord> tree;
  std::set<unsigned> seen;
  std::function<void(unsigned, int)> walk = [&](unsigned offset, int depth) {
    // A chain ends at offset 0, at an offset where no record starts, or at a record already
    // visited. The set is shared by the whole walk, so links that point back cannot make it
    // endless and no record is listed twice.
    while (offset != 0 && byOffset.count(offset) != 0 && seen.insert(offset).second) {
      const DirectoryRecordDump& r = *byOffset[offset];
      const auto id = idTag.find(r.type);
      if (id != idTag.end()) {
        const DumpedElement* e = FindDumped(r.elements, QString::fromLatin1(id->second), false);
        tree.push_back({depth, r.type, e == nullptr ? std::string() : e->value.toStdString()});
      }
      // Children first, then the sibling. Siblings are followed by the loop and not by recursion,
      // so a long list of images does not deepen the call stack.
      walk(number(r, "0004,1420"), depth + 1);
      offset = number(r, "0004,1400");
    }
  };
  // Starts at the first root record named in the directory's header; if that is absent, the offset
  // 0 gives an empty list.
  walk(static_cast<unsigned>(Number(dump, "0004,1200", 0, 0)), 1);
  return tree;
}

// Checks that ParseDicomDIR numbers its records from 1 in the order of RecordTree, with the same
// depth and identifying attribute for each.
TEST_F(DicomPeer, ParseDicomDirMatchesDcmdump) {
  const char* files[] = {"DICOMDIR",          "DICOMDIR-implicit",  "DICOMDIR-bigEnd",   "DICOMDIR-reordered",
                         "DICOMDIR-nooffset", "DICOMDIR-nopatient", "DICOMDIR-empty.dcm"};
  // Needs an entry for each type that RecordTree can list, because the lookup by at() below throws
  // for an unknown one.
  const std::map<QString, const char*> idKey = {{"PATIENT", "DCM_PatientID"},
                                                {"STUDY", "DCM_StudyInstanceUID"},
                                                {"SERIES", "DCM_SeriesInstanceUID"},
                                                {"IMAGE", "DCM_ReferencedFileID"}};
  for (const char* name : files) {
    SCOPED_TRACE(name);
    const QString path = PydicomFolder() + "/dicomdirtests/" + QString::fromLatin1(name);
    if (!QFileInfo::exists(path)) continue;
    // The dump is a temporary that ends with this statement; that works because the returned
    // records hold copies and no pointers into it.
    const std::vector<ExpectedRecord> expected = RecordTree(DumpFile(path));
    std::vector<char> text(1024 * 1024);
    ASSERT_EQ(ParseDicomDIR(QFile::encodeName(path).constData(), text.data(), static_cast<int>(text.size())), 1);
    const auto ours = ParseKeyValues(text.data());
    for (size_t i = 0; i < expected.size(); ++i) {
      const std::string n = std::to_string(i + 1);
      SCOPED_TRACE("record " + n);
      ASSERT_EQ(ours.count("DCMType" + n), 1u);
      EXPECT_EQ(ours.at("DCMType" + n), std::to_string(expected[i].depth));
      const std::string key = std::string(idKey.at(expected[i].type)) + n;
      ASSERT_EQ(ours.count(key), 1u) << key;
      EXPECT_EQ(ours.at(key), expected[i].id);
    }
    // The number behind the last expected record must be unused, so a record too many fails as
    // well: after 4 expected records, DCMType5 must not exist.
    EXPECT_EQ(ours.count("DCMType" + std::to_string(expected.size() + 1)), 0u);
    if (QString::fromLatin1(name) == "DICOMDIR") {
      // A fixed count for one known file guards the comparison itself: if RecordTree stopped
      // early, a reader with the same gap would otherwise still agree with it.
      EXPECT_EQ(std::count_if(expected.begin(), expected.end(), [](const ExpectedRecord& r) { return r.type == "IMAGE"; }),
                31);
    }
  }
}

// Compresses generated and real slices without loss and checks that OpenDicomFile gives the same
// words for the copy as for the original.
TEST_F(DicomPeer, JpegLosslessCopyGivesIdenticalVoxels) {
  if (!HaveTool("dcmcjpeg")) GTEST_SKIP() << "dcmcjpeg is not installed";
  vl::dicomgen::CbctSeriesOptions options = SmallSeries();
  options.geometry.slices = 3;
  // Has to live until the end of the test: it owns the temporary folder that holds the generated
  // files, and the folder is deleted with it.
  GeneratedSeries series(options);
  ASSERT_TRUE(series.ok) << series.error;
  QStringList originals;
  for (const auto& f : series.written.files) originals << QString::fromStdString(f);
  originals << File("CT_small.dcm") << File("MR_small.dcm");

  QTemporaryDir work;
  int index = 0;
  for (const QString& original : originals) {
    SCOPED_TRACE(original.toStdString());
    const QString copy = work.filePath(QString("jpeg%1.dcm").arg(index++));
    // +e1 selects the lossless JPEG process with first-order prediction; a lossy one could not
    // give equal words.
    const ToolRun compress = RunTool(QStringLiteral("dcmcjpeg"), {"+e1", original, copy});
    ASSERT_TRUE(compress.ok) << compress.error.toStdString();
    // Makes sure the copy really is compressed, as the test would prove nothing on a plain copy.
    // dcmdump shows the transfer syntax by name or, with -Un, by number, and either is accepted.
    ASSERT_TRUE(RunTool("dcmdump", {"-q", copy}).output.contains("JPEGLossless") ||
                RunTool("dcmdump", {"-q", "-Un", copy}).output.contains("1.2.840.10008.1.2.4.70"));

    std::vector<uint16_t> words[2];
    const QString paths[2] = {original, copy};
    for (int i = 0; i < 2; ++i) {
      ImageDicomData data;
      ClearImageDicomData(data);
      char error[kDicomErrorTextSize] = {};
      ASSERT_EQ(OpenDicomFile(QFile::encodeName(paths[i]).constData(), data, error), 1) << error;
      // Copies the words before the file is closed, since the comparison comes after both files
      // have been opened and closed in turn.
      words[i].assign(data.pixelData, data.pixelData + size_t(data.rows) * data.columns);
      CloseDicomFile();
    }
    // Comparing the vectors also covers their length, so a copy with another image size fails too.
    EXPECT_EQ(words[0], words[1]);
  }
}

}  // namespace
