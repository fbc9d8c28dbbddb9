#pragma once

// The watermark dialog and panel over tests/fixtures/ui/watermark-*.ppd and watermark-grey.pdd:
// a driver-scope UI session (the scope that has watermarks) with UI state and a container
// window, and the helpers that act on the dialog's controls as the user does.
#include "OptionContainers.h"

#include "CNFloatSpinCtrl.h"
#include "JPDlgWatermark.h"
#include "JPUIFloatSpin.h"
#include "JPWMPreview.h"

#include "QnWatermark.h"

#include <wx/slider.h>

#include <memory>

class WatermarkTest : public OptionContainerTest
{
protected:
    static constexpr JPUIScope DriverWindow = 3;

    long OpenDevice(const std::string& fixture = "watermark-color.ppd")
    {
        m_id = Open(1, DriverWindow, fixture, L"Driver");
        return m_id;
    }
    long Id() const { return m_id; }
    // A new watermark of the model with the text, owned by the test.
    std::unique_ptr<QnWatermark> NewWatermark(const std::wstring& text = L"DRAFT")
    {
        std::unique_ptr<QnWatermark> watermark = Model().GetNewWatermark();
        watermark->SetText(text);
        return watermark;
    }
    static UIBase* Item(JPDlgWatermark& dialog, const wchar_t* key)
    {
        return dialog.GetUIBaseFromKeyword(key, 0);
    }
    static wxString Shown(JPDlgWatermark& dialog, const wchar_t* key)
    {
        wxString text;
        if (UIBase* item = Item(dialog, key))
            item->GetUISelection(text);
        return text;
    }
    // The user enters the text into the control: the field changes and reports it.
    static void Enter(JPDlgWatermark& dialog, const wchar_t* key, const wxString& text)
    {
        UIBase* item = Item(dialog, key);
        ASSERT_NE(item, nullptr) << key;
        if (auto* length = dynamic_cast<JPUIFloatSpin*>(item))
            length->GetSpin()->GetText()->SetValue(text); // as typed: the field reports it
        else
            item->SetUISelection(text);
        PumpEvents();
    }
    // The user picks a position of a radio or list control.
    static void Pick(JPDlgWatermark& dialog, const wchar_t* key, long index,
                     wxEventType type = wxEVT_RADIOBUTTON)
    {
        UIBase* item = Item(dialog, key);
        ASSERT_NE(item, nullptr) << key;
        item->SetUISelection(index);
        wxCommandEvent event(type, item->GetUIId() + (type == wxEVT_RADIOBUTTON ? index : 0));
        event.SetEventObject(item);
        dialog.GetEventHandler()->ProcessEvent(event);
    }
    // The user drags the slider to the value.
    static void Slide(wxSlider* slider, int value)
    {
        slider->SetValue(value);
        wxCommandEvent event(wxEVT_SLIDER, slider->GetId());
        event.SetEventObject(slider);
        event.SetInt(value);
        slider->GetEventHandler()->ProcessEvent(event);
    }
    static bool IsOKEnabled(JPDlgWatermark& dialog)
    {
        wxWindow* ok = dialog.FindWindow(wxID_OK);
        return ok != nullptr && ok->IsEnabled();
    }

private:
    long m_id = -1;
};
