#pragma once

#include "PPDX.h"

#include <cstdint>

// Which elements iteration and counting over a model admit: 0 admits visible elements that have
// a parent; the flags add orphans (no parent) and hidden elements.
using _DISPLAY_OPTIONS_ = uint32_t;
constexpr _DISPLAY_OPTIONS_ kDisplayOrphans = 1;
constexpr _DISPLAY_OPTIONS_ kDisplayHidden = 2;
constexpr _DISPLAY_OPTIONS_ kDisplayAll = kDisplayOrphans | kDisplayHidden;

// The job-note extension level: which job-note flags a PPD may use.
using _EXTENSIONS_SUPPORT_ = uint32_t;

// The parsed model of a printer's PPD with the maker's extensions. The display options and the
// extension level are process-wide: every model of the process shares them. They are plain
// variables for the print dialog's main thread; an operation that sets the display options for
// its duration must not run beside an iteration.
class QuarnPPD : public PPDX
{
public:
    static _DISPLAY_OPTIONS_ Options() { return sDisplayOptions; }
    static void Options(_DISPLAY_OPTIONS_ options) { sDisplayOptions = options; }
    static void IncludeOrphans() { sDisplayOptions |= kDisplayOrphans; }
    static void IncludeHidden() { sDisplayOptions |= kDisplayHidden; }
    // Both clear every flag, not only their own.
    static void ExcludeOrphans() { sDisplayOptions = 0; }
    static void ExcludeHidden() { sDisplayOptions = 0; }

    static _EXTENSIONS_SUPPORT_ GetExtensions() { return sExtensionsSupport; }
    static void SetExtensions(_EXTENSIONS_SUPPORT_ level) { sExtensionsSupport = level; }

private:
    static _DISPLAY_OPTIONS_ sDisplayOptions;
    static _EXTENSIONS_SUPPORT_ sExtensionsSupport;
};
