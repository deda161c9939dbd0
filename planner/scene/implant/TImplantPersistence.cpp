// TImplant: the implant's keys in a project store.
//
// After the base keys (TObject3D), and only when the implant has a mesh, under the prefix:
//   RESET_STL_SCALE
//   ORIGIN, NORMAL, TANGENT, VIEWUP          placement (model units; NORMAL apex -> platform)
//   STORED_NORMAL, STORED_VIEWUP, STORED_ORIGIN, REGISTRATION_MATRIX(_INVERSE) (16, row by row)
//   REGISTRATION_FRAME                       1: the registration is against the patient-mm import
//   UseForCoordinateSystemReference
//   DIAMETER, DIAMETER2, HEIGHT              millimetres (coronal, apical diameter; length)
//   ABUTMENT_ANGLE, ABUTMENT_HEIGHT, ABUTMENT_CONE_HEIGHT (heights 0 without abutment mesh)
//   IMPLANT_CONNECTION_HEIGHT, STL_ORIENTATION, ABUTMENT_CONNECTION_HEIGHT, ABUTMENT_ROTATION_Z,
//   MODELANALOG_CONNECTION_HEIGHT            heights in millimetres, angles in degrees
//   ROTATION                                 degrees about the implant's own axis
//   IMPLANT_TYPE, TOOTH_POSITION, TOOTH_NUMBER, MODEL_NAME, MANUFACTURER_NAME, the abutment's
//   maker, model, name and colour, the scan and secondary abutments' names and heights,
//   IMPLANT_ORIGINAL_NAME, IMPLANT_ORIGINAL_COLOR::(CLRED ...), IS_IMPLANT_NAMED
//   IMPLANT_SLEEVE_NAME, IMPLANT_GUIDE_NAME, IMPLANT_MODEL_NAME, DRILL_LENGTH (model units)
//   SAME_MANUFACTURER_IMPLANTS_COUNT, SAME_MANUFACTURER_IMPLANTS_<i>
//   STLFileName, STLFile, TextureFileName, TextureFile   the implant mesh and its texture
//   SCALE_X, SCALE_Y, SCALE_Z                a tooth's scale (a single SCALE is read too)
//   <Part>STLFileName, <Part>STLFile, <Part>Visibility   the file parts, embedded
//   VOLUME_DATA::... and its companions      a guide's voxels (TImplantVolumeKeys.cpp)
//   MESH_SHAPE::...                          the mesh itself with its placement, for a mesh
//                                            the file does not give (MeshShapeKeys.h)
// Embedded files are extracted on loading into the data folder's "tmp/decs/" under their stored
// file name (a part's with one "dec" appended, as a plain copy is named): folders are stripped,
// so a project cannot write elsewhere, and a name with nothing usable left ("", ".", "..") is
// refused.  Missing keys keep the defaults; non-finite values count as missing.

#include "TImplant.h"

#include "PlannerGlobals.h"
#include "RegistrationFrame.h"

#include "CXml.h"
#include "DataFolder.h"
#include "ErrorReporting.h"
#include "ImplantKeys.h"
#include "ImplantMath.h"
#include "MeshShapeKeys.h"
#include "TObjectType.h"
#include "TImplantVTK.h"
#include "TInfoBox.h"
#include "TItem3DCollection.h"
#include "TPlannerServices.h"
#include "TSimpleLogger.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <vtkActor.h>
#include <vtkPolyData.h>

#include <cmath>
#include <stdexcept>

using implantmath::MmToModel;
using implantmath::ModelToMm;

namespace {

struct PartKeys {
  int slot;
  const char* name;         // file-name key; the file key is the same without "Name"
  const char* file;
  const char* visibility;   // null: the part is built whenever its file is stored
  // The part's own colour, kept beside its file so that a reopened project shows the library's
  // (or the user's) colour instead of the default one.  Null where the colour has a key of its
  // own elsewhere (abutment, analogue).  Projects without the key get the default colour.
  const char* colour;
};

constexpr PartKeys kPartKeys[] = {
    {TImplant::kAbutment, "AbutmentSTLFileName", "AbutmentSTLFile", nullptr, nullptr},
    {TImplant::kHealingCap, "SecondaryScanAbutmentSTLFileName", "SecondaryScanAbutmentSTLFile",
     "SecondaryScanAbutmentVisibility", "SecondaryScanAbutmentColor::"},
    {TImplant::kAnalog, "ModelAnalogSTLFileName", "ModelAnalogSTLFile", "ModelAnalogVisibility", nullptr},
    {TImplant::kScanAbutment, "ScanAbutmentSTLFileName", "ScanAbutmentSTLFile",
     "ScanAbutmentVisibility", "ScanAbutmentColor::"},
    {TImplant::kSecondaryAbutment, "SecondaryAbutmentSTLFileName", "SecondaryAbutmentSTLFile",
     "SecondaryAbutmentVisibility", "SecondaryAbutmentColor::"},
};

// Reads three finite doubles; false (out untouched) otherwise.
bool ReadPoint(const CXml* store, const QString& key, double out[3]) {
  double values[3];
  if (store->GetDoubleArrayData(key, values, 3) != 0) return false;
  for (double v : values) {
    if (!std::isfinite(v)) return false;
  }
  for (int i = 0; i < 3; ++i) out[i] = values[i];
  return true;
}

// The name the stored mesh file gets: its catalogue size, tooth position, object name and index
// in the collection, with blanks and path characters replaced.
QString ComposeStoredName(const QString& sizeName, const QString& toothPosition,
                          const QString& objectName, int index, bool pin, const QString& path) {
  QString composed = pin ? QString("fixation_pin")
                         : sizeName + toothPosition + objectName + QString::number(index);
  for (const QChar c : {QChar(' '), QChar(':'), QChar('/'), QChar('\\'), QChar('?')}) {
    composed.replace(c, '_');
  }
  return composed + (path.endsWith(".obj", Qt::CaseInsensitive) ? ".obj" : ".stl");
}

// The file-name part of a stored name; empty when nothing usable is left ("", ".", "..").
QString SafeFileName(const QString& stored) {
  QString name = stored;
  name.replace('\\', '/');
  name = QFileInfo(name).fileName();
  if (name == "." || name == "..") return QString();
  return name;
}

// A part file's name less every trailing "dec": the name of the library file its plain copy
// was made from.  Plain copies carry one "dec" after the library's name, and a part read back
// from a project is extracted as its stored name plus "dec"; storing the name without any of
// them keeps it the same through any number of saves, edits and reopenings, wherever the copy
// lies.  A name that is only "dec" keeps it.
QString PlainCopyBase(const QString& fileName) {
  QString name = fileName;
  while (name.size() > 3 && name.endsWith(QLatin1String("dec"))) name.chop(3);
  return name;
}

QString StoredPartName(const QString& file) { return PlainCopyBase(QFileInfo(file).fileName()); }

// The folder embedded files are extracted to, made when missing.
QString ExtractFolder() {
  const QString folder = AppDataFolder() + "tmp/decs/";
  QDir().mkpath(folder);
  return folder;
}

}  // namespace


void TImplant::SaveToXML(CXml* store, const QString& prefix) {
  TItem3D::SaveToXML(store, prefix);
  if (!store || !body) return;

  resetStlScale = body->resetSTLScale ? 1 : 0;
  store->SetIntData(prefix + "RESET_STL_SCALE", resetStlScale);
  double origin[3], normal[3], viewUp[3], tangent[3];
  BodyCentre(origin);
  GetDirections(normal, viewUp, tangent);
  store->SetDoubleArrayData(prefix + "ORIGIN", origin, 3);
  store->SetDoubleArrayData(prefix + "NORMAL", normal, 3);
  store->SetDoubleArrayData(prefix + "TANGENT", tangent, 3);
  store->SetDoubleArrayData(prefix + "VIEWUP", viewUp, 3);
  store->SetDoubleArrayData(prefix + "STORED_NORMAL", storedNormal, 3);
  store->SetDoubleArrayData(prefix + "STORED_VIEWUP", storedViewUp, 3);
  store->SetDoubleArrayData(prefix + "STORED_ORIGIN", storedOrigin, 3);
  implantkeys::WriteMatrix(store, prefix + "REGISTRATION_MATRIX", registrationMatrix);
  implantkeys::WriteMatrix(store, prefix + "REGISTRATION_MATRIX_INVERSE", registrationInverse);
  store->SetIntData(prefix + "REGISTRATION_FRAME", registrationframe::kPatientFrame);
  store->SetIntData(prefix + "UseForCoordinateSystemReference", useForCoordinateSystemReference);
  store->SetDoubleData(prefix + "DIAMETER", GetImplantDiameter());
  store->SetDoubleData(prefix + "DIAMETER2", GetImplantDiameter2());
  store->SetDoubleData(prefix + "HEIGHT", GetImplantLength());
  store->SetDoubleData(prefix + "ABUTMENT_ANGLE", abutmentAngle);
  const bool abutmentMesh = parts[kAbutment] != nullptr;
  store->SetDoubleData(prefix + "ABUTMENT_HEIGHT", abutmentMesh ? ModelToMm(abutmentHeight) : 0.0);
  store->SetDoubleData(prefix + "ABUTMENT_CONE_HEIGHT",
                       abutmentMesh ? ModelToMm(abutmentConeHeight) : 0.0);
  store->SetDoubleData(prefix + "IMPLANT_CONNECTION_HEIGHT", GetImplantConnectionHeight());
  store->SetIntData(prefix + "STL_ORIENTATION", stlOrientation);
  store->SetDoubleData(prefix + "ABUTMENT_CONNECTION_HEIGHT", GetAbutmentConnectionHeight());
  store->SetDoubleData(prefix + "ABUTMENT_ROTATION_Z", abutmentRotation);
  store->SetDoubleData(prefix + "MODELANALOG_CONNECTION_HEIGHT", GetModelAnalogConnectionHeight());
  store->SetDoubleData(prefix + "ROTATION", rotationAngle);
  store->SetIntData(prefix + "IMPLANT_TYPE", implantType);
  store->SetStringData(prefix + "TOOTH_POSITION", toothPosition);
  if (toothNumber != 0) store->SetIntData(prefix + "TOOTH_NUMBER", toothNumber);
  store->SetStringData(prefix + "MODEL_NAME", modelName);
  store->SetStringData(prefix + "MANUFACTURER_NAME", manufacturerName);
  store->SetStringData(prefix + "ABUTMENT_MANUFACTURER_NAME", abutmentManufacturerName);
  store->SetStringData(prefix + "ABUTMENT_MODEL_NAME", abutmentModelName);
  store->SetStringData(prefix + "ABUTMENT_NAME", abutmentName);
  store->SetColorData(prefix + "ABUTMENT_MANUFACTURER_COLOR::", partColours[kAbutment]);
  store->SetStringData(prefix + "SECONDARY_SCAN_ABUTMENT_NAME", secondaryScanAbutmentName);
  store->SetDoubleData(prefix + "SCANABUTMENT_CONNECTION_HEIGHT", GetScanAbutmentConnectionHeight());
  store->SetStringData(prefix + "SCANABUTMENT_NAME", scanAbutmentName);
  store->SetStringData(prefix + "SECONDARY_ABUTMENT_NAME", secondaryAbutmentName);
  store->SetStringData(prefix + "IMPLANT_ORIGINAL_NAME", originalName);
  store->SetColorData(prefix + "IMPLANT_ORIGINAL_COLOR::", implantColor);
  store->SetIntData(prefix + "IS_IMPLANT_NAMED", named ? 1 : 0);
  // The project's copies of the tools when it carries them, else the library's names.
  const auto stored = [](const QString& copy, const QString& own) { return copy.isEmpty() ? own : copy; };
  store->SetStringData(prefix + "IMPLANT_SLEEVE_NAME", stored(projectSleeveName, sleeveName));
  store->SetStringData(prefix + "IMPLANT_GUIDE_NAME", stored(projectGuideName, guideName));
  store->SetStringData(prefix + "IMPLANT_MODEL_NAME", stored(projectModelToolName, modelToolName));
  store->SetDoubleData(prefix + "DRILL_LENGTH", drillLength);
  store->SetIntData(prefix + "SAME_MANUFACTURER_IMPLANTS_COUNT", sameManufacturer.size());
  for (int i = 0; i < sameManufacturer.size(); ++i) {
    store->SetStringData(prefix + "SAME_MANUFACTURER_IMPLANTS_" + QString::number(i),
                         sameManufacturer[i]);
  }

  const QString path = GetSTLFileName();
  if (!path.isEmpty()) {
    if (!QFileInfo::exists(path)) {
      CatchException("Error saving Project. Can not read file: " + path);
    }
    GlobalLog("Saving STL object:" + path);
    TItem3DCollection* collection = PlannerServices().GetItem3DCollection();
    const int index = collection ? collection->IndexOf(this) : -1;
    const QString composed =
        ComposeStoredName(originalName, toothPosition, name, index, IsFixationPin(), path);
    store->SetStringData(prefix + "STLFileName", composed);
    GlobalLog("Saving STL object (composed):" + composed);
    store->SetFileData(prefix + "STLFile", path);
    const QString texture = body->GetTextureFileName();
    if (!texture.isEmpty()) {
      store->SetStringData(prefix + "TextureFileName", composed + ".jpg");
      store->SetFileData(prefix + "TextureFile", texture);
    }
    QString written;
    store->GetStringData(prefix + "STLFile::FileName", written);
    GlobalLog("Testing STL object saving:" + written);
    if (type == _TOOTH) {
      double scale[3];
      body->GetScale(scale);
      store->SetDoubleData(prefix + "SCALE_X", scale[0]);
      store->SetDoubleData(prefix + "SCALE_Y", scale[1]);
      store->SetDoubleData(prefix + "SCALE_Z", scale[2]);
    }
  }

  for (const PartKeys& keys : kPartKeys) {
    const QString file = partFiles[keys.slot];
    if (file.isEmpty()) continue;
    store->SetStringData(prefix + keys.name, StoredPartName(file));
    store->SetFileData(prefix + keys.file, file);
    if (keys.visibility && parts[keys.slot]) store->SetIntData(prefix + keys.visibility, 1);
    if (keys.colour && partColours[keys.slot].isValid()) {
      store->SetColorData(prefix + keys.colour, partColours[keys.slot]);
    }
    if (keys.slot == kAnalog) {
      if (!modelAnalogCompany.isEmpty()) {
        store->SetStringData(prefix + "ModelAnalogCompanyName", modelAnalogCompany);
      }
      if (!modelAnalogName.isEmpty()) store->SetStringData(prefix + "ModelAnalogName", modelAnalogName);
      store->SetColorData(prefix + "ModelAnalogColor::", partColours[kAnalog]);
    }
  }

  // A generated guide or tray, a region-cut strip, a cut scan: the file (when there is one) does
  // not give the mesh shown, so the mesh itself goes into the project.
  if (!body->IsGeneric() && !body->ShowsFileMesh()) {
    implantkeys::WriteMeshShape(store, prefix, body->GetWholeMesh(), body->GetActor());
  }

  SaveVolumeKeys(store, prefix);
}

void TImplant::LoadFromXML(CXml* store, const QString& prefix) {
  if (!store) return;
  GlobalLog("LoadFromXML START " + prefix);
  TItem3D::LoadFromXML(store, prefix);
  implantColor = color;

  double origin[3] = {0, 0, 0}, normal[3] = {0, 0, 1}, viewUp[3] = {0, 1, 0};
  const bool placed = ReadPoint(store, prefix + "ORIGIN", origin);
  ReadPoint(store, prefix + "NORMAL", normal);
  ReadPoint(store, prefix + "VIEWUP", viewUp);
  ReadPoint(store, prefix + "STORED_NORMAL", storedNormal);
  ReadPoint(store, prefix + "STORED_VIEWUP", storedViewUp);
  ReadPoint(store, prefix + "STORED_ORIGIN", storedOrigin);
  implantkeys::ReadMatrix(store, prefix + "REGISTRATION_MATRIX", registrationMatrix);
  implantkeys::ReadMatrix(store, prefix + "REGISTRATION_MATRIX_INVERSE", registrationInverse);
  store->GetColorData(prefix + "IMPLANT_ORIGINAL_COLOR::", implantColor);
  SetColor(implantColor);

  // Absent keys: the defaults below; values that are not numbers count as absent.
  const auto readMm = [&](const char* key, double fallback) {
    double value = fallback;
    store->GetDoubleData(prefix + key, value);
    return std::isfinite(value) ? value : fallback;
  };
  store->GetIntData(prefix + "UseForCoordinateSystemReference", useForCoordinateSystemReference);
  const double diameter = readMm("DIAMETER", 10);
  const double diameter2 = readMm("DIAMETER2", 10);
  const double height = readMm("HEIGHT", 0);
  const double angle = readMm("ABUTMENT_ANGLE", 0);
  const double collar = readMm("ABUTMENT_HEIGHT", 0);
  const double cone = readMm("ABUTMENT_CONE_HEIGHT", 2.5);
  const double connection = readMm("IMPLANT_CONNECTION_HEIGHT", 0);
  store->GetIntData(prefix + "STL_ORIENTATION", stlOrientation);
  const double abutmentConnection = readMm("ABUTMENT_CONNECTION_HEIGHT", 0);
  abutmentRotation = readMm("ABUTMENT_ROTATION_Z", abutmentRotation);
  const double analogConnection = readMm("MODELANALOG_CONNECTION_HEIGHT", 0);
  const double rotation = readMm("ROTATION", 0);
  implantConnectionHeight = MmToModel(connection);
  drillLength = readMm("DRILL_LENGTH", drillLength);
  implantType = 0;
  store->GetIntData(prefix + "IMPLANT_TYPE", implantType);
  // A surface's registration saved before its file was read in patient millimetres: carried over,
  // "the same as this object" still moves another scan the way it did then.
  int registrationFrame = 0;
  if (implantType != 0 && store->HasTag(prefix + "REGISTRATION_MATRIX") &&
      (store->GetIntData(prefix + "REGISTRATION_FRAME", registrationFrame) != 0 ||
       registrationFrame != registrationframe::kPatientFrame)) {
    registrationframe::CarryFromOlderFrame(xRawDataGlobal, registrationMatrix, registrationInverse);
  }
  store->GetIntData(prefix + "TOOTH_NUMBER", toothNumber);
  const auto readText = [&](const QString& key) {
    QString text;
    store->GetStringData(prefix + key, text);
    return text.isNull() ? QString("") : text;
  };
  toothPosition = readText("TOOTH_POSITION");
  modelName = readText("MODEL_NAME");
  manufacturerName = readText("MANUFACTURER_NAME");
  abutmentManufacturerName = readText("ABUTMENT_MANUFACTURER_NAME");
  abutmentModelName = readText("ABUTMENT_MODEL_NAME");
  abutmentName = readText("ABUTMENT_NAME");
  store->GetColorData(prefix + "ABUTMENT_MANUFACTURER_COLOR::", partColours[kAbutment]);
  secondaryScanAbutmentName = readText("SECONDARY_SCAN_ABUTMENT_NAME");
  const double scanConnection = readMm("SCANABUTMENT_CONNECTION_HEIGHT", 0);
  scanAbutmentName = readText("SCANABUTMENT_NAME");
  secondaryAbutmentName = readText("SECONDARY_ABUTMENT_NAME");
  originalName = readText("IMPLANT_ORIGINAL_NAME");
  int flag = 0;
  store->GetIntData(prefix + "IS_IMPLANT_NAMED", flag);
  named = flag == 1;

  // The implant mesh file and its texture.
  stlFileName.clear();
  const QString storedMesh = readText("STLFileName");
  if (!storedMesh.isEmpty()) {
    const QString storedName = SafeFileName(QString(storedMesh).replace(' ', '_'));
    const QString path = storedName.isEmpty() ? storedMesh : ExtractFolder() + storedName;
    if (storedName.isEmpty() || store->GetFileData(prefix + "STLFile", path) != 0) {
      CatchException("Error loading object " + path);
      throw std::runtime_error("Error loading object ");
    }
    // A texture left in the folder by an earlier project of the same name must not dress this
    // mesh: the mesh looks for its texture beside itself.
    QFile::remove(path + ".jpg");
    const QString texture = SafeFileName(readText("TextureFileName"));
    if (!texture.isEmpty() && store->GetFileData(prefix + "TextureFile", path + ".jpg") != 0) {
      CatchException("Error loading texture " + path + ".jpg");
    }
    stlFileName = path;
  }

  if (placed) {
    SetImplantOrientation(origin, normal, viewUp, height > 0 ? MmToModel(height) : -1.0);
    if (body) {
      if (store->HasTag(prefix + "RESET_STL_SCALE")) {
        store->GetIntData(prefix + "RESET_STL_SCALE", resetStlScale);
        body->resetSTLScale = resetStlScale != 0;
      }
      body->orientationCode = stlOrientation;
    }
    // Both change the size of a parametric implant only.
    SetImplantLength(height);
    if (diameter > 0) SetDiameter(diameter, diameter2 >= 0 ? diameter2 : -1.0);
    if (stlFileName.isEmpty() && body && implantType == 0) CreateSafetyZone();
    // The stored axes already include the rotation about the axis: it is only recorded.
    rotationAngle = rotation;
    SetPosition(origin);
    for (int i = 0; i < 3; ++i) rotationPivot[i] = origin[i];
  }
  SetAbutmentConnectionHeight(abutmentConnection);
  SetModelAnalogConnectionHeight(analogConnection);
  SetScanAbutmentConnectionHeight(scanConnection);

  // The file parts.
  modelAnalogCompany.clear();
  modelAnalogName.clear();
  for (const PartKeys& keys : kPartKeys) {
    partFiles[keys.slot].clear();
    const QString storedName = SafeFileName(readText(keys.name));
    if (storedName.isEmpty()) continue;
    // Older projects may hold ".stldec" or ".stldecdec": such a name is extracted under the same
    // single-"dec" name as the name without them.
    const QString path = ExtractFolder() + PlainCopyBase(storedName) + "dec";
    if (store->GetFileData(prefix + keys.file, path) != 0) {
      GlobalLog("Implant part not extracted: " + path);
      continue;
    }
    if (keys.slot == kAnalog) {
      modelAnalogCompany = readText("ModelAnalogCompanyName");
      if (!modelAnalogCompany.isEmpty()) modelAnalogName = readText("ModelAnalogName");
      QColor analog;
      if (store->GetColorData(prefix + "ModelAnalogColor::", analog) == 0) {
        partColours[kAnalog] = analog;
      }
    }
    QColor colour;
    if (keys.colour && store->GetColorData(prefix + keys.colour, colour) == 0) {
      partColours[keys.slot] = colour;
    }
    int shown = keys.visibility ? 0 : 1;
    if (keys.visibility) store->GetIntData(prefix + keys.visibility, shown);
    if (shown != 0) {
      SetPartSTLFile(keys.slot, path);
    } else {
      partFiles[keys.slot] = path;
    }
  }
  SetAbutmentAngle(angle);
  SetAbutmentHeight(collar);
  SetAbutmentConeHeight(cone);

  // Sleeve, guide and model-tool names: each is read on its own, so a guide name no longer
  // hides the model tool.
  sleeveName = readText("IMPLANT_SLEEVE_NAME");
  guideName = readText("IMPLANT_GUIDE_NAME");
  modelToolName = readText("IMPLANT_MODEL_NAME");
  if (!sleeveName.isEmpty()) ApplySleeveByName(sleeveName);
  if (!modelToolName.isEmpty()) ApplyModelToolByName(modelToolName);

  // A tooth's scale: one factor for all three axes, or all three axis factors.
  if (type == _TOOTH && body) {
    double scale[3] = {1, 1, 1};
    double one = 0;
    if (store->GetDoubleData(prefix + "SCALE", one) == 0) {
      scale[0] = scale[1] = scale[2] = one;
      SetScale(scale);
    } else if (store->GetDoubleData(prefix + "SCALE_X", scale[0]) == 0 &&
               store->GetDoubleData(prefix + "SCALE_Y", scale[1]) == 0 &&
               store->GetDoubleData(prefix + "SCALE_Z", scale[2]) == 0) {
      SetScale(scale);
    }
  }

  int count = 0;
  store->GetIntData(prefix + "SAME_MANUFACTURER_IMPLANTS_COUNT", count);
  if (count > 0) {
    QStringList list;
    for (int i = 0; i < count; ++i) {
      const QString key = prefix + "SAME_MANUFACTURER_IMPLANTS_" + QString::number(i);
      if (!store->HasTag(key)) break;  // a count larger than the entries stored
      list << readText("SAME_MANUFACTURER_IMPLANTS_" + QString::number(i));
    }
    sameManufacturer = list;
  }

  if (body && implantkeys::HasMeshShape(store, prefix)) {
    QString error;
    vtkSmartPointer<vtkPolyData> shape = implantkeys::ReadMeshShape(store, prefix, &error);
    if (shape) {
      implantkeys::ReadMeshPlacement(store, prefix, body->GetActor());
      body->ShowSavedShape(shape);
      double position[3];
      BodyCentre(position);
      SetPosition(position);  // the parts, marker and centre line follow the stored placement
    } else {
      CatchException("Error loading the shape of object " + name + ": " + error);
    }
  }

  LoadVolumeKeys(store, prefix);
  if (!visible) SetVisible(0);
  if (placed && GetInfoBox()) GetInfoBox()->SetAnchor(origin);
  ApplyInfoBoxState();
  SetModified(0);
  GlobalLog("LoadFromXML END " + prefix);
}
