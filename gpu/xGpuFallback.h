#pragma once
// RunOnDeviceOrProcessor: how a GPU routine picks its path.  The device version runs when the
// document's device check said yes; when it fails (its error already logged, the caller's data
// unchanged) the processor version runs instead, because the callers go on as if the work had
// been done.  Without a usable device the processor version runs at once.  The lines, through
// CUDA::LogCallback: "<routine>::CPU::no GPU" or "<routine>::CPU::device failed" before the
// processor runs, then "<routine>::End", or "<routine>::Refused" when the processor refused too.

#include <functional>

bool RunOnDeviceOrProcessor(const char* routine, bool deviceUsable, const std::function<bool()>& device,
                            const std::function<bool()>& processor);
