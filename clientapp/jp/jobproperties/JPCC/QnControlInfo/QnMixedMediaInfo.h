#pragma once

#include "CStdString.h"

#include <cstdint>

class QnConstraint;
class QnOption;

// The mixed-media feature of a model (covers, inserts, tabs, chapters, page ranges per job), as
// far as the option model relies on it. The mixed-media feature model implements these
// operations; the option model owns the object.
class QnMixedMediaInfo
{
public:
    virtual ~QnMixedMediaInfo() = default;

    // Back to the empty state (between UI sessions).
    virtual void Reset() = 0;
    // Enforcement is on for the device and "*QnMMInUse" has its constraint switch on.
    virtual bool IsConstraintEnabled() const = 0;
    // Whether the mixed-media settings of one of the model's selected jobs forbid the option;
    // false for a null option. `constraint` may be null.
    virtual bool IsOptionConstrainedByMixedMedia(const QnOption* option,
                                                 QnConstraint** constraint) = 0;
    // The display text of a mixed-media key; negative when it has none.
    virtual int32_t KeyToDisplayString(const CStdStr<wchar_t>& key, CStdStr<wchar_t>& text) = 0;
};
