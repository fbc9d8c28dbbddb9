#pragma once

// The booklet maker's controls over a UI session on tests/fixtures/ui/booklet-maker.ppd (or
// booklet-small.ppd) with the paper catalog of PaperCatalogs.h in the server's data, UI state,
// scripted constraint dialogs, the module's media dialogs answered through the harness, and one
// shown container in the test's frame that the controls are added to as a booklet page adds
// them.
#include "ModalTesting.h"
#include "PaperCatalogs.h"

#include "CNComboBox.h"
#include "JPCtrlData.h"
#include "JPDlgCustomPageSize.h"
#include "JPDlgPaperCatalog.h"
#include "JPJob.h"
#include "JPJobMediaDialogs.h"
#include "JobManager.h"

#include "QnControlInfo.h"
#include "QnModelResult.h"

#include <wx/checkbox.h>
#include <wx/choice.h>

#include <string>
#include <vector>

// Answers the paper catalog dialog: OK with the entry `mediaId`, or Cancel.
class AnswerPaperCatalog : public wxExpectModalBase<JPDlgPaperCatalog, AnswerPaperCatalog>
{
public:
    explicit AnswerPaperCatalog(const wchar_t* mediaId, int* opened = nullptr)
        : m_mediaId(mediaId), m_opened(opened)
    {}

protected:
    int OnInvoked(JPDlgPaperCatalog* dialog) const override
    {
        if (m_opened != nullptr)
            ++*m_opened;
        if (m_mediaId == nullptr)
            return JPMediaDialogs::ResultCancel;
        dialog->m_selectedKey = m_mediaId;
        return JPMediaDialogs::ResultOK;
    }

private:
    const wchar_t* m_mediaId; // null: Cancel
    int* m_opened;
};

// Answers the custom page size dialog: with a size the model's custom size becomes it (as typed)
// and the answer is OK; without one the dialog restores what it changed and the answer is
// Cancel. Records the dialog's start size.
class AnswerCustomSize : public wxExpectModalBase<JPDlgCustomPageSize, AnswerCustomSize>
{
public:
    AnswerCustomSize(long session, const wchar_t* size, CStdStr<wchar_t>* started = nullptr)
        : m_session(session), m_size(size), m_started(started)
    {}

protected:
    int OnInvoked(JPDlgCustomPageSize* dialog) const override
    {
        QnControlInfo& model = *GetControlData(static_cast<int32_t>(m_session))->GetControlInfo();
        if (m_started != nullptr)
            *m_started = model.GetCustomPageSizeSetting(-1);
        if (m_size == nullptr) {
            dialog->RestoreSettings(); // what the dialog's Cancel does
            return JPMediaDialogs::ResultCancel;
        }
        model.SetCustomPageSizeSetting(m_size);
        return JPMediaDialogs::ResultOK;
    }

private:
    long m_session;
    const wchar_t* m_size; // null: Cancel
    CStdStr<wchar_t>* m_started;
};

class BookletControlTest : public OptionContainerTest
{
protected:
    // The session's index; `catalog` puts the paper catalog into the server's data.
    long OpenBooklet(const std::string& fixture = "booklet-maker.ppd", int jobs = 1,
                     bool catalog = true, const std::wstring& controlScope = L"KRD")
    {
        m_id = Open(jobs, 1, fixture, controlScope,
                    catalog ? paper_catalogs::CatalogData() : std::wstring());
        m_container = AddContainer(m_id);
        m_container->SetSize(Frame().GetClientSize());
        std::vector<int32_t> all;
        for (int32_t job = 0; job < jobs; ++job)
            all.push_back(job);
        Model().SetJobSelected(all);
        Set(L"*PageSize", L"Letter");
        // The catalog entries become options of "*QnPCMID" once the catalog is read, as the
        // window's catalog selector reads it.
        JPPaperCatalog read;
        GetUIPaperCatalogInfo(m_id, &read);
        return m_id;
    }
    long Id() const { return m_id; }

    RecordingContainer* Container() const { return m_container; }
    // The control in the container, showing the model's value, laid out and drawn.
    template <typename Item> Item* Add(Item* item) { return AddShown(m_container, item); }

    void Set(const std::wstring& key, const std::wstring& value)
    {
        ASSERT_GE(Model().SetControlSetting(key, value), 0)
            << wxString(key) << " " << wxString(value);
    }
    // The document sizes of the session's jobs, in job order.
    void SetDocumentSizes(const std::vector<std::wstring>& sizes)
    {
        JobManager& jobs = Session().GetJobManager();
        for (std::size_t i = 0; i < sizes.size() && i < jobs.Jobs().size(); ++i)
            jobs.Jobs()[i]->m_strDocumentSize = sizes[i];
    }

    // The entry chosen as the toolkit reports a choice: selected, then its event goes up to the
    // container, which writes the control's value.
    static void Pick(wxChoice& list, int index)
    {
        list.SetSelection(index);
        wxCommandEvent event(wxEVT_CHOICE, list.GetId());
        event.SetEventObject(&list);
        event.SetInt(index);
        list.GetEventHandler()->ProcessEvent(event);
    }
    static void Pick(wxChoice& list, const wxString& text)
    {
        const int index = list.FindString(text, /*bCase=*/true);
        ASSERT_NE(index, wxNOT_FOUND) << text;
        Pick(list, index);
    }
    static void Tick(wxCheckBox& box, bool on)
    {
        box.SetValue(on);
        wxCommandEvent event(wxEVT_CHECKBOX, box.GetId());
        event.SetEventObject(&box);
        event.SetInt(on ? 1 : 0);
        box.GetEventHandler()->ProcessEvent(event);
    }

    static std::vector<std::string> Entries(const wxChoice& list)
    {
        std::vector<std::string> texts;
        for (unsigned int i = 0; i < list.GetCount(); ++i)
            texts.push_back(list.GetString(i).ToStdString());
        return texts;
    }
    // The positions the combo box refuses to select: its separator lines.
    static std::vector<int> Separators(const CNComboBox& combo)
    {
        std::vector<int> positions;
        for (unsigned int i = 0; i < combo.GetCount(); ++i) {
            if (!combo.IsSelectable(static_cast<int>(i)))
                positions.push_back(static_cast<int>(i));
        }
        return positions;
    }
    static std::string Selected(const wxChoice& list)
    {
        return list.GetSelection() == wxNOT_FOUND ? std::string("none")
                                                  : list.GetStringSelection().ToStdString();
    }

    JPJobMediaDialogs m_mediaDialogs; // the module's dialogs, answered through the harness

private:
    long m_id = -1;
    RecordingContainer* m_container = nullptr; // a child window of the test's frame
};
