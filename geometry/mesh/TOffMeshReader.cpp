/*
 * Turns the bytes of an OFF file into a vtkPolyData and writes that mesh out as STL. The file
 * constructor and FromBytes both fill bytes and then run Parse, which picks the binary or the text
 * branch from the leading bytes. The branches fill the shared points and polygons and report
 * trouble through Fail, whose message Parse then wraps with the file name. polyData is set after a
 * parse that gave at least one face, so a null polyData marks a failed read for IsValid and
 * WriteSTL.
 */
#include "TOffMeshReader.h"

#include <QFile>

#include <vtkCallbackCommand.h>
#include <vtkCellArray.h>
#include <vtkCommand.h>
#include <vtkFloatArray.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSTLWriter.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr qint64 kBinaryHeaderBytes = 11;  // "OFF BINARY\n"
constexpr qint64 kBinaryCountsEnd = 23;    // three 32-bit counts after the header
constexpr qint64 kBinaryVertexBytes = 12;
constexpr qint64 kBinaryFaceCountBytes = 2;
constexpr qint64 kStandardFaceCountBytes = 4;
constexpr qint64 kBinaryIndexBytes = 4;

const char* const kInvalidCoordinates = "Invalid vertices coordinates.";

// One line of a text file as fields split at runs of blanks, tabs and carriage returns.
class Fields {
 public:
  // The fields are pointer pairs into the caller's buffer, not copies, so that buffer must outlive
  // them. A '#' ends the line wherever it starts a field: "3 0 1 2 # red" gives four fields.
  Fields(const char* begin, const char* end) {
    const char* p = begin;
    while (p < end) {
      while (p < end && IsBlank(*p)) ++p;
      const char* start = p;
      while (p < end && !IsBlank(*p)) ++p;
      // Trailing blanks bring p to the end with no field begun; stopping here avoids storing an
      // empty field and reading *start at the end.
      if (p == start) break;
      if (*start == '#') break;  // a comment runs to the end of the line
      fields.push_back({start, p});
    }
  }
  size_t size() const { return fields.size(); }
  bool empty() const { return fields.empty(); }
  // The whole field as a number; false when it is not one.
  bool Integer(size_t i, long long& out) const { return Convert(i, out); }
  bool Real(size_t i, double& out) const { return Convert(i, out); }
  QByteArray Text(size_t i) const {
    return QByteArray(fields[i].first, int(fields[i].second - fields[i].first));
  }

 private:
  static bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }
  template <typename T>
  bool Convert(size_t i, T& out) const {
    // Callers may ask for a field the line lacks and get false, so they need no size check of
    // their own.
    if (i >= fields.size()) return false;
    const char* first = fields[i].first;
    const char* last = fields[i].second;
    if (first < last && *first == '+') ++first;  // from_chars takes no plus sign
    const auto result = std::from_chars(first, last, out);
    // The number must use up the whole field: "3.5" read as an integer stops at the point and is
    // refused, as is a value out of the type's range.
    return result.ec == std::errc() && result.ptr == last;
  }
  std::vector<std::pair<const char*, const char*>> fields;
};

// The lines of a text file that carry data: empty lines and comment lines are passed over.
class DataLines {
 public:
  explicit DataLines(const QByteArray& bytes)
      : cursor(bytes.constData()), end(bytes.constData() + bytes.size()) {}
  // The next data line's fields and its 1-based line number; false at the end of the file.
  bool Next(Fields& out, qint64& lineNumber) {
    while (cursor < end) {
      const char* lineEnd = static_cast<const char*>(std::memchr(cursor, '\n', size_t(end - cursor)));
      if (!lineEnd) lineEnd = end;
      Fields fields(cursor, lineEnd);
      // A last line without a line feed puts the cursor at the end, which stops the next call.
      cursor = lineEnd < end ? lineEnd + 1 : end;
      // Skipped lines are counted too, so the number in a message matches the line in the file.
      ++line;
      if (fields.empty()) continue;
      out = std::move(fields);
      lineNumber = line;
      return true;
    }
    return false;
  }
  // An upper bound of the data lines left: every line ends with a line feed but the last.
  qint64 LinesLeftAtMost() const {
    // Blank and comment lines count as well, so this can exceed the true number: "a\nb\n" gives 3
    // for two data lines.
    qint64 count = 0;
    for (const char* p = cursor; p < end; ++p) count += *p == '\n';
    return count + (cursor < end ? 1 : 0);
  }

 private:
  const char* cursor;
  const char* end;
  qint64 line = 0;
};

// Builds the word by shifts, so the result does not depend on the host's byte order, then copies
// its bits: 00 00 80 3F becomes 0x3F800000, which is 1.0. There is no bounds check here;
// ParseBinary has checked the vertex block beforehand.
float ReadFloat(const QByteArray& bytes, qint64 position) {
  uint32_t word = 0;
  for (int i = 0; i < 4; ++i) {
    word |= uint32_t(uint8_t(bytes[int(position + i)])) << (8 * i);
  }
  float value;
  std::memcpy(&value, &word, sizeof value);
  return value;
}

}  // namespace

TOffMeshReader::TOffMeshReader(const QString& fileName) {
  QFile file(fileName);
  if (file.open(QIODevice::ReadOnly)) bytes = file.readAll();
  Parse(fileName);
}

TOffMeshReader::TOffMeshReader(TOffMeshReader&&) noexcept = default;

TOffMeshReader::~TOffMeshReader() = default;

vtkPolyData* TOffMeshReader::GetPolyData() const { return polyData; }

bool TOffMeshReader::IsValid() const { return polyData != nullptr; }

TOffMeshReader TOffMeshReader::FromBytes(const QByteArray& data, const QString& name) {
  TOffMeshReader reader;
  reader.bytes = data;
  reader.Parse(name);
  return reader;
}

// Returns false so that a parser can leave with "return Fail(...)". A later reason does not
// replace an earlier one.
bool TOffMeshReader::Fail(const QString& reason) {
  if (error.isEmpty()) error = reason;
  return false;
}

void TOffMeshReader::Parse(const QString& name) {
  points = vtkSmartPointer<vtkPoints>::New();
  points->SetDataTypeToFloat();
  polygons = vtkSmartPointer<vtkCellArray>::New();
  const int size = bytes.size();
  bool parsed = false;
  bool recognised = true;
  // The binary test must come first, because "OFF BINARY" also passes the text test below. The
  // size conditions keep the indexed bytes inside the array.
  if (size > 9 && bytes[0] == 'O' && bytes[1] == 'F' && bytes[9] == 'Y') {
    parsed = ParseBinary();
  } else if (size > 2 && bytes[0] == 'O' && bytes[1] == 'F' && bytes[2] == 'F') {
    parsed = ParseText();
  } else {
    recognised = false;
    error = size == 0 ? QString("The file %1 is empty or cannot be read.").arg(name)
                      : QString("The file %1 is not an OFF file.").arg(name);
  }
  if (parsed && polygons->GetNumberOfCells() == 0) {
    parsed = false;
    error = QString("The OFF file %1 holds no faces.").arg(name);
  } else if (!parsed && recognised && !invalidCoordinates) {
    // Parser reasons get the file name here. Invalid coordinates keep their fixed message, and an
    // unrecognised file already has its own.
    error = QString("The OFF file %1 cannot be read: %2").arg(name, error);
  }
  // Drops points and faces stored before the failure, so no half-read mesh is left behind.
  if (!parsed) {
    points = nullptr;
    polygons = nullptr;
    return;
  }
  polyData = vtkSmartPointer<vtkPolyData>::New();
  polyData->SetPoints(points);
  polyData->SetPolys(polygons);
}

// Collecting the bytes unsigned and then copying the bits keeps the sign: FE FF FF FF gives -2.
int32_t TOffMeshReader::ReadInt32(qint64& position) const {
  uint32_t word = 0;
  for (int i = 0; i < 4; ++i) {
    const qint64 at = position + i;
    if (at >= 0 && at < bytes.size()) word |= uint32_t(uint8_t(bytes[int(at)])) << (8 * i);
  }
  position += 4;
  int32_t value;
  std::memcpy(&value, &word, sizeof value);
  return value;
}

bool TOffMeshReader::ParseBinary() {
  const qint64 size = bytes.size();
  if (size < kBinaryCountsEnd) return Fail("the file ends inside its header.");
  qint64 position = kBinaryHeaderBytes;
  const qint64 vertexCount = ReadInt32(position);
  const qint64 faceCount = ReadInt32(position);
  ReadInt32(position);  // the edge count is not used
  if (vertexCount < 0 || faceCount < 0) return Fail("a count is negative.");
  // Checked against the bytes that are there before anything is reserved.
  if (vertexCount > (size - position) / kBinaryVertexBytes) {
    // For example, a 50-byte file has 27 bytes after the counts, room for two vertices of 12
    // bytes, so a count of 3 ends here.
    return Fail(QString("the file is too short for its %1 vertices.").arg(vertexCount));
  }
  // SetPoint writes into existing storage, so the size has to be set before the loop.
  points->SetNumberOfPoints(vertexCount);
  for (qint64 v = 0; v < vertexCount; ++v, position += kBinaryVertexBytes) {
    float p[3];
    for (int k = 0; k < 3; ++k) {
      p[k] = ReadFloat(bytes, position + 4 * k);
      if (!std::isfinite(p[k])) {
        invalidCoordinates = 1;
        return Fail(kInvalidCoordinates);
      }
    }
    points->SetPoint(v, p);
  }
  // The faces as Geomview and OpenMesh write them (a 32-bit vertex count per face, the file ending
  // with the last face), else with the 16-bit counts of the implant files.
  const qint64 facesStart = position;
  // The strict layout goes first, as its exact end tells the two apart. A lone triangle 0 1 2 with
  // a 16-bit count takes 14 bytes: read with a 32-bit count, n is 3 but the 10 bytes left hold two
  // indices, so the first pass fails and the second reads it.
  if (ParseBinaryFaces(facesStart, faceCount, vertexCount, kStandardFaceCountBytes, true)) return true;
  // Fail keeps the first message, so without clearing it the second pass could not report its own
  // reason. Faces stored by the first pass must go too, or they would stay in the mesh.
  error.clear();
  polygons->Initialize();
  return ParseBinaryFaces(facesStart, faceCount, vertexCount, kBinaryFaceCountBytes, false);
}

bool TOffMeshReader::ParseBinaryFaces(qint64 position, qint64 faceCount, qint64 vertexCount, int countBytes,
                                      bool wholeFile) {
  const qint64 size = bytes.size();
  // A coarse early test that counts just the leading count bytes of the faces; the loop checks the
  // indices face by face.
  if (faceCount > (size - position) / countBytes) {
    return Fail(QString("the file is too short for its %1 faces.").arg(faceCount));
  }
  std::vector<vtkIdType> ids;
  for (qint64 f = 0; f < faceCount; ++f) {
    if (size - position < countBytes) {
      return Fail(QString("the file ends before face %1.").arg(f + 1));
    }
    qint64 n = 0;
    // Goes from the highest byte down, as the count is little-endian: 04 00 gives 0, then 4.
    for (int b = countBytes - 1; b >= 0; --b) n = (n << 8) | uint8_t(bytes[int(position + b)]);
    // Makes a 32-bit count signed, so FF FF FF FF becomes -1 and is refused below; a 16-bit count
    // stays unsigned, up to 65535.
    if (countBytes == 4) n = int32_t(uint32_t(n));
    position += countBytes;
    if (n < 3) return Fail(QString("face %1 has fewer than three vertices.").arg(f + 1));
    // Tested before the resize, so ids cannot outgrow the file, and the ReadInt32 calls below stay
    // within the bytes.
    if (n > (size - position) / kBinaryIndexBytes) {
      return Fail(QString("the file ends inside face %1.").arg(f + 1));
    }
    ids.resize(size_t(n));
    for (qint64 k = 0; k < n; ++k) {
      const qint64 index = ReadInt32(position);
      if (index < 0 || index >= vertexCount) {
        return Fail(QString("face %1 names vertex %2, which does not exist.").arg(f + 1).arg(index));
      }
      ids[size_t(k)] = vtkIdType(index);
    }
    polygons->InsertNextCell(vtkIdType(n), ids.data());
  }
  if (wholeFile && position != size) return Fail(QString("%1 bytes follow the last face.").arg(size - position));
  return true;
}

bool TOffMeshReader::ParseText() {
  DataLines lines(bytes);
  Fields fields(nullptr, nullptr);
  qint64 line = 0;
  // Parse compared just three bytes; comparing the whole field refuses a header such as "OFFX".
  // Next never hands out an empty line, so field 0 exists.
  if (!lines.Next(fields, line) || fields.Text(0) != "OFF") return Fail("the header line is not \"OFF\".");
  // The counts stand on the line after the header, or after "OFF" on the header line itself.
  size_t first = 1;
  // "OFF 8 6 12" has four fields and its counts start at field 1; a lone "OFF" moves on to the
  // next data line, where they start at field 0.
  if (fields.size() == 1) {
    if (!lines.Next(fields, line)) return Fail("the vertex and face counts are missing.");
    first = 0;
  }
  long long vertexCount = 0;
  long long faceCount = 0;
  if (!fields.Integer(first, vertexCount) || !fields.Integer(first + 1, faceCount)) {
    return Fail(QString("line %1 does not hold the vertex and face counts.").arg(line));
  }
  if (vertexCount < 0 || faceCount < 0) return Fail("a count is negative.");
  // Each vertex and face takes a line of its own: counts the file has no lines for are refused
  // before anything is reserved.
  const qint64 linesLeft = lines.LinesLeftAtMost();
  // Subtracting avoids the sum of two huge counts, which could overflow; the first test keeps the
  // difference from going negative. With 10 lines left, 8 vertices and 3 faces are refused, since
  // 3 > 2.
  if (vertexCount > linesLeft || faceCount > linesLeft - vertexCount) {
    return Fail(QString("the file is too short for its %1 vertices and %2 faces.")
                    .arg(vertexCount)
                    .arg(faceCount));
  }
  points->SetNumberOfPoints(vertexCount);
  for (long long v = 0; v < vertexCount; ++v) {
    if (!lines.Next(fields, line)) {
      return Fail(QString("the file ends after %1 of its %2 vertices.").arg(v).arg(vertexCount));
    }
    double p[3];
    for (size_t k = 0; k < 3; ++k) {
      if (!fields.Real(k, p[k])) {
        return Fail(QString("line %1 does not hold three coordinates.").arg(line));
      }
      // from_chars accepts "inf" and "nan", hence the first test. The second catches values such
      // as 1e39, finite as a double but infinite in the float storage of the points.
      if (!std::isfinite(p[k]) || !std::isfinite(float(p[k]))) {
        invalidCoordinates = 1;
        return Fail(kInvalidCoordinates);
      }
    }
    points->SetPoint(vtkIdType(v), p);
  }
  std::vector<vtkIdType> ids;
  for (long long f = 0; f < faceCount; ++f) {
    if (!lines.Next(fields, line)) {
      return Fail(QString("the file ends after %1 of its %2 faces.").arg(f).arg(faceCount));
    }
    long long n = 0;
    if (!fields.Integer(0, n)) {
      return Fail(QString("line %1 does not start with a vertex count.").arg(line));
    }
    if (n < 3) return Fail(QString("face %1 has fewer than three vertices.").arg(f + 1));
    // The count itself is one of the fields, hence the minus one: "3 0 1 2 255" has four after it,
    // enough for n = 3, and the last is ignored.
    if (n > static_cast<long long>(fields.size()) - 1) {
      return Fail(QString("line %1 holds fewer than %2 vertex indices.").arg(line).arg(n));
    }
    ids.resize(size_t(n));
    for (long long k = 0; k < n; ++k) {
      long long index = -1;
      if (!fields.Integer(size_t(k + 1), index)) {
        return Fail(QString("line %1 holds a vertex index that is not a number.").arg(line));
      }
      if (index < 0 || index >= vertexCount) {
        return Fail(QString("face %1 names vertex %2, which does not exist.").arg(f + 1).arg(index));
      }
      ids[size_t(k)] = vtkIdType(index);
    }
    // InsertNextCell copies the ids, so the one vector can serve the next face.
    polygons->InsertNextCell(vtkIdType(n), ids.data());
  }
  return true;
}

bool TOffMeshReader::WriteSTL(const QString& fileName) {
  if (!polyData) {
    // An empty or refused file is not stood in for by a made-up triangle.
    if (error.isEmpty()) error = "The OFF file holds no mesh to write.";
    return false;
  }
  vtkNew<vtkSTLWriter> writer;
  // Raised by the observer below when the writer reports an error event; the lambda captures
  // nothing, as VTK takes a plain function pointer, so the flag travels as client data.
  bool failed = false;
  vtkNew<vtkCallbackCommand> onError;
  onError->SetClientData(&failed);
  onError->SetCallback([](vtkObject*, unsigned long, void* flag, void*) {
    *static_cast<bool*>(flag) = true;
  });
  writer->AddObserver(vtkCommand::ErrorEvent, onError);
  const QByteArray name = QFile::encodeName(fileName);
  writer->SetFileName(name.constData());
  writer->SetFileTypeToBinary();
  writer->SetInputData(polyData);
  writer->Write();
  if (failed || writer->GetErrorCode() != 0) {
    error = QString("The STL file %1 cannot be written.").arg(fileName);
    // Removes what a failed write may have left, so that a truncated STL file is not loaded later.
    QFile::remove(fileName);
    return false;
  }
  return true;
}
