#pragma once
// xCrownBridgeCutIntersectionsWidget: the tool that cuts the intersections between crowns
// (tool ids 50 to 53); with a null reconstruction in its parameters it has nothing to do and
// ends itself at once.
// So far the least tool: it takes no input yet, and owns its parameter objects.

#include "xCrownBridgeCutIntersectionsParams.h"
#include "xWidget.h"

#include <QObject>

#include <memory>

class xObject;

class xCrownBridgeCutIntersectionsWidget : public xWidget {
 public:
  explicit xCrownBridgeCutIntersectionsWidget(xObject* params);

  QString GetTitle() const override { return QObject::tr("Crown Bridge Cut Intersections"); }

 public:
  // The parameter objects it owns, with their titles, in the order it makes them.
  ParameterList GetParameterObjects() const override { return {{GetTitle(), crownBridgeCutIntersectionsParams.get()}}; }

 private:
  std::unique_ptr<xCrownBridgeCutIntersectionsParams> crownBridgeCutIntersectionsParams =
      std::make_unique<xCrownBridgeCutIntersectionsParams>();
};
