#pragma once

#include "KeyValue.h"

#include <cstdint>
#include <vector>

// The expert colour settings of a model, as far as the option model relies on them. The
// expert-colour feature model implements these operations; the option model owns the object.
class QnTintwellExpertInfo
{
public:
    virtual ~QnTintwellExpertInfo() = default;

    // For "*QnSimulation": `mapped` becomes the feature's mapped option keys and the result is 0.
    // Any other keyword leaves `mapped` alone and gives a result other than 0.
    virtual int32_t GetMappedOptionKeys(const CStdStr<wchar_t>& keyword,
                                        std::vector<KeyValue>& mapped) = 0;
};
