#pragma once
// Small pieces the group files of Ui_TfrmMainFormClass build their widgets with.

namespace vl::form {

// The largest size a widget accepts: a maximum of kNoLimit leaves that direction unbounded.
inline constexpr int kNoLimit = 16777215;

}  // namespace vl::form
