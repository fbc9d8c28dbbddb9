#pragma once

// The booklet maker's pages over a UI session on tests/fixtures/ui/booklet-pages.ppd: the
// harness's booklet controls fixture with the page in the test's frame instead of the plain
// container.
#include "BookletControls.h"

#include "BmUIAdvanced.h"
#include "BmWrapTypeCoverGroupControl.h"

#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/window.h>

#include <algorithm>

// Keys of the booklet tests' description files.
inline const wchar_t* const Booklet = L"*QnRIPBooklet";
inline const wchar_t* const CoverOn = L"*QnBookCoverEnabled";
inline const wchar_t* const InType = L"*QnBookCoverInType";

class BookletPageTest : public BookletControlTest
{
protected:
    // The session, the settings written in order.
    void OpenPages(const std::vector<KeyValue>& settings = {})
    {
        OpenBooklet("booklet-pages.ppd");
        Container()->Hide();
        // The server's data names no installed options; the third tray is not installed.
        ASSERT_GE(Model().SetControlCurrentSetting(L"*QnTray3Unit", L"NotInstalled"), 0);
        for (const KeyValue& setting : settings)
            Set(setting.key, setting.value);
    }
    // The advanced page as the dialog shows it: loaded from the model, refreshed, laid out.
    BmUIAdvanced* AddAdvanced()
    {
        auto* page = new BmUIAdvanced(Id(), &Frame(), /*defer=*/false);
        Show(page);
        return page;
    }
    void Show(BmGroupControlBase* page)
    {
        page->SetUISettings();
        page->UpdateUIs();
        const wxSize size = page->GetSizer()->GetMinSize();
        Frame().SetClientSize(size);
        page->SetSize(size);
        page->Layout();
        PumpEvents();
    }
    // The page as the wizard builds and shows it: the advanced page's type control handed over,
    // built, then loaded from the model and refreshed.
    template <typename Page> Page* AddPage(Page* page)
    {
        m_advanced = AddAdvanced();
        m_advanced->Hide();
        page->SetTypeControl(m_advanced->GetTypeControl());
        page->CreateUIs(Id());
        if (dynamic_cast<BmWrapTypeCoverGroupControl*>(page) == nullptr &&
            dynamic_cast<BmTypeGroupControl*>(page) != nullptr) {
            page->AddUIBase(m_advanced->GetUIBaseFromKeyword(page->GetPaperSizeKey()),
                            /*inDialog=*/false);
        }
        Show(page);
        return page;
    }
    // The item of the key on the page, as its class.
    template <typename Item = JPUIBase>
    static Item* Find(BmGroupControlBase* page, const wchar_t* key)
    {
        return dynamic_cast<Item*>(page->GetUIBaseFromKeyword(CStdStr<wchar_t>(key)));
    }
    // Whether the two bitmaps show the same pixels.
    static bool SameImage(const wxBitmap& a, const wxBitmap& b)
    {
        if (!a.IsOk() || !b.IsOk() || a.GetSize() != b.GetSize())
            return false;
        const wxImage left = a.ConvertToImage();
        const wxImage right = b.ConvertToImage();
        const std::size_t bytes = static_cast<std::size_t>(left.GetWidth()) * left.GetHeight() * 3;
        return std::equal(left.GetData(), left.GetData() + bytes, right.GetData());
    }
    // Whether `framed` is `plain` with a frame round it: the two differ near each of the four
    // edges and nowhere further than `band` logical pixels from an edge.
    static bool FramedAlike(const wxBitmap& plain, const wxBitmap& framed, int band)
    {
        if (!plain.IsOk() || !framed.IsOk() || plain.GetSize() != framed.GetSize())
            return false;
        const wxImage a = plain.ConvertToImage();
        const wxImage b = framed.ConvertToImage();
        const int edge = static_cast<int>(band * plain.GetScaleFactor());
        const int width = a.GetWidth();
        const int height = a.GetHeight();
        bool left = false, right = false, top = false, bottom = false;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                if (a.GetRed(x, y) == b.GetRed(x, y) && a.GetGreen(x, y) == b.GetGreen(x, y) &&
                    a.GetBlue(x, y) == b.GetBlue(x, y))
                    continue;
                const bool nearLeft = x < edge, nearRight = x >= width - edge;
                const bool nearTop = y < edge, nearBottom = y >= height - edge;
                if (!nearLeft && !nearRight && !nearTop && !nearBottom)
                    return false;
                left |= nearLeft;
                right |= nearRight;
                top |= nearTop;
                bottom |= nearBottom;
            }
        }
        return left && right && top && bottom;
    }
    static bool IsShown(BmGroupControlBase* page, const wchar_t* key)
    {
        const JPUIBase* item = Find(page, key);
        return item != nullptr && item->IsShown();
    }
    // The entry chosen in the item's combo box as the user chooses it.
    static void Choose(BmGroupControlBase* page, const wchar_t* key, const wxString& entry)
    {
        auto* combo = Find<JPUIComboBox>(page, key);
        ASSERT_NE(combo, nullptr) << wxString(key);
        Pick(*combo->GetComboBoxHandle(), entry);
    }
    // The item's check box ticked or cleared as the user does it.
    static void TickItem(BmGroupControlBase* page, const wchar_t* key, bool on)
    {
        JPUIBase* item = Find(page, key);
        ASSERT_NE(item, nullptr) << wxString(key);
        auto* box = dynamic_cast<wxCheckBox*>(item->FindWindow(item->GetUIId()));
        ASSERT_NE(box, nullptr);
        Tick(*box, on);
    }

    BmUIAdvanced* m_advanced = nullptr; // a child window of the frame, hidden, after AddPage
};
