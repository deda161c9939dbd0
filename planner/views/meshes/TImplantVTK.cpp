/*
 * Loads an implant mesh from an STL or OBJ file, takes one from the caller or falls back to a
 * parametric source, and measures the result. A file passes through ReadablePath, then
 * ReadMeshFile, which also turns it by the orientation code, and then PrepareSTLTransform. The
 * constructor loads through CreateSTLObjects and later changes go through LoadSTL, which replaces
 * the current state only once the new file has been read. The centre is taken from the turned file
 * mesh before preparation, the extents from the mesh after it.
 */
#include "TImplantVTK.h"

#include "DataFolder.h"
#include "ErrorReporting.h"
#include "FileSystem.h"
#include "StlFile.h"
#include "xImplantSource.h"
#include "TSimpleLogger.h"
#include "TXRayOverlay.h"
#include "VtkActivityState.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextCodec>

#include <vtkActor.h>
#include <vtkCallbackCommand.h>
#include <vtkCleanPolyData.h>
#include <vtkClipPolyData.h>
#include <vtkCommand.h>
#include <vtkLookupTable.h>
#include <vtkPlane.h>
#include <vtkExecutive.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkOBBTree.h>
#include <vtkOBJReader.h>
#include <vtkPolyData.h>
#include <vtkRenderer.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>

#include <cmath>
#include <exception>

namespace {

// The rotation of the file mesh for each orientation code (axis, degrees); code 0 has none.
struct OrientationTurn {
  double axis[3];
  double degrees;
};
// Indexed directly by the orientation code, which the constructor limits to 0 to 5.
constexpr OrientationTurn kOrientationTurns[6] = {
    {{1, 0, 0}, 0}, {{1, 0, 0}, 180}, {{0, 1, 0}, -90}, {{0, 1, 0}, 90}, {{1, 0, 0}, 90}, {{1, 0, 0}, -90}};

// The name's ending alone selects the reader; anything else is read as STL.
bool IsObjFile(const QString& path) {
  return path.endsWith(".obj", Qt::CaseInsensitive) || path.endsWith(".objdec", Qt::CaseInsensitive);
}

// Keeps the first error text of the VTK objects it observes instead of letting VTK print it.
class ReaderErrors {
 public:
  ReaderErrors() {
    // The callback holds a raw pointer to this object, so it must stay in place and outlive the
    // observed reader. ReadObjFile declares it before the reader for that reason.
    callback->SetClientData(this);
    callback->SetCallback([](vtkObject*, unsigned long, void* self, void* text) {
      auto* errors = static_cast<ReaderErrors*>(self);
      if (errors->message.isEmpty() && text) errors->message = QString::fromUtf8(static_cast<const char*>(text)).trimmed();
      // Set even when the event carries no text, so an error without a message still fails the
      // load.
      errors->failed = true;
    });
  }
  void Observe(vtkObject* object) { object->AddObserver(vtkCommand::ErrorEvent, callback); }
  bool failed = false;
  QString message;

 private:
  vtkNew<vtkCallbackCommand> callback;
};

vtkSmartPointer<vtkPolyData> ReadObjFile(const QString& path, QString* error) {
  const QFileInfo info(path);
  if (!info.isFile() || !info.isReadable() || info.size() == 0) {
    *error = "The file is empty or cannot be read.";
    return nullptr;
  }
  ReaderErrors errors;
  vtkNew<vtkOBJReader> reader;
  errors.Observe(reader);
  // Pipeline errors are raised by the executive rather than the reader, so both have to be
  // observed.
  errors.Observe(reader->GetExecutive());
  const QByteArray name = QFile::encodeName(path);
  reader->SetFileName(name.constData());
  reader->Update();
  vtkPolyData* read = reader->GetOutput();
  if (errors.failed) {
    *error = errors.message.isEmpty() ? QString("The file cannot be read.") : errors.message;
    return nullptr;
  }
  if (!read || read->GetNumberOfCells() == 0) {
    *error = "The file holds no faces.";
    return nullptr;
  }
  // A single NaN or infinite coordinate would spoil the bounds, and with them the centre and the
  // extents.
  for (vtkIdType i = 0; i < read->GetNumberOfPoints(); ++i) {
    double p[3];
    read->GetPoint(i, p);
    if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2])) {
      *error = "The file holds invalid coordinates.";
      return nullptr;
    }
  }
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  // The copy shares the arrays but has no tie to the reader, which is destroyed on return.
  mesh->ShallowCopy(read);
  return mesh;
}

void Log(const QString& text) { GlobalLog(text); }

}  // namespace

// ---- construction -------------------------------------------------------------------------------

TImplantVTK::TImplantVTK(vtkRenderer* renderer) : TPolyObjectVTK(renderer) {
  scaleFrameMatrix = vtkSmartPointer<vtkMatrix4x4>::New();
  SetMaterial(0.3, 0.3, 1.0, 1.0);
  TXRayOverlay::Mark(GetActor());
}

TImplantVTK::TImplantVTK(vtkRenderer* renderer, const QString& fileName, bool lockPosition_,
                         int /*polygonReduction*/, double* centreOut, double* obbOut,
                         int orientationCode_, int isImplant_, int keepPosition_,
                         int /*objectKind*/, const QString& objectName_, int colorRegions_)
    : TPolyObjectVTK(renderer) {
  scaleFrameMatrix = vtkSmartPointer<vtkMatrix4x4>::New();
  TXRayOverlay::Mark(GetActor());
  lockPosition = lockPosition_;
  // An unknown code counts as 0, meaning no turn, which keeps the table lookup within range.
  orientationCode = orientationCode_ >= 0 && orientationCode_ <= 5 ? orientationCode_ : 0;
  isImplant = isImplant_;
  keepPosition = keepPosition_;
  objectName = objectName_;
  colorRegions = colorRegions_;
  Log("Start Implant Create");
  if (fileName.isEmpty()) {
    CreateImplantSource();
  } else {
    STLFileName = fileName;
    QString error;
    // After a failure STLFileName still holds the requested name, because CreateSTLObjects
    // replaces it only once the file has been read.
    if (!CreateSTLObjects(centreOut, obbOut, &error))
      CatchException("Loading Object failed: " + fileName + "\n\n" + error);
  }
  SetMaterial(0.3, 0.3, 1.0, 1.0);
  Log("End Implant Create");
}

TImplantVTK::~TImplantVTK() {
  ReleasePipeline();
  // parametric is a raw pointer owned by this object, so its reference has to be given up by hand,
  // here and wherever a mesh replaces it.
  if (parametric) parametric->Delete();
}

// ---- loading ------------------------------------------------------------------------------------

QString TImplantVTK::ReadablePath(const QString& path) const {
  // The readers take 8-bit names: a name the local encoding cannot carry is read from a copy.
  const QByteArray local = path.toLocal8Bit();
  // A plain ASCII path passes both round trips and is used directly; the copy is made only when a
  // conversion loses or changes characters.
  if (QString::fromUtf8(local) == path && QFile::decodeName(QFile::encodeName(path)) == path) return path;
  const QString folder = AppDataFolder() + "tmp/";
  QDir().mkpath(folder);
  QByteArray localName = QFileInfo(path).fileName().toLocal8Bit();
  const int nul = localName.indexOf('\0');
  if (nul >= 0) localName.truncate(nul);
  QString name = QString::fromLocal8Bit(localName);
  QString safe;
  // The question mark is replaced as well, since the conversion puts it in place of characters it
  // cannot express. A name such as "zähne.stl" becomes "z_hne.stl".
  for (const QChar c : name) safe += c.unicode() < 128 && c != '?' ? c : QChar('_');
  const QString copy = folder + safe;
  if (QFileInfo::exists(copy) || QFile::copy(path, copy)) return copy;
  CatchException("Error copying file to unicode:" + path + " " + copy);
  return path;
}

vtkSmartPointer<vtkPolyData> TImplantVTK::ReadMeshFile(const QString& path, QString* error) const {
  vtkSmartPointer<vtkPolyData> mesh;
  {
    // The inner block ends the loading state right after the read, so the turn below runs outside
    // it.
    TVtkActivityScope loading(kVtkLoadingMesh);
    try {
      if (IsObjFile(path)) {
        Log("CreateSTLObjects OBJ");
        mesh = ReadObjFile(path, error);
      } else {
        Log("CreateSTLObjects STL");
        mesh = ReadStlFile(path, error);
      }
    } catch (const std::exception& e) {
      // The VTK message sink throws while a mesh loads; its last message says why.
      const QString last = GetLastVtkMessage();
      *error = last.isEmpty() ? QString::fromUtf8(e.what()) : last;
      mesh = nullptr;
    }
  }
  // A failed read leaves through here too, with the reason already in *error.
  if (!mesh || orientationCode == 0) return mesh;
  const OrientationTurn& turn = kOrientationTurns[orientationCode];
  vtkNew<vtkTransform> rotation;
  rotation->RotateWXYZ(turn.degrees, turn.axis);
  vtkNew<vtkTransformPolyDataFilter> orient;
  orient->SetInputData(mesh);
  orient->SetTransform(rotation);
  orient->Update();
  auto oriented = vtkSmartPointer<vtkPolyData>::New();
  oriented->ShallowCopy(orient->GetOutput());
  return oriented;
}

bool TImplantVTK::CreateSTLObjects(double* centreOut, double* obbOut, QString* error) {
  Log("CreateSTLObjects Start");
  Log("CreateSTLObjects FileName: " + STLFileName);
  // ReadablePath may switch to a temporary copy, so the original name is kept for LoadTexture.
  const QString given = STLFileName;
  const QString path = ReadablePath(given);
  QString reason;
  vtkSmartPointer<vtkPolyData> read = ReadMeshFile(path, &reason);
  if (!read) {
    if (error) *error = reason;
    return false;
  }
  STLFileName = path;
  polygonCount = static_cast<int>(read->GetNumberOfPolys());
  Log("CreateSTLObjects polyCount:" + QString::number(polygonCount));
  double bounds[6];
  read->GetBounds(bounds);
  // The middle of the bounding box, not the centroid: x bounds of 2 and 10 give 6 however the
  // points are spread.
  for (int i = 0; i < 3; ++i) center[i] = (bounds[2 * i] + bounds[2 * i + 1]) / 2;
  if (centreOut)
    for (int i = 0; i < 3; ++i) centreOut[i] = center[i];
  sourceMesh = read;
  fileMesh = read;
  PrepareSTLTransform();
  Log("CreateSTLObjects After PrepareSTLTransform()");
  // Cleared on every successful load, so a caller reads zeros when no oriented box is computed.
  // After a failed load the array is untouched.
  if (obbOut)
    for (int i = 0; i < 6; ++i) obbOut[i] = 0;
  // Measured after PrepareSTLTransform, so these are the sizes of the prepared mesh and may differ
  // from those of the file.
  GetImplantBounds(extent);
  const double logged[6] = {extent[0], extent[1], extent[2], center[0], center[1], center[2]};
  for (int i = 0; i < 6; ++i) Log(QString("Bounds_%1:%2").arg(i).arg(logged[i], 0, 'g', 6));
  if (lockPosition && isImplant && obbOut) ComputeOrientedBox(obbOut);
  Log("CreateSTLObjects End");
  BuildPickLocator();
  LoadTexture(given);
  return true;
}

void TImplantVTK::ComputeOrientedBox(double* obbOut) {
  Log("if (lockPosition && isImplant)");
  vtkPolyData* mesh = GetPolyData();
  // Returns with the zeros that the callers wrote beforehand.
  if (mesh->GetNumberOfPoints() == 0) return;
  double corner[3], longest[3], middle[3], shortest[3], size[3];
  vtkNew<vtkOBBTree> tree;
  tree->ComputeOBB(mesh, corner, longest, middle, shortest, size);
  const double spacing = resetSTLScale ? 1.0 : Spacing();
  // The first three values are the longest edge as an unscaled vector, the last three are edge
  // lengths times the spacing. A longest edge of (0, 0, 12) with spacing 0.5 gives 0, 0, 12 and
  // then 6.
  for (int i = 0; i < 3; ++i) obbOut[i] = longest[i];
  obbOut[3] = std::sqrt(vtkMath::Dot(longest, longest)) * spacing;
  obbOut[4] = std::sqrt(vtkMath::Dot(middle, middle)) * spacing;
  obbOut[5] = std::sqrt(vtkMath::Dot(shortest, shortest)) * spacing;
}

bool TImplantVTK::LoadSTL(const QString& name, QString* error, bool keepFileCoordinates) {
  auto fail = [&](const QString& text) {
    if (error) *error = text;
    return false;
  };
  const QFileInfo info(name);
  if (name.isEmpty() || !info.exists() || !info.isFile()) return fail("STLFileName does not exist: " + name);
  // A failed load keeps everything the object shows now.
  const QString oldName = STLFileName;
  const int oldKeep = keepPosition;
  const bool oldReset = resetSTLScale;
  // Changed before the file is read, so the failure branch below has to put back all three saved
  // values.
  keepPosition = keepFileCoordinates ? 1 : 0;
  resetSTLScale = false;
  STLFileName = name;
  QString reason;
  const QString path = ReadablePath(name);
  vtkSmartPointer<vtkPolyData> read = ReadMeshFile(path, &reason);
  if (!read) {
    STLFileName = oldName;
    keepPosition = oldKeep;
    resetSTLScale = oldReset;
    return fail("Loading Object failed: " + name + "\n\n" + reason);
  }
  // From here on the read has succeeded, and only now may the old source, scale and texture be
  // dropped.
  if (parametric) {
    parametric->Delete();
    parametric = nullptr;
  }
  ForgetScale();
  DropTexture();
  STLFileName = path;
  polygonCount = static_cast<int>(read->GetNumberOfPolys());
  double bounds[6];
  read->GetBounds(bounds);
  for (int i = 0; i < 3; ++i) center[i] = (bounds[2 * i] + bounds[2 * i + 1]) / 2;
  sourceMesh = read;
  fileMesh = read;
  PrepareSTLTransform();
  GetImplantBounds(extent);
  LoadTexture(name);
  // The tree belongs to the previous mesh. SetSTLFileName follows up with BuildPickLocator; other
  // callers of LoadSTL get no new locator from here.
  ReleaseOBBTree();
  if (error) error->clear();
  return true;
}

bool TImplantVTK::SetSTLFileName(const QString& name, double* centreOut, double* obbOut) {
  // An empty name returns to the parametric source. The result is false although nothing failed,
  // so false means that no file is shown rather than that an error occurred.
  if (name.isEmpty()) {
    ReleasePipeline();
    STLFileName.clear();
    DropTexture();
    CreateImplantSource();
    DropSliceCache();
    return false;
  }
  if (QFileInfo(name).isFile()) {
    Log("SetSTLFileName::" + name);
  } else {
    CatchException("STLFileName does not exist: " + name);
    return false;
  }
  QString error;
  // Passes the current keepPosition on, so changing the file does not change how its coordinates
  // are treated.
  if (!LoadSTL(name, &error, keepPosition != 0)) {
    CatchException("Loading Object failed: " + name + "  Error:" + error);
    return false;
  }
  if (centreOut)
    for (int i = 0; i < 3; ++i) centreOut[i] = center[i];
  if (obbOut) {
    for (int i = 0; i < 6; ++i) obbOut[i] = 0;
    if (lockPosition && isImplant) ComputeOrientedBox(obbOut);
  }
  BuildPickLocator();
  DropSliceCache();
  return true;
}

// Leaves the parametric source alone; the destructor and the loading paths release that
// separately.
void TImplantVTK::ReleasePipeline() {
  sourceMesh = nullptr;
  fileMesh = nullptr;
  preparedMesh = nullptr;
  ReleaseOBBTree();
}

void TImplantVTK::SetPolyData(vtkPolyData* source) {
  if (parametric) {
    parametric->Delete();
    parametric = nullptr;
  }
  STLFileName.clear();
  DropTexture();
  ForgetScale();
  sourceMesh = nullptr;
  fileMesh = nullptr;
  preparedMesh = nullptr;
  if (!source) {
    SetMesh(nullptr);
    return;
  }
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  // A deep copy keeps the shown mesh independent of later changes to the caller's data.
  mesh->DeepCopy(source);
  SetMesh(mesh);
}

// ---- measures -----------------------------------------------------------------------------------

double TImplantVTK::GetLength() {
  // The source's height holds only while its mesh has not been reshaped; otherwise the z extent of
  // the current mesh counts.
  if (parametric && !reshaped) return parametric->GetHeight();
  double size[3];
  GetImplantBounds(size);
  return size[2];
}

double TImplantVTK::GetRadius(int which) {
  if (parametric && !reshaped) return which == 1 ? parametric->GetBottomRadius() : parametric->GetTopRadius();
  double size[3];
  GetImplantBounds(size);
  // A mesh has no separate top and bottom radius, so which is ignored and half the x extent is
  // returned.
  return size[0] / 2.0;
}

void TImplantVTK::GetImplantBounds(double out[3]) {
  vtkPolyData* mesh = GetPolyData();
  // VTK gives an empty mesh the inverted bounds 1 and -1, which the absolute difference below
  // would turn into a size of 2.
  if (mesh->GetNumberOfPoints() == 0) {
    out[0] = out[1] = out[2] = 0;
    return;
  }
  double bounds[6];
  mesh->GetBounds(bounds);
  for (int i = 0; i < 3; ++i) out[i] = std::fabs(bounds[2 * i + 1] - bounds[2 * i]);
}

// Gives the centre recorded at the last file load; SetPolyData does not update it.
void TImplantVTK::GetFileCentre(double out[3]) const {
  for (int i = 0; i < 3; ++i) out[i] = center[i];
}
