/*
 * Counts the model's selected entries; more than one, or the caller's flag, permits emptiness.
 */
#include "EmptyValue.h"

#include "QnControlInfo.h"

#include <vector>

bool IsEmptyValueAllowed(const QnControlInfo& model, bool unknownAllowed)
{
    std::vector<int32_t> selected;
    model.GetJobSelected(selected);
    return selected.size() > 1 || unknownAllowed;
}
