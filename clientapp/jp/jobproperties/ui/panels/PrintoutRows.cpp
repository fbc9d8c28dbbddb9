#include "PrintoutRows.h"

#include "UILanguageManager.h"

namespace {

const char* const GroupRowStart = "<tr bgcolor='#EAEAEA'>\n";
const char* const GroupCellStart =
    "<td width='100%' nowrap><font color='#333366' size='2'><strong>\n";
const char* const GroupCellEnd = "</strong></font></td>\n";
const char* const GroupRowEnd = "</tr>\n";
const char* const SubHeaderRowStart = "<tr bgcolor='#FFFFFF'>\n";
const char* const SubHeaderCellStart =
    "<td nowrap valign='top' bgcolor='#EAEAEA' ><font size='2'><strong><font color='#333366' "
    "size='2'></font><font size='2'><strong>&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;</strong>"
    "</font><font color='#333366'>\n";
const char* const SubHeaderCellEnd = "</font></strong></font></td>\n";
const char* const RowEnd = "</tr>";
const char* const RowStart = "<tr>\n";
const char* const DeepCellStart =
    "<td nowrap bgcolor='#FFFFFF' ><font size='2'><strong><span ><strong></strong></span>"
    "</strong></font><font color='#333366' size='2'>&nbsp;</font><font size='2'><strong>"
    "&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;\n";
const char* const FlatCellStart =
    "<td nowrap bgcolor='#FFFFFF' ><font color='#333366' size='2'>&nbsp;</font><font size='2'>"
    "<strong>&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;\n";
const char* const NameEnd = "</strong> ";
const char* const SmallStart = "<font size='1'>\n";
const char* const SmallEnd = "</font>\n";
const char* const CellEnd = "</font></td>\n";
const char* const Separator = "-----------------------------------------";

} // namespace

void PrintoutRows::AppendGroup(wxString& html, const wxString& title)
{
    html << GroupRowStart << GroupCellStart << Escape(title) << GroupCellEnd << GroupRowEnd;
}

void PrintoutRows::AppendSubHeader(wxString& html, const wxString& name)
{
    html << SubHeaderRowStart << SubHeaderCellStart << Escape(name) << SubHeaderCellEnd << RowEnd;
}

void PrintoutRows::AppendOption(wxString& html, const wxString& name, const wxString& value,
                                bool deep, bool small)
{
    html << RowStart << (deep ? DeepCellStart : FlatCellStart) << Escape(name) << NameEnd;
    if (small)
        html << SmallStart << Escape(value) << SmallEnd;
    else
        html << Escape(value);
    html << CellEnd << RowEnd;
}

void PrintoutRows::AppendNoneDefined(wxString& html)
{
    html << RowStart << DeepCellStart << Escape(UILanguageManager::Localize1("none defined"))
         << RowEnd;
}

void PrintoutRows::AppendSeparator(wxString& html)
{
    html << RowStart << DeepCellStart << Separator << NameEnd << CellEnd << RowEnd;
}

wxString PrintoutRows::WithColon(const wxString& name)
{
    return name.Find(':') == wxNOT_FOUND ? name + ":" : name;
}

wxString PrintoutRows::Escape(const wxString& text)
{
    if (text.find_first_of("&<>") == wxString::npos)
        return text;
    wxString escaped;
    escaped.reserve(text.length());
    for (const wxUniChar c : text) {
        switch (c.GetValue()) {
        case '&':
            escaped << "&amp;";
            break;
        case '<':
            escaped << "&lt;";
            break;
        case '>':
            escaped << "&gt;";
            break;
        default:
            escaped << c;
        }
    }
    return escaped;
}
