#pragma once
// The mesh label a teeth library's tooth becomes in the document: a crown (kind 2) named with the
// tooth's FDI name under a new document id, holding a copy of the crown or pontic mesh, with its
// pontic and jaw flags, placed by the entry's transformation.

#include <memory>

class xMeshLabel;
class xToothLibrary;

std::shared_ptr<xMeshLabel> CreateToothMeshLabel(const xToothLibrary& tooth, bool pontic);
