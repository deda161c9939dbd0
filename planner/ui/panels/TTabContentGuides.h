#pragma once
// TTabContentGuides: the guide table of the implant planning panel.  One row per implant and
// fixation pin with a selector of the guide entries, which are the entries of the sleeve library
// ("sleeves.imp" for implants, "sleeves.pin" for pins; an implant entry's head keys end in
// "Guide").  Choosing one stores its name with the object, remembers it as the last one used
// ("LastGuideUsed", "LastPinGuideUsed"), hands the entry's sleeve-head values to the object and
// rebuilds its guide part, the support the surgical guide holds around the sleeve (its reach and
// support diameter come from the settings group "Guides").  A refresh only shows the rows: a
// guide is built when the user chooses it.
//
// An entry the library lacks, or holds without values, is never built into a guide part: the
// object keeps the name, loses its guide part and the user is told which entry is missing.  When
// the settings dialog writes a sleeve entry the rows are read and applied again.
//
// @sa TTabContentTools, TImplant::SetGuideParameters, TImplant::UpdateGuidePart

#include "TTabContentTools.h"

class QComboBox;

// The sleeve-head values of a guide entry in millimetres: hexagon diameter (negative: a circular
// head), lip height and the flat's distance (negative: two flats).  A pin's head is plain.
struct TGuideHeadValues {
  double hexagonDiameter = 0;
  double lipHeight = 0;
  double cut = 0;
};

class TTabContentGuides : public TTabContentTools {
  Q_OBJECT

 public:
  explicit TTabContentGuides(QWidget* parent = nullptr) : TTabContentTools(parent) { setObjectName("TTabContentGuides"); }

  // The entry's head values ("hexagon_diameterGuide" negated by "cylinder_hexagonGuide",
  // "lip_heightGuide", "cut_sizeGuide" negated by "double_cutGuide"; flags are whole numbers).
  // False, and *values untouched, when the library lacks the entry or holds it without values.
  static bool ReadGuide(QSettings* library, const QString& entry, bool pin, TGuideHeadValues* values);
  static QSettings* Library(bool pin);

  // Hands the entry's head values to the object.  An entry the library lacks leaves the guide
  // unset: the guide part goes and the user is warned (a nameless object only loses the part).
  // True when the values were applied; the caller then rebuilds the guide part.
  bool ApplyGuide(TImplant* object, const QString& name);

  void UpdateRow(TObject3D* /*object*/) override {}
  void FillTable(bool apply) override;
  void BuildTable() override;
  void AddRow(TObject3D* object, bool apply) override;
  void SetRowsLocked(const QList<int>& /*rows*/, bool /*enabled*/) override {}

 public slots:
  void guidesChangedInSettings();
  void guidesChanged(QString text, QComboBox* comboSender);
  void guidesChanged(QString text);
  void openSettings();

 private:
  void ShowEntry(QComboBox* selector, TImplant* object, const QString& name);
};
