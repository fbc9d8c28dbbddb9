#pragma once

// The watermark list of a model (driver scope only), as far as the option model relies on it.
// The watermark feature model implements these operations; the option model owns the object.
class QnWatermarkInfo
{
public:
    virtual ~QnWatermarkInfo() = default;

    // Deletes every watermark and its option (between UI sessions).
    virtual void Reset() = 0;
};
