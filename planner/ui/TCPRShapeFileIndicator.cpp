// TCPRShapeFile's bridge to the shape indicator: kept apart from the file's reading and writing
// (TCPRShapeFile.cpp), which build without the scene.
#include "CXml.h"
#include "TCPRShapeFile.h"
#include "TCPRShapeIndicator.h"

TCPRShapeFile TCPRShapeFile::FromIndicator(const TCPRShapeIndicator& indicator) {
  TCPRShapeFile shape;
  shape.width = indicator.GetWidth();
  shape.height = indicator.GetHeight();
  shape.scale = indicator.GetScale();
  shape.type = indicator.GetShapeType();
  const double* centre = indicator.GetCentre();
  shape.origin = std::array<double, 2>{centre ? centre[0] : 0.0, centre ? centre[1] : 0.0};
  for (int i = 0; i < indicator.GetShapePointCount(); ++i) {
    const double* p = indicator.GetShapePoint(i);
    shape.points.push_back({p[0], p[1]});
  }
  return shape;
}

void TCPRShapeFile::ApplyTo(TCPRShapeIndicator& indicator) const {
  CXml store;
  if (width) store.SetDoubleData("WIDTH", *width);
  if (height) store.SetDoubleData("HEIGHT", *height);
  if (scale) store.SetDoubleData("SCALE", *scale);
  store.SetStringData("TYPE", TypeName(type));
  if (origin) store.SetDoubleArrayData("ORIGINAL", origin->data(), 2);
  store.SetIntData("POINTNUM", static_cast<int>(points.size()));
  for (size_t i = 0; i < points.size(); ++i) {
    store.SetDoubleArrayData(PointKey(static_cast<int>(i)), points[i].data(), 2);
  }
  indicator.LoadFromXML(&store, QString());
}
