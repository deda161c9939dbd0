/*
 * Translates between image type numbers and stored names through one table, whose order fixes the
 * numbers; inserting a name in the middle would change the meaning of those after it.
 */
#include "ImageTypeNames.h"

#include "MessageBoxes.h"

namespace {

// Index = image type.  Every name written is read back, the panoramic surface view included.
const char* const kNames[] = {"AXIAL", "CORONAL",       "SAGITTAL",   "3D",
                              "CPR",   "CROSS_SECTION", "STL_SURFACE"};
constexpr int kNameCount = static_cast<int>(sizeof(kNames) / sizeof(kNames[0]));

}  // namespace

QString ImageTypeName(int imageType) {
  if (imageType < 0 || imageType >= kNameCount) return QString("");
  return QString::fromLatin1(kNames[imageType]);
}

bool FindImageType(const QString& name, int& imageType) {
  for (int i = 0; i < kNameCount; ++i) {
    // The match is exact and case-sensitive: "CPR" gives 4, "cpr" nothing.
    if (name == QLatin1String(kNames[i])) {
      imageType = i;
      return true;
    }
  }
  return false;
}

int ImageTypeFromName(const QString& name) {
  int type = 0;
  if (!FindImageType(name, type)) {
    ShowInformationMessage("Invalid image type");
    // Same value as for "AXIAL"; callers that must tell them apart use FindImageType.
    return 0;
  }
  return type;
}
