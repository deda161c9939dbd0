#pragma once
// xFreeTransformObjectsByTypeWidget: the tool that moves every object of one kind freely
// ("ObjectType") (tool id 5).
// So far the least tool: it takes no input yet, and owns its parameter objects.

#include "xFreeTransformPlacementDirectionParams.h"
#include "xFreeTransformPlacementOptionsParams.h"
#include "xFreeTransformPlacementParams.h"
#include "xWidget.h"

#include <QObject>

#include <memory>

class xObject;

class xFreeTransformObjectsByTypeWidget : public xWidget {
 public:
  explicit xFreeTransformObjectsByTypeWidget(xObject* params) : xWidget(false) { (void)params; }
  QString GetTitle() const override { return QObject::tr("Free Transform Objects By Type"); }

 public:
  // The parameter objects it owns, with their titles, in the order it makes them.
  ParameterList GetParameterObjects() const override {
    return {{GetTitle(), freeTransformPlacementParams.get()},
            {GetTitle(), freeTransformPlacementDirectionParams.get()},
            {GetTitle(), freeTransformPlacementOptionsParams.get()}};
  }

 private:
  std::unique_ptr<xFreeTransformPlacementParams> freeTransformPlacementParams =
      std::make_unique<xFreeTransformPlacementParams>();
  std::unique_ptr<xFreeTransformPlacementDirectionParams> freeTransformPlacementDirectionParams =
      std::make_unique<xFreeTransformPlacementDirectionParams>();
  std::unique_ptr<xFreeTransformPlacementOptionsParams> freeTransformPlacementOptionsParams =
      std::make_unique<xFreeTransformPlacementOptionsParams>();
};
