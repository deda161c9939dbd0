/*
 * Fills one map with the starting values of the brush tools and answers lookups in it. The
 * constructor registers two fixed lists of modes; each registration joins the mode name to the
 * suffixes of one constant table. Lookup rebuilds the same key from its three parts, so a suffix
 * and the strings a caller passes must agree letter for letter.
 */
#include "xToolDefaults.h"

#include <utility>

namespace {

// Each suffix brings its own leading underscore, because the mode name is put in front without a
// separator.
const std::pair<const char*, float> kMeshDefaults[] = {
    {"_Mesh_Smooth_ToolSize", 2.0f},          {"_Mesh_Smooth_ToolStrength", 10.0f},
    {"_Mesh_RobustSmooth_ToolSize", 2.0f},    {"_Mesh_RobustSmooth_ToolStrength", 20.0f},
    {"_Mesh_Fill_ToolSize", 2.0f},            {"_Mesh_Fill_ToolStrength", 10.0f},
    {"_Mesh_AddMaterial_ToolSize", 3.0f},     {"_Mesh_AddMaterial_ToolStrength", 20.0f},
    {"_Mesh_RemoveMaterial_ToolSize", 3.0f},  {"_Mesh_RemoveMaterial_ToolStrength", 20.0f},
    {"_LocalGeometryTransform_ToolSize", 3.0f},
};

const std::pair<const char*, float> kVolumeDefaults[] = {
    {"_Volume_Smooth_ToolSize", 6.0f}, {"_Volume_Smooth_ToolStrength", 20.0f},
    {"_Volume_Fill_ToolSize", 6.0f},   {"_Volume_Fill_ToolStrength", 40.0f},
    {"_Volume_Add_ToolSize", 6.0f},    {"_Volume_Add_ToolStrength", 50.0f},
    {"_Volume_Remove_ToolSize", 6.0f}, {"_Volume_Remove_ToolStrength", 20.0f},
};

}  // namespace

xToolDefaults::xToolDefaults() {
  for (const char* mode : {"CAD_RECONSTRUCTION", "CAD_EDIT_STL", "CAD_MODEL"})
    RegisterMeshToolDefaults(QString::fromLatin1(mode));
  for (const char* mode :
       {"CAD_RECONSTRUCTION", "CAD_SURGICAL_GUIDE", "CAD_TRAY", "CAD_BONE_SEGMENTATION", "CAD_TOOTH_SEGMENTATION"})
    RegisterVolumeToolDefaults(QString::fromLatin1(mode));
}

void xToolDefaults::RegisterMeshToolDefaults(const QString& modeName) {
  for (const auto& entry : kMeshDefaults) table.insert(modeName + QLatin1String(entry.first), entry.second);
}

void xToolDefaults::RegisterVolumeToolDefaults(const QString& modeName) {
  for (const auto& entry : kVolumeDefaults) table.insert(modeName + QLatin1String(entry.first), entry.second);
}

float xToolDefaults::Lookup(const QString& modeName, const QString& section, const QString& setting,
                            float fallback) const {
  // The section may contain underscores itself: "CAD_TRAY", "Volume_Fill" and "ToolSize" give
  // "CAD_TRAY_Volume_Fill_ToolSize", which is registered as 6.0.
  const auto it = table.constFind(modeName + '_' + section + '_' + setting);
  if (it == table.constEnd()) return fallback;
  // GetTable() lets callers store other types; one that does not convert yields 0, not `fallback`.
  return it->userType() == QMetaType::Float ? it->value<float>() : it->toFloat();
}
