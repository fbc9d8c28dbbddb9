/*
 * Builds a two-column page of product facts, with text on the left and a picture on the right.
 * AddGroupControls hands over to CreateUIs, which takes the file name from the session's model and
 * adds the server table and link only when that model has a server. Each table value is asked from
 * the session's server as text, turned into display form by the static text rules and placed by
 * AddServerRow. The logo is drawn into a bitmap together with the product word, so it is one child
 * window.
 */
#include "JPAboutControls.h"

#include "JPHyperTextCtrl.h"

#include "JPCtrlData.h"
#include "JPServer.h"
#include "JPUISession.h"
#include "QnControlInfo.h"
#include "UIBase.h"
#include "UILanguageManager.h"
#include "UIResourceManager.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include <cerrno>
#include <cstdlib>
#include <limits>

namespace {

constexpr int TextIndent = 60;
constexpr int32_t OrvanLogo = 45;
constexpr int32_t DriverLogo = 44;
const char* const Version = "1.1.0.132";
const char* const LogoWord = "Driver";
const char* const AboutPicture = "about.png";

// Kinds of server information (slot 26).
enum ServerInfoKind : JPSERVERINFO
{
    ServerName = 0,
    ServerVersion = 1,
    DiskFree = 5,
    DiskTotal = 6,
    MemoryBytes = 7,
    ProductFamily = 11,
    ServerOS = 12,
    PclSupport = 13,
    PsSupport = 14,
    TintwellSupport = 15,
    MemoryPresent = 16,
};

// A label in bold, whatever font the window later gives all its texts.
class BoldText : public wxStaticText
{
public:
    // EscapeMnemonics keeps an ampersand in a server's text visible; a static text would otherwise
    // take it as the mark of a shortcut letter.
    BoldText(wxWindow* parent, const wxString& text)
        : wxStaticText(parent, wxID_ANY, wxControl::EscapeMnemonics(text))
    {
        // Sends the inherited font through the override below, so the label is bold from the start
        // and stays so when a parent sets a new font later.
        SetFont(GetFont());
    }
    bool SetFont(const wxFont& font) override { return wxStaticText::SetFont(font.Bold()); }
};

// Null when the session has no control data or no server, so callers must test the result before
// use.
const JPServer* ServerOf(long session)
{
    const JPUISession* owner = GetControlData(static_cast<int32_t>(session));
    return owner != nullptr ? owner->GetServer() : nullptr;
}

// The server's text of the kind; `fallback` when the server does not answer.
wxString ServerInfo(long session, JPSERVERINFO kind, const wxString& fallback)
{
    const JPServer* server = ServerOf(session);
    CStdStr<wchar_t> info;
    // An answer that succeeds with an empty text is returned as it is; the fallback stands in only
    // for a missing server or a failed call.
    if (server == nullptr || !server->GetServerInfo(kind, info))
        return fallback;
    return wxString(info);
}

} // namespace

JPAboutControls::JPAboutControls(long session, wxWindow* parent, const KeyValue& group)
    : JPGroupControls(session, parent, group, 0)
{
    SetBackgroundColour(*wxWHITE);
}

JPAboutControls::~JPAboutControls() = default;

void JPAboutControls::AddGroupControls()
{
    CreateUIs();
}

wxString JPAboutControls::ConvertServerYesNo(const wxString& text)
{
    // The module's catalog only: other catalogs of the process are in the desktop's language.
    return text.IsSameAs("yes", /*caseSensitive=*/false) ? wxGetTranslation("Yes", "jp")
                                                         : wxGetTranslation("No", "jp");
}

int32_t JPAboutControls::ReadNumber(const wxString& text)
{
    const std::string digits = text.utf8_string();
    errno = 0;
    // Parsing in 64 bits first lets the range be tested before the cast. "3000000000" fits a long
    // long and is then cut to 2147483647, "12 GB" stops at the blank and gives 12, and a text
    // without a leading number gives 0.
    const long long number = std::strtoll(digits.c_str(), nullptr, 10);
    if (number > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (number < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(number);
}

wxString JPAboutControls::GetDiskText(const wxString& free, const wxString& total)
{
    // A shift by 20 divides by 1048576 and drops the rest: "52428800" and "104857600" read as "50
    // / 100" before the unit. An empty text counts as 0.
    return wxString::Format("%d / %d ", ReadNumber(free) >> 20, ReadNumber(total) >> 20) +
           UILanguageManager::Localize1("GB");
}

wxString JPAboutControls::GetMemoryText(const wxString& kind16, const wxString* kind7)
{
    int32_t bytes = 0;
    // The first text acts as a gate: when it is empty the result stays 0, whatever the second
    // holds. Otherwise the second text is preferred, so "1" with "8388608" gives 8388608 >> 10 =
    // 8192, and "1" with null gives 0.
    if (!kind16.empty())
        bytes = ReadNumber(kind7 != nullptr ? *kind7 : kind16);
    return wxString::Format("%d ", bytes >> 10) + UILanguageManager::Localize1("MB");
}

void JPAboutControls::CreateUIs()
{
    std::vector<wxBoxSizer*> columns;
    CreateSizers(columns, 2);
    wxBoxSizer* text = columns[0];
    // The session must be live and have a model here, because both pointers are dereferenced
    // without a test. The sizers must also number at least two, as columns[0] and columns[1] are
    // used.
    const JPUISession& session = *GetControlData(static_cast<int32_t>(m_nSession));
    const QnControlInfo& model = *session.GetControlInfo();
    m_logo = CreateLogoUI();
    text->Add(m_logo, 0, wxLEFT, TextIndent);
    text->AddSpacer(10);
    text->Add(UIBase::CreateStaticUI(this, UILanguageManager::Localize1("Version") + ": " + Version,
                                     false),
              0, wxLEFT, TextIndent);
    text->Add(UIBase::CreateStaticUI(this,
                                     UILanguageManager::Localize1("Files") + ": " +
                                         wxString(model.GetPCFileName()),
                                     false),
              0, wxLEFT, TextIndent);
    if (model.HasServer()) {
        text->AddSpacer(10);
        text->Add(CreateServerInfoUI());
    }
    // This gap is there in both cases; with a server the next spacer doubles it to 60 pixels
    // between the table and the link.
    text->AddSpacer(30);
    if (model.HasServer()) {
        text->AddSpacer(30);
        text->Add(new JPHyperTextCtrl(
                      this, m_nSession,
                      UILanguageManager::Localize1("Click here to access Calder Utilities")),
                  0, wxLEFT, TextIndent);
        text->AddSpacer(4);
        text->Add(
            UIBase::CreateStaticUI(this,
                                   UILanguageManager::Localize1(
                                       "Check Calder Status, Download or upgrade useful tools."),
                                   false),
            0, wxLEFT, TextIndent);
    }
    m_picture = CreatePictureUI();
    columns[1]->Add(m_picture);
}

wxStaticBitmap* JPAboutControls::CreateLogoUI()
{
    const QnControlInfo& model =
        *GetControlData(static_cast<int32_t>(m_nSession))->GetControlInfo();
    return CreateBitmapUI(model.GetManufacturer() == L"Orvan" ? OrvanLogo : DriverLogo);
}

wxStaticBitmap* JPAboutControls::CreateBitmapUI(int32_t commonBitmap)
{
    // A logo that did not load counts as 0 by 0, so the picture shrinks to the word and its
    // margins instead of failing.
    const wxBitmap logo = GetGlobalData()->GetCommonBitmap(commonBitmap);
    const int width = logo.IsOk() ? logo.GetWidth() : 0;
    const int height = logo.IsOk() ? logo.GetHeight() : 0;
    const wxFont font(30, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false,
                      UIResourceManager::GetUIFontName(), UIResourceManager::GetUIFontEncoding());
    wxCoord textWidth = 0;
    wxCoord textHeight = 0;
    {
        // The word must be measured before the bitmap exists, because its size depends on the
        // text. The inner block ends the window's device context before the drawing starts.
        wxClientDC measure(this);
        measure.SetFont(font);
        measure.GetTextExtent(LogoWord, &textWidth, &textHeight);
    }
    const int pictureHeight = std::max(height, static_cast<int>(textHeight));
    const int top = (pictureHeight - height) / 2;
    // The extra 20 pixels are 10 on each side of the dividing line. A logo of 100 by 40 and a word
    // of 120 by 50 give a picture of 240 by 50, with the logo at y 5, the line at x 110 from y 5
    // to 45 and the word at x 120.
    wxBitmap picture(width + textWidth + 20, pictureHeight);
    wxMemoryDC dc(picture);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    if (logo.IsOk())
        dc.DrawBitmap(logo, 0, top, /*useMask=*/true);
    dc.SetPen(wxPen(*wxLIGHT_GREY, 1));
    dc.DrawLine(width + 10, top, width + 10, pictureHeight - top);
    dc.SetFont(font);
    dc.DrawText(LogoWord, width + 20, 0);
    // The bitmap has to be released from the memory context before a control may use it.
    dc.SelectObject(wxNullBitmap);
    return new wxStaticBitmap(this, wxID_ANY, picture);
}

wxFlexGridSizer* JPAboutControls::CreateServerInfoUI()
{
    auto* grid = new wxFlexGridSizer(2, 0, 30);
    AddServerRow(grid, "Server", ServerInfo(m_nSession, ServerName, wxString()), true);
    AddServerRow(grid, "Server Version", ServerInfo(m_nSession, ServerVersion, wxString()), false);
    AddServerRow(grid, "Product Family", ServerInfo(m_nSession, ProductFamily, wxString()), false);
    AddServerRow(grid, "Server OS", ServerInfo(m_nSession, ServerOS, wxString()), false);
    const struct
    {
        const char* label;
        ServerInfoKind kind;
    } yesNoRows[] = {
        {"PCL Support", PclSupport}, {"PS Support", PsSupport}, {"Tintwell", TintwellSupport}};
    for (const auto& row : yesNoRows) {
        // A server that does not answer gives the empty text, which reads as "No".
        AddServerRow(grid, row.label,
                     ConvertServerYesNo(ServerInfo(m_nSession, row.kind, wxString())), false);
    }
    AddServerRow(grid, "Disk Space",
                 GetDiskText(ServerInfo(m_nSession, DiskFree, wxString()),
                             ServerInfo(m_nSession, DiskTotal, wxString())),
                 false);
    const wxString present = ServerInfo(m_nSession, MemoryPresent, wxString());
    wxString memory;
    const JPServer* server = ServerOf(m_nSession);
    CStdStr<wchar_t> bytes;
    // The second value is asked for only when the first gave a text. `read` keeps a failed call
    // apart from an empty answer: a failure passes null and falls back to the first text, while an
    // empty answer counts as 0.
    const bool read =
        !present.empty() && server != nullptr && server->GetServerInfo(MemoryBytes, bytes);
    const wxString bytesText(bytes);
    AddServerRow(grid, "Memory", GetMemoryText(present, read ? &bytesText : nullptr), false);
    return grid;
}

void JPAboutControls::AddServerRow(wxFlexGridSizer* grid, const wxString& label,
                                   const wxString& value, bool bold)
{
    const wxString name = UILanguageManager::Localize1(label);
    wxStaticText* nameText =
        bold ? new BoldText(this, name) : UIBase::CreateStaticUI(this, name, false);
    wxStaticText* valueText =
        bold ? new BoldText(this, value) : UIBase::CreateStaticUI(this, value, false);
    // The grid fills its two columns in the order of the calls, so the name must be added just
    // before its value, and each row must add exactly two cells.
    grid->Add(nameText, 0, wxLEFT, TextIndent);
    grid->Add(valueText, 0, wxLEFT, TextIndent);
}

wxStaticBitmap* JPAboutControls::CreatePictureUI()
{
    const wxString path =
        wxString::FromUTF8(GetGlobalData()->GetLibraryFolder()) + "/" + AboutPicture;
    wxBitmap picture;
    {
        // The picture is outside input: a missing or broken file shows nothing, never a box.
        wxLogNull quiet;
        picture = UIResourceManager::LoadBitmapFromFile(path, wxString(), wxDefaultSize,
                                                        wxBITMAP_TYPE_PNG);
    }
    // The control is created even when no valid picture was loaded, so GetPicture gives a window
    // once the page is built.
    return new wxStaticBitmap(this, wxID_ANY, picture);
}
