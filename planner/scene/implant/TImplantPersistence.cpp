// TImplant: the implant's keys in a project store.
//
// After the base keys (TObject3D), and only when the implant has a mesh, under the prefix:
//   ORIGIN, NORMAL, TANGENT, VIEWUP          placement (model units; NORMAL apex -> platform)
//   STORED_NORMAL, STORED_VIEWUP, STORED_ORIGIN
//   DIAMETER, DIAMETER2, HEIGHT              millimetres (coronal, apical diameter; length)
//   IMPLANT_CONNECTION_HEIGHT                millimetres
//   ROTATION                                 degrees about the implant's own axis
//   IMPLANT_TYPE, TOOTH_POSITION, TOOTH_NUMBER, MODEL_NAME, MANUFACTURER_NAME,
//   IMPLANT_ORIGINAL_NAME, IMPLANT_ORIGINAL_COLOR::(CLRED ...), IS_IMPLANT_NAMED
//   IMPLANT_SLEEVE_NAME, IMPLANT_GUIDE_NAME, IMPLANT_MODEL_NAME, DRILL_LENGTH (model units)
//   SAME_MANUFACTURER_IMPLANTS_COUNT, SAME_MANUFACTURER_IMPLANTS_<i>
//   STLFileName, STLFile                     the implant mesh file, embedded
//   <Part>STLFileName, <Part>STLFile, <Part>Visibility   the file parts, embedded
// Embedded files are extracted on loading into the data folder's "tmp/decs/" under their stored
// file name (folders stripped, so a project cannot write elsewhere).  Missing keys keep the
// defaults; non-finite placement values count as missing.

#include "TImplant.h"

#include "CXml.h"
#include "DataFolder.h"
#include "ErrorReporting.h"
#include "ImplantMath.h"
#include "TImplantVTK.h"
#include "TItem3DCollection.h"
#include "TPlannerServices.h"
#include "TSimpleLogger.h"

#include <QDir>
#include <QFileInfo>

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
};

constexpr PartKeys kPartKeys[] = {
    {TImplant::kAbutment, "AbutmentSTLFileName", "AbutmentSTLFile", nullptr},
    {TImplant::kHealingCap, "SecondaryScanAbutmentSTLFileName", "SecondaryScanAbutmentSTLFile",
     "SecondaryScanAbutmentVisibility"},
    {TImplant::kAnalog, "ModelAnalogSTLFileName", "ModelAnalogSTLFile", "ModelAnalogVisibility"},
    {TImplant::kScanAbutment, "ScanAbutmentSTLFileName", "ScanAbutmentSTLFile",
     "ScanAbutmentVisibility"},
    {TImplant::kSecondaryAbutment, "SecondaryAbutmentSTLFileName", "SecondaryAbutmentSTLFile",
     "SecondaryAbutmentVisibility"},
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
  store->SetDoubleData(prefix + "DIAMETER", GetImplantDiameter());
  store->SetDoubleData(prefix + "DIAMETER2", ModelToMm(2 * body->GetRadius(0)));
  store->SetDoubleData(prefix + "HEIGHT", GetImplantLength());
  store->SetDoubleData(prefix + "IMPLANT_CONNECTION_HEIGHT", GetImplantConnectionHeight());
  store->SetDoubleData(prefix + "ROTATION", rotationAngle);
  store->SetIntData(prefix + "IMPLANT_TYPE", implantType);
  store->SetStringData(prefix + "TOOTH_POSITION", toothPosition);
  if (toothNumber != 0) store->SetIntData(prefix + "TOOTH_NUMBER", toothNumber);
  store->SetStringData(prefix + "MODEL_NAME", modelName);
  store->SetStringData(prefix + "MANUFACTURER_NAME", manufacturerName);
  store->SetStringData(prefix + "IMPLANT_ORIGINAL_NAME", originalName);
  store->SetColorData(prefix + "IMPLANT_ORIGINAL_COLOR::", implantColor);
  store->SetIntData(prefix + "IS_IMPLANT_NAMED", named ? 1 : 0);
  // The project's copies of the tools when it carries them, else the library's names.
  const auto stored = [](const QString& copy, const QString& own) { return copy.isEmpty() ? own : copy; };
  store->SetStringData(prefix + "IMPLANT_SLEEVE_NAME", stored(projectSleeveName, sleeveName));
  // Readers skip IMPLANT_MODEL_NAME whenever IMPLANT_GUIDE_NAME is present, so an empty guide
  // name is not written: it would drop the model-tool name on the next load.
  const QString guide = stored(projectGuideName, guideName);
  if (!guide.isEmpty()) store->SetStringData(prefix + "IMPLANT_GUIDE_NAME", guide);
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
  }

  for (const PartKeys& keys : kPartKeys) {
    const QString file = partFiles[keys.slot];
    if (file.isEmpty()) continue;
    store->SetStringData(prefix + keys.name, QFileInfo(file).fileName());
    store->SetFileData(prefix + keys.file, file);
    if (keys.visibility && parts[keys.slot]) store->SetIntData(prefix + keys.visibility, 1);
    if (keys.slot == kAnalog) {
      store->SetColorData(prefix + "ModelAnalogColor::", partColours[kAnalog]);
    }
  }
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
  store->GetColorData(prefix + "IMPLANT_ORIGINAL_COLOR::", implantColor);
  SetColor(implantColor);

  double diameter = 0, height = 0, connection = 0, rotation = 0, drill = drillLength;
  store->GetDoubleData(prefix + "DIAMETER", diameter);
  store->GetDoubleData(prefix + "HEIGHT", height);
  store->GetDoubleData(prefix + "IMPLANT_CONNECTION_HEIGHT", connection);
  store->GetDoubleData(prefix + "ROTATION", rotation);
  store->GetDoubleData(prefix + "DRILL_LENGTH", drill);
  implantConnectionHeight = std::isfinite(connection) ? MmToModel(connection) : 0;
  drillLength = std::isfinite(drill) ? drill : 0;
  implantType = 0;
  store->GetIntData(prefix + "IMPLANT_TYPE", implantType);
  store->GetIntData(prefix + "TOOTH_NUMBER", toothNumber);
  QString text;
  store->GetStringData(prefix + "TOOTH_POSITION", text);
  toothPosition = text;
  store->GetStringData(prefix + "MODEL_NAME", text);
  modelName = text.isNull() ? QString() : text;
  store->GetStringData(prefix + "MANUFACTURER_NAME", text);
  manufacturerName = text;
  store->GetStringData(prefix + "IMPLANT_ORIGINAL_NAME", text);
  originalName = text;
  int flag = 0;
  store->GetIntData(prefix + "IS_IMPLANT_NAMED", flag);
  named = flag == 1;

  // The implant mesh file.
  stlFileName.clear();
  text.clear();
  store->GetStringData(prefix + "STLFileName", text);
  QString storedName = SafeFileName(text.replace(' ', '_'));
  if (!storedName.isEmpty()) {
    const QString path = ExtractFolder() + storedName;
    if (store->GetFileData(prefix + "STLFile", path) != 0) {
      CatchException("Error loading object " + path);
      throw std::runtime_error("Error loading object ");
    }
    stlFileName = path;
  }

  if (placed) {
    const double span = height > 0 && std::isfinite(height) ? MmToModel(height) : -1.0;
    SetImplantOrientation(origin, normal, viewUp, span);
    if (stlFileName.isEmpty() && diameter > 0 && std::isfinite(diameter) && body) {
      body->BuildGeneric(MmToModel(diameter), body->GetLength());
      if (implantType == 0) CreateSafetyZone();
    }
    // The stored axes already include the rotation about the axis: it is only recorded.
    rotationAngle = std::isfinite(rotation) ? rotation : 0;
    SetPosition(origin);
    for (int i = 0; i < 3; ++i) rotationPivot[i] = origin[i];
  }

  // The file parts.
  for (const PartKeys& keys : kPartKeys) {
    partFiles[keys.slot].clear();
    text.clear();
    store->GetStringData(prefix + keys.name, text);
    storedName = SafeFileName(text);
    if (storedName.isEmpty()) continue;
    const QString path = ExtractFolder() + storedName + "dec";
    if (store->GetFileData(prefix + keys.file, path) != 0) {
      GlobalLog("Implant part not extracted: " + path);
      continue;
    }
    if (keys.slot == kAnalog) {
      QColor analog;
      if (store->GetColorData(prefix + "ModelAnalogColor::", analog) == 0) {
        partColours[kAnalog] = analog;
      }
    }
    int shown = keys.visibility ? 0 : 1;
    if (keys.visibility) store->GetIntData(prefix + keys.visibility, shown);
    if (shown != 0) {
      SetPartSTLFile(keys.slot, path);
    } else {
      partFiles[keys.slot] = path;
    }
  }

  // Sleeve, guide and model-tool names; the model-tool name counts only without a guide name.
  sleeveName.clear();
  guideName.clear();
  modelToolName.clear();
  if (store->HasTag(prefix + "IMPLANT_SLEEVE_NAME")) {
    store->GetStringData(prefix + "IMPLANT_SLEEVE_NAME", sleeveName);
  }
  if (store->HasTag(prefix + "IMPLANT_GUIDE_NAME")) {
    store->GetStringData(prefix + "IMPLANT_GUIDE_NAME", guideName);
  } else if (store->HasTag(prefix + "IMPLANT_MODEL_NAME")) {
    store->GetStringData(prefix + "IMPLANT_MODEL_NAME", modelToolName);
  }
  if (!sleeveName.isEmpty()) ApplySleeveByName(sleeveName);
  if (!modelToolName.isEmpty()) ApplyModelToolByName(modelToolName);

  int count = 0;
  store->GetIntData(prefix + "SAME_MANUFACTURER_IMPLANTS_COUNT", count);
  if (count > 0) {
    QStringList list;
    for (int i = 0; i < count; ++i) {
      const QString key = prefix + "SAME_MANUFACTURER_IMPLANTS_" + QString::number(i);
      if (!store->HasTag(key)) break;  // a count larger than the entries stored
      store->GetStringData(key, text);
      list << text;
    }
    sameManufacturer = list;
  }

  if (!visible) SetVisible(0);
  SetModified(0);
  GlobalLog("LoadFromXML END " + prefix);
}
