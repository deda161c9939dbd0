#pragma once
// Abutment shrinks given to a custom abutment reconstruction the one way a user's project gives
// them: an "AbutmentShrinks" element (one "AbutmentShrink" per tooth, capsule volumes in the data
// file) read into the record.

#include "CapsuleShrinkFixture.h"
#include "xAbutmentShrink.h"
#include "xCustomAbutmentReconstruction.h"
#include "xLoadProject.h"
#include "xSaveProject.h"

#include <QDomDocument>
#include <QString>

#include <vtkNew.h>
#include <vtkTransform.h>

#include <vector>

inline bool ReadShrinksInto(xCustomAbutmentReconstruction& record, const std::vector<int>& teeth, const QString& folder) {
  xSaveProject save(folder, "p", 3);
  QDomDocument doc;
  QDomElement holder = doc.createElement("AbutmentShrinks");
  doc.appendChild(holder);
  for (size_t k = 0; k < teeth.size(); ++k) {
    xAbutmentShrink shrink;
    capsule::FillVolume(shrink.GetShrinkVolume());
    vtkNew<vtkTransform> place;
    place->Translate(0, 8.0 * double(k), 0);
    shrink.SetTransform(place, 0);
    shrink.WriteData(doc, holder, &save).setAttribute("Key", teeth[k]);
  }
  xLoadProject load(folder, "p", 3);
  load.SetDataBytes(save.GetData());
  return record.ReadData(holder, &load);
}
