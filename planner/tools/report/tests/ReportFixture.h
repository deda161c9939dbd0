/*
 * Fills two CXml stores with fixed, made-up values so that tests can compare composed pages with
 * known texts, colours and positions. WriteReport writes the implants, pins and pictures under
 * indexed key prefixes, drawing on Teeth, Status and Picture; WriteSettings writes the dialog's
 * answers, with one note tied to a tooth number from Teeth. ShippedLayout finds the real layout
 * file, so composition runs on the program's own boxes. A Qt application object has to exist
 * first, because pixmaps and the application folder depend on it. Expected values in the tests
 * follow from the numbers here, so a change to one needs a change to the other.
 */
#pragma once
// A small implant report for the composer's tests: six implants (the second and third colliding,
// the fourth too near another one) and two pins with every picture the pages show, and the
// settings store the report dialog writes.

#include "CXml.h"

#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QString>
#include <QStringList>

namespace reportfixture {

// The program's layout file in the source tree.  The compiler names this file relative to the
// build folder (the test binary's parent) unless it names it absolutely.
inline QString ShippedLayout() {
  // __FILE__ holds the path as it was handed to the compiler, so it may be relative.
  const QString self = QStringLiteral(__FILE__);
  const QString file = QFileInfo(self).isAbsolute() ? self : QCoreApplication::applicationDirPath() + "/../" + self;
  // Four steps up from planner/tools/report/tests lead to the folder that holds planner, where
  // Resources lies beside it. cleanPath only tidies the text and does not check that the file
  // exists.
  return QDir::cleanPath(QFileInfo(file).absolutePath() + QStringLiteral("/../../../../Resources/implant-report.xml"));
}

// The diagonal and the ellipse give each picture some structure, so it differs from a plain filled
// area.
inline QImage Picture(int width, int height, const QColor& colour) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(colour);
  QPainter painter(&image);
  painter.setPen(QPen(Qt::black, 3));
  painter.drawLine(0, 0, width - 1, height - 1);
  // The ellipse is inset by a quarter on each side: a 60 x 110 picture gets the box at 15, 27 with
  // size 30 x 55.
  painter.drawEllipse(QRect(width / 4, height / 4, width / 2, height / 2));
  return image;
}

// Built on the first call and shared afterwards; callers get a reference to the one list.
inline const QStringList& Teeth() {
  static const QStringList teeth = {"11", "14", "21", "24", "36", "46"};
  return teeth;
}

// Collision status of implant i: 1 none, 2 collision, 4 too near.
inline int Status(int i) { return i == 1 || i == 2 ? 2 : (i == 3 ? 4 : 1); }

// Existing keys are not cleared. A store reused with fewer implants would keep the old entries, so
// the tests call Clear before writing again. A count of 0 writes the count and no entries.
inline void WriteReport(CXml& report, int implantCount = 6, int pinCount = 2, int type = 1) {
  report.SetStringData("PATIENT_NAME", QStringLiteral("Jane Roe"));
  for (int i = 0; i < implantCount; ++i) {
    const QString p = QStringLiteral("IMPLANT_%1::").arg(i);
    // The numbers repeat after six: implant 6 gets "11" again, and the page count test finds the
    // seventh row by that text.
    report.SetStringData(p + "NUMBER", Teeth()[i % Teeth().size()]);
    report.SetStringData(p + "MANUFACTURER", QStringLiteral("Acme"));
    report.SetStringData(p + "MODEL", QStringLiteral("A%1").arg(i));
    // The lower-case prefix matters: the entries test expects it to be read as a capital phi sign,
    // while "PHI3.5" stays unchanged.
    report.SetStringData(p + "SIZE", QStringLiteral("phi4.1x10"));
    report.SetIntData(p + "IS_CUSTOM", 0);
    // The overview test expects the bracketed part to be dropped, leaving "S2".
    report.SetStringData(p + "SLEEVE", QStringLiteral("S2 (from Project)"));
    report.SetIntData(p + "COLLISION_STATUS", Status(i));
    for (int k = 0; k < 3; ++k)
      report.SetImageData(p + QStringLiteral("CROSS_SECTION_%1").arg(k), Picture(60, 110, QColor(40 * k, 90, 160)));
    report.SetImageData(p + "TANGENT_VIEW", Picture(80, 80, Qt::darkCyan));
    report.SetImageData(p + "3D_VIEW", Picture(90, 85, Qt::darkGray));
    const double marker[3] = {45, 40, 0.5};
    report.SetDoubleArrayData(p + "3D_VIEW_IMPLANT_POSITION", marker, 3);
    report.SetImageData(p + "IMPLANT_SCREENSHOT", Picture(70, 90, Qt::lightGray));
    report.SetPixmapData(p + "DENSITY_GRAPH_OUTSIDE", QPixmap::fromImage(Picture(100, 80, Qt::yellow)));
    report.SetPixmapData(p + "DENSITY_GRAPH_INSIDE", QPixmap::fromImage(Picture(100, 80, Qt::cyan)));
    // Each implant gets its own place: i = 1 gives 30, 35, the point the entries test expects.
    const double position[3] = {20.0 + 10 * i, 30.0 + 5 * i, 0.3};
    report.SetDoubleArrayData(p + "PLANNING_SCHEME::IMPLANT_POSITION", position, 3);
  }
  report.SetIntData("IMPLANT_COUNT", implantCount);
  for (int i = 0; i < pinCount; ++i) {
    const QString p = QStringLiteral("PIN_%1::").arg(i);
    // Keys count from zero and names from one, so PIN_0 is "Pin 1". Pins get no COLLISION_STATUS,
    // and the entries test expects 0 for them.
    report.SetStringData(p + "NUMBER", QStringLiteral("Pin %1").arg(i + 1));
    report.SetStringData(p + "MANUFACTURER", QStringLiteral("Acme"));
    report.SetStringData(p + "SIZE", QStringLiteral("phi1.5x20"));
    report.SetImageData(p + "TANGENT_VIEW", Picture(80, 80, Qt::darkGreen));
    const double position[3] = {70.0, 20.0 + 30 * i, 0.2};
    report.SetDoubleArrayData(p + "PLANNING_SCHEME::PIN_POSITION", position, 3);
  }
  report.SetIntData("PIN_COUNT", pinCount);
  report.SetIntData("TYPE", type);
  for (const char* key : {"FRONTAL", "OCCUSAL", "RIGHT", "LEFT", "PLANNING_SCHEME::IMAGE"})
    report.SetImageData(QString::fromLatin1(key), Picture(90, 85, QColor(200, 180, 150)));
  report.SetPixmapData("CPR_IMAGE", QPixmap::fromImage(Picture(300, 100, QColor(120, 120, 120))));
}

// Patient name, project name and font size are left out on purpose of the tests that use this
// store: they expect "Patient: Not Set" and a base font size of 10.
inline void WriteSettings(CXml& settings) {
  settings.SetStringData("PlanningOverview", QStringLiteral("Two implants in the front - one in the molar region"));
  settings.SetStringData("DOB", QStringLiteral("01/02/1960"));
  settings.SetStringData("NumberOfImages", QStringLiteral("400"));
  settings.SetStringData("ImplantType", QStringLiteral("Acme"));
  settings.SetStringData("NoOfImplants", QStringLiteral("6"));
  settings.SetIntData("ImmediateLoading", 2);
  settings.SetStringData("TypeOfGuide", QStringLiteral("Bone supported"));
  settings.SetIntData("IsFlaplessSurgery", 1);
  settings.SetIntData("IsBoneRegeneration", 0);
  settings.SetStringData("FontColor", QStringLiteral("#102030"));
  // The key ends in the tooth number and not the index. "36" is implant 4, so the note has an
  // implant to belong to only when at least five are written.
  settings.SetStringData("ImplantNotes::36", QStringLiteral("Short implant, check the nerve"));
}

}  // namespace reportfixture
