/*
 * Pairs setters with text readers for a label's values and builds the labels they act on. A test
 * can fill a label, pass it through the step it checks and compare the readers' text before and
 * after, with no comparison code for single fields. The readers share helpers that turn numbers,
 * matrices and voxel arrays into text. Some rows write straight into the voxel and mask arrays, so
 * the grid and the mask have to exist before the table is applied, and the rows run in table order
 * on one label.
 */
#pragma once
// Every stored field of a volume label as a table: each row gives the field a value no new label
// has and reads it back as text, so a save, a load or a copy can be compared field by field.

#include "xVolumeLabel.h"

#include <QString>
#include <QStringList>

#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkTransform.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace volumefields {

struct Field {
  // The rows pass string literals, so the bare pointer stays valid for the whole run.
  const char* key;
  // Whether the copy constructor takes the value (the id, the contact and overlay flags and the
  // cap value start afresh in a copy).
  bool copied;
  // Changes the label in place, while the reader below takes it const and so can also be used on
  // the source of a copy.
  std::function<void(xVolumeLabel&)> set;
  std::function<QString(const xVolumeLabel&)> get;
  // The value as text that a failed comparison prints.
  std::string Of(const xVolumeLabel& label) const { return get(label).toStdString(); }
};

inline QString Numbers(const double* values, int count) {
  QStringList parts;
  // 17 significant digits are enough to tell any two different doubles apart, so equal texts mean
  // equal values and a comparison needs no tolerance.
  for (int i = 0; i < count; ++i) parts << QString::number(values[i], 'g', 17);
  return parts.join(' ');
}

inline QString MatrixText(vtkTransform* transform) {
  // The matrix keeps its 4 x 4 doubles row by row in one block, so the address of the first entry
  // reaches all 16; the x shift is the fourth number printed. The word for null keeps a missing
  // transform distinct from an identity one.
  return transform ? Numbers(&transform->GetMatrix()->Element[0][0], 16) : QStringLiteral("none");
}

inline QString Values(const double* values, vtkIdType count) {
  // The count is narrowed to int, which is ample for the small grids built here. It is not used
  // when the array is null.
  return values ? Numbers(values, int(count)) : QStringLiteral("none");
}

// The label must hold a volume (and a mask of its structure) before the rows are applied.
inline const std::vector<Field>& Fields() {
  // Built once, on the first call, and then shared. The lambdas capture nothing, so the rows hold
  // no state between labels.
  static const std::vector<Field> fields = {
      {"Type", true, [](xVolumeLabel& l) { l.SetKind(46); }, [](const xVolumeLabel& l) { return QString::number(l.GetKind()); }},
      {"Id", false, [](xVolumeLabel& l) { l.SetId(77); }, [](const xVolumeLabel& l) { return QString::number(l.GetId()); }},
      {"Name", true, [](xVolumeLabel& l) { l.SetName(QStringLiteral("Knochen <Ober> & \u00e4")); },
       [](const xVolumeLabel& l) { return l.GetName(); }},
      {"Render", true, [](xVolumeLabel& l) { l.SetRenderMask(xVisualObject::kRender3D); },
       [](const xVolumeLabel& l) { return QString::number(l.GetRenderMask()); }},
      {"Color", true, [](xVolumeLabel& l) { l.SetColor({0.125f, 0.25f, 0.625f, 1.0f}); },
       [](const xVolumeLabel& l) {
         // The text covers red, green and blue, not the fourth value. The values set are exact in
         // binary (0.625 = 1/2 + 1/8), so widening them from float adds no stray digits.
         const auto c = l.GetColor();
         const double rgb[3] = {c[0], c[1], c[2]};
         return Numbers(rgb, 3);
       }},
      {"Opacity", true, [](xVolumeLabel& l) { l.SetOpacity(0.375); },
       [](const xVolumeLabel& l) { return QString::number(l.GetOpacity(), 'g', 17); }},
      {"Visible", true, [](xVolumeLabel& l) { l.SetVisible(false); },
       [](const xVolumeLabel& l) { return QString::number(l.IsVisible()); }},
      {"Pickable", true, [](xVolumeLabel& l) { l.SetPickable(false); },
       [](const xVolumeLabel& l) { return QString::number(l.IsPickable()); }},
      {"Locked", true, [](xVolumeLabel& l) { l.SetLocked(true); },
       [](const xVolumeLabel& l) { return QString::number(l.IsLocked()); }},
      {"ComputeContacts", false, [](xVolumeLabel& l) { l.SetComputeContacts(true); },
       [](const xVolumeLabel& l) { return QString::number(l.GetComputeContacts()); }},
      {"RenderOverlay", false, [](xVolumeLabel& l) { l.SetRenderOverlay(true); },
       [](const xVolumeLabel& l) { return QString::number(l.IsRenderOverlay()); }},
      {"Maxilla", true, [](xVolumeLabel& l) { l.SetMaxilla(true); },
       [](const xVolumeLabel& l) { return QString::number(l.IsMaxilla()); }},
      {"Pontic", true, [](xVolumeLabel& l) { l.SetPontic(true); },
       [](const xVolumeLabel& l) { return QString::number(l.IsPontic()); }},
      {"Transform", true,
       [](xVolumeLabel& l) {
         // vtkTransform premultiplies by default, so a point is turned first and shifted second:
         // (1, 0, 0) goes to about (2.366, -1.75, 3).
         vtkNew<vtkTransform> t;
         t->Translate(1.5, -2.25, 3.0);
         t->RotateZ(30.0);
         l.SetTransform(t->GetMatrix());
       },
       [](const xVolumeLabel& l) { return MatrixText(l.GetTransform()); }},
      // Stored as it is, not recomputed from Transform: a further shift shows it.
      {"TransformInv", true,
       [](xVolumeLabel& l) {
         // Works on a copy because the matrix a vtkTransform hands out is its computed result;
         // SetMatrix below makes the change part of the transform itself. Element (2, 3) is the z
         // shift.
         vtkNew<vtkMatrix4x4> m;
         m->DeepCopy(l.GetTransformInv()->GetMatrix());
         m->SetElement(2, 3, m->GetElement(2, 3) + 0.5);
         l.GetTransformInv()->SetMatrix(m);
       },
       [](const xVolumeLabel& l) { return MatrixText(l.GetTransformInv()); }},
      {"ExportTransform", true,
       [](xVolumeLabel& l) {
         // A different factor on each axis, so swapped axes would show in the text.
         vtkNew<vtkTransform> t;
         t->Scale(2.0, 1.0, 0.5);
         l.SetExportTransform(t);
       },
       [](const xVolumeLabel& l) { return MatrixText(l.GetExportTransform()); }},
      {"UndercutDir", true,
       [](xVolumeLabel& l) {
         // Already of unit length (0.36 + 0.64 = 1).
         const double d[3] = {0.6, 0.0, 0.8};
         l.SetUndercutDir(d);
       },
       [](const xVolumeLabel& l) {
         double d[3];
         l.GetUndercutDir(d);
         return Numbers(d, 3);
       }},
      {"UndercutOrigin", true,
       [](xVolumeLabel& l) {
         const double o[3] = {-4.0, 5.5, 6.25};
         l.SetUndercutOrigin(o);
       },
       [](const xVolumeLabel& l) { return Values(l.GetUndercutOrigin(), 3); }},
      {"Retention", true, [](xVolumeLabel& l) { l.SetRetention(0.35); },
       [](const xVolumeLabel& l) { return QString::number(l.GetRetention(), 'g', 17); }},
      {"Representation", true, [](xVolumeLabel& l) { l.SetRepresentation(kRepresentationEdges); },
       [](const xVolumeLabel& l) { return QString::number(int(l.GetRepresentation())); }},
      {"FlipIntesities", true, [](xVolumeLabel& l) { l.SetFlipIntensities(true); },
       [](const xVolumeLabel& l) { return QString::number(l.GetFlipIntensities()); }},
      {"EnableVolumeMask", true, [](xVolumeLabel& l) { l.SetEnableVolumeMask(false); },
       [](const xVolumeLabel& l) { return QString::number(l.GetEnableVolumeMask()); }},
      {"ObtainedByThreshold", true, [](xVolumeLabel& l) { l.SetObtainedByThreshold(true); },
       [](const xVolumeLabel& l) { return QString::number(l.IsObtainedByThreshold()); }},
      {"MaxRange", true, [](xVolumeLabel& l) { l.SetThicknessTarget(nullptr, false, 1.75); },
       [](const xVolumeLabel& l) { return QString::number(l.GetMaxRange(), 'g', 17); }},
      {"Volume", true, [](xVolumeLabel& l) { l.GetVolumeValues()[1] = 0.8125; },
       [](const xVolumeLabel& l) { return Values(l.GetVolumeValues(), l.GetVoxelCount()); }},
      {"VolumeMask", true, [](xVolumeLabel& l) { l.GetMaskValues()[2] = -0.4375; },
       [](const xVolumeLabel& l) { return Values(l.GetMaskValues(), l.GetVolumeMask()->GetNumberOfPoints()); }},
      {"CapValue", false, [](xVolumeLabel& l) { l.SetCapValue(2.5); },
       [](const xVolumeLabel& l) { return QString::number(l.GetCapValue(), 'g', 17); }},
  };
  return fields;
}

// A label of kind 45 on a small grid, its mask taken from the volume, before any row is applied.
inline std::shared_ptr<xVolumeLabel> PlainLabel(int id) {
  auto label = std::make_shared<xVolumeLabel>("Bone", 45, id);
  // 4 x 3 x 3 gives 36 voxels, spanning -1 to 0.5 in x and -0.5 to 0.5 in y and z.
  const int dims[3] = {4, 3, 3};
  const double spacing[3] = {0.5, 0.5, 0.5}, origin[3] = {-1, -0.5, -0.5};
  label->SetGrid(dims, spacing, origin);
  double* values = label->GetVolumeValues();
  // Voxels 0, 5, up to 35 get 0.5, eight in all, and the other 28 get -0.25. Voxel 1 therefore
  // starts at -0.25, and the Volume row's 0.8125 is a real change.
  for (vtkIdType i = 0; i < label->GetVoxelCount(); ++i) values[i] = (i % 5 == 0) ? 0.5 : -0.25;
  // Comes after the fill because the mask is taken from these values; 0.125 lies midway between
  // the two levels.
  label->ResetVolumeMask(0.125);
  return label;
}

// The plain label with every row applied.
inline std::shared_ptr<xVolumeLabel> LabelWithEveryField(int id) {
  auto label = PlainLabel(id);
  // TransformInv follows Transform in the table, so it shifts the inverse the label holds by then.
  // The id passed in and kind 45 are replaced on the way, by 77 and 46.
  for (const Field& field : Fields()) field.set(*label);
  return label;
}

}  // namespace volumefields
