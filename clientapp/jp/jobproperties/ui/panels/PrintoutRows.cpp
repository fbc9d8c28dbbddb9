/*
 * Builds the printout's table rows by appending a fixed opening fragment, the escaped text and the
 * closing fragments to the caller's string. Each Append method writes one row and keeps no state,
 * so the order of the calls is the order of the rows.
 */
#include "PrintoutRows.h"

#include "HtmlText.h"
#include "UILanguageManager.h"

namespace {

// Quotes may stay as they are because the escaped texts are placed between tags, not inside an
// attribute value.
wxString Escaped(const wxString& text)
{
    return EscapeHtml(text, HtmlQuotes::Keep);
}

// Wide, so that appending them converts nothing.
const wchar_t* const GroupRowStart = L"<tr bgcolor='#EAEAEA'>\n";
const wchar_t* const GroupCellStart =
    L"<td width='100%' nowrap><font color='#333366' size='2'><strong>\n";
const wchar_t* const GroupCellEnd = L"</strong></font></td>\n";
const wchar_t* const GroupRowEnd = L"</tr>\n";
const wchar_t* const SubHeaderRowStart = L"<tr bgcolor='#FFFFFF'>\n";
const wchar_t* const SubHeaderCellStart =
    L"<td nowrap valign='top' bgcolor='#EAEAEA' ><font size='2'><strong><font color='#333366' "
    L"size='2'></font><font size='2'><strong>&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;</strong>"
    L"</font><font color='#333366'>\n";
const wchar_t* const SubHeaderCellEnd = L"</font></strong></font></td>\n";
const wchar_t* const RowEnd = L"</tr>";
const wchar_t* const RowStart = L"<tr>\n";
// Both option cell starts leave one font and one strong element open. NameEnd closes the strong
// and CellEnd the font and the cell, so the two starts are interchangeable but a changed fragment
// must keep that balance.
const wchar_t* const DeepCellStart =
    L"<td nowrap bgcolor='#FFFFFF' ><font size='2'><strong><span ><strong></strong></span>"
    L"</strong></font><font color='#333366' size='2'>&nbsp;</font><font size='2'><strong>"
    L"&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;\n";
const wchar_t* const FlatCellStart =
    L"<td nowrap bgcolor='#FFFFFF' ><font color='#333366' size='2'>&nbsp;</font><font size='2'>"
    L"<strong>&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;\n";
const wchar_t* const NameEnd = L"</strong> ";
const wchar_t* const SmallStart = L"<font size='1'>\n";
const wchar_t* const SmallEnd = L"</font>\n";
const wchar_t* const CellEnd = L"</font></td>\n";
const wchar_t* const Separator = L"-----------------------------------------";

} // namespace

void PrintoutRows::AppendGroup(wxString& html, const wxString& title)
{
    html << GroupRowStart << GroupCellStart << Escaped(title) << GroupCellEnd << GroupRowEnd;
}

void PrintoutRows::AppendSubHeader(wxString& html, const wxString& name)
{
    html << SubHeaderRowStart << SubHeaderCellStart << Escaped(name) << SubHeaderCellEnd << RowEnd;
}

// NameEnd ends the bold type before the value. The small font nests inside the cell's own font, so
// it has to be closed before CellEnd.
void PrintoutRows::AppendOption(wxString& html, const wxString& name, const wxString& value,
                                bool deep, bool small)
{
    html << RowStart << (deep ? DeepCellStart : FlatCellStart) << Escaped(name) << NameEnd;
    if (small)
        html << SmallStart << Escaped(value) << SmallEnd;
    else
        html << Escaped(value);
    html << CellEnd << RowEnd;
}

void PrintoutRows::AppendNoneDefined(wxString& html)
{
    html << RowStart << DeepCellStart << Escaped(UILanguageManager::Localize1("none defined"))
         << RowEnd;
}

void PrintoutRows::AppendSeparator(wxString& html)
{
    // No value follows here, so NameEnd serves only to close the bold type that the cell start
    // opened.
    html << RowStart << DeepCellStart << Separator << NameEnd << CellEnd << RowEnd;
}

wxString PrintoutRows::WithColon(const wxString& name)
{
    // A colon at any position counts: "Size" becomes "Size:", while "Size: wide" stays as it is.
    return name.Find(':') == wxNOT_FOUND ? name + ":" : name;
}
