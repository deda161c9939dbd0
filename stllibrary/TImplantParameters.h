#pragma once
// TImplantParameters: one implant's choice of library parts, carried between the planner and the
// library dialog (TSTLWidget::ShowForImplant): the catalogue names of the implant and its parts,
// the paths of their plain copies (after an accepted run: "<plain copy folder><GUID>.stldec"),
// connection heights, colours (0xRRGGBB), the abutment's angle and rotation, the STL orientation,
// the catalogue's sleeve and guide texts, and the other sizes of the same model
// ("<entry name>|<stored STL path>" each).
//
// The dialog presets itself from the record (by names when manufacturer, model and implant are
// all given, else by file names) and writes the accepted choice back; a cancelled run empties
// implantName, implantFile and implantModel only.  spareValue1, spareValue2 and spareText have
// no meaning here; they are copied with the record.

#include <QColor>
#include <QString>
#include <QStringList>

struct TImplantParameters {
  QString implantManufacturer;
  QString implantModel;
  QString implantName;
  QString implantFile;
  double spareValue1 = 0.0;
  double spareValue2 = 0.0;
  double implantConnectionHeight = 0.0;
  int implantColor = 0;

  QString abutmentCompany;
  QString abutmentName;
  QString abutmentSize;
  QString abutmentFile;
  double abutmentAngle = 0.0;
  double abutmentConnectionHeight = 0.0;
  double abutmentRotationZ = 0.0;
  int abutmentColor = 0;

  int stlOrientation = 0;

  QString secondaryAbutment;
  QString secondaryAbutmentFile;
  int secondaryAbutmentColor = 0;

  QString scanAbutment;
  double scanAbutmentConnectionHeight = 0.0;
  QString scanAbutmentFile;
  int scanAbutmentColor = 0;

  QString secondaryScanAbutment;
  QString secondaryScanAbutmentFile;
  int secondaryScanAbutmentColor = 0;

  QString analogueCompany;
  QString analogueName;
  QString analogueFile;
  QString spareText;
  double analogueConnectionHeight = 0.0;
  int analogueColor = 0;

  QString implantSleeveName;
  QString implantGuideName;
  QStringList sameModelImplants;

  // An 0xRRGGBB colour of the record as an opaque QColor, and back.
  static QColor ToColor(int rgb) { return QColor::fromRgb(QRgb(0xff000000u | (unsigned(rgb) & 0xffffffu))); }
  static int FromColor(const QColor& color) { return int(color.rgb() & 0xffffffu); }
};
