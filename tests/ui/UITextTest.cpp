// The UI font and texts measured in real device contexts: widths are always compared with
// widths measured in the same context, never with numbers. The UI font is DejaVu Sans at 10
// points (UITestEnvironment).
#include "TestItems.h"

#include "EventPump.h"
#include "GuiTest.h"
#include "ModalTesting.h"
#include "StringTables.h"

#include "UIResourceManager.h"

#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/stattext.h>
#include <wx/tokenzr.h>

#include <string>

namespace {

// Tests how UIBase chooses fonts and how it shortens, pads, breaks and reports texts. SetUp makes
// a panel and a client device context prepared by UIBase::GetDC, and Width measures in that
// context, so expected widths come from the same font as the texts under test. Limits are derived
// from such widths, which keeps the cases independent of the pixel sizes of a font. Tests that
// need another language change global state through a scoped object, which puts it back at the end
// of each case.
class UITexts : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // A skip in the base SetUp returns only from that function, so it has to be asked for
        // here. After a skip, panel stays null and dc empty.
        if (IsSkipped())
            return;
        panel = new UIBase(&Frame(), wxEmptyString);
        dc = std::make_unique<wxClientDC>(panel);
        UIBase::GetDC(*dc, panel);
    }
    void TearDown() override
    {
        // A client device context must not outlive its window, so it goes before the base class
        // tears down.
        dc.reset();
        GuiTest::TearDown();
    }

    int Width(const wxString& text) { return dc->GetTextExtent(text).GetWidth(); }

    UIBase* panel = nullptr;
    std::unique_ptr<wxClientDC> dc;
};

// The UI face and encoding of a language for the life of the object.
class ScopedUIFace
{
public:
    explicit ScopedUIFace(wxLanguage language)
        : m_face(UIResourceManager::m_strUIFont), m_encoding(UIResourceManager::m_wxFontEncoding)
    {
        // The face and the encoding are static members that this call overwrites, so the
        // initialisers above have to save them first.
        UIResourceManager::SetUIFontInfo(language);
    }
    ~ScopedUIFace()
    {
        UIResourceManager::m_strUIFont = m_face;
        UIResourceManager::m_wxFontEncoding = m_encoding;
    }
    // A copy would restore the saved values a second time, possibly over a face set in between.
    ScopedUIFace(const ScopedUIFace&) = delete;
    ScopedUIFace& operator=(const ScopedUIFace&) = delete;

private:
    wxString m_face;
    wxFontEncoding m_encoding;
};

} // namespace

TEST_F(UITexts, TheUIFontIsNeverLargerThanAWindowsOwn)
{
    struct Case
    {
        int ownPoints; // 0: no window
        int points;
    };
    // The UI font has 10 points: a window with 8 keeps 8, one with 14 is capped at 10, and without
    // a window the 10 points stand.
    const Case cases[] = {{8, 8}, {10, 10}, {14, 10}, {0, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ownPoints);
        wxWindow* window = nullptr;
        if (c.ownPoints != 0) {
            window = new wxPanel(&Frame());
            window->SetFont(wxFont(wxFontInfo(c.ownPoints)));
        }
        const wxFont font = UIBase::GetUIFont(window);
        EXPECT_EQ(font.GetPointSize(), c.points);
        EXPECT_EQ(font.GetFaceName(), "DejaVu Sans");
        if (window != nullptr)
            window->Destroy();
    }
}

TEST_F(UITexts, EveryWindowOfATreeGetsTheFontCappedAtItsOwnSize)
{
    auto* parent = new wxPanel(&Frame());
    auto* small = new wxPanel(parent);
    auto* large = new wxTextCtrl(small, wxID_ANY);
    parent->SetFont(wxFont(wxFontInfo(12)));
    small->SetFont(wxFont(wxFontInfo(8)));
    large->SetFont(wxFont(wxFontInfo(14)));
    // With 11 points asked for, the parent goes from 12 to 11, small stays at 8 and large goes
    // from 14 to 11. As large is a child of small, it would end at 8 if the cap came from the
    // parent window instead of its own font.
    UIBase::SetAllWindowsFont(parent, wxFont(wxFontInfo(11).FaceName("DejaVu Serif")));
    EXPECT_EQ(parent->GetFont().GetPointSize(), 11);
    EXPECT_EQ(small->GetFont().GetPointSize(), 8) << "a parent does not pass its font on first";
    EXPECT_EQ(large->GetFont().GetPointSize(), 11);
    EXPECT_EQ(large->GetFont().GetFaceName(), "DejaVu Serif");
}

TEST_F(UITexts, EachLanguagesFaceNameDrawsInAnInstalledFace)
{
    const wxString sample = "Hamburgefonstiv 0123";
    // Measures in a context of its own, so the font of the shared dc stays as SetUp left it.
    const auto widthIn = [&](const wxString& face) {
        wxClientDC measuring(panel);
        measuring.SetFont(wxFont(wxFontInfo(10).FaceName(face)));
        return measuring.GetTextExtent(sample).GetWidth();
    };
    struct Case
    {
        wxLanguage language;
        const char* face;
        const char* drawnIn; // the installed face
    };
    // The Latin face is the Mac build's, which fontconfig replaces by the default sans face; the
    // Chinese and Japanese ones are installed (scripts/packages.txt).
    const Case cases[] = {
        {wxLANGUAGE_ENGLISH, "Lucida Grande", "DejaVu Sans"},
        {wxLANGUAGE_JAPANESE, "IPAPGothic", "IPAPGothic"},
        {wxLANGUAGE_CHINESE, "WenQuanYi Micro Hei", "WenQuanYi Micro Hei"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.face);
        // Lives for one pass of the loop, so each language starts from the original face.
        ScopedUIFace face(c.language);
        wxStaticText* label = UIBase::CreateStaticUI(&Frame(), sample, /*useUIFace=*/true);
        const wxFont font = label->GetFont();
        ASSERT_TRUE(font.IsOk());
        EXPECT_EQ(font.GetFaceName(), c.face);
        EXPECT_EQ(font.GetPointSize(), 10);
        wxClientDC measuring(label);
        measuring.SetFont(font);
        // A font reports the face name it was asked for even if another face is drawn. The width
        // tells which one is really used.
        EXPECT_EQ(measuring.GetTextExtent(sample).GetWidth(), widthIn(c.drawnIn));
        // If an expected face were missing, both sides of the comparison above would fall back to
        // the same substitute and still agree. A width different from the default face's rules
        // that out.
        if (std::string(c.drawnIn) != "DejaVu Sans") {
            EXPECT_NE(widthIn(c.drawnIn), widthIn("DejaVu Sans")) << "an installed face of its own";
        }
        label->Destroy();
    }
}

TEST_F(UITexts, LabelsShowEveryAmpersand)
{
    wxStaticText* label = UIBase::CreateStaticUI(&Frame(), "A&B", /*useUIFace=*/false);
    // In a wxWidgets label a single ampersand marks a mnemonic and a doubled one shows as one, so
    // the stored label is longer than the text the user sees.
    EXPECT_EQ(label->GetLabel(), "A&&B");
    EXPECT_EQ(label->GetLabelText(), "A&B") << "shown as it stands, no mnemonic";
    EXPECT_EQ(label->GetFont(), Frame().GetFont());
}

TEST_F(UITexts, DottedTextsKeepTheLongestPrefixThatFits)
{
    const wxString settings = "Output settings";
    const int full = Width(settings);
    struct Case
    {
        wxString text;
        int maxWidth;
        bool shortened;
    };
    const Case cases[] = {
        {settings, full + 1, false},
        {settings, full, true}, // exactly as wide is too wide
        {settings, full / 2, true},
        {settings, 1, true}, // one character and the dots stay
        {"O", 1, false},     // one character is never shortened
        // Kerned pairs and accents: the prefix is measured as it stands, not summed.
        {"AVAWAY Tôle Fine Art", Width("AVAWAY T"), true},
        {"Papier Épais Brillant Très Lourd", Width("Papier Épais") + 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + " into " + std::to_string(c.maxWidth));
        // GetDottedText shortens its argument in place, so each case works on a copy and keeps the
        // original for comparison.
        wxString text = c.text;
        ASSERT_EQ(UIBase::GetDottedText(*dc, text, c.maxWidth), c.shortened);
        if (!c.shortened) {
            EXPECT_EQ(text, c.text);
            continue;
        }
        ASSERT_TRUE(text.EndsWith("..."));
        const wxString kept = text.Left(text.length() - 3);
        ASSERT_TRUE(c.text.StartsWith(kept));
        // A single kept character may be wider than the limit together with the dots, as with a
        // limit of 1, so the fit is checked from two characters on.
        if (kept.length() > 1) {
            EXPECT_LT(Width(kept) + Width("..."), c.maxWidth);
        }
        // Dropping one character at a time would have stopped here: no longer prefix fits.
        for (std::size_t longer = kept.length() + 1; longer < c.text.length(); ++longer)
            EXPECT_GE(Width(c.text.Left(longer)) + Width("..."), c.maxWidth) << longer;
    }

    // In a control: measured with the UI font capped at the control's size.
    auto* control = new wxStaticText(panel, wxID_ANY, settings);
    // 8 points lie below the UI font's 10, so the cap takes effect and the control's widths differ
    // from those of dc.
    control->SetFont(wxFont(wxFontInfo(8)));
    wxClientDC controlDC(control);
    UIBase::GetDC(controlDC, control);
    // Slightly less than the whole text needs, so that shortening is certain.
    const int inControlWidth = controlDC.GetTextExtent(settings).GetWidth() - 4;
    ASSERT_LT(inControlWidth, full - 4) << "the control's font is smaller";
    wxString inControl = settings;
    wxString inContext = settings;
    // This overload gets only the control and has to find the font by itself. The result must
    // match the call below, which is given a context already prepared for the same control.
    ASSERT_TRUE(UIBase::GetDottedText(inControl, inControlWidth, control));
    UIBase::GetDottedText(controlDC, inContext, inControlWidth);
    EXPECT_EQ(inControl, inContext);
}

TEST_F(UITexts, SameWidthFillsEveryTextButTheWidestAndTheEmpty)
{
    wxArrayString texts;
    for (const char* text : {"Copies", "", "Two-Sided", "N"})
        texts.Add(text);
    // The array is changed in place: shorter texts get blanks at their end, and the width of the
    // widest text is returned.
    const int widest = panel->SetStringsSameWidth(texts);
    EXPECT_EQ(widest, Width("Two-Sided"));
    EXPECT_EQ(texts[1], "");
    EXPECT_EQ(texts[2], "Two-Sided");
    // Copies and N are the two texts that are padded; the empty one and the widest stay as they
    // were.
    for (const std::size_t i : {std::size_t{0}, std::size_t{3}}) {
        SCOPED_TRACE(texts[i]);
        EXPECT_TRUE(texts[i].StartsWith(i == 0 ? "Copies " : "N "));
        EXPECT_LE(Width(texts[i]), widest);
        // One more blank would pass the widest text, so the padding is as long as it can be.
        EXPECT_GT(Width(texts[i] + " "), widest);
    }
}

TEST_F(UITexts, TwoLinesBreakAtABlankOrWhereAWordOverflows)
{
    // The limit includes the blank after beta, so the first line can take both words and that
    // blank. The blank stays in front of the line break and gamma moves down.
    const int width = Width("alpha beta ");
    wxString words = "alpha beta gamma";
    ASSERT_TRUE(UIBase::SetTwoLines(panel, words, width, /*fillLeft=*/false));
    EXPECT_EQ(words, "alpha beta \ngamma");

    wxString fits = "alpha beta";
    EXPECT_FALSE(UIBase::SetTwoLines(panel, fits, width, false));
    EXPECT_EQ(fits, "alpha beta");

    const wxString word = "Unbreakableword";
    // The limit is the width of six letters of a word without a blank, so the break has to fall
    // inside the word.
    const int narrow = Width("Unbrea");
    wxString cut = word;
    ASSERT_TRUE(UIBase::SetTwoLines(panel, cut, narrow, false));
    const wxString first = cut.BeforeFirst('\n');
    EXPECT_TRUE(word.StartsWith(first));
    EXPECT_GT(Width(first), narrow) << "the overflowing character ends the first piece";
    // Without its last character the first piece fits again, so it runs over by one character and
    // no more.
    EXPECT_LE(Width(first.Left(first.length() - 1)), narrow);
    cut.Replace("\n", "");
    EXPECT_EQ(cut, word) << "nothing is lost";

    wxString right = "alpha beta gamma";
    // With fillLeft, blanks are put in front of each line until one more would pass the limit,
    // which the loop below checks line by line.
    ASSERT_TRUE(UIBase::SetTwoLines(panel, right, width + 2, /*fillLeft=*/true));
    for (const wxString& line : wxStringTokenize(right, "\n")) {
        SCOPED_TRACE(line);
        EXPECT_LE(Width(line), width + 2);
        EXPECT_GT(Width(" " + line), width + 2) << "filled to the right edge";
    }
}

TEST_F(UITexts, TheNumericErrorBoxNamesTheRangeAndTheField)
{
    struct Case
    {
        const char* what;
        wxLanguage table; // wxLANGUAGE_UNKNOWN: no string table
        bool asLongs;
        const char* message;
        const char* caption;
    };
    const Case cases[] = {
        {"English, long limits", wxLANGUAGE_UNKNOWN, true,
         "Numeric value must be between 1 and 999.", "Error: Copies"},
        {"English, text limits", wxLANGUAGE_UNKNOWN, false,
         "Numeric value must be between 0.5 and 10.0.", "Error: Copies"},
        {"German", wxLANGUAGE_GERMAN, true, "Der Zahlenwert muss zwischen 1 und 999 liegen.",
         "Fehler: Copies"},
        // A translation's own directives show as text: it is never used as a format.
        {"a translation with directives of its own", wxLANGUAGE_FRENCH, true,
         "Valeur hors limites 1-999 (%d%% %n)", "Erreur: Copies"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<ScopedStringTable> table;
        // The table must stay loaded while the box is built and shown. The pointer is declared
        // outside this block for that reason, and it releases the table at the end of the pass,
        // before the next language is loaded.
        if (c.table != wxLANGUAGE_UNKNOWN) {
            table = std::make_unique<ScopedStringTable>(c.table);
            ASSERT_TRUE(table->IsLoaded());
        }
        ShownMessage shown;
        // Long limits and text limits go to different overloads. The text ones must appear as
        // written, so 10.0 keeps its decimal.
        wxTEST_DIALOG(c.asLongs
                          ? UIBase::DisplayNumericErrorMessage(panel, "Copies", 1L, 999L)
                          : UIBase::DisplayNumericErrorMessage(panel, "Copies", "0.5", "10.0"),
                      ExpectMessage(shown));
        EXPECT_EQ(shown.message, c.message);
        EXPECT_EQ(shown.caption, c.caption);
        // Only these two flags are compared, so further style bits do not fail the test.
        EXPECT_EQ(shown.style & (wxOK | wxICON_ERROR), wxOK | wxICON_ERROR);
        EXPECT_EQ(shown.parent, wxGetTopLevelParent(panel)) << "the box is modal over the window";
    }
}
