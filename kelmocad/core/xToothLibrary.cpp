/*
 * Loads the crown and pontic meshes of one tooth, mirrors them for the even quadrants and converts
 * the entry to and from XML. Number and quadrant select the files and the mirroring, so they must
 * be final before a load. The transformation is kept apart from the mesh points and is applied
 * only when the world centre is asked for.
 */
#include "xToothLibrary.h"

#include "xCADLog.h"
#include "xCADRuntime.h"
#include "xMeshAccess.h"
#include "xPolyData.h"
#include "xProjectElements.h"
#include "xStlFiles.h"

#include <vtkMatrix4x4.h>
#include <vtkPoints.h>

namespace {

void Log(const QString& text) {
  if (xCADLog* log = GetCADLog()) log->Write(text.toStdString(), true);
}

}  // namespace

// Both meshes exist, empty, from the start, so the getters have an object to return before a load.
// Number and quadrant are taken unchecked here; the ranges are tested in ReadData.
xToothLibrary::xToothLibrary(int number, int quadrant)
    : toothMesh(vtkSmartPointer<xPolyData>::New()),
      ponticMesh(vtkSmartPointer<xPolyData>::New()),
      number(number),
      quadrant(quadrant) {}

xToothLibrary::~xToothLibrary() = default;

QString xToothLibrary::GetSubFolder(bool pontic) const {
  return QString::fromLatin1(pontic ? "pontics" : "teeth") + "/" +
         QString::fromLatin1(quadrant < 3 ? "upperjaw" : "lowerjaw");
}

QString xToothLibrary::GetMeshPath(bool pontic, const QString& extension) const {
  return GetSubFolder(pontic) + "/" + QString::number(number) + extension;
}

void xToothLibrary::LoadXpd(const QString& libraryFolder) { Load(libraryFolder, false); }

void xToothLibrary::LoadStl(const QString& libraryFolder) { Load(libraryFolder, true); }

void xToothLibrary::Load(const QString& libraryFolder, bool stl) {
  const QString extension = stl ? QStringLiteral(".stl") : QStringLiteral(".xpd");
  for (bool pontic : {false, true}) {
    xPolyData* mesh = pontic ? ponticMesh : toothMesh;
    // Plain concatenation: without the folder's final "/", "lib" would turn into
    // "libteeth/upperjaw/...".
    const QString path = libraryFolder + GetMeshPath(pontic, extension);
    // Read into a fresh mesh, so a file that breaks off halfway leaves nothing behind.
    auto read = vtkSmartPointer<xPolyData>::New();
    if (stl)
      ReadStlFile(path, read);
    else
      ReadMeshRecordFile(path, read);
    // The point count alone decides whether the read worked. A failure skips just this mesh, so a
    // tooth can end up with a crown and no pontic.
    if (read->GetNumberOfPoints() == 0) {
      Log(QStringLiteral("Teeth library: tooth %1%2 %3 missing or unreadable: %4")
              .arg(quadrant)
              .arg(number)
              .arg(pontic ? "pontic" : "crown", path));
      continue;
    }
    // Copying into the existing object, rather than replacing it, keeps pointers handed out by
    // GetToothMesh and GetPonticMesh valid.
    mesh->ShallowCopy(read);
  }
  MirrorLeftSide();
}

void xToothLibrary::MirrorLeftSide() {
  // Odd quadrants keep the points as they are in the file.
  if (quadrant % 2 != 0) return;
  for (xPolyData* mesh : {toothMesh.Get(), ponticMesh.Get()}) {
    vtkPoints* points = mesh->GetPoints();
    if (!points || points->GetNumberOfPoints() == 0) continue;
    for (vtkIdType i = 0; i < points->GetNumberOfPoints(); ++i) {
      double p[3];
      points->GetPoint(i, p);
      // Done in place, so a second pass over the same points would undo the mirroring: (3, 2, 5)
      // becomes (3, -2, 5) and then (3, 2, 5) again.
      points->SetPoint(i, p[0], -p[1], p[2]);
    }
    // SetPoint does not mark the points as changed; without this call, bounds computed earlier
    // could still be used.
    points->Modified();
    // Negating one axis reverses the winding of the triangles, so it is turned back along with the
    // points.
    FlipTriangles(mesh);
    mesh->Modified();
  }
}

void xToothLibrary::GetToothWorldCenter(double center[3]) const {
  double bounds[6];
  toothMesh->GetBounds(bounds);
  // The middle of the bounding box, not the mean of the points: an x range of -2 to 4 gives 1,
  // however the points are spread.
  const double local[3] = {(bounds[0] + bounds[1]) / 2, (bounds[2] + bounds[3]) / 2, (bounds[4] + bounds[5]) / 2};
  transformation->TransformPoint(local, center);
}

bool xToothLibrary::ReadData(const QDomElement& element, xLoadProject* project) {
  const QString tag = element.tagName();
  if (tag == QLatin1String("number") || tag == QLatin1String("quadrant")) {
    // Text that is no number converts to 0 and so fails the range check below, like an empty
    // element.
    const int value = element.text().trimmed().toInt();
    // Outside the chart the entry would name no mesh file and no tooth: it is dropped.
    if (value < 1 || value > (tag == QLatin1String("number") ? 8 : 4)) {
      Log(QStringLiteral("Teeth library: tooth %1 \"%2\" is outside the tooth chart").arg(tag, element.text()));
      return false;
    }
    (tag == QLatin1String("number") ? number : quadrant) = value;
  } else if (tag == QLatin1String("transformation")) {
    // QString's conversion reads the C locale's decimal point whatever the user's locale is.
    const QStringList parts = element.text().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    double values[16] = {};
    // Row by row, so the translation sits at indices 3, 7 and 11. Numbers after the sixteenth are
    // ignored, and places without a number stay 0.
    for (int k = 0; k < 16 && k < parts.size(); ++k) values[k] = parts[k].toDouble();
    transformation->Identity();
    transformation->SetMatrix(values);
  }
  return ReadChildren(this, element, project, false);
}

QDomElement xToothLibrary::WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject*) {
  QDomElement element = doc.createElement(QStringLiteral("tooth"));
  parent.appendChild(element);
  WriteChildElement(doc, element, QStringLiteral("number"), QString::number(number));
  WriteChildElement(doc, element, QStringLiteral("quadrant"), QString::number(quadrant));
  WriteChildElement(doc, element, QStringLiteral("transformation"), FormatLibraryMatrix(transformation->GetMatrix()));
  return element;
}

QString FormatLibraryMatrix(vtkMatrix4x4* matrix) {
  QStringList parts;
  // QString::number never follows the locale (printf's "%f" would write commas under de_DE).
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) parts << QString::number(matrix->GetElement(r, c), 'f', 6);
  return parts.join(QLatin1Char(' '));
}
