#pragma once

// The paper catalog's views, table, dialog and selector over the job dialogs' device with a
// catalog of five entries in the server's data:
//   0 "Letter Plain"  Letter, plain,        tray 3, weight 80
//   1 "Tabloid Gloss" custom 842 x 1191,    gloss,  weight 10
//   2 "A4 Heavy"      A4, heavyweight,      tray 1, weight 9
//   3 "Letter Heavy"  Letter, heavyweight,          weight 120
//   4 "Wide Letter"   custom 620 x 792,     plain,  weight 80
// Short-edge two-sided printing forbids heavy paper, so it constrains entries 2 and 3.
#include "JobDialogs.h"

#include "JPDlgPaperCatalog.h"
#include "JPPCListCtrl.h"
#include "JPPaperCatalog.h"
#include "JPUIPaperCatalog.h"

#include <wx/listctrl.h>

#include <string>
#include <vector>

namespace paper_catalogs {

inline std::wstring Entry(const wchar_t* id, const wchar_t* name, const wchar_t* tray,
                          const wchar_t* pageSize, const wchar_t* dimension,
                          const wchar_t* mediaType, const wchar_t* weight)
{
    std::wstring entry = std::wstring(L"<PCMedia mid=\"") + id + L"\" name=\"" + name + L"\"";
    if (*tray != L'\0')
        entry += std::wstring(L" TrayNo=\"") + tray + L"\"";
    entry += std::wstring(L"><PCPPDKeyValue key=\"PageSize\" value=\"") + pageSize + L"\"/>" +
             L"<PCPPDKeyValue key=\"MediaType\" value=\"" + mediaType + L"\"/>" +
             L"<ColumnValue key=\"DescriptiveName\" value=\"" + name + L"\"/>";
    if (*tray != L'\0')
        entry += std::wstring(L"<ColumnValue key=\"TrayNo\" value=\"") + tray + L"\"/>";
    entry += std::wstring(L"<ColumnValue key=\"Weight\" value=\"") + weight + L"\"/>";
    if (*dimension != L'\0')
        entry += std::wstring(L"<ColumnValue key=\"Dimension\" value=\"") + dimension + L"\"/>";
    return entry + L"</PCMedia>";
}

inline std::wstring CatalogData()
{
    return L"<PaperCatalog Checksum=\"1\"><PCColumn value=\"DescriptiveName\" displayvalue=\"Name\"/>"
           L"<PCColumn value=\"TrayNo\" displayvalue=\"Tray\"/>"
           L"<PCColumn value=\"Weight\" displayvalue=\"Weight\"/>"
           L"<PCColumn value=\"Dimension\" displayvalue=\"Size\"/>" +
           Entry(L"pc-0", L"Letter Plain", L"3", L"Letter", L"", L"Plain", L"80") +
           Entry(L"pc-1", L"Tabloid Gloss", L"", L"CustomPageSize0", L"842 1191", L"Gloss", L"10") +
           Entry(L"pc-2", L"A4 Heavy", L"1", L"A4", L"", L"Heavyweight", L"9") +
           Entry(L"pc-3", L"Letter Heavy", L"", L"Letter", L"", L"Heavyweight", L"120") +
           Entry(L"pc-4", L"Wide Letter", L"", L"CustomPageSize0", L"620 792", L"Plain", L"80") +
           L"</PaperCatalog>\n";
}

// A click on the table's heading `column` (-1: right of the last heading).
inline void ClickHeading(JPPCListCtrl& list, int column)
{
    wxListEvent event(wxEVT_LIST_COL_CLICK, list.GetId());
    event.SetEventObject(&list);
    event.m_col = column;
    list.GetEventHandler()->ProcessEvent(event);
}

// The column menu's entry `id` chosen after a right-click on heading `column`.
inline void ChooseMenu(JPPCListCtrl& list, int column, int id)
{
    list.m_menuColumn = column;
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(&list);
    list.GetEventHandler()->ProcessEvent(event);
}

} // namespace paper_catalogs

class PaperCatalogTest : public JobDialogTest
{
protected:
    long OpenCatalog(int jobs = 1, JPUIScope scope = 1, const std::wstring& controlScope = L"KRD")
    {
        return Open(jobs, scope, controlScope, paper_catalogs::CatalogData());
    }
    // Entries 2 and 3 become constrained.
    void ConstrainHeavyPaper()
    {
        ASSERT_GE(Model().SetControlSetting(L"*Duplex", L"DuplexTumble"), 0);
    }
    void Fill(JPPaperCatalog& catalog) { GetUIPaperCatalogInfo(Id(), &catalog); }

    // The table's rows from the top: the cells of one column.
    static std::vector<wxString> ColumnTexts(const wxListCtrl& list, int column)
    {
        std::vector<wxString> texts;
        for (long row = 0; row < list.GetItemCount(); ++row)
            texts.push_back(list.GetItemText(row, column));
        return texts;
    }
    static std::vector<wxString> Headings(const JPPCListCtrl& list)
    {
        wxArrayString headers;
        list.GetHeaders(headers);
        return std::vector<wxString>(headers.begin(), headers.end());
    }
    // The image of a column's heading, -1 for none.
    static int HeadingImage(const wxListCtrl& list, int column)
    {
        wxListItem item;
        item.SetMask(wxLIST_MASK_IMAGE);
        list.GetColumn(column, item);
        return item.GetImage();
    }
};
