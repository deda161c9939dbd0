#pragma once
// TImplantSTLSelection: what the implant library dialog answers for one implant: the catalogue
// names and STL files of the implant and its parts (abutment, secondary abutment, scan abutment,
// secondary scan abutment, model analogue), their connection heights and colours, the sleeve and
// model tool the catalogue pairs with it, and the other sizes of the same model.  A selection
// whose implant entry is empty stands for "nothing chosen" (the dialog was cancelled).
//
// The parametric catalogue has no STL files: its entries carry a diameter and length instead,
// and the implant builds its own mesh from them.

#include <QColor>
#include <QString>
#include <QStringList>

struct TImplantSTLSelection {
  QString manufacturer;
  QString model;
  QString implantEntry;
  QString implantFile;
  double implantConnectionHeight = 0.0;
  QColor implantColor = QColor(192, 192, 192);
  int stlOrientation = 0;
  // The parametric implant (no file): diameter and length in millimetres.
  double diameter = 0.0;
  double length = 0.0;

  QString abutmentEntry;
  QString abutmentFile;
  double abutmentAngle = 0.0;
  double abutmentConnectionHeight = 0.0;
  double abutmentRotationZ = 0.0;
  QString abutmentManufacturer;
  QString abutmentModel;
  QColor abutmentColor = QColor(230, 200, 120);

  QString secondaryAbutmentName;
  QString secondaryAbutmentFile;
  QColor secondaryAbutmentColor = QColor(230, 200, 120);

  QString scanAbutmentName;
  QString scanAbutmentEntry;
  QString scanAbutmentFile;
  double scanAbutmentConnectionHeight = 0.0;
  QColor scanAbutmentColor = QColor(120, 160, 230);

  QString secondaryScanAbutmentName;
  QString secondaryScanAbutmentFile;
  QColor secondaryScanAbutmentColor = QColor(120, 160, 230);

  QString analogFile;
  double analogConnectionHeight = 0.0;
  QColor analogColor = QColor(160, 160, 160);

  QString sleeveName;
  QString modelToolName;
  QStringList sameModelImplants;

  bool IsEmpty() const { return implantEntry.isEmpty(); }
};
