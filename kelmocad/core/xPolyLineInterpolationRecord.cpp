/*
 * Stores a polyline interpolation as small XML elements plus two binary records whose offsets
 * those elements carry, and builds it again from them. Writing appends each record first, because
 * its offset is only known then. Reading gathers all tags before it touches the records, so the
 * order of the elements does not matter.
 */
#include "xPolyLineInterpolationRecord.h"

#include "xLoadProject.h"
#include "xPolyLineInterpolation.h"
#include "xSaveProject.h"

#include <vtkNew.h>
#include <vtkPoints.h>

#include <cstdint>
#include <functional>
#include <vector>

xPolyLineInterpolationRecord::xPolyLineInterpolationRecord(std::shared_ptr<xPolyLineInterpolation> value)
    : line(std::move(value)) {}

QDomElement xPolyLineInterpolationRecord::WriteData(QDomDocument& document, QDomElement& parent,
                                                    xSaveProject* project) {
  QDomElement element = document.createElement("PolyLineInterpolation");
  parent.appendChild(element);
  // Without a project there is nowhere to put the records, so the element stays in the document
  // without children.
  if (!project) return element;
  // A record without a line writes the values of a default-constructed interpolation instead.
  const xPolyLineInterpolation empty;
  const xPolyLineInterpolation& source = line ? *line : empty;
  const std::int64_t n = source.GetNumberOfPoints();
  const std::vector<float>& table = source.GetParameters();
  const std::int64_t tableOffset =
      project->AppendBytes(table.data(), static_cast<int>(table.size() * sizeof(float)));
  vtkNew<vtkPoints> points;
  points->SetDataTypeToFloat();
  points->SetNumberOfPoints(n);
  for (std::int64_t i = 0; i < n; ++i) points->SetPoint(i, source.GetPoint(i));
  const float total = source.GetTotal();
  const char render = source.GetRender() ? 1 : 0;
  WriteArray64(document, element, "Lenghts", &tableOffset, 1);
  WriteArray32(document, element, "Length", &total, 1);
  WriteBytes(document, element, "Render", &render, 1);
  WriteArray64(document, element, "NumOfPoints", &n, 1);
  const std::int64_t pointsOffset = project->AppendPoints(points);
  WriteArray64(document, element, "Points", &pointsOffset, 1);
  return element;
}

bool xPolyLineInterpolationRecord::ReadData(const QDomElement& element, xLoadProject* project) {
  if (!project) return false;
  // Only the two offsets and the count are mandatory. Without a Length element the total stays 0,
  // and without a Render element the flag stays false.
  bool haveTable = false, haveCount = false, havePoints = false, ok = true;
  std::int64_t tableOffset = 0, pointsOffset = 0, n = 0;
  float total = 0.f;
  char render = 0;
  // One unreadable value keeps ok false for the rest of the search, even if a later element with
  // the same tag reads well. Among readable repeats the last one wins.
  const std::function<void(const QDomElement&)> visit = [&](const QDomElement& e) {
    const QString tag = e.tagName();
    if (tag == "Lenghts") {
      haveTable = xLoadProject::ReadOffset(e, tableOffset);
      ok = ok && haveTable;
    } else if (tag == "Length") {
      ok = ok && ReadValues(e, &total, 1, 4);
    } else if (tag == "Render") {
      ok = ok && ReadValues(e, &render, 1, 1);
    } else if (tag == "NumOfPoints") {
      haveCount = ReadValues(e, &n, 1, 8);
      ok = ok && haveCount;
    } else if (tag == "Points") {
      havePoints = xLoadProject::ReadOffset(e, pointsOffset);
      ok = ok && havePoints;
    }
    for (QDomElement child = e.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
      visit(child);
  };
  visit(element);
  // A record must say how many points it has and hold exactly their positions and coordinates.
  if (!ok || !haveTable || !haveCount || !havePoints || n < 1 || n > (INT32_MAX / 3)) return false;
  // There is one value fewer than there are points: n = 5 gives 4 floats, a record of 16 bytes. A
  // single point gives an empty table. The upper limit on n above keeps 3 * n within 32 bits.
  std::vector<float> table(static_cast<std::size_t>(n - 1));
  if (!project->ReadRawRecord(tableOffset, table.data(), 4 * (n - 1))) return false;
  vtkNew<vtkPoints> points;
  points->SetDataTypeToFloat();
  if (!project->ReadPointsRecord(pointsOffset, points) || points->GetNumberOfPoints() != n) return false;
  std::vector<float> coordinates(static_cast<std::size_t>(3 * n));
  for (std::int64_t i = 0; i < n; ++i) {
    double p[3];
    points->GetPoint(i, p);
    // Coordinates are packed as x, y, z per point, so the y of point 2 lands at index 7.
    for (int c = 0; c < 3; ++c) coordinates[3 * i + c] = static_cast<float>(p[c]);
  }
  // The member is replaced only after every check has passed, so a failed read keeps the earlier
  // interpolation. Holders of the old shared pointer keep the old object.
  line = std::make_shared<xPolyLineInterpolation>(std::move(coordinates), std::move(table), total,
                                                  render != 0);
  return true;
}
