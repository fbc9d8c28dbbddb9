#pragma once

#include "MMSettingData.h"
#include "QnMMRange.h"
#include "QnMMSetting.h"

#include "CStdString.h"

#include <wx/string.h>

class QnControlInfo;

// The texts people read about mixed-media settings: the one-line description of a definition,
// the display value of a property, the display name of a mixed-media key and the message of a
// failed range check. Every text is translated; in sheet mode (all selected jobs imposed) the
// texts speak of sheets. Holds only what it is given; the model outlives it. No window needed.
class MixedMediaTexts
{
public:
    // `model` may be null for the texts that need none (descriptions, names, range messages).
    MixedMediaTexts(const QnControlInfo* model, bool sheetMode);

    // The description of a definition of the kind over its range (with its insert markers).
    CStdStr<wchar_t> Description(enumMMSettingType kind, const CStdStr<wchar_t>& range) const;
    // The display value of one property of a definition; never fails.
    CStdStr<wchar_t> ValueName(const CStdStr<wchar_t>& key, const CStdStr<wchar_t>& value) const;
    // The name of a mixed-media key ("Front", "PageRange", ...); false, `name` untouched, for
    // any other key.
    bool UIName(const CStdStr<wchar_t>& key, CStdStr<wchar_t>& name) const;
    // The message for a range check's code; "Undefined!" for a valid or unknown code.
    wxString PageRangeErrorMessage(ERR_RANGECODE code) const;

    // Replaces "-1" by `text` where it stands as a whole item of the range: at the start or
    // after a separator (',', ';' or an insert marker), and followed by the end or one of them.
    static CStdStr<wchar_t> ReplaceLastPage(const CStdStr<wchar_t>& range,
                                            const CStdStr<wchar_t>& text);

private:
    CStdStr<wchar_t> LastPageText() const;

    const QnControlInfo* m_model; // not owned; may be null
    bool m_sheetMode;
};
