#pragma once

// The mixed-media edit dialogs over tests/fixtures/ui/mixed-media-dialogs.ppd with the paper
// catalog of PaperCatalogs.h, a built job-properties window and a mixed-media control of their
// own in the test's frame as the dialogs' owner.
#include "JobWindow.h"
#include "MixedMediaJob.h"
#include "PaperCatalogs.h"
#include "Screenshot.h"

#include "JPDlgMMBlank.h"
#include "JPDlgMMCover.h"
#include "JPDlgMMPageRange.h"
#include "JPUIEditText.h"
#include "JPUIMixedMedia.h"

#include "CNComboBox.h"
#include "CNTextCtrl.h"
#include "JPUIControlType.h"
#include "QnMixedMediaInfo.h"
#include "QnMixedMediaSettings.h"

#include <wx/app.h>
#include <wx/timer.h>

#include <functional>
#include <memory>

class MixedMediaDialogsTest : public JobWindowTest
{
protected:
    // The owner's controls go before their UI session, as a window's do.
    void TearDown() override
    {
        Frame().DestroyChildren();
        JobWindowTest::TearDown();
    }

    // The server session with the jobs, no window yet.
    void Connect(int jobs = 1)
    {
        std::vector<HostJob> list;
        for (int job = 0; job < jobs; ++job)
            list.push_back({std::to_wstring(401 + job), L"Job", {}});
        Begin(list, L"KRD", UIFixture("mixed-media-dialogs.ppd"), [](FakeHost::Scenario& host) {
            host.serverData.insert(host.serverData.rfind(L"</SDMData>"),
                                   paper_catalogs::CatalogData());
        });
    }

    JPFrame& Open(int jobs = 1)
    {
        Connect(jobs);
        JPFrame& frame = Build(1, [this](JPUISession&) {
            JPUIConfig& config = *GetJPUIConfig(m_id);
            config.m_nMMCoverDlgX = config.m_nMMCoverDlgY = -1;
            config.m_nMMPageRangeDlgX = config.m_nMMPageRangeDlgY = -1;
            config.m_nMMBlankDlgX = config.m_nMMBlankDlgY = -1;
            config.m_strCustomPageSize.clear();
        });
        frame.Hide(); // only the dialogs on the screen
        std::vector<int32_t> all;
        for (int job = 0; job < jobs; ++job)
            all.push_back(job);
        Model().SetSelectedJobs(all);
        return frame;
    }

    QnMixedMediaInfo& Feature() const { return *Model().GetMixedMediaInfo(); }
    QnMixedMediaSettings& Settings() const { return Feature().GetSettings(); }
    const MMSettingData& Current() const { return *Settings().GetSettingData(-1); }

    // The dialogs' owner, alone in the test frame.
    JPUIMixedMedia& Owner()
    {
        if (m_owner == nullptr) {
            m_owner = new JPUIMixedMedia(m_id, &Frame(), L"Mixed Media", /*standalone=*/true);
            auto* sizer = new wxBoxSizer(wxVERTICAL);
            sizer->Add(m_owner, wxSizerFlags(1).Expand());
            Frame().SetSizer(sizer);
            m_owner->EnableUIs(true);
            m_owner->SetUISettings();
        }
        return *m_owner;
    }
    // `act` runs inside the modal loop of the next dialog of the type that opens and must end
    // it; a dialog still open after ten seconds fails the test and is ended with wxID_ABORT.
    template <typename Dialog> class WhenShown
    {
    public:
        explicit WhenShown(std::function<void(Dialog&)> act)
        {
            wxTheApp->CallAfter([act] {
                if (Dialog* dialog = OpenDialog())
                    act(*dialog);
                else
                    ADD_FAILURE() << "no dialog is open";
            });
            m_watchdog.Bind(wxEVT_TIMER, [](wxTimerEvent&) {
                if (Dialog* dialog = OpenDialog()) {
                    ADD_FAILURE() << "the dialog is still open";
                    dialog->EndModal(wxID_ABORT);
                }
            });
            m_watchdog.StartOnce(10000);
        }

    private:
        static Dialog* OpenDialog()
        {
            for (wxWindow* window : wxTopLevelWindows) {
                auto* dialog = dynamic_cast<Dialog*>(window);
                if (dialog != nullptr && dialog->IsModal())
                    return dialog;
            }
            return nullptr;
        }
        wxTimer m_watchdog;
    };

    int AddRange(const wchar_t* range, const Pairs& values = {{L"*MediaType", L"Gloss"}})
    {
        const int index = Feature().AddPageSetting(
            MMSettingPageRange, PropertiesOf(Settings(), MMSettingPageRange, values), range, false);
        EXPECT_GE(index, 0) << "range " << wxString(range);
        return index;
    }

    std::unique_ptr<JPDlgMMPageRange> RangeDialog(bool jobWide = false)
    {
        return std::make_unique<JPDlgMMPageRange>(m_id, &Frame(), &Owner(), jobWide);
    }

    // The kind, range and properties of the current setting at the index.
    struct Stored
    {
        enumMMSettingType kind = MMSettingNone;
        CStdStr<wchar_t> range;
        Pairs properties;
    };
    Stored At(int index) const
    {
        Stored stored;
        Feature().GetSetting(index, stored.kind, stored.properties, stored.range, -1);
        return stored;
    }
    static CStdStr<wchar_t> Value(const Pairs& properties, const wchar_t* key)
    {
        return StrUtl::GetValue(properties, key);
    }

    static std::wstring Text(const Pairs& properties)
    {
        std::wstring text;
        for (const KeyValue& pair : properties)
            text += pair.key + L"=" + pair.value + L";";
        return text;
    }
    // The text a control shows.
    static wxString Shown(UIBase* ui)
    {
        wxString text;
        if (ui != nullptr)
            ui->GetUISelection(text);
        return text;
    }
    // The user picks the shown text in the dialog's control.
    static void Pick(JPDlgMixedMedia& dialog, UIBase* ui, const wxString& text)
    {
        ASSERT_NE(ui, nullptr);
        ui->SetUISelection(text);
        ASSERT_EQ(Shown(ui), text);
        wxCommandEvent event(wxEVT_CHOICE, ui->GetUIId());
        event.SetEventObject(ui->GetUIHandle());
        dialog.GetEventHandler()->ProcessEvent(event);
    }
    // The user types into the dialog's "PageRange" field.
    static void Type(JPDlgMixedMedia& dialog, const wxString& text)
    {
        UIBase* field = dialog.GetUIBaseFromKeyword(L"PageRange", 0);
        ASSERT_NE(field, nullptr);
        field->SetUISelection(text);
        dialog.OnUIEvents(field->GetUIId());
    }
    static wxWindow* RangeEntry(JPDlgMixedMedia& dialog)
    {
        UIBase* field = dialog.GetUIBaseFromKeyword(L"PageRange", 0);
        return field != nullptr ? field->GetUIHandle() : nullptr;
    }
    static UIBase* Button(JPDlgMixedMedia& dialog, int id) { return dialog.GetUIBaseFromUIId(id); }
    static wxString ButtonLabel(JPDlgMixedMedia& dialog, int id)
    {
        UIBase* button = Button(dialog, id);
        return button != nullptr ? wxStripMenuCodes(button->GetUIHandle()->GetLabel())
                                 : wxString();
    }

    JPUIMixedMedia* m_owner = nullptr; // child of the test frame
};
