#pragma once
// xCrownBridgeCrownMergeWidget: the crown merge tool of a crown-and-bridge reconstruction (tool
// id 49).  It shows every crown bottom's merge result (its "CrownMergeMesh") in the crown colour
// and "Merge" merges each crown with its bottom again with the "Preservation Index" (1-100, passed
// on as a fraction).  The previews are detached while the merge rewrites their meshes.  It takes
// no pointer input and keeps no undo steps.
//
// @warning GUI thread only.

#include "xCrownBridgeCrownMergeParams.h"
#include "xWidget.h"

#include <vtkSmartPointer.h>

#include <QObject>

#include <memory>
#include <vector>

class vtkActor;
class vtkPolyData;
class vtkPolyDataMapper;
class xCrownBridgeReconstruction;
class xObject;

class xCrownBridgeCrownMergeWidget : public xWidget {
 public:
  explicit xCrownBridgeCrownMergeWidget(xObject* params);
  ~xCrownBridgeCrownMergeWidget() override;

  QString GetTitle() const override { return QObject::tr("Crown Merge"); }
  ParameterList GetParameterObjects() const override { return {{GetTitle(), crownBridgeCrownMergeParams.get()}}; }
  xCrownBridgeCrownMergeParams* GetParams() const { return crownBridgeCrownMergeParams.get(); }
  const std::vector<vtkSmartPointer<vtkActor>>& GetPreviewActors() const { return actors; }

  void Merge();
  void OnViewEvent(xViewWidget* view, int code) override;

 private:
  std::unique_ptr<xCrownBridgeCrownMergeParams> crownBridgeCrownMergeParams =
      std::make_unique<xCrownBridgeCrownMergeParams>();
  xCrownBridgeReconstruction* reconstruction = nullptr;
  std::vector<vtkPolyData*> meshes;
  std::vector<vtkSmartPointer<vtkPolyDataMapper>> mappers;
  std::vector<vtkSmartPointer<vtkActor>> actors;
};
