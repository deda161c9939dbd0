/*
 * Reads a Wavefront OBJ text file into a vtkPolyData. RequestData loads all lines, ObjParser
 * collects them into an ObjContents in two passes, and CheckIndices then tests the indices, which
 * lets the assembly functions use them unchecked. If the texture and normal indices equal the
 * vertex indices, the points are shared as in the file; otherwise the polygon corners become
 * points of their own. Errors travel upwards as text, an empty string meaning success, and end in
 * Fail.
 */
#include "xOBJReader.h"

#include <vtkCellArray.h>
#include <vtkFloatArray.h>
#include <vtkInformation.h>
#include <vtkInformationVector.h>
#include <vtkObjectFactory.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>
#include <vtkUnsignedCharArray.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

vtkStandardNewMacro(xOBJReader);

namespace {

// Absence needs a value no file index is likely to take: -1 would not do, as negative vertex
// indices are legal.
constexpr std::int64_t kNone = INT64_MIN;

// A cursor over one line that reads numbers the way "%f" and "%d" of scanf read them (leading
// blanks skipped, an optional sign), but always in the C locale.
class LineCursor {
 public:
  explicit LineCursor(std::string_view text) : text(text) {}

  bool ReadFloat(float& value) {
    SkipBlanks();
    // std::from_chars accepts a minus but not a plus, so a plus is stepped over by hand.
    if (pos < text.size() && text[pos] == '+') ++pos;
    const auto result = std::from_chars(text.data() + pos, text.data() + text.size(), value);
    if (result.ec != std::errc()) return false;
    pos = static_cast<std::size_t>(result.ptr - text.data());
    return true;
  }
  // Reading stops at the first character that is not a digit: "12/5" yields 12 and leaves the
  // cursor on the slash, which ParseCorner depends on.
  bool ReadInt(std::int64_t& value) {
    SkipBlanks();
    if (pos < text.size() && text[pos] == '+') ++pos;
    const auto result = std::from_chars(text.data() + pos, text.data() + text.size(), value);
    if (result.ec != std::errc()) return false;
    pos = static_cast<std::size_t>(result.ptr - text.data());
    return true;
  }
  bool Match(char c) {
    if (pos < text.size() && text[pos] == c) {
      ++pos;
      return true;
    }
    return false;
  }
  bool Match(std::string_view literal) {
    if (text.substr(pos, literal.size()) == literal) {
      pos += literal.size();
      return true;
    }
    return false;
  }

 private:
  void SkipBlanks() {
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
  }
  std::string_view text;
  std::size_t pos = 0;
};

// The words are views into the line, not copies, so the line's string must outlive them and stay
// unchanged.
std::vector<std::string_view> SplitWords(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    const std::size_t start = i;
    while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    // Trailing blanks end the loop with an empty word, which is not added.
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

// What follows the command word (a view into the same line).
std::string_view RestAfterCommand(std::string_view line, std::string_view command) {
  // The command must be a view into this same line, as its offset comes from the pointer
  // difference. For "  v 1 2 3" that is 2, and the rest is " 1 2 3".
  const auto at = static_cast<std::size_t>(command.data() - line.data());
  return line.substr(at + command.size());
}

// One corner of a face: vertex, texture and normal index (zero-based), kNone where absent.
struct Corner {
  std::int64_t v = kNone;
  std::int64_t t = kNone;
  std::int64_t n = kNone;
};

// Reads one face word as "v/t/n", "v//n", "v/t" or "v", like the classic reader tried them.
bool ParseCorner(std::string_view word, Corner& corner) {
  std::int64_t a = 0, b = 0, c = 0;
  {
    // The fullest form is tried first, because "5/6/7" would also pass as "v/t" with "/7" left
    // unread. Each try takes a fresh cursor, since a failed one has already moved.
    LineCursor cur(word);
    if (cur.ReadInt(a) && cur.Match('/') && cur.ReadInt(b) && cur.Match('/') && cur.ReadInt(c)) {
      corner = {a, b, c};
      return true;
    }
  }
  {
    // "5//7" fails the first form, where a number must follow the slash, and is read here with no
    // texture index.
    LineCursor cur(word);
    if (cur.ReadInt(a) && cur.Match("//") && cur.ReadInt(c)) {
      corner = {a, kNone, c};
      return true;
    }
  }
  {
    LineCursor cur(word);
    if (cur.ReadInt(a) && cur.Match('/') && cur.ReadInt(b)) {
      corner = {a, b, kNone};
      return true;
    }
  }
  LineCursor cur(word);
  if (cur.ReadInt(a)) {
    corner = {a, kNone, kNone};
    return true;
  }
  return false;
}

// The file's lines, trailing blanks (and a carriage return) removed.
bool ReadLines(const char* fileName, std::vector<std::string>& lines) {
  std::ifstream in(fileName, std::ios::binary);
  if (!in) return false;
  std::string line;
  while (std::getline(in, line)) {
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
    // Empty lines are kept too, so that an index plus one is the line number given in error texts.
    lines.push_back(line);
  }
  return true;
}

// One set of texture coordinates, named after the material it belongs to, or "TCoords" when no
// material brings its own.
struct TexCoordArray {
  std::string name;
  std::vector<float> values;  // two per "vt" line
};

struct ObjContents {
  std::vector<float> points;
  std::vector<int> colours;  // three per coloured "v" line
  std::size_t colouredVertices = 0;
  std::vector<TexCoordArray> texCoords;
  std::vector<float> normals;
  // Cells as corner lists: offsets into corners.
  std::vector<Corner> vertCorners, lineCorners, polyCorners;
  // Cell k covers the corners from offsets[k] up to, but not including, offsets[k + 1]. A triangle
  // followed by a quad gives 0, 3, 7; a list holding just the 0 has no cells.
  std::vector<std::size_t> vertOffsets{0}, lineOffsets{0}, polyOffsets{0};
  bool anyTexIndex = false, anyNormalIndex = false;
  // These start true and one differing corner clears them for good. They mean something only
  // together with the matching any flag.
  bool texMatchesVertex = true, normalMatchesVertex = true;
};

// Fills an ObjContents from the lines. The first pass must find all texture arrays before the
// second reads values, because a "vt" line adds a tuple to every array and a late one would come
// out shorter. It holds references to both arguments, so they must outlive it.
class ObjParser {
 public:
  ObjParser(const std::vector<std::string>& lines, ObjContents& out) : lines(lines), out(out) {}

  // An empty string on success, else the error text.
  std::string Parse() {
    std::string error = FirstPass();
    if (!error.empty()) return error;
    return SecondPass();
  }

 private:
  static std::string At(const char* what, std::size_t line) {
    return std::string(what) + std::to_string(line + 1);
  }
  static std::string Near(std::size_t line, const char* command) {
    return "Error reading file near line " + std::to_string(line + 1) + " while processing the '" +
           command + "' command";
  }

  std::string FirstPass() {
    std::string lastMaterial;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const auto words = SplitWords(lines[i]);
      if (words.empty() || words[0] != "usemtl") continue;
      if (words.size() < 2) return At("Error reading 'usemtl' at line ", i);
      // The following line decides whether the material gets an array, so a "usemtl" on the last
      // line is an error.
      if (i + 1 >= lines.size()) return At("Error reading continuation line at line ", i);
      lastMaterial = std::string(words[1]);
      const auto next = SplitWords(lines[i + 1]);
      // A material that is used several times gets one array.
      if (!next.empty() && next[0] == "vt" && FindArray(lastMaterial) < 0) {
        out.texCoords.push_back({lastMaterial, {}});
      }
    }
    // The second pass starts with the last material named, so "vt" lines ahead of the first
    // "usemtl" count for that one.
    currentMaterial = lastMaterial;
    if (out.texCoords.empty()) {
      out.texCoords.push_back({"TCoords", {}});
      currentMaterial = "TCoords";
    }
    return {};
  }

  std::string SecondPass() {
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const std::string_view line = lines[i];
      const auto words = SplitWords(line);
      if (words.empty()) continue;
      const std::string_view cmd = words[0];
      std::string error;
      if (cmd == "v") {
        error = ReadVertex(RestAfterCommand(line, cmd), i);
      } else if (cmd == "vt") {
        error = ReadTexCoord(RestAfterCommand(line, cmd), i);
      } else if (cmd == "vn") {
        LineCursor cur(RestAfterCommand(line, cmd));
        float n[3];
        if (!(cur.ReadFloat(n[0]) && cur.ReadFloat(n[1]) && cur.ReadFloat(n[2]))) {
          return At("Error reading 'vn' at line ", i);
        }
        out.normals.insert(out.normals.end(), n, n + 3);
      } else if (cmd == "usemtl") {
        if (words.size() < 2) return At("Error reading 'usemtl' at line ", i);
        currentMaterial = std::string(words[1]);
      } else if (cmd == "p" || cmd == "l" || cmd == "f") {
        // ReadCell takes i by reference and moves it to the last continuation line, so those lines
        // are not read again as commands.
        error = ReadCell(cmd[0], i);
      }
      if (!error.empty()) return error;
    }
    return {};
  }

  std::string ReadVertex(std::string_view rest, std::size_t line) {
    LineCursor cur(rest);
    float p[3];
    if (!(cur.ReadFloat(p[0]) && cur.ReadFloat(p[1]) && cur.ReadFloat(p[2]))) {
      return At("Error reading 'v' at line ", line);
    }
    out.points.insert(out.points.end(), p, p + 3);
    std::int64_t rgb[3];
    // Colours count only as three integers after the position. In "1 2 3 0.5 0.5 0.5" the first
    // read takes 0 and stops at the point, the second fails, and the vertex stays uncoloured.
    if (cur.ReadInt(rgb[0]) && cur.ReadInt(rgb[1]) && cur.ReadInt(rgb[2])) {
      for (const std::int64_t c : rgb) {
        // 300 is stored as 255 and -5 as 0, so the later cast to unsigned char cannot wrap.
        out.colours.push_back(static_cast<int>(std::clamp<std::int64_t>(c, 0, 255)));
      }
      ++out.colouredVertices;
    }
    return {};
  }

  std::string ReadTexCoord(std::string_view rest, std::size_t line) {
    LineCursor cur(rest);
    float uv[2];
    if (!(cur.ReadFloat(uv[0]) && cur.ReadFloat(uv[1]))) {
      return At("Error reading 'vt' at line ", line);
    }
    // Every array keeps one tuple per "vt" line; only the current material's gets the value.
    for (TexCoordArray& array : out.texCoords) {
      // Equal lengths let one texture index address every array, and let CheckIndices measure just
      // the first.
      const bool mine = array.name == currentMaterial;
      array.values.push_back(mine ? uv[0] : -1.f);
      array.values.push_back(mine ? uv[1] : -1.f);
    }
    return {};
  }

  // Reads the index list of a "p", "l" or "f" line, following "\" continuations.
  std::string ReadCell(char kind, std::size_t& line) {
    const char command[2] = {kind, '\0'};
    std::vector<Corner> corners;
    std::size_t texCount = 0, normalCount = 0;
    std::size_t current = line;
    std::vector<std::string_view> words = SplitWords(lines[current]);
    // Word 0 is the command. A continuation line has none, so there the index restarts at 0.
    std::size_t w = 1;
    while (true) {
      if (w >= words.size()) break;
      const std::string_view word = words[w];
      // The backslash continues the list only as a separate word at the end of the line.
      if (word == "\\" && w + 1 == words.size()) {
        if (current + 1 >= lines.size()) return At("Error reading continuation line at line ", current);
        ++current;
        words = SplitWords(lines[current]);
        w = 0;
        continue;
      }
      Corner c;
      if (!ParseCorner(word, c)) return Near(current, command);
      if (kind != 'f') c.t = c.n = kNone;
      // A negative vertex index counts back from the vertices read so far.
      const auto read = static_cast<std::int64_t>(out.points.size() / 3);
      // File indices start at one: 5 becomes 4. With 10 vertices read, -1 becomes 9, the latest
      // vertex. A 0 turns into -1, which CheckIndices rejects.
      c.v = c.v < 0 ? read + c.v : c.v - 1;
      if (c.t != kNone) {
        c.t -= 1;
        ++texCount;
      }
      if (c.n != kNone) {
        c.n -= 1;
        ++normalCount;
      }
      corners.push_back(c);
      ++w;
    }
    line = current;
    // A point cell needs one corner, a line two and a face three.
    const std::size_t minimum = kind == 'p' ? 1 : kind == 'l' ? 2 : 3;
    if (corners.size() < minimum) return Near(current, command);
    // Either all corners of a cell carry a texture index or none does, and likewise for normals.
    // AssembleCorners relies on this when it looks at a polygon's first corner alone.
    if ((texCount > 0 && texCount != corners.size()) ||
        (normalCount > 0 && normalCount != corners.size())) {
      return Near(current, command);
    }
    for (const Corner& c : corners) {
      if (c.t != kNone) {
        out.anyTexIndex = true;
        // Compared after both became zero-based, so "3/3" matches and "3/4" does not.
        if (c.t != c.v) out.texMatchesVertex = false;
      }
      if (c.n != kNone) {
        out.anyNormalIndex = true;
        if (c.n != c.v) out.normalMatchesVertex = false;
      }
    }
    auto& target = kind == 'p' ? out.vertCorners : kind == 'l' ? out.lineCorners : out.polyCorners;
    auto& offsets = kind == 'p' ? out.vertOffsets : kind == 'l' ? out.lineOffsets : out.polyOffsets;
    target.insert(target.end(), corners.begin(), corners.end());
    // The end of this cell is also the start of the next.
    offsets.push_back(target.size());
    return {};
  }

  int FindArray(const std::string& name) const {
    for (std::size_t i = 0; i < out.texCoords.size(); ++i) {
      if (out.texCoords[i].name == name) return static_cast<int>(i);
    }
    return -1;
  }

  const std::vector<std::string>& lines;
  ObjContents& out;
  std::string currentMaterial;
};

bool InRange(std::int64_t index, std::size_t count) {
  // The sign is tested before the cast, which would turn a negative index into a huge count.
  return index != kNone && index >= 0 && static_cast<std::size_t>(index) < count;
}

// Checks every index against what was read; the error text, empty when all are in range.
std::string CheckIndices(const ObjContents& c) {
  // This waits until the whole file is read, because a face may name vertices that come further
  // down.
  const std::size_t points = c.points.size() / 3;
  const std::size_t texCoords = c.texCoords.empty() ? 0 : c.texCoords.front().values.size() / 2;
  const std::size_t normals = c.normals.size() / 3;
  for (const auto* list : {&c.vertCorners, &c.lineCorners, &c.polyCorners}) {
    for (const Corner& corner : *list) {
      if (!InRange(corner.v, points)) return "Error reading file: a vertex index is out of range";
      if (corner.t != kNone && !InRange(corner.t, texCoords)) {
        return "Error reading file: a texture coordinate index is out of range";
      }
      if (corner.n != kNone && !InRange(corner.n, normals)) {
        return "Error reading file: a normal index is out of range";
      }
    }
  }
  return {};
}

vtkSmartPointer<vtkCellArray> MakeCells(const std::vector<Corner>& corners,
                                        const std::vector<std::size_t>& offsets) {
  auto cells = vtkSmartPointer<vtkCellArray>::New();
  std::vector<vtkIdType> ids;
  for (std::size_t k = 0; k + 1 < offsets.size(); ++k) {
    ids.clear();
    // The cells use the vertex index alone; texture and normal indices play no part here.
    for (std::size_t i = offsets[k]; i < offsets[k + 1]; ++i) ids.push_back(corners[i].v);
    cells->InsertNextCell(static_cast<vtkIdType>(ids.size()), ids.data());
  }
  return cells;
}

vtkSmartPointer<vtkFloatArray> MakeFloatArray(const char* name, int components,
                                              const std::vector<float>& values) {
  auto array = vtkSmartPointer<vtkFloatArray>::New();
  array->SetName(name);
  array->SetNumberOfComponents(components);
  // The values must be whole tuples, as they are with two floats per "vt" and three per "vn"; a
  // remainder would make the copy below run past the array.
  array->SetNumberOfTuples(static_cast<vtkIdType>(values.size() / components));
  std::copy(values.begin(), values.end(), array->GetPointer(0));
  return array;
}

// Points and cells as read (all texture and normal indices equal their vertex indices).
void AssembleShared(xOBJReader* reader, const ObjContents& c, vtkPolyData* output) {
  auto points = vtkSmartPointer<vtkPoints>::New();
  points->SetDataTypeToFloat();
  const auto n = static_cast<vtkIdType>(c.points.size() / 3);
  points->SetNumberOfPoints(n);
  for (vtkIdType i = 0; i < n; ++i) points->SetPoint(i, c.points.data() + 3 * i);
  output->SetPoints(points);
  if (c.vertOffsets.size() > 1) output->SetVerts(MakeCells(c.vertCorners, c.vertOffsets));
  if (c.lineOffsets.size() > 1) output->SetLines(MakeCells(c.lineCorners, c.lineOffsets));
  if (c.polyOffsets.size() > 1) output->SetPolys(MakeCells(c.polyCorners, c.polyOffsets));

  if (c.colouredVertices > 0) {
    // An uncoloured vertex leaves no gap in the list, so with even one missing the later colours
    // would land on the wrong points.
    if (c.colouredVertices == static_cast<std::size_t>(n)) {
      auto colours = vtkSmartPointer<vtkUnsignedCharArray>::New();
      colours->SetName("Colors");
      colours->SetNumberOfComponents(3);
      colours->SetNumberOfTuples(n);
      for (std::size_t i = 0; i < c.colours.size(); ++i) {
        colours->SetValue(static_cast<vtkIdType>(i), static_cast<unsigned char>(c.colours[i]));
      }
      output->GetPointData()->SetScalars(colours);
    } else {
      vtkWarningWithObjectMacro(reader, "Only " << c.colouredVertices << " of " << n
                                                << " vertices carry a colour: colours left off");
    }
  }
  // Attached only where they cover every point, so no array disagrees with the points.
  if (c.anyTexIndex) {
    for (const TexCoordArray& t : c.texCoords) {
      if (t.values.size() / 2 != static_cast<std::size_t>(n)) continue;
      auto array = MakeFloatArray(t.name.c_str(), 2, t.values);
      // The first array that fits becomes the active texture coordinates; further ones are added
      // under their material names.
      if (!output->GetPointData()->GetTCoords()) {
        output->GetPointData()->SetTCoords(array);
      } else {
        output->GetPointData()->AddArray(array);
      }
    }
  }
  if (c.anyNormalIndex && c.normals.size() / 3 == static_cast<std::size_t>(n)) {
    output->GetPointData()->SetNormals(MakeFloatArray("Normals", 3, c.normals));
  }
}

// Every polygon corner a point of its own; polygons only.
void AssembleCorners(const ObjContents& c, vtkPolyData* output) {
  // Vertices are repeated for each polygon that uses them, so that one position can carry several
  // normals or texture coordinates: a cube with 8 vertices and 6 quads becomes 24 points.
  std::vector<float> points, normals;
  std::vector<std::vector<float>> tex(c.texCoords.size());
  auto polys = vtkSmartPointer<vtkCellArray>::New();
  std::vector<vtkIdType> ids;
  vtkIdType next = 0;
  for (std::size_t k = 0; k + 1 < c.polyOffsets.size(); ++k) {
    const Corner& first = c.polyCorners[c.polyOffsets[k]];
    // If some polygons have texture indices, those without are dropped. Keeping them would add
    // points with no tuple, and the arrays would no longer line up with the points. The same goes
    // for normals.
    if (c.anyTexIndex && first.t == kNone) continue;
    if (c.anyNormalIndex && first.n == kNone) continue;
    ids.clear();
    for (std::size_t i = c.polyOffsets[k]; i < c.polyOffsets[k + 1]; ++i) {
      const Corner& corner = c.polyCorners[i];
      points.insert(points.end(), &c.points[3 * corner.v], &c.points[3 * corner.v] + 3);
      if (corner.t != kNone) {
        // The corner's index is looked up in all arrays, so they grow in step; those of other
        // materials supply the -1 filler.
        for (std::size_t a = 0; a < tex.size(); ++a) {
          const float* uv = &c.texCoords[a].values[2 * corner.t];
          tex[a].insert(tex[a].end(), uv, uv + 2);
        }
      }
      if (corner.n != kNone) {
        normals.insert(normals.end(), &c.normals[3 * corner.n], &c.normals[3 * corner.n] + 3);
      }
      // The new ids simply count up in the order in which the positions were added above.
      ids.push_back(next++);
    }
    polys->InsertNextCell(static_cast<vtkIdType>(ids.size()), ids.data());
  }
  auto pts = vtkSmartPointer<vtkPoints>::New();
  pts->SetDataTypeToFloat();
  pts->SetNumberOfPoints(next);
  for (vtkIdType i = 0; i < next; ++i) pts->SetPoint(i, points.data() + 3 * i);
  output->SetPoints(pts);
  output->SetPolys(polys);
  if (c.anyTexIndex) {
    for (std::size_t a = 0; a < tex.size(); ++a) {
      auto array = MakeFloatArray(c.texCoords[a].name.c_str(), 2, tex[a]);
      if (a == 0) {
        output->GetPointData()->SetTCoords(array);
      } else {
        output->GetPointData()->AddArray(array);
      }
    }
  }
  if (c.anyNormalIndex) output->GetPointData()->SetNormals(MakeFloatArray("Normals", 3, normals));
}

}  // namespace

// The data comes from a file, so this algorithm is a source without inputs.
xOBJReader::xOBJReader() { SetNumberOfInputPorts(0); }

void xOBJReader::PrintSelf(ostream& os, vtkIndent indent) {
  vtkPolyDataAlgorithm::PrintSelf(os, indent);
  os << indent << "File Name: " << (FileName ? FileName : "(none)") << "\n";
}

void xOBJReader::Fail(const std::string& text) {
  // The text is kept as well as reported, so it can still be read after VTK's error output has
  // passed.
  lastError = text;
  vtkErrorMacro(<< text);
}

int xOBJReader::RequestData(vtkInformation*, vtkInformationVector**,
                            vtkInformationVector* outputVector) {
  // Without this, an error from an earlier run would still be there after a successful one.
  lastError.clear();
  vtkPolyData* output = vtkPolyData::GetData(outputVector);
  if (!FileName) {
    Fail("A FileName must be specified.");
    return 0;
  }
  std::vector<std::string> lines;
  if (!ReadLines(FileName, lines)) {
    // Any failure to open the file ends here, not just a missing one.
    Fail(std::string("File ") + FileName + " not found");
    return 0;
  }
  ObjContents contents;
  std::string error = ObjParser(lines, contents).Parse();
  // The indices are checked only after a complete parse, so the first error found is the one
  // reported.
  if (error.empty()) error = CheckIndices(contents);
  if (!error.empty()) {
    Fail(error);
    // Nothing has been put into the output at this point. The request counts as done, and the
    // failure shows in lastError and the VTK error.
    return 1;
  }
  // Kinds of index that do not occur cannot force a split. "f 1//1 2//2 3//3" keeps shared points,
  // while a single face such as "f 1//2 2//2 3//2" sends the whole mesh through AssembleCorners.
  if ((!contents.anyTexIndex || contents.texMatchesVertex) &&
      (!contents.anyNormalIndex || contents.normalMatchesVertex)) {
    AssembleShared(this, contents, output);
  } else {
    AssembleCorners(contents, output);
  }
  return 1;
}
