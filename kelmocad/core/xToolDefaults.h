#pragma once
// xToolDefaults: the sizes and strengths the brush-like CAD tools start with, per CAD mode.  A
// key is the mode name + "_" + section + "_" + setting, for example
// "CAD_RECONSTRUCTION_Mesh_Smooth_ToolSize"; every value is a float.  Constructed with the
// table of the modes that have such tools: the mesh tools in "CAD_RECONSTRUCTION",
// "CAD_EDIT_STL" and "CAD_MODEL", the voxel brushes in "CAD_RECONSTRUCTION",
// "CAD_SURGICAL_GUIDE", "CAD_TRAY", "CAD_BONE_SEGMENTATION" and "CAD_TOOTH_SEGMENTATION".
//
// @warning GUI thread only.

#include <QMap>
#include <QString>
#include <QVariant>

class xToolDefaults {
 public:
  xToolDefaults();

  // The eleven mesh tool entries of the mode (an existing key is overwritten).
  void RegisterMeshToolDefaults(const QString& modeName);
  // The eight voxel brush entries of the mode.
  void RegisterVolumeToolDefaults(const QString& modeName);

  // The entry of the mode's section and setting as a float; `fallback` when there is none.
  float Lookup(const QString& modeName, const QString& section, const QString& setting, float fallback) const;
  const QMap<QString, QVariant>& GetTable() const { return table; }
  QMap<QString, QVariant>& GetTable() { return table; }

 private:
  QMap<QString, QVariant> table;
};
