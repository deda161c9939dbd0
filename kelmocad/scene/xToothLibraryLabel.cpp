/*
 * Builds a mesh label from a library tooth and returns it to the caller without adding it to the
 * document.
 */
#include "xToothLibraryLabel.h"

#include "xCADRuntime.h"
#include "xDocument.h"
#include "xMeshLabel.h"
#include "xPolyData.h"
#include "xToothLibrary.h"

#include <vtkTransform.h>

std::shared_ptr<xMeshLabel> CreateToothMeshLabel(const xToothLibrary& tooth, bool pontic) {
  xDocument* document = GetDocument();
  // Without a document the label gets id -1.
  const int id = document ? document->NextObjectId() : -1;
  // The digits are joined, not added: quadrant 1, number 6 gives "16".
  const QString name = QString::number(tooth.GetQuadrant()) + QString::number(tooth.GetNumber());
  auto label = std::make_shared<xMeshLabel>(name, 2, id, pontic ? tooth.GetPonticMesh() : tooth.GetToothMesh(), false);
  label->SetPontic(pontic);
  // FDI quadrants 1 and 2 are the upper jaw.
  label->SetMaxilla(tooth.GetQuadrant() < 3);
  label->SetTransform(tooth.GetTransformation()->GetMatrix());
  return label;
}
