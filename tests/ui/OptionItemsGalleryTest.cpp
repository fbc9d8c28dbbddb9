// One option item of each layout style, in the window that locks values (UI type 2) and in the
// one that leaves them unset (UI type 3): pictures for people to look at
// (test-artifacts/OptionItemsTest/option-items-type2.png and option-items-type3.png).
#include "EventPump.h"
#include "OptionItems.h"
#include "Screenshot.h"

#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/statbox.h>

namespace {

// An option control over a choice of the option's value names.
class ChoiceOptionControl : public JPUIBaseControl
{
public:
    ChoiceOptionControl(long session, wxWindow* parent, const CStdStr<wchar_t>& key, int style,
                        bool inBox = false)
        : JPUIBaseControl(session, parent, key, style)
    {
        std::vector<CStdStr<wchar_t>> names;
        // The unknown value's place in the list depends on the session, so the same control can
        // offer different names in the two pictures.
        GetControlOptionNames(key, names, IsUnknownSettingAllowed());
        m_choice = CreateChoiceControl(m_nUIId, names, 0, wxDefaultPosition, wxDefaultSize);
        if (inBox) {
            wxStaticBoxSizer* box = CreateBox();
            box->Add(m_choice, 0, wxALL, 4);
            AddSizer(box, wxBOTTOM, 2);
        } else {
            AddControl(m_choice, 2);
        }
        // The minimum size is taken from the sizer as it is now; whoever adds a widget later has
        // to call this again.
        GetSizer()->SetSizeHints(this);
    }

    using UIBase::GetUISelection;
    using UIBase::SetUISelection;
    // A text that is not among the choices leaves the selection as it was.
    void SetUISelection(const wxString& text) override { m_choice->SetStringSelection(text); }
    void GetUISelection(wxString& text) const override { text = m_choice->GetStringSelection(); }

private:
    wxChoice* m_choice;
};

// A check-box option: the check box carries the name.
class CheckOptionControl : public JPUIBaseControl
{
public:
    CheckOptionControl(long session, wxWindow* parent, const CStdStr<wchar_t>& key, int style)
        : JPUIBaseControl(session, parent, key, style | JPStyleNoName)
    {
        // The base gets JPStyleNoName so that the name is not shown twice, while the check box
        // gets the style as the caller passed it.
        AddCheckBox(session, style, 2, /*inColumn=*/true);
        GetSizer()->SetSizeHints(this);
    }
};

// Builds one column of items over a single session and saves it as a picture. The values are set
// first, then the items are built, filled from the model, laid out and drawn.
class OptionItemsGallery : public OptionItemTest
{
protected:
    void Show(JPUIScope scope, const std::string& name)
    {
        const long session = Open(scope, 1);
        // Every value set but the check box's, one locked.
        for (const KeyValue& pair :
             {KeyValue(L"*QnSort", L"Collate"), KeyValue(L"*Duplex", L"None"),
              KeyValue(L"*MediaType", L"Plain"), KeyValue(L"*QnOutputOrder", L"Normal"),
              KeyValue(L"*QnCollate", L"True")})
            Model().SetControlSetting(pair.key, pair.value);
        Model().SetControlLocked(L"*MediaType", true);
        auto* panel = new wxPanel(&Frame());
        auto* column = new wxBoxSizer(wxVERTICAL);
        std::vector<JPUIBase*> items;
        // Collects each item for the refresh below and places it in the column, so the picture
        // shows the items in the order of these calls.
        auto add = [&](JPUIBase* item) {
            items.push_back(item);
            column->Add(item, 0, wxALL, 6);
        };
        add(new ChoiceOptionControl(session, panel, L"*QnOutputOrder", JPStyleIcon | JPStyleLock));
        add(new ChoiceOptionControl(session, panel, L"*Duplex", JPStyleNoLock));
        // The flag is switched on just for building the *MediaType item and off again before the
        // next one is built.
        Config().m_bNamesBeside = true;
        add(new ChoiceOptionControl(session, panel, L"*MediaType",
                                    JPStyleLock | JPStyleNameTopGap));
        Config().m_bNamesBeside = false;
        add(new ChoiceOptionControl(session, panel, L"*QnSort",
                                    JPStyleIcon | JPStyleCentred | JPStyleLock));
        add(new CheckOptionControl(session, panel, L"*QnStaple", JPStyleLock));
        add(new ChoiceOptionControl(session, panel, L"*QnOutputOrder", JPStyleIcon | JPStyleNoName,
                                    /*inBox=*/true));
        auto* notes = new ChoiceOptionControl(session, panel, L"*QnCollate", JPStyleLock);
        notes->AddButton(L"Settings", /*inColumn=*/true);
        // The constructor fixed the size hints before the button existed, so they are computed
        // again to make room for it.
        notes->GetSizer()->SetSizeHints(notes);
        add(notes);
        // Filling comes before the fit below, so the panel is measured with the values and icons
        // in place.
        for (JPUIBase* item : items) {
            item->SetUIFromControl();
            item->DisplayIcons();
        }
        panel->SetSizerAndFit(column);
        // The frame takes the panel's fitted size, so that no item is cut off at its edge.
        Frame().SetClientSize(panel->GetSize());
        // Gives the window time to lay out and paint before it is captured.
        PumpEvents(std::chrono::milliseconds(200));
        // The check is that the picture could be saved; its content is left to the people who look
        // at it.
        EXPECT_TRUE(SaveScreenshot(*panel, name));
    }
};

} // namespace

TEST_F(OptionItemsGallery, ShowsEachLayoutWithLocks)
{
    // Scope 5 gives UI type 2, the one that locks values.
    Show(5, "option-items-type2");
}

TEST_F(OptionItemsGallery, ShowsEachLayoutWithSetIndicators)
{
    // Scope 4 gives UI type 3, where a value may stay unset, as the *QnStaple check box does here.
    Show(4, "option-items-type3");
}
