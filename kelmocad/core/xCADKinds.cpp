/*
 * Turns the CAD core's kind numbers into names. Constant tables pair each number with an English
 * source text, and FillCADNameTables translates them into four maps that callers reach through the
 * accessors. Until that call the maps hold no names, and a translator installed after it has no
 * effect on them. ObjectKindTreeName reads the object map and falls back to texts of its own,
 * while CADModeName uses neither the maps nor translation.
 */
#include "xCADKinds.h"

#include <QCoreApplication>

#include <utility>

namespace {

// One table row: the number and its untranslated source text. The number is written out, so gaps
// need no filler and the row's position means nothing. Texts are not unique (12, 49 and 75 all
// read "Waxup"), so a name cannot be turned back into its kind.
struct Entry {
  int value;
  const char* name;
};

// QT_TRANSLATE_NOOP keeps the texts findable for the translators' tools.
constexpr Entry kObjectKinds[] = {
    {0, QT_TRANSLATE_NOOP("QObject", "Model")},
    {1, QT_TRANSLATE_NOOP("QObject", "Model Antagonist")},
    {2, QT_TRANSLATE_NOOP("QObject", "Crown")},
    {3, QT_TRANSLATE_NOOP("QObject", "Crown Bottom")},
    {4, QT_TRANSLATE_NOOP("QObject", "Minimal Thickness")},
    {5, QT_TRANSLATE_NOOP("QObject", "Crown Merged")},
    {6, QT_TRANSLATE_NOOP("QObject", "Crown Shrink")},
    {7, QT_TRANSLATE_NOOP("QObject", "Crown Shrinked")},
    {8, QT_TRANSLATE_NOOP("QObject", "Bridge Merged")},
    {9, QT_TRANSLATE_NOOP("QObject", "Crown Pontic")},
    {10, QT_TRANSLATE_NOOP("QObject", "Connector")},
    {11, QT_TRANSLATE_NOOP("QObject", "Bridge")},
    {12, QT_TRANSLATE_NOOP("QObject", "Waxup")},
    {13, QT_TRANSLATE_NOOP("QObject", "Generic")},
    {14, QT_TRANSLATE_NOOP("QObject", "Marker")},
    {15, QT_TRANSLATE_NOOP("QObject", "Gingiva")},
    {16, QT_TRANSLATE_NOOP("QObject", "Abutment")},
    {17, QT_TRANSLATE_NOOP("QObject", "TiBase")},
    {18, QT_TRANSLATE_NOOP("QObject", "Screw")},
    {19, QT_TRANSLATE_NOOP("QObject", "Denture")},
    {20, QT_TRANSLATE_NOOP("QObject", "Denture Base")},
    {21, QT_TRANSLATE_NOOP("QObject", "Denture Gingiva")},
    {22, QT_TRANSLATE_NOOP("QObject", "Implant")},
    {23, QT_TRANSLATE_NOOP("QObject", "Crown Created")},
    {24, QT_TRANSLATE_NOOP("QObject", "Abutment Created")},
    {25, QT_TRANSLATE_NOOP("QObject", "Undercut")},
    {27, QT_TRANSLATE_NOOP("QObject", "Guide")},
    {29, QT_TRANSLATE_NOOP("QObject", "Guide Created")},
    {30, QT_TRANSLATE_NOOP("QObject", "Prosthesis")},
    {31, QT_TRANSLATE_NOOP("QObject", "Prosthesis Guide")},
    {32, QT_TRANSLATE_NOOP("QObject", "Prosthesis Guide Created")},
    {33, QT_TRANSLATE_NOOP("QObject", "Pin")},
    {34, QT_TRANSLATE_NOOP("QObject", "Pin Support")},
    {35, QT_TRANSLATE_NOOP("QObject", "Pin Sleeve")},
    {36, QT_TRANSLATE_NOOP("QObject", "Pin Abutment")},
    {37, QT_TRANSLATE_NOOP("QObject", "Pin Extrusion Upper")},
    {38, QT_TRANSLATE_NOOP("QObject", "Pin Extrusion Lower")},
    {44, QT_TRANSLATE_NOOP("QObject", "Text")},
    {47, QT_TRANSLATE_NOOP("QObject", "Model")},
    {48, QT_TRANSLATE_NOOP("QObject", "Model Antagonist")},
    {49, QT_TRANSLATE_NOOP("QObject", "Waxup")},
    {50, QT_TRANSLATE_NOOP("QObject", "Waxup Antagonist")},
    {51, QT_TRANSLATE_NOOP("QObject", "Implant")},
    {52, QT_TRANSLATE_NOOP("QObject", "Abutment")},
    {53, QT_TRANSLATE_NOOP("QObject", "Marker Scan")},
    {56, QT_TRANSLATE_NOOP("QObject", "Bar")},
    {57, QT_TRANSLATE_NOOP("QObject", "Blockout Model")},
    {58, QT_TRANSLATE_NOOP("QObject", "Blockout Surface")},
    {59, QT_TRANSLATE_NOOP("QObject", "Waxup Volume")},
    {60, QT_TRANSLATE_NOOP("QObject", "Waxup Reconstruction")},
    {61, QT_TRANSLATE_NOOP("QObject", "Spacer")},
    {62, QT_TRANSLATE_NOOP("QObject", "Emergency Profile")},
    {63, QT_TRANSLATE_NOOP("QObject", "Screw Access")},
    {64, QT_TRANSLATE_NOOP("QObject", "Secondary Abutment")},
    {65, QT_TRANSLATE_NOOP("QObject", "Support")},
    {66, QT_TRANSLATE_NOOP("QObject", "Scan Marker")},
    {67, QT_TRANSLATE_NOOP("QObject", "Wax-up Merged")},
    {68, QT_TRANSLATE_NOOP("QObject", "Abutment Shrinked")},
    {69, QT_TRANSLATE_NOOP("QObject", "Abutment Notch")},
    {70, QT_TRANSLATE_NOOP("QObject", "Bottom Extrusion")},
    {71, QT_TRANSLATE_NOOP("QObject", "Top Extrusion")},
    {72, QT_TRANSLATE_NOOP("QObject", "Pin Extrusion")},
    {73, QT_TRANSLATE_NOOP("QObject", "Analog Extrusion")},
    {74, QT_TRANSLATE_NOOP("QObject", "Abutment Waxup")},
    {75, QT_TRANSLATE_NOOP("QObject", "Waxup")},
    {76, QT_TRANSLATE_NOOP("QObject", "Waxup Shrink")},
    {77, QT_TRANSLATE_NOOP("QObject", "Pillars")},
    {78, QT_TRANSLATE_NOOP("QObject", "Secondary Scan Abutment")},
    {79, QT_TRANSLATE_NOOP("QObject", "Scan Abutment")},
    {80, QT_TRANSLATE_NOOP("QObject", "Denture Coped")},
    {81, QT_TRANSLATE_NOOP("QObject", "Crown Reduced")},
    {82, QT_TRANSLATE_NOOP("QObject", "Bar Attachment")},
    {83, QT_TRANSLATE_NOOP("QObject", "Bar Merged")},
    {84, QT_TRANSLATE_NOOP("QObject", "Spacers")},
    {85, QT_TRANSLATE_NOOP("QObject", "Dental Curve")},
    {86, QT_TRANSLATE_NOOP("QObject", "Cavity Bottom")},
    {87, QT_TRANSLATE_NOOP("QObject", "Bone Graft")},
};

// There is no row for 5, so Fill makes 20 entries from these values, and a find for 5 reaches the
// map's end.
constexpr Entry kReconstructionKinds[] = {
    {0, QT_TRANSLATE_NOOP("QObject", "C & B - Teeth Library")},
    {1, QT_TRANSLATE_NOOP("QObject", "Immediate Load Provisional")},
    {2, QT_TRANSLATE_NOOP("QObject", "C & B - Manual Implant")},
    {3, QT_TRANSLATE_NOOP("QObject", "C & B - Manual Implant Waxup")},
    {4, QT_TRANSLATE_NOOP("QObject", "C & B - Implant Library")},
    {6, QT_TRANSLATE_NOOP("QObject", "C & B - Waxup")},
    {7, QT_TRANSLATE_NOOP("QObject", "C & B - Implant Library Waxup")},
    {8, QT_TRANSLATE_NOOP("QObject", "C & B - Abutment")},
    {9, QT_TRANSLATE_NOOP("QObject", "C & B - Waxup Abutment")},
    {10, QT_TRANSLATE_NOOP("QObject", "IL Without Bar - Manual Implant Waxup")},
    {11, QT_TRANSLATE_NOOP("QObject", "C & B - Mockup")},
    {12, QT_TRANSLATE_NOOP("QObject", "Egg Shell")},
    {13, QT_TRANSLATE_NOOP("QObject", "C & B - Shell")},
    {14, QT_TRANSLATE_NOOP("QObject", "Denture")},
    {15, QT_TRANSLATE_NOOP("QObject", "Digital Waxup")},
    {16, QT_TRANSLATE_NOOP("QObject", "Bar - Manual Implant")},
    {17, QT_TRANSLATE_NOOP("QObject", "Bar - Implant Library")},
    {18, QT_TRANSLATE_NOOP("QObject", "Egg Shell Waxup")},
    {19, QT_TRANSLATE_NOOP("QObject", "C & B - Waxup Shell")},
    {20, QT_TRANSLATE_NOOP("QObject", "Inlay/Onlay")},
};

// Families are numbered independently of the reconstruction kinds: "Denture" is 3 here but 14
// above, so the two kinds of number must not be exchanged.
constexpr Entry kReconstructionFamilies[] = {
    {0, QT_TRANSLATE_NOOP("QObject", "Crown & Bridge")},
    {1, QT_TRANSLATE_NOOP("QObject", "Immediate Load Provisional")},
    {2, QT_TRANSLATE_NOOP("QObject", "Bar")},
    {3, QT_TRANSLATE_NOOP("QObject", "Denture")},
    {4, QT_TRANSLATE_NOOP("QObject", "Inlay/Onlay")},
};

// The key -1 is a regular entry, so a jaw value cannot serve directly as an array index; the map's
// signed key takes it as it is.
constexpr Entry kJaws[] = {
    {-1, QT_TRANSLATE_NOOP("QObject", "Unspecified")},
    {0, QT_TRANSLATE_NOOP("QObject", "Mandible")},
    {1, QT_TRANSLATE_NOOP("QObject", "Maxilla")},
};

// N is deduced from the array itself, so a row added to a table is picked up without a count to
// maintain. Assigning through the index operator replaces an entry that is already there, such as
// an empty one left by an earlier lookup.
template <size_t N>
void Fill(std::map<int, QString>& table, const Entry (&entries)[N]) {
  // The lookup uses the context "QObject", the same one the QT_TRANSLATE_NOOP marks carry; with
  // another context the translation would not be found. A text without translation comes back in
  // English.
  for (const Entry& entry : entries) table[entry.value] = QObject::tr(entry.name);
}

// A flag instead of a test for empty maps: an inserting lookup made before the fill would leave a
// map non-empty though its names are still lacking.
bool filled = false;

}  // namespace

// The map is built on the first call, so the accessor also works during static initialisation. The
// reference stays valid until exit, and later insertions do not move existing entries.
std::map<int, QString>& GetObjectKindNames() {
  static std::map<int, QString> table;
  return table;
}

std::map<int, QString>& GetReconstructionKindNames() {
  static std::map<int, QString> table;
  return table;
}

std::map<int, QString>& GetReconstructionFamilyNames() {
  static std::map<int, QString> table;
  return table;
}

std::map<int, QString>& GetJawNames() {
  static std::map<int, QString> table;
  return table;
}

// Tries the table first, then the two fixed names, then the general one. After the fill, 22 gives
// the translated "Implant", 45 gives "Bone" and 26 gives "Unspecified"; before the fill, 22 gives
// "Unspecified" too.
QString ObjectKindTreeName(int kind) {
  const std::map<int, QString>& names = GetObjectKindNames();
  const auto it = names.find(kind);
  // Finding the key is not enough: an earlier inserting lookup of 45 leaves an empty string there,
  // which would otherwise be returned as a blank heading.
  if (it != names.end() && !it->second.isEmpty()) return it->second;
  switch (kind) {
    case 45:
      // Translated on every call, so unlike the names in the table these fallback texts follow the
      // translator installed at the moment.
      return QCoreApplication::translate("QObject", "Bone");
    case 46:
      return QCoreApplication::translate("QObject", "Tooth");
    default:
      return QCoreApplication::translate("QObject", "Unspecified");
  }
}

void FillCADNameTables() {
  if (filled) return;
  filled = true;
  Fill(GetObjectKindNames(), kObjectKinds);
  Fill(GetReconstructionKindNames(), kReconstructionKinds);
  Fill(GetReconstructionFamilyNames(), kReconstructionFamilies);
  Fill(GetJawNames(), kJaws);
}

// Works before FillCADNameTables has run, since the names are compiled in. Mode 8 has no case and
// gives "CAD_UNKNOWN", just as 0 or a negative value does.
QString CADModeName(int mode) {
  switch (mode) {
    case 1: return QStringLiteral("CAD_SURGICAL_GUIDE");
    case 2: return QStringLiteral("CAD_TRAY");
    case 3: return QStringLiteral("CAD_RECONSTRUCTION");
    case 4: return QStringLiteral("CAD_BONE_SEGMENTATION");
    case 5: return QStringLiteral("CAD_TOOTH_SEGMENTATION");
    case 6: return QStringLiteral("CAD_EDIT_STL");
    case 7: return QStringLiteral("CAD_MODEL");
    case 9: return QStringLiteral("CAD_EDIT_STL_ONLY");
    default: return QStringLiteral("CAD_UNKNOWN");
  }
}
