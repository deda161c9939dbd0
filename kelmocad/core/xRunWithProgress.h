#pragma once
// Running progress jobs behind the modal progress dialog over the CAD document's parent widget
// (no parent without a document), with the CAD views' repainting suspended meanwhile so that no
// view renders data the job is changing.
//
// Both answer true when the user asked to cancel (Cancel, closing the window, Escape), false
// otherwise; the job runs to its own end either way and is deleted before they return.  When
// `failed` is given it becomes true when the job ended by an exception (logged), else false.
//
// @warning GUI thread only.

#include <QString>

#include <functional>
#include <memory>

class xProgress;

bool RunWithProgressDialog(std::unique_ptr<xProgress>& job, const QString& text, bool showCancel, bool busy,
                           bool* failed = nullptr);

// The callable as a job without Cancel and with a busy bar.
bool RunTaskWithProgressDialog(std::function<void()> task, const QString& text, bool* failed = nullptr);
