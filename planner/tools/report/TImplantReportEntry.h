#pragma once
// TImplantReportEntry: one implant or fixation pin of the PDF implant report as read from the
// report data store ("IMPLANT_<i>::" or "PIN_<i>::").  A plain copyable record; the page builders
// copy entries when they add table rows and scheme boxes.
//
// collisionStatus is a bit set: 2 collision with an implant, 4 too near another implant, 8
// collision between sleeves, 16 too near the nerve, 32 sleeve collision with anatomy; 1 alone
// means no collision.  schemePosition is in pixels of the planning scheme image.

#include <QColor>
#include <QPixmap>
#include <QPointF>
#include <QString>

struct TImplantReportEntry {
  QString number;
  QString model;
  QString abutmentName;
  QString manufacturer;
  QString size;
  QString abutmentModel;
  QString sleeve;
  QString drillLength;
  QString healingCapName;
  QString keyPrefix;
  double abutmentAngle = 0;
  double abutmentHeight = 0;
  QPixmap densityOutside;
  QPixmap densityInside;
  QPixmap viewImage;
  QPixmap mountImage;
  QColor mountColor;
  QPointF schemePosition;
  int collisionStatus = 0;
};
