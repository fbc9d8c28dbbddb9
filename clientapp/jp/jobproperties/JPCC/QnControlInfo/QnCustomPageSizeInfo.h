#pragma once

#include "CStdString.h"

#include <cstdint>

// The custom page size of a model (width, height and unit per job), as far as the option model
// relies on it. The custom-page-size feature model implements these operations; the option model
// owns the object.
class QnCustomPageSizeInfo
{
public:
    virtual ~QnCustomPageSizeInfo() = default;

    // Whether the job's custom size differs from its default.
    virtual bool HasBeenChanged(int32_t job) const = 0;
    // The unit sizes are shown in by default: "Point", "MM" or "Inch".
    virtual CStdStr<wchar_t> GetDefaultUnit() const = 0;
};
