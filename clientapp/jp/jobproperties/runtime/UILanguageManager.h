#pragma once

#include <wx/intl.h>
#include <wx/string.h>

#include <string>
#include <vector>

// The process-wide table that translates the module's English texts: loaded from the language
// file of one language ("qnlang" + a code + ".lan" in the library folder), looked up by the
// English text without its '&' marks. Any thread may look up while another loads: the table is
// guarded by a reader-writer lock.
//
// Language file: lines separated by LF (runs of LF count as one), each cut at its first CR,
// taken in pairs of English key and translation; "\n" written as two characters stands for a
// line break. Both lines are decoded with the language's Windows code page: 1252 for the
// western languages, 936 (simplified Chinese), 950 (traditional Chinese), 932 (Japanese) and
// 1251 (Russian).
class UILanguageManager
{
public:
    virtual ~UILanguageManager() = default;

    // The language file's name; empty for a language without one (English among them).
    static wxString GetLanFileName(wxLanguage language);
    // The language's folder of the message catalog "jp" in the library folder, a catalog
    // language name ("de", "zh_CN"); empty for a language without a table.
    static wxString GetCatalogName(wxLanguage language);
    // The whole file; false when it cannot be read.
    static bool ReadFileIntoBuffer(const wxString& path, std::string& bytes);
    // Replaces every backslash followed by 'n' with a line break, in place; the new length.
    static std::size_t ReplaceNewLine(std::wstring& text);

    // Replaces the table with the language's file in `folder`; false, leaving the table empty,
    // when the language has no file or the file cannot be read.
    static bool LoadStringTable(const wxString& folder, wxLanguage language);
    static void DeleteStringTable();
    static bool HasStringTable();
    // The language of the loaded table: the language the window shows; US English when no table
    // is loaded.
    static wxLanguage GetLanguage();

    // The translation of the text without its '&' marks; that text itself when there is none.
    static wxString Localize1(const wxString& text);
    // The translation of the text without its '&' marks; the text unchanged when there is none.
    static wxString Localize(const wxString& text);

    // Builds with DECK_RECORD_MISSING_TEXTS only (the tests'; the module has no such record):
    // the texts without their '&' marks that a look-up found no translation for while a table
    // was loaded, since the last call, each once, in the order first asked.
    static std::vector<wxString> TakeMissingTexts();

    // Doubles every '&', so that the toolkit shows it.
    static void AddAmp(wxString& text);
    // Removes each single '&'; "&&" leaves one '&'.
    static void RemoveAmp(wxString& text);
};

// The module's translation of one of its own English texts, as the window shows it
// (UILanguageManager::Localize1). Code translates its literal texts with this call, so that the
// text extraction (scripts/extract_texts.py) finds each of them at the call.
inline wxString Tr(const wxString& english)
{
    return UILanguageManager::Localize1(english);
}

// A translated label for a place that takes no mnemonic (a choice item, a tooltip, a title,
// drawn text): without its '&' marks ("&&" leaves one '&'), and without a mnemonic written
// after the text as "(&X)", as the Chinese and Japanese catalogs write it.
wxString WithoutMnemonic(const wxString& label);
