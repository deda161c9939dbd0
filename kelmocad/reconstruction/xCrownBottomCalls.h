#pragma once
// The crown bottom's own mesh operations as the crown-and-bridge steps call them: whether its
// surface is built, aligning the bottom's objects to its crown, emptying its two merge meshes, releasing its data, resetting its
// working meshes, closing its merged crown and putting the kept merged mesh back.  The bottom
// class grows these with its geometry; for a bottom class that does not have one of them yet
// there is nothing to do, so the call does nothing and the step's id bookkeeping still runs.

#include "xCrownBottom.h"

#include <type_traits>
#include <utility>

namespace vl::crownbottom {

template <typename B, typename = void>
struct CanAlign : std::false_type {};
template <typename B>
struct CanAlign<B, std::void_t<decltype(std::declval<B&>().AlignToCrown())>> : std::true_type {};

template <typename B, typename = void>
struct CanClearMerge : std::false_type {};
template <typename B>
struct CanClearMerge<B, std::void_t<decltype(std::declval<B&>().ClearMergeMeshes())>> : std::true_type {};

template <typename B, typename = void>
struct CanRelease : std::false_type {};
template <typename B>
struct CanRelease<B, std::void_t<decltype(std::declval<B&>().ReleaseBottomData())>> : std::true_type {};

template <typename B, typename = void>
struct CanResetWork : std::false_type {};
template <typename B>
struct CanResetWork<B, std::void_t<decltype(std::declval<B&>().ResetWorkMeshes())>> : std::true_type {};

template <typename B, typename = void>
struct CanClose : std::false_type {};
template <typename B>
struct CanClose<B, std::void_t<decltype(std::declval<B&>().CloseMergedCrown(true, true, true))>> : std::true_type {};

template <typename B, typename = void>
struct CanRestore : std::false_type {};
template <typename B>
struct CanRestore<B, std::void_t<decltype(std::declval<B&>().RestoreMergedCrown())>> : std::true_type {};

template <typename B, typename = void>
struct CanReportBuilt : std::false_type {};
template <typename B>
struct CanReportBuilt<B, std::void_t<decltype(std::declval<const B&>().IsBuilt())>> : std::true_type {};

// A bottom class without its surface check has no surface to report.
template <typename B = xCrownBottom>
bool IsBuilt([[maybe_unused]] const B& bottom) {
  if constexpr (CanReportBuilt<B>::value)
    return bottom.IsBuilt();
  else
    return false;
}
template <typename B = xCrownBottom>
void AlignToCrown([[maybe_unused]] B& bottom) {
  if constexpr (CanAlign<B>::value) bottom.AlignToCrown();
}
template <typename B = xCrownBottom>
void ClearMergeMeshes([[maybe_unused]] B& bottom) {
  if constexpr (CanClearMerge<B>::value) bottom.ClearMergeMeshes();
}
template <typename B = xCrownBottom>
void ReleaseBottomData([[maybe_unused]] B& bottom) {
  if constexpr (CanRelease<B>::value) bottom.ReleaseBottomData();
}
template <typename B = xCrownBottom>
void ResetWorkMeshes([[maybe_unused]] B& bottom) {
  if constexpr (CanResetWork<B>::value) bottom.ResetWorkMeshes();
}
template <typename B = xCrownBottom>
void CloseMergedCrown([[maybe_unused]] B& bottom, bool minimalThickness, bool merge, bool smooth) {
  if constexpr (CanClose<B>::value) bottom.CloseMergedCrown(minimalThickness, merge, smooth);
}
template <typename B = xCrownBottom>
void RestoreMergedCrown([[maybe_unused]] B& bottom) {
  if constexpr (CanRestore<B>::value) bottom.RestoreMergedCrown();
}

}  // namespace vl::crownbottom
