#pragma once
// xAddMeshLabelsWidget: the tool that takes a list of mesh labels and lets the user place them into
// the document (tool id 23).
// So far the least tool: it keeps the objects handed to it for placing and takes no input yet.

#include "xAddMeshLabelsParams.h"
#include "xWidget.h"

#include <QObject>

#include <memory>
#include <utility>
#include <vector>

class xVisualObject;

class xAddMeshLabelsWidget : public xWidget {
 public:
  xAddMeshLabelsWidget() : xWidget(false) {}
  QString GetTitle() const override { return QObject::tr("Add Mesh Labels"); }

  // The objects to place; they are not in the document until placed.
  void SetObjects(std::vector<std::shared_ptr<xVisualObject>> list) { objects = std::move(list); }
  const std::vector<std::shared_ptr<xVisualObject>>& GetObjects() const { return objects; }

 private:
  std::vector<std::shared_ptr<xVisualObject>> objects;

 public:
  // The parameter objects it owns, with their titles, in the order it makes them.
  ParameterList GetParameters() const override { return {{GetTitle(), addMeshLabelsParams.get()}}; }

 private:
  std::unique_ptr<xAddMeshLabelsParams> addMeshLabelsParams = std::make_unique<xAddMeshLabelsParams>();
};
