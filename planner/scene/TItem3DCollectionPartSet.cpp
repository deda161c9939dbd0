// TItem3DCollection: the manufacturing part set, one STL file per part family and one per object.
//
// Every file goes through ExportObjectsToSTL, so all are in patient millimetres and follow the
// overwrite mode: the run asks once when a family file exists, and a "No" skips every later file
// of the run.  Object names come from the user and from imported files: a name is made safe for a
// file name before it is joined to the base, so that a "/" or ".." in a name cannot put a file
// outside the chosen folder.

#include "TItem3DCollection.h"

#include "TCurveVTK.h"
#include "TImplant.h"
#include "TImplantVTK.h"
#include "TNerve.h"

#include <QFileInfo>

#include <vtkActor.h>
#include <vtkPolyData.h>

#include <functional>
#include <vector>

namespace {

using PartList = std::vector<TPolyObjectVTK*>;

// Both tests count: an abutment that exists but is switched off stays out of the export. The
// implant itself must not be null.
bool HasExportableAbutment(const TImplant* implant) {
  return implant->GetAbutmentObject() && implant->IsAbutmentVisible();
}

// Rebuilds the part in the variant (keeping whether it was shown) and returns it.
TPolyObjectVTK* RebuiltGuide(TImplant* implant, int kind) {
  TPolyObjectVTK* guide = implant->GetGuideObject();
  // An implant without a guide is left alone, so an export rebuilds guides but never adds one.
  if (!guide) return nullptr;
  const int shown = guide->IsVisible();
  implant->UpdateGuidePart(1, kind, nullptr);
  // The pointer is fetched and tested again because the rebuild may leave another object, or none,
  // in place of the one read above.
  guide = implant->GetGuideObject();
  if (guide) guide->SetVisible(shown);
  return guide;
}

// Works like RebuiltGuide, for the model tool: no tool means null and no rebuild, and the tool's
// shown state is carried across the rebuild.
TPolyObjectVTK* RebuiltModelTool(TImplant* implant, int kind) {
  TPolyObjectVTK* tool = implant->GetModelToolObject();
  if (!tool) return nullptr;
  const int shown = tool->IsVisible();
  implant->UpdateModelTool(1, kind);
  tool = implant->GetModelToolObject();
  if (tool) tool->SetVisible(shown);
  return tool;
}

// One row of the part set. collect appends the parts one implant adds to this family and may
// append nothing; it does not clear the list.
struct Family {
  const char* suffix;          // of the family file
  const char* singularSuffix;  // of the per-object form
  std::function<void(TImplant*, int originalMesh, int withAbutments, PartList&)> collect;
};

const std::vector<Family>& Families() {
  // Built once, on the first call. The order of the rows is the order in which the family files
  // are written.
  static const std::vector<Family> families = {
      {"_ImplantsAndPins.stl", "_ImplantOrPin.stl",
       [](TImplant* i, int original, int abutments, PartList& out) {
         TImplantVTK* body = i->GetImplantMesh();
         if (!body || !body->IsVisible()) return;
         // The body's visibility decides for this family, abutment included; the abutment joins it
         // only when withAbutments is set.
         if (TImplantVTK* mesh = i->GetSTLExportObject(original)) out.push_back(mesh);
         if (abutments && HasExportableAbutment(i)) out.push_back(i->GetAbutmentObject());
       }},
      {"_Analogs.stl", "_Analog.stl",
       [](TImplant* i, int, int, PartList& out) {
         // The analog goes by existence alone; whether it is shown is not asked.
         if (i->GetImplantMesh() && i->GetPart(TImplant::kAnalog)) out.push_back(i->GetPart(TImplant::kAnalog));
       }},
      {"_ScanMarkers.stl", "_ScanMarker.stl",
       [](TImplant* i, int, int, PartList& out) {
         if (i->GetImplantMesh() && i->GetScanAbutmentObject() && i->IsScanAbutmentVisible())
           out.push_back(i->GetScanAbutmentObject());
       }},
      {"_SecondaryScanMarkers.stl", "_SecondaryScanMarker.stl",
       [](TImplant* i, int, int, PartList& out) {
         if (i->GetImplantMesh() && i->GetSecondaryScanAbutmentObject() && i->IsHealingCapVisible())
           out.push_back(i->GetSecondaryScanAbutmentObject());
       }},
      {"_Abutments.stl", "_Abutment.stl",
       [](TImplant* i, int, int, PartList& out) {
         // withAbutments is not consulted here: it governs abutments merged into other files,
         // while this family holds the visible ones whatever the flag.
         if (i->GetImplantMesh() && HasExportableAbutment(i)) out.push_back(i->GetAbutmentObject());
       }},
      {"_Sleeves.stl", "_Sleeve.stl",
       [](TImplant* i, int, int, PartList& out) {
         if (i->GetSleeveObject()) out.push_back(i->GetSleeveObject());
       }},
      {"_SleeveShapes.stl", "_SleeveShape.stl",
       [](TImplant* i, int, int, PartList& out) {
         if (i->GetSleeveShapeObject()) out.push_back(i->GetSleeveShapeObject());
       }},
      {"_Guide_Supports.stl", "_Guide_Support.stl",
       [](TImplant* i, int, int, PartList& out) {
         if (TPolyObjectVTK* part = RebuiltGuide(i, 1)) out.push_back(part);
       }},
      {"_Guide_Extrusions.stl", "_Guide_Extrusion.stl",
       [](TImplant* i, int, int, PartList& out) {
         if (TPolyObjectVTK* part = RebuiltGuide(i, 2)) out.push_back(part);
       }},
      {"_Model_Analogs.stl", "_Model_Analog.stl",
       [](TImplant* i, int, int, PartList& out) {
         if (TPolyObjectVTK* part = RebuiltModelTool(i, 1)) out.push_back(part);
       }},
      {"_Model_TopExtrusions.stl", "_Model_TopExtrusion.stl",
       [](TImplant* i, int, int, PartList& out) {
         // Pins leave before the rebuild, so their model tool is not switched to a variant this
         // family will not write.
         if (i->IsFixationPin()) return;
         if (TPolyObjectVTK* part = RebuiltModelTool(i, 2)) out.push_back(part);
       }},
      {"_Model_BottomExtrusions.stl", "_Model_BottomExtrusion.stl",
       [](TImplant* i, int, int, PartList& out) {
         if (i->IsFixationPin()) return;
         if (TPolyObjectVTK* part = RebuiltModelTool(i, 3)) out.push_back(part);
       }},
      {"_Model_PinExtrusions.stl", "_Model_PinExtrusion.stl",
       [](TImplant* i, int, int, PartList& out) {
         // Variant 3 feeds two families: this one takes it for pins, _Model_BottomExtrusions for
         // the rest, so no object lands in both.
         if (!i->IsFixationPin()) return;
         if (TPolyObjectVTK* part = RebuiltModelTool(i, 3)) out.push_back(part);
       }},
      {"_Model_AnalogExtrusions.stl", "_Model_AnalogsExtrusion.stl",
       [](TImplant* i, int, int, PartList& out) {
         if (i->IsFixationPin()) return;
         if (TPolyObjectVTK* part = RebuiltModelTool(i, 4)) out.push_back(part);
       }},
  };
  return families;
}

void AddParts(const PartList& parts, std::vector<vtkActor*>& actors, std::vector<vtkPolyData*>& meshes) {
  for (TPolyObjectVTK* part : parts) {
    // Callers may pass null parts, which are dropped here. Actor and mesh are added together or
    // not at all, which keeps the two lists parallel: entry n of one belongs to entry n of the
    // other.
    if (!part || !part->GetActor() || !part->GetPolyData()) continue;
    actors.push_back(part->GetActor());
    meshes.push_back(part->GetPolyData());
  }
}

}  // namespace

QString TItem3DCollection::SafeFileNamePart(const QString& name) {
  QString safe;
  safe.reserve(name.size());
  for (const QChar c : name) {
    // Each bad character becomes one underscore, so "a/b:c" gives "a_b_c". Different names can
    // therefore end up equal, as "a/b" and "a:b" do.
    const bool bad = c.unicode() < 0x20 || c == QLatin1Char('/') || c == QLatin1Char('\\') ||
                     c == QLatin1Char(':') || c == QLatin1Char('*') || c == QLatin1Char('?') ||
                     c == QLatin1Char('"') || c == QLatin1Char('<') || c == QLatin1Char('>') ||
                     c == QLatin1Char('|') || c.unicode() == 0x7f;
    safe += bad ? QLatin1Char('_') : c;
  }
  // Only a name that is nothing but dots of this kind needs replacing: with the separators gone,
  // "../x" is already the single name ".._x". An empty name stays empty.
  if (safe == QLatin1String(".") || safe == QLatin1String("..")) safe = QStringLiteral("_");
  return safe;
}

// Mode 1 writes the per-object files and the whole file, mode 2 adds one file per family, and mode
// 3 writes each family per implant and no whole file. An empty wholePath also means no whole file.
int TItem3DCollection::ExportGuideParts(const QString& base, int mode, int originalMesh, int withAbutments,
                                        int ascii, const QString& wholePath) {
  // Set anew for each run, so an answer given in an earlier export does not carry over.
  overwriteMode = 1;
  int tried = 0;  // files with something to write (the writer reports its own failures)
  std::vector<TImplant*> implants;  // visible objects of kind 8, in collection order
  for (const auto& item : items) {
    if (item->GetType() != _IMPLANT) continue;
    auto* implant = dynamic_cast<TImplant*>(item.get());
    if (!implant) continue;
    // Done before the visibility test, so hidden and deleted implants are cleared too.
    implant->ClearExportCopies();
    // The families hold implants and pins; scans and models placed as objects have their own file.
    if (implant->IsVisible() && implant->GetImplantType() == 0 && !implant->IsDeleted()) implants.push_back(implant);
  }

  std::vector<vtkActor*> actors;
  std::vector<vtkPolyData*> meshes;
  // The lists are shared by both modes: mode 2 lets them grow over all implants of a family, mode
  // 3 empties them after each implant.
  if (mode == 2 || mode == 3) {
    for (const Family& family : Families()) {
      for (TImplant* implant : implants) {
        PartList parts;
        family.collect(implant, originalMesh, withAbutments, parts);
        AddParts(parts, actors, meshes);
        if (mode == 3) {
          if (!actors.empty()) {
            // With base "case" and an implant named "36", the sleeve goes to "case_36_Sleeve.stl";
            // in mode 2 all sleeves go to "case_Sleeves.stl".
            ExportObjectsToSTL(base + "_" + SafeFileNamePart(implant->GetName()) + family.singularSuffix, actors,
                               meshes, ascii, 0, nullptr);
            ++tried;
          }
          actors.clear();
          meshes.clear();
        }
      }
      // A family must be written and its lists emptied before the next one starts, because the
      // next may rebuild the same guide or model tool in another variant while these lists hold
      // plain pointers to its actors and meshes.
      if (mode == 2 && !actors.empty()) {
        ExportObjectsToSTL(base + family.suffix, actors, meshes, ascii, 0, nullptr);
        ++tried;
      }
      actors.clear();
      meshes.clear();
    }
  }

  // These gather the parts of all objects until the end. The loop below calls neither rebuild
  // helper, so the collected pointers can wait that long.
  std::vector<vtkActor*> wholeActors;
  std::vector<vtkPolyData*> wholeMeshes;
  for (const auto& item : items) {
    if (!item->IsVisible() || item->IsDeleted()) continue;
    const int type = item->GetType();
    const int subType = item->GetSubType();
    // Implants get their own file in every mode, fixation pins only in mode 1 (in the others they
    // are in the family files alone).
    auto* placed = dynamic_cast<TImplant*>(item.get());
    // A tooth qualifies through its _MESH_OBJECT subtype, not through its type.
    const bool ownFile = type == _NERVE || subType == _MESH_OBJECT ||
                         (type == _IMPLANT && placed && (mode == 1 || !IsPin(placed)));
    if (!ownFile) continue;
    PartList parts;
    if (type == _NERVE && subType != _MESH_OBJECT) {
      auto* nerve = dynamic_cast<TNerve*>(item.get());
      // A nerve without points or without a tube adds no part, and so gets no file.
      if (nerve && nerve->GetPointCount() > 0 && nerve->GetTube()) parts.push_back(nerve->GetTube());
    } else if (auto* implant = dynamic_cast<TImplant*>(item.get())) {
      TImplantVTK* body = implant->GetImplantMesh();
      if (body && body->IsVisible()) {
        // Any of these may be null; AddParts drops them.
        parts.push_back(implant->GetSTLExportObject(originalMesh));
        parts.push_back(implant->GetSleeveShapeObject());
        parts.push_back(implant->GetSleeveObject());
        parts.push_back(implant->GetGuideObject());
        parts.push_back(implant->GetModelToolObject());
      }
      // Abutment and scan abutment follow their own visibility, not the body's, so an implant with
      // a hidden body can still get a file holding just these.
      if (withAbutments && HasExportableAbutment(implant)) parts.push_back(implant->GetAbutmentObject());
      if (implant->GetScanAbutmentObject() && implant->IsScanAbutmentVisible())
        parts.push_back(implant->GetScanAbutmentObject());
    }
    AddParts(parts, actors, meshes);
    if (!wholePath.isEmpty()) AddParts(parts, wholeActors, wholeMeshes);
    if (!actors.empty()) {
      const QString stem = base + "_" + SafeFileNamePart(item->GetName());
      const bool isImplant = type == _IMPLANT && placed && placed->GetImplantType() == 0;
      const QString typeSuffix = type == _TOOTH ? QStringLiteral("_waxup")
                                 : isImplant    ? QStringLiteral("_implant")
                                                : QString();
      QString path = stem + typeSuffix + ".stl";
      // Looks for a free name instead of overwriting. If "case_36_implant.stl" exists, the next
      // tries are "case_36_.stl" and "case_36__.stl": the type suffix is dropped and one
      // underscore is added per round.
      for (QString underscores = QStringLiteral("_"); QFileInfo::exists(path); underscores += '_') {
        path = stem + underscores + ".stl";
      }
      ExportObjectsToSTL(path, actors, meshes, ascii, 0, nullptr);
      ++tried;
    }
    actors.clear();
    meshes.clear();
  }
  // Unlike the per-object files, this one uses the caller's path as given, so an existing file
  // there is left to the overwrite mode.
  if (!wholeActors.empty() && (mode == 1 || mode == 2)) {
    ExportObjectsToSTL(wholePath, wholeActors, wholeMeshes, ascii, 0, nullptr);
    ++tried;
  }
  // Counts files handed to the writer, not files written; 0 means there was nothing to export.
  return tried;
}
