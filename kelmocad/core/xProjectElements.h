#pragma once
// The small XML toolkit the persistent CAD records write their fields with: elements that hold
// the byte offset of a data-file record (meshes, lines, pictures), inline meshes, transforms,
// lists of 3-vectors, integer maps, texts and Base64 strings.  Each writer creates its element
// under `parent` and returns it unless said otherwise; each reader answers false when the element
// cannot be what it should be.

#include <QDomDocument>
#include <QDomElement>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

class QImage;
class vtkPoints;
class vtkPolyData;
class vtkTransform;
class xLoadProject;
class xSaveProject;

using Vec3f = std::array<float, 3>;

// The record appended to the project, then its offset as the one-value int64 array `name`.
// These three need a data file: with no project (a record written for its XML alone, as a copy
// or a clipboard does) nothing is written and a null element is returned.
QDomElement WritePolyDataElement(QDomDocument& doc, QDomElement& parent, const QString& name, vtkPolyData* mesh,
                                 xSaveProject* project);
QDomElement WriteLinesElement(QDomDocument& doc, QDomElement& parent, const QString& name, vtkPolyData* mesh,
                              xSaveProject* project);
// The image as PNG in a byte record; the element's "ByteCount" is the PNG length.
QDomElement WritePngElement(QDomDocument& doc, QDomElement& parent, const QString& name, const QImage& image,
                            xSaveProject* project);
// False when the offset is not inside the data; a picture that does not decode gives a null image.
bool ReadPngElement(const QDomElement& element, QImage& image, const xLoadProject* project);
// A file holding one mesh record at byte 0; anything that is no readable regular file, or no
// whole record, leaves the mesh unchanged.
void ReadMeshRecordFile(const QString& path, vtkPolyData* mesh);

// An inline mesh: "Points" ("NumberOfPoints", array "Data" of 3N float32) and "Faces"
// ("NumberOfFaces", array "Data" of 4M int64: 3 and the point ids).  Nothing, and `parent`
// returned, for a mesh without points and cells.
QDomElement WriteMeshElement(QDomDocument& doc, QDomElement& parent, const QString& name, vtkPolyData* mesh);
// False for counts that are negative, that the data does not hold, or faces that are no
// triangles of the points read.
bool ReadMeshElement(const QDomElement& element, vtkPolyData* mesh);

// The 16 matrix elements, row by row, as the float64 array "Data".
QDomElement WriteTransformElement(QDomDocument& doc, QDomElement& parent, const QString& name,
                                  vtkTransform* transform);
bool ReadTransformElement(const QDomElement& element, vtkTransform* transform);

// "x", "y", "z" children with the coordinates to 6 significant digits.
QDomElement WriteVec3Element(QDomDocument& doc, QDomElement& parent, const QString& name, const Vec3f& v);
// One "Vec3" child per point.
QDomElement WriteVec3ListElement(QDomDocument& doc, QDomElement& parent, const QString& name,
                                 const std::vector<Vec3f>& points);
QDomElement WritePointsVec3ListElement(QDomDocument& doc, QDomElement& parent, const QString& name,
                                       vtkPoints* points);

// The container name + "s" ("Count") with one one-value int32 array `name` per entry ("Key");
// an empty map writes nothing.
void WriteIntMapElement(QDomDocument& doc, QDomElement& parent, const QString& name,
                        const std::map<std::int32_t, std::int32_t>& map);
// One entry under its "Key"; overwrites an earlier value of the key. An entry without a
// readable key is left out and the read goes on.
bool ReadIntMapEntry(const QDomElement& element, std::map<std::int32_t, std::int32_t>& map);

QDomElement WriteChildElement(QDomDocument& doc, QDomElement& parent, const QString& name, const QString& text);
bool ReadElementText(const QDomElement& element, QString& text);
// The Base64 of the text's UTF-8 bytes; read back up to the first zero byte.
QDomElement WriteBase64StringElement(QDomDocument& doc, QDomElement& parent, const QString& name,
                                     const QString& text);
bool ReadBase64String(const QDomElement& element, QString& text);
QDomElement WriteCountElement(QDomDocument& doc, QDomElement& parent, const QString& name, int count);

// Calls `visitor` for each child element in document order; false at the first false.
bool ForEachChildElement(const QDomElement& element, const std::function<bool(QDomElement&)>& visitor);
