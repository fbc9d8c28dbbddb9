// Every text of the Chinese and Japanese catalogs as a label of the job window draws it: in the
// window's UI font, laid out by Pango under desktop languages other than the window's. Pango
// takes each character from the first font of the face's fallback list that has it, and that list
// follows the desktop's language when the face asked for is not installed: a Chinese word then
// mixed the Japanese IPAGothic and WenQuanYi, and Latin letters came from DejaVu Sans. Each text
// must be drawn in one face, the same for the whole catalog.
#include "JobWindow.h"
#include "StringTables.h"

#include <wx/stattext.h>

#include <dlfcn.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Pango and GTK as the toolkit has loaded them into the process. The build has no Pango headers
// (libpango1.0-dev would pull newer GLib packages than the toolkit's): the calls, and the leading
// members of PangoGlyphItem, PangoItem and PangoAnalysis that lead to a run's font, are declared
// here as Pango 1's public interface gives them.
namespace pango {

struct Analysis
{
    void* shapeEngine;
    void* langEngine;
    void* font; // PangoFont*; members the test does not read follow
};

struct Item
{
    int offset; // in bytes of the layout's text
    int length;
    int numChars;
    Analysis analysis;
};

struct GlyphItem
{
    Item* item; // members the test does not read follow
};

// The calls, each found by its name; `complete` tells whether every one was found.
struct Calls
{
    bool complete = true; // first: the members below find their calls in this order

    template <typename Function> Function* Find(const char* name)
    {
        void* symbol = dlsym(RTLD_DEFAULT, name);
        if (symbol == nullptr) {
            complete = false;
            ADD_FAILURE() << "no " << name << " in the process";
        }
        return reinterpret_cast<Function*>(symbol);
    }

    using Pointer = void*;
    Pointer (*createContext)(Pointer widget) =
        Find<Pointer(Pointer)>("gtk_widget_create_pango_context");
    void (*setLanguage)(Pointer context, Pointer language) =
        Find<void(Pointer, Pointer)>("pango_context_set_language");
    Pointer (*language)(const char* tag) = Find<Pointer(const char*)>("pango_language_from_string");
    Pointer (*newLayout)(Pointer context) = Find<Pointer(Pointer)>("pango_layout_new");
    Pointer (*fontFromString)(const char* description) =
        Find<Pointer(const char*)>("pango_font_description_from_string");
    void (*setFont)(Pointer layout, const void* description) =
        Find<void(Pointer, const void*)>("pango_layout_set_font_description");
    void (*freeFont)(Pointer description) = Find<void(Pointer)>("pango_font_description_free");
    void (*setText)(Pointer layout, const char* text,
                    int length) = Find<void(Pointer, const char*, int)>("pango_layout_set_text");
    Pointer (*iterator)(Pointer layout) = Find<Pointer(Pointer)>("pango_layout_get_iter");
    GlyphItem* (*run)(Pointer iterator) =
        Find<GlyphItem*(Pointer)>("pango_layout_iter_get_run_readonly");
    int (*nextRun)(Pointer iterator) = Find<int(Pointer)>("pango_layout_iter_next_run");
    void (*freeIterator)(Pointer iterator) = Find<void(Pointer)>("pango_layout_iter_free");
    Pointer (*describe)(Pointer font) = Find<Pointer(Pointer)>("pango_font_describe");
    const char* (*family)(const void* description) =
        Find<const char*(const void*)>("pango_font_description_get_family");
    void (*unref)(Pointer object) = Find<void(Pointer)>("g_object_unref");
};

} // namespace pango

// The faces Pango draws texts in: a label's font laid out as the label lays it out, under a
// desktop language given as a tag ("fr", "zh-cn").
class FacesOfTexts
{
public:
    FacesOfTexts(const pango::Calls& calls, wxWindow& label, const char* desktop)
        : m_calls(calls), m_context(calls.createContext(label.GetHandle()))
    {
        m_calls.setLanguage(m_context, m_calls.language(desktop));
        m_font = m_calls.fontFromString(label.GetFont().GetNativeFontInfoDesc().utf8_str());
    }
    ~FacesOfTexts()
    {
        m_calls.freeFont(m_font);
        m_calls.unref(m_context);
    }
    FacesOfTexts(const FacesOfTexts&) = delete;
    FacesOfTexts& operator=(const FacesOfTexts&) = delete;

    std::set<std::string> Of(const wxString& text) const
    {
        void* layout = m_calls.newLayout(m_context);
        m_calls.setFont(layout, m_font);
        const wxScopedCharBuffer utf8 = text.utf8_str();
        m_calls.setText(layout, utf8.data(), static_cast<int>(utf8.length()));
        std::set<std::string> faces;
        void* runs = m_calls.iterator(layout);
        do {
            const pango::GlyphItem* run = m_calls.run(runs);
            if (run == nullptr) // the end of a line
                continue;
            void* description = m_calls.describe(run->item->analysis.font);
            faces.insert(m_calls.family(description));
            m_calls.freeFont(description);
        } while (m_calls.nextRun(runs) != 0);
        m_calls.freeIterator(runs);
        m_calls.unref(layout);
        return faces;
    }

private:
    const pango::Calls& m_calls;
    void* m_context;
    void* m_font = nullptr;
};

std::string Joined(const std::set<std::string>& faces)
{
    std::string joined;
    for (const std::string& face : faces)
        joined += (joined.empty() ? "" : ", ") + face;
    return joined;
}

// The first shown label of the window, in the font the window gave its windows.
wxStaticText* FirstLabel(wxWindow& window)
{
    for (wxWindow* child : window.GetChildren()) {
        if (auto* label = dynamic_cast<wxStaticText*>(child); label != nullptr && label->IsShown())
            return label;
        if (wxStaticText* found = FirstLabel(*child))
            return found;
    }
    return nullptr;
}

class CatalogFaces : public JobWindowTest
{
};

} // namespace

TEST_F(CatalogFaces, EachChineseAndJapaneseTextIsDrawnInTheOneFaceOfItsCatalog)
{
    // English, French and Russian desktops, and the other two scripts' own.
    const char* const desktops[] = {"en-us", "fr-fr", "ru-ru", "ja-jp", "zh-cn", "zh-tw"};
    const pango::Calls calls;
    ASSERT_TRUE(calls.complete);
    for (const wxLanguage language :
         {wxLANGUAGE_CHINESE_SIMPLIFIED, wxLANGUAGE_CHINESE_TRADITIONAL, wxLANGUAGE_JAPANESE}) {
        const std::string catalog = ShippedCatalog(language);
        SCOPED_TRACE(catalog);
        const ScopedStringTable table(language, TableSource::Shipped);
        ASSERT_TRUE(table.IsLoaded());
        Begin({{L"401", L"Brochure", {}}});
        wxStaticText* label = FirstLabel(Build(1));
        ASSERT_NE(label, nullptr);
        std::vector<wxString> texts;
        for (const wxString& translation : ShippedTranslations(catalog))
            texts.push_back(WithoutMnemonic(translation)); // as a label shows it
        ASSERT_GT(texts.size(), 300u);
        std::map<std::string, int> textsOfFace; // over every desktop
        std::string mixed;
        int mixedCount = 0;
        for (const char* desktop : desktops) {
            const FacesOfTexts faces(calls, *label, desktop);
            for (const wxString& text : texts) {
                const std::set<std::string> drawn = faces.Of(text);
                if (drawn.size() == 1) {
                    ++textsOfFace[*drawn.begin()];
                } else if (++mixedCount <= 10) {
                    mixed += std::string("\n  ") + desktop + " desktop: \"" + text.utf8_string() +
                             "\" in " + Joined(drawn);
                }
            }
        }
        EXPECT_EQ(mixedCount, 0) << "texts drawn in more than one face, the first ten:" << mixed;
        std::set<std::string> catalogFaces;
        for (const auto& [face, count] : textsOfFace)
            catalogFaces.insert(face + " (" + std::to_string(count) + " texts)");
        EXPECT_EQ(textsOfFace.size(), 1u) << "faces of the texts drawn in one face: " << Joined(catalogFaces);
        TearDown();
        SetUp();
    }
}
