#pragma once
// The library teeth of the landmark workflows (the denture and the digital waxup): leaving
// "Teeth Landmark", every tooth that has a library tooth gets a new crown label of its library
// tooth's pontic shape, the set is fitted onto the landmark points the user placed (each landmark
// tooth's first margin line, in reconstruction order), the labels join the document as the
// selection and the record's tooth meshes name them.  The steps after use these labels as the
// teeth: their axes become the insertion directions, the teeth chain runs through them, Back
// from "Teeth Placement" deletes them.
//
// Two fits:
// - the denture's: the first landmark tooth's label origin onto its landmark, the direction to
//   the last one's turned onto the landmarks' and scaled to their distance; with exactly three
//   landmarks the set is turned about that line until the origins' plane matches the
//   landmarks'; then every label is raised along the set's mean axis by half its mean height.
//   Landmarks in the mirror image of the library's arch (a jaw scanned or named the other way
//   round: its front where the library has its back) are reached only by turning the arch over,
//   its teeth hanging into the ridge; given the jaws' meshes, a jaw's teeth that end facing the
//   middle of their jaw's mesh are each turned back about their own facial axis (local x) before
//   the lift, so that they stand upright on their sites and still face out of the arch.
// - the digital waxup's: with one or two landmarks the library fit of the record
//   (FitLibraryTeethTransform); with three or more the similarity that best maps the labels'
//   centres onto the landmarks; with exactly three the set is then turned about the line of its
//   first and last tooth until its mean axis lies along the landmarks' plane normal (the model's
//   undercut direction when the landmarks bend at the middle one by a right angle or more).
//
// A tooth without a library tooth gets no label and takes no part in the fit; without any
// landmark tooth that received a label the labels stay where the library puts them.
//
// @warning GUI thread only.

#include "xReconstructionRecord.h"

#include <map>
#include <vector>

class xMeshLabel;
class xToothMeshes;
class xVisualObject;

// The labels fitted by the denture's rule (no document needed); jaws: each jaw's mesh by jaw
// (0 the mandible, 1 the maxilla), none to leave the teeth facing as the fit turned them.
void FitDentureTeeth(const std::vector<xLibraryToothLabel>& placed, const std::map<int, xMeshLabel*>& jaws = {});
// The labels fitted by the digital waxup's rule; the model gives the fallback plane normal.
void FitWaxupTeeth(const xReconstructionRecord& record, const std::vector<xLibraryToothLabel>& placed,
                   const xVisualObject& model);

// The placement of either workflow: labels made, fitted, added and selected, kept in meshes
// (the denture's with its jaws' meshes, as FitDentureTeeth takes them).
void PlaceDentureTeeth(const xReconstructionRecord& record, xToothMeshes& meshes, const std::map<int, xMeshLabel*>& jaws);
// Without the model nothing is placed.
void PlaceWaxupTeeth(const xReconstructionRecord& record, xToothMeshes& meshes, const xVisualObject* model);

// After a placement: every tooth mesh's undercut direction is its own axis, and the record's
// teeth chain is rebuilt through the tooth meshes.
void UpdateToothMeshesAfterPlacement(xReconstructionRecord& record, const xToothMeshes& meshes);
// The same for the tooth meshes of a record that keeps them as its crowns (tooth id -> object id).
void UpdateToothMeshesAfterPlacement(xReconstructionRecord& record, const std::map<int, int>& meshIds);
// Every tooth mesh's insertion direction is its own axis, from its centre.
void SetToothMeshInsertDirections(const xToothMeshes& meshes);
void SetToothMeshInsertDirections(const std::map<int, int>& meshIds);

// The label's local z axis in the world, unit length.
void LabelAxisInWorld(const xVisualObject& label, double axis[3]);
