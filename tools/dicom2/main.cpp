// dicom2: converts a raw image of 16-bit pixels into a DICOM CT image, in place.
//
//   dicom2 -d --modality=CT --size=W:H --sample=ALLOCATED:STORED:HIGH --spacing=SX:SY FILE
//
// FILE holds exactly W * H little-endian 16-bit signed pixels and no header.  It is replaced by
// a DICOM file (explicit VR little endian, CT Image Storage) with that pixel matrix, the pixel
// spacing SX\SY (mm; columns then rows as given), fresh study, series and instance UIDs, and
// rescale slope 1, intercept 0.  Patient, series and geometry tags are left for a tag editor.
// Numbers are read in the C locale; blanks around them are allowed.
//
// Exit codes: 0 done, 1 bad arguments, 2 unreadable or wrongly sized input, 3 output not written.

#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dcuid.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Options {
  bool dicomOutput = false;
  std::string modality;
  long width = 0;
  long height = 0;
  int bitsAllocated = 16;
  int bitsStored = 16;
  int highBit = 15;
  std::string spacingX;
  std::string spacingY;
  std::string file;
};

int Fail(int code, const std::string& text) {
  std::cerr << "dicom2: " << text << "\n";
  return code;
}

std::string Trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t");
  const auto e = s.find_last_not_of(" \t");
  return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

// Splits "a:b[:c]" into its parts.
std::vector<std::string> SplitColons(const std::string& s) {
  std::vector<std::string> parts;
  std::string::size_type start = 0;
  for (;;) {
    const auto colon = s.find(':', start);
    parts.push_back(Trim(s.substr(start, colon == std::string::npos ? std::string::npos : colon - start)));
    if (colon == std::string::npos) break;
    start = colon + 1;
  }
  return parts;
}

bool ParseLong(const std::string& text, long& value) {
  std::istringstream in(text);
  in.imbue(std::locale::classic());
  in >> value;
  return !in.fail() && in.eof();
}

// A decimal number in the C locale, written back as a DICOM decimal string.
bool ParseDecimal(const std::string& text, std::string& decimal) {
  std::istringstream in(text);
  in.imbue(std::locale::classic());
  double v = 0;
  in >> v;
  if (in.fail() || !in.eof() || !(v > 0) || v > 1e6) return false;
  std::ostringstream out;
  out.imbue(std::locale::classic());
  out.precision(10);
  out << v;
  decimal = out.str();
  return true;
}

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

int ParseArguments(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "-d") {
      o.dicomOutput = true;
    } else if (StartsWith(a, "--modality=")) {
      o.modality = a.substr(11);
    } else if (StartsWith(a, "--size=")) {
      const auto p = SplitColons(a.substr(7));
      if (p.size() != 2 || !ParseLong(p[0], o.width) || !ParseLong(p[1], o.height) || o.width <= 0 ||
          o.height <= 0 || o.width > 65535 || o.height > 65535) {
        return Fail(1, "bad --size: " + a);
      }
    } else if (StartsWith(a, "--sample=")) {
      const auto p = SplitColons(a.substr(9));
      long v[3] = {0, 0, 0};
      if (p.size() != 3 || !ParseLong(p[0], v[0]) || !ParseLong(p[1], v[1]) || !ParseLong(p[2], v[2]) ||
          v[0] != 16 || v[1] < 1 || v[1] > 16 || v[2] != v[1] - 1) {
        return Fail(1, "bad --sample (only 16 bits allocated, high bit = stored - 1): " + a);
      }
      o.bitsAllocated = static_cast<int>(v[0]);
      o.bitsStored = static_cast<int>(v[1]);
      o.highBit = static_cast<int>(v[2]);
    } else if (StartsWith(a, "--spacing=")) {
      const auto p = SplitColons(a.substr(10));
      if (p.size() != 2 || !ParseDecimal(p[0], o.spacingX) || !ParseDecimal(p[1], o.spacingY)) {
        return Fail(1, "bad --spacing: " + a);
      }
    } else if (!a.empty() && a[0] == '-') {
      return Fail(1, "unknown option " + a);
    } else if (o.file.empty()) {
      o.file = a;
    } else {
      return Fail(1, "more than one input file");
    }
  }
  if (!o.dicomOutput) return Fail(1, "only DICOM output (-d) is supported");
  if (o.modality != "CT") return Fail(1, "only --modality=CT is supported");
  if (o.width == 0 || o.spacingX.empty() || o.file.empty()) {
    return Fail(1, "usage: dicom2 -d --modality=CT --size=W:H --sample=16:16:15 --spacing=SX:SY FILE");
  }
  return 0;
}

bool ReadPixels(const std::string& path, size_t count, std::vector<Uint16>& pixels) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::vector<unsigned char> bytes(count * 2 + 1);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (static_cast<size_t>(in.gcount()) != count * 2) return false;  // too short or too long
  pixels.resize(count);
  for (size_t i = 0; i < count; ++i) {
    pixels[i] = static_cast<Uint16>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
  }
  return true;
}

std::string NewUid(const char* root) {
  char uid[100];
  dcmGenerateUniqueIdentifier(uid, root);
  return uid;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (const int rc = ParseArguments(argc, argv, o)) return rc;

  const size_t count = static_cast<size_t>(o.width) * static_cast<size_t>(o.height);
  std::vector<Uint16> pixels;
  if (!ReadPixels(o.file, count, pixels)) {
    return Fail(2, "cannot read " + std::to_string(count * 2) + " bytes of pixels from " + o.file);
  }

  DcmFileFormat format;
  DcmDataset* ds = format.getDataset();
  const std::string study = NewUid(SITE_STUDY_UID_ROOT);
  const std::string series = NewUid(SITE_SERIES_UID_ROOT);
  const std::string instance = NewUid(SITE_INSTANCE_UID_ROOT);
  bool ok = true;
  auto put = [&](const DcmTagKey& key, const std::string& value) {
    ok = ok && ds->putAndInsertString(key, value.c_str()).good();
  };
  put(DCM_SpecificCharacterSet, "ISO_IR 192");
  put(DCM_ImageType, "DERIVED\\SECONDARY");
  put(DCM_SOPClassUID, UID_CTImageStorage);
  put(DCM_SOPInstanceUID, instance);
  put(DCM_StudyInstanceUID, study);
  put(DCM_SeriesInstanceUID, series);
  put(DCM_Modality, o.modality);
  put(DCM_PatientName, "");
  put(DCM_PatientID, "");
  put(DCM_InstanceNumber, "1");
  put(DCM_SamplesPerPixel, "1");
  put(DCM_PhotometricInterpretation, "MONOCHROME2");
  put(DCM_PixelSpacing, o.spacingY + "\\" + o.spacingX);  // row spacing, then column spacing
  put(DCM_RescaleIntercept, "0");
  put(DCM_RescaleSlope, "1");
  put(DCM_RescaleType, "HU");
  ok = ok && ds->putAndInsertUint16(DCM_Rows, static_cast<Uint16>(o.height)).good();
  ok = ok && ds->putAndInsertUint16(DCM_Columns, static_cast<Uint16>(o.width)).good();
  ok = ok && ds->putAndInsertUint16(DCM_BitsAllocated, static_cast<Uint16>(o.bitsAllocated)).good();
  ok = ok && ds->putAndInsertUint16(DCM_BitsStored, static_cast<Uint16>(o.bitsStored)).good();
  ok = ok && ds->putAndInsertUint16(DCM_HighBit, static_cast<Uint16>(o.highBit)).good();
  ok = ok && ds->putAndInsertUint16(DCM_PixelRepresentation, 1).good();
  ok = ok && ds->putAndInsertUint16Array(DCM_PixelData, pixels.data(), static_cast<unsigned long>(count)).good();
  if (!ok) return Fail(3, "cannot build the data set");

  // Written beside the input and renamed over it, so the input is replaced whole or not at all.
  const std::string temp = o.file + ".dicom2-tmp";
  const OFCondition saved = format.saveFile(temp.c_str(), EXS_LittleEndianExplicit);
  if (saved.bad()) {
    std::remove(temp.c_str());
    return Fail(3, std::string("cannot write ") + temp + ": " + saved.text());
  }
  // The image keeps the input's permissions (owner-only for patient data).
  struct stat input {};
  if (stat(o.file.c_str(), &input) == 0) chmod(temp.c_str(), input.st_mode & 07777);
  if (std::rename(temp.c_str(), o.file.c_str()) != 0) {
    const std::string why = std::strerror(errno);
    std::remove(temp.c_str());
    return Fail(3, "cannot replace " + o.file + ": " + why);
  }
  return 0;
}
