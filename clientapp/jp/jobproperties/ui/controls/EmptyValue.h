#pragma once

#include "CStdString.h"

class JPUIBaseControl;
class QnControlInfo;

// The empty field of a spin control stands for no value: it may stay when several jobs are
// selected (each keeps its own) or the option may be left unknown.
bool IsEmptyValueAllowed(const QnControlInfo& model, bool unknownAllowed);
