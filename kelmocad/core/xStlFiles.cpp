// STL reading and writing through one byte buffer.

#include "xStlFiles.h"

#include "xMeshMerging.h"

#include <QFile>
#include <QFileInfo>

#include <vtkCellArray.h>
#include <vtkCellArrayIterator.h>
#include <vtkFloatArray.h>
#include <vtkIdTypeArray.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr char kHeaderText[] = "Tarvelonix (Binary STL)";
constexpr qint64 kHeaderSize = 80;
constexpr qint64 kFirstRecord = 84;
constexpr qint64 kRecordSize = 50;

// With a full 256-byte sample, 13 non-text bytes (5.08 %) make the data binary and 12 (4.7 %) do
// not. Empty data counts as text, so ParseStl passes it to ParseAscii, which sets empty points and
// cells.
bool IsBinary(const QByteArray& bytes) {
  const int n = std::min(bytes.size(), 256);
  if (n == 0) return false;
  int text = 0;
  for (int i = 0; i < n; ++i) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (c == 9 || c == 10 || c == 13 || (c >= 32 && c <= 127)) ++text;
  }
  return static_cast<double>(n - text) / n >= 0.05;
}

// Triangles (3i, 3i + 1, 3i + 2) for i below `triangles`.
vtkSmartPointer<vtkCellArray> ConsecutiveTriangles(vtkIdType triangles) {
  auto offsets = vtkSmartPointer<vtkIdTypeArray>::New();
  // One offset more than there are triangles, because the last one marks the end of the
  // connectivity: two triangles give offsets 0, 3, 6 and point ids 0 to 5.
  offsets->SetNumberOfValues(triangles + 1);
  auto connectivity = vtkSmartPointer<vtkIdTypeArray>::New();
  connectivity->SetNumberOfValues(3 * triangles);
  vtkIdType* o = offsets->GetPointer(0);
  vtkIdType* c = connectivity->GetPointer(0);
  for (vtkIdType i = 0; i <= triangles; ++i) o[i] = 3 * i;
  for (vtkIdType i = 0; i < 3 * triangles; ++i) c[i] = i;
  auto cells = vtkSmartPointer<vtkCellArray>::New();
  cells->SetData(offsets, connectivity);
  return cells;
}

// The length of `xyz` must be a multiple of three: the array is sized in whole tuples, but every
// float is copied.
vtkSmartPointer<vtkPoints> FloatPoints(std::vector<float>& xyz) {
  auto values = vtkSmartPointer<vtkFloatArray>::New();
  values->SetNumberOfComponents(3);
  values->SetNumberOfTuples(static_cast<vtkIdType>(xyz.size() / 3));
  if (!xyz.empty()) std::memcpy(values->GetPointer(0), xyz.data(), xyz.size() * sizeof(float));
  auto points = vtkSmartPointer<vtkPoints>::New();
  points->SetData(values);
  return points;
}

// False (mesh untouched) when the data cannot hold its header or its stated triangles.
bool ParseBinary(const QByteArray& bytes, vtkPolyData* mesh) {
  const qint64 size = bytes.size();
  if (size < kFirstRecord) return false;
  std::uint32_t count = 0;
  // The count sits at byte 80, right after the header. It is copied in the machine's byte order,
  // which has to be little-endian to match the file.
  std::memcpy(&count, bytes.constData() + kHeaderSize, 4);
  const qint64 triangles = count;
  // Compares by division, so the stated count is checked before anything is allocated for it. 184
  // bytes leave room for (184 - 84) / 50 = 2 triangles; surplus bytes at the end are ignored.
  if (triangles > (size - kFirstRecord) / kRecordSize) return false;

  auto values = vtkSmartPointer<vtkFloatArray>::New();
  values->SetNumberOfComponents(3);
  values->SetNumberOfTuples(3 * triangles);
  auto* out = reinterpret_cast<char*>(values->GetPointer(0));
  // Starts 12 bytes into the first record, past the stored normal, which is not used. Each step
  // then copies the 36 bytes of three corners. Records are 50 bytes long, so their floats are not
  // all aligned and have to be copied as bytes.
  const char* record = bytes.constData() + kFirstRecord + 12;
  for (qint64 i = 0; i < triangles; ++i, record += kRecordSize, out += 36) std::memcpy(out, record, 36);
  auto points = vtkSmartPointer<vtkPoints>::New();
  points->SetData(values);
  mesh->SetPoints(points);
  mesh->SetPolys(ConsecutiveTriangles(triangles));
  return true;
}

// Line feeds are not skipped, as callers pass the end of the current line as `end`.
inline const char* SkipBlanks(const char* p, const char* end) {
  while (p < end && (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\v' || *p == '\f')) ++p;
  return p;
}

// A float as scanf reads one (an optional sign, then a decimal or "inf"/"nan" form), whatever the
// process locale.
inline const char* ReadFloat(const char* p, const char* end, float& value) {
  // from_chars accepts neither leading blanks nor a plus sign, so both are consumed here first.
  p = SkipBlanks(p, end);
  bool negative = false;
  if (p < end && (*p == '+' || *p == '-')) {
    negative = *p == '-';
    ++p;
    // from_chars would take a minus sign itself, so without this test "+-5" or "--5" would pass as
    // a number.
    if (p < end && (*p == '+' || *p == '-')) return nullptr;
  }
  const auto result = std::from_chars(p, end, value, std::chars_format::general);
  if (result.ec != std::errc() && result.ec != std::errc::result_out_of_range) return nullptr;
  if (negative) value = -value;
  return result.ptr;
}

// Works line by line: skips the first word, whatever it is, and tries to read three floats after
// it. Every success adds one point, and the points are grouped into triangles purely by their
// order.
void ParseAscii(const QByteArray& bytes, vtkPolyData* mesh) {
  std::vector<float> xyz;
  const char* p = bytes.constData();
  const char* const end = p + bytes.size();
  while (p < end) {
    const char* lineEnd = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
    if (!lineEnd) lineEnd = end;
    const char* q = SkipBlanks(p, lineEnd);
    const char* word = q;
    while (q < lineEnd && !std::isspace(static_cast<unsigned char>(*q))) ++q;
    float v[3];
    // "vertex 1 2 3" yields a point. "facet normal 0 0 1" does not, because "normal" fails as the
    // first number. Text after the third number is ignored.
    if (q > word && (q = ReadFloat(q, lineEnd, v[0])) && (q = ReadFloat(q, lineEnd, v[1])) &&
        ReadFloat(q, lineEnd, v[2]))
      xyz.insert(xyz.end(), v, v + 3);
    // After a last line without a line feed p ends up beyond `end`, so the loop has to test p <
    // end rather than inequality.
    p = lineEnd + 1;
  }
  const auto points = static_cast<vtkIdType>(xyz.size() / 3);
  mesh->SetPoints(FloatPoints(xyz));
  // Integer division leaves an incomplete last group out of the cells: 7 points make 2 triangles.
  mesh->SetPolys(ConsecutiveTriangles(points / 3));
}

// Appends one triangle record: normal, three corners, attribute 0 (the machine is little-endian,
// as STL is).
void AppendTriangle(char*& out, const double a[3], const double b[3], const double c[3]) {
  const double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
  const double v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
  // The cross product u x v follows the corner order: a = (0, 0, 0), b = (1, 0, 0), c = (0, 1, 0)
  // gives (0, 0, 1). Swapping two corners would flip it.
  double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
  const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  // A triangle without area keeps the zero normal; dividing by its length would store NaN.
  if (length > 0.0)
    for (double& x : n) x /= length;
  float values[12];
  for (int i = 0; i < 3; ++i) {
    values[i] = static_cast<float>(n[i]);
    values[3 + i] = static_cast<float>(a[i]);
    values[6 + i] = static_cast<float>(b[i]);
    values[9 + i] = static_cast<float>(c[i]);
  }
  // The twelve floats fill bytes 0 to 47, which puts the attribute at 48 and 49. `out` is a
  // reference, so the caller's position moves on to the next record.
  std::memcpy(out, values, sizeof(values));
  out[48] = 0;
  out[49] = 0;
  out += kRecordSize;
}

// A cell with n corners gives n - 2 triangles, so a quad and a strip of 5 points count 2 + 3 = 5.
// WriteBinaryStl sizes its buffer by this result, so its two loops must emit exactly as many
// records; a change to one needs the same change in the other.
qint64 CountTriangles(vtkPolyData* mesh) {
  qint64 count = 0;
  vtkIdType n = 0;
  const vtkIdType* ids = nullptr;
  for (vtkCellArray* cells : {mesh->GetPolys(), mesh->GetStrips()}) {
    if (!cells) continue;
    auto it = vtk::TakeSmartPointer(cells->NewIterator());
    for (it->GoToFirstCell(); !it->IsDoneWithTraversal(); it->GoToNextCell()) {
      it->GetCurrentCell(n, ids);
      if (n >= 3) count += n - 2;
    }
  }
  return count;
}

}  // namespace

void ParseStl(const QByteArray& bytes, vtkPolyData* mesh) {
  if (!mesh) return;
  if (IsBinary(bytes)) {
    if (!ParseBinary(bytes, mesh)) return;
  } else {
    ParseAscii(bytes, mesh);
  }
  // Both parsers give every triangle three points of its own, so a cube of 12 triangles arrives
  // with 36 points and is left with 8 shared ones.
  MergeCoincidentPointsInPlace(mesh, false);
}

void ReadStlFile(const QString& path, vtkPolyData* mesh) {
  const QFileInfo info(path);
  if (!mesh || !info.exists() || !info.isFile()) return;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return;
  const QByteArray bytes = file.readAll();
  // readAll returns what it got even when reading fails midway; the error state keeps such a
  // partial file from being parsed.
  if (file.error() != QFileDevice::NoError) return;
  ParseStl(bytes, mesh);
}

void WriteBinaryStl(vtkPolyData* mesh, QByteArray& bytes) {
  if (!mesh || !mesh->GetPoints() || mesh->GetNumberOfPoints() == 0) return;
  const qint64 triangles = CountTriangles(mesh);
  // A QByteArray holds at most INT_MAX bytes.
  if (triangles == 0 || triangles > (INT_MAX - kFirstRecord) / kRecordSize) return;

  // The size is exact, for example 184 bytes for 2 triangles. The memory is uninitialized, so the
  // header, the count and the records together have to cover every byte.
  QByteArray out(static_cast<int>(kFirstRecord + triangles * kRecordSize), Qt::Uninitialized);
  char* data = out.data();
  std::memset(data, ' ', kHeaderSize);
  // The terminating zero is left out, so the space padding follows the text directly.
  std::memcpy(data, kHeaderText, sizeof(kHeaderText) - 1);
  const auto count = static_cast<std::uint32_t>(triangles);
  // Lowest byte first: 300 is stored as 2C 01 00 00 in hexadecimal.
  for (int i = 0; i < 4; ++i) data[kHeaderSize + i] = static_cast<char>((count >> (8 * i)) & 0xffu);
  char* record = data + kFirstRecord;

  vtkPoints* points = mesh->GetPoints();
  double a[3], b[3], c[3];
  vtkIdType n = 0;
  const vtkIdType* ids = nullptr;
  if (vtkCellArray* polys = mesh->GetPolys()) {
    auto it = vtk::TakeSmartPointer(polys->NewIterator());
    for (it->GoToFirstCell(); !it->IsDoneWithTraversal(); it->GoToNextCell()) {
      it->GetCurrentCell(n, ids);
      // Matches the n >= 3 rule of CountTriangles, and also keeps ids[0] from being read for an
      // empty cell.
      if (n < 3) continue;
      points->GetPoint(ids[0], a);
      // A quad 0 1 2 3 becomes (0, 1, 2) and (0, 2, 3).
      for (vtkIdType k = 2; k < n; ++k) {  // a fan about the first corner
        points->GetPoint(ids[k - 1], b);
        points->GetPoint(ids[k], c);
        AppendTriangle(record, a, b, c);
      }
    }
  }
  if (vtkCellArray* strips = mesh->GetStrips()) {
    auto it = vtk::TakeSmartPointer(strips->NewIterator());
    for (it->GoToFirstCell(); !it->IsDoneWithTraversal(); it->GoToNextCell()) {
      it->GetCurrentCell(n, ids);
      for (vtkIdType k = 2; k < n; ++k) {  // every second triangle turns round to keep the sense
        // A strip 0 1 2 3 becomes (0, 1, 2) for k = 2 and (2, 1, 3) for k = 3.
        const bool even = k % 2 == 0;
        points->GetPoint(ids[even ? k - 2 : k - 1], a);
        points->GetPoint(ids[even ? k - 1 : k - 2], b);
        points->GetPoint(ids[k], c);
        AppendTriangle(record, a, b, c);
      }
    }
  }
  // Assigned only now, so that every early return above leaves the caller's bytes as they were.
  bytes = std::move(out);
}
