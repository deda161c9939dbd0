#pragma once
// TTabContentModels: the model-tool table of the implant planning panel.  One row per implant and
// fixation pin with a selector of the model-tool library's entries ("models.imp" for implants,
// "models.pin" for pins): choosing one stores its name with the object, remembers it as the last
// one used ("LastModelUsed", "LastPinModelUsed") and rebuilds the object's model tool, the
// analogue hole or pin channel cut into the printed model, from the entry's values.  A refresh
// gives every object the tool of its entry (or of the last one used) and applies it.
//
// An entry the library lacks, or holds without values, never becomes a tool: its sizes would be
// made up and could reach a manufactured model.  The object keeps the name, loses its tool mesh
// and the user is told which entry is missing.
//
// The table follows the library: when the settings dialog writes a model-tool entry every row is
// chosen and applied again.
//
// @sa TTabContentTools, TImplant::SetModelToolParameters

#include "TTabContentTools.h"

class QComboBox;

// The values an entry hands to TImplant::SetModelToolParameters, in millimetres and in its order
// (the fixed lengths and the tolerance aside).
struct TModelToolValues {
  double supportDiameter = 6.2;
  double diameter1 = 0;
  double diameter2 = 0;
  double length1 = 0;
  double length2 = 0;
  double bottomDiameter = 2.2;
  double cut = 0;  // negative: two flats
};

class TTabContentModels : public TTabContentTools {
  Q_OBJECT

 public:
  // The fixed lengths of every model tool: above the connection and below the analogue.
  static constexpr double kTopLengthMm = 30;
  static constexpr double kBottomLengthMm = 40;

  explicit TTabContentModels(QWidget* parent = nullptr) : TTabContentTools(parent) { setObjectName("TTabContentModels"); }

  // The entry's values: for an implant the keys of "models.imp" (a key the entry lacks takes its
  // usual value, "doubleCutModel" is read as a whole number and negates the cut), for a pin only
  // "dModelPin".  False, and *values untouched, when the library lacks the entry or holds it
  // without values.
  static bool ReadModelTool(QSettings* library, const QString& entry, bool pin, TModelToolValues* values);
  // The library of the object's kind (null without the main toolbar).
  static QSettings* Library(bool pin);

  // Fills the selector and answers the object's model tool: its stored name, else the last one
  // used (which the object then keeps); the selector shows it when the library holds it.
  QString ChooseModelTool(QComboBox* selector, TImplant* object);
  // Hands the entry's values to the object (whose existing tool mesh follows).  An entry the
  // library lacks leaves the tool unset: the mesh goes and the user is warned (a nameless
  // object without entry only loses its mesh).  True when the values were applied.
  bool ApplyModelTool(TImplant* object, const QString& name);

  void UpdateRow(TObject3D* /*object*/) override {}
  void FillTable(bool apply) override;
  void BuildTable() override;
  void AddRow(TObject3D* object, bool apply) override;
  void SetRowsLocked(const QList<int>& /*rows*/, bool /*enabled*/) override {}

 public slots:
  void modelsChangedInSettings();
  void modelsChanged(QString text, QComboBox* comboSender);
  void modelsChanged(QString text);
  void openSettings();

 private:
  void ShowEntry(QComboBox* selector, TImplant* object, const QString& name);
};
