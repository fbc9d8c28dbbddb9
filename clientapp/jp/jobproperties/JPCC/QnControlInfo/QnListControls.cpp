/*
 * Asks a control three questions and packs the answers into bits: one that is converted and set
 * with others gives 2 | 4 = 6.
 */
#include "QnListControls.h"

#include "QnControlInfo.h"
#include "QnSettingControl.h"

uint8_t QnListControls::TraitsOf(const QnSettingControl* control)
{
    if (control == nullptr)
        return 0;
    uint8_t traits = 0;
    if (QnControlInfo::IsInstallableInfoControl(control))
        traits |= Installable;
    if (control->IsConvertedToUI())
        traits |= ConvertedToUI;
    if (!control->IsSetForJobAlone())
        traits |= SetWithOthers;
    return traits;
}
