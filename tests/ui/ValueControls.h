#pragma once

// The value controls (text entry, float and integer spin, scale, length and margin) in a shown
// option container over a UI session of tests/fixtures/ui/value-controls.ppd, with a main
// window that records what it is asked (OptionContainers.h), and the ways a user fills their
// fields.
#include "EventPump.h"
#include "OptionContainers.h"
#include "ScopedLocale.h"

#include "CNFloatSpinCtrl.h"
#include "CNSpinCtrl.h"

#include <wx/textctrl.h>

#include <clocale>
#include <string>
#include <utility>

class ValueControlTest : public ShownContainerTest
{
protected:
    // The session's index on the value-controls device.
    long Open(int jobs = 1, JPUIScope scope = 1)
    {
        return OpenOn("value-controls.ppd", jobs, scope);
    }

    using ShownContainerTest::Type;
    // The field's text replaced as a paste would replace it: the field's own events run.
    static void Type(CNFloatSpinCtrl* spin, const wxString& text)
    {
        spin->GetText()->SetValue(text);
    }
    static void Type(CNSpinCtrl* spin, const wxString& text) { spin->GetText()->SetValue(text); }
};
