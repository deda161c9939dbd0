#pragma once
// xWidgetData: persistent data of a tool that survives tool switches (kept by the input mode
// under the tool id and saved with the project).

#include "xSerialize.h"

class xWidgetData : public xSerialize {};
