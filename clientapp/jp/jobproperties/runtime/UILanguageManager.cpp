#include "UILanguageManager.h"

#include "Charset.h"

#include <wx/crt.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <shared_mutex>
#include <string_view>
#include <utility>

namespace {

struct LanguageFile
{
    wxLanguage language;
    const char* fileName;
    const char* charset; // iconv name
    const char* catalog; // folder of its catalog "jp" in the library folder
};

// Languages are matched by the toolkit's names; its numbering changed between versions.
const LanguageFile LanguageFiles[] = {
    {wxLANGUAGE_CHINESE, "qnlangsc.lan", "CP936", "zh_CN"},
    {wxLANGUAGE_CHINESE_SIMPLIFIED, "qnlangsc.lan", "CP936", "zh_CN"},
    {wxLANGUAGE_CHINESE_TRADITIONAL, "qnlangtc.lan", "CP950", "zh_TW"},
    {wxLANGUAGE_DANISH, "qnlangda.lan", "CP1252", "da"},
    {wxLANGUAGE_DUTCH, "qnlangdt.lan", "CP1252", "nl"},
    {wxLANGUAGE_FINNISH, "qnlangfi.lan", "CP1252", "fi"},
    {wxLANGUAGE_FRENCH, "qnlangfr.lan", "CP1252", "fr"},
    {wxLANGUAGE_GERMAN, "qnlangge.lan", "CP1252", "de"},
    {wxLANGUAGE_ITALIAN, "qnlangit.lan", "CP1252", "it"},
    {wxLANGUAGE_JAPANESE, "qnlangjp.lan", "CP932", "ja"},
    {wxLANGUAGE_NORWEGIAN_BOKMAL, "qnlangno.lan", "CP1252", "nb"},
    {wxLANGUAGE_NORWEGIAN_NYNORSK, "qnlangno.lan", "CP1252", "nb"},
    {wxLANGUAGE_PORTUGUESE_BRAZILIAN, "qnlangbp.lan", "CP1252", "pt_BR"},
    {wxLANGUAGE_RUSSIAN, "qnlangru.lan", "CP1251", "ru"},
    {wxLANGUAGE_RUSSIAN_UKRAINE, "qnlangru.lan", "CP1251", "ru"},
    {wxLANGUAGE_SPANISH, "qnlangsp.lan", "CP1252", "es"},
    {wxLANGUAGE_SWEDISH, "qnlangsv.lan", "CP1252", "sv"},
};

const LanguageFile* FindLanguageFile(wxLanguage language)
{
    for (const LanguageFile& file : LanguageFiles) {
        if (file.language == language)
            return &file;
    }
    return nullptr;
}

// English text (without '&' marks) to translation. With equal keys in a file the first counts.
struct StringTable
{
    std::shared_mutex mutex;
    std::map<std::wstring, std::wstring> entries; // guarded by mutex
    wxLanguage language = wxLANGUAGE_ENGLISH_US;  // guarded by mutex
};

StringTable& Table()
{
    static auto* table = new StringTable; // never destroyed: the control data empties it at exit
    return *table;
}

std::wstring Decode(std::string_view bytes, const char* charset)
{
    std::wstring text(bytes.size(), L'\0'); // no code page gives more characters than bytes
    text.resize(DecodeCharset(charset, bytes, text.data(), text.size()));
    UILanguageManager::ReplaceNewLine(text);
    return text;
}

// The next line of the buffer at `position`, cut at its first CR, skipping the empty lines that
// runs of LF leave; false at the end.
bool NextLine(std::string_view buffer, std::size_t& position, std::string_view& line)
{
    while (position < buffer.size() && buffer[position] == '\n')
        ++position;
    if (position >= buffer.size())
        return false;
    std::size_t end = buffer.find('\n', position);
    if (end == std::string_view::npos)
        end = buffer.size();
    line = buffer.substr(position, end - position);
    line = line.substr(0, line.find('\r'));
    position = end;
    return true;
}

std::map<std::wstring, std::wstring> ParseTable(std::string_view buffer, const char* charset)
{
    std::map<std::wstring, std::wstring> entries;
    std::size_t position = 0;
    std::string_view key;
    while (NextLine(buffer, position, key)) {
        std::string_view translation;
        if (!NextLine(buffer, position, translation))
            translation = {};
        entries.emplace(Decode(key, charset), Decode(translation, charset));
    }
    return entries;
}

#ifdef DECK_RECORD_MISSING_TEXTS
// Texts a loaded table did not translate, for the tests that look for texts the catalogs lack.
struct MissingTexts
{
    // Enough for every text of the module and of a few description files; later ones are
    // dropped rather than let a long run grow the record without bound.
    static constexpr std::size_t MaxTexts = 4096;

    std::mutex mutex;
    std::vector<wxString> texts; // guarded by mutex
};

MissingTexts& Missing()
{
    static auto* missing = new MissingTexts; // never destroyed: look-ups may come at exit
    return *missing;
}

// Texts without a letter (a separator, a number) are nothing a catalog translates.
bool HasLetter(const wxString& text)
{
    return std::any_of(text.begin(), text.end(), [](wxUniChar c) { return wxIsalpha(c); });
}

void RecordMissing(const wxString& text)
{
    if (!HasLetter(text))
        return;
    MissingTexts& missing = Missing();
    std::lock_guard<std::mutex> lock(missing.mutex);
    if (missing.texts.size() < MissingTexts::MaxTexts &&
        std::find(missing.texts.begin(), missing.texts.end(), text) == missing.texts.end())
        missing.texts.push_back(text);
}
#endif

// The translation of a text already without its marks; false when there is none.
bool Lookup(const wxString& text, wxString& translation)
{
    StringTable& table = Table();
    std::shared_lock<std::shared_mutex> lock(table.mutex);
    auto entry = table.entries.find(text.ToStdWstring());
    if (entry == table.entries.end()) {
#ifdef DECK_RECORD_MISSING_TEXTS
        if (!table.entries.empty())
            RecordMissing(text);
#endif
        return false;
    }
    translation = wxString(entry->second);
    return true;
}

} // namespace

wxString UILanguageManager::GetLanFileName(wxLanguage language)
{
    const LanguageFile* file = FindLanguageFile(language);
    return file != nullptr ? wxString(file->fileName) : wxString();
}

wxString UILanguageManager::GetCatalogName(wxLanguage language)
{
    const LanguageFile* file = FindLanguageFile(language);
    return file != nullptr ? wxString(file->catalog) : wxString();
}

bool UILanguageManager::ReadFileIntoBuffer(const wxString& path, std::string& bytes)
{
    std::ifstream file(path.fn_str(), std::ios::binary);
    if (!file)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return !file.bad();
}

std::size_t UILanguageManager::ReplaceNewLine(std::wstring& text)
{
    std::size_t written = 0;
    for (std::size_t read = 0; read < text.size(); ++read, ++written) {
        if (text[read] == L'\\' && read + 1 < text.size() && text[read + 1] == L'n') {
            text[written] = L'\n';
            ++read;
        } else {
            text[written] = text[read];
        }
    }
    text.resize(written);
    return written;
}

bool UILanguageManager::LoadStringTable(const wxString& folder, wxLanguage language)
{
    DeleteStringTable();
    const LanguageFile* file = FindLanguageFile(language);
    if (file == nullptr)
        return false;
    std::string bytes;
    if (!ReadFileIntoBuffer(folder + "/" + file->fileName, bytes))
        return false;
    std::map<std::wstring, std::wstring> entries = ParseTable(bytes, file->charset);
    StringTable& table = Table();
    std::unique_lock<std::shared_mutex> lock(table.mutex);
    table.entries = std::move(entries);
    table.language = language;
    return true;
}

void UILanguageManager::DeleteStringTable()
{
    StringTable& table = Table();
    std::unique_lock<std::shared_mutex> lock(table.mutex);
    table.entries.clear();
    table.language = wxLANGUAGE_ENGLISH_US;
}

wxLanguage UILanguageManager::GetLanguage()
{
    StringTable& table = Table();
    std::shared_lock<std::shared_mutex> lock(table.mutex);
    return table.language;
}

bool UILanguageManager::HasStringTable()
{
    StringTable& table = Table();
    std::shared_lock<std::shared_mutex> lock(table.mutex);
    return !table.entries.empty();
}

wxString UILanguageManager::Localize1(const wxString& text)
{
    wxString key = text;
    RemoveAmp(key);
    wxString translation;
    return Lookup(key, translation) ? translation : key;
}

wxString UILanguageManager::Localize(const wxString& text)
{
    wxString key = text;
    RemoveAmp(key);
    wxString translation;
    return Lookup(key, translation) ? translation : text;
}

#ifdef DECK_RECORD_MISSING_TEXTS
std::vector<wxString> UILanguageManager::TakeMissingTexts()
{
    MissingTexts& missing = Missing();
    std::lock_guard<std::mutex> lock(missing.mutex);
    return std::exchange(missing.texts, {});
}
#endif

void UILanguageManager::AddAmp(wxString& text)
{
    text.Replace("&", "&&");
}

void UILanguageManager::RemoveAmp(wxString& text)
{
    wxString kept;
    kept.reserve(text.length());
    for (auto it = text.begin(); it != text.end(); ++it) {
        if (*it != '&') {
            kept += *it;
            continue;
        }
        auto next = it + 1;
        if (next != text.end() && *next == '&') {
            kept += '&';
            it = next;
        }
    }
    text = kept;
}

wxString WithoutMnemonic(const wxString& label)
{
    wxString text = label;
    for (size_t open = text.find("(&"); open != wxString::npos; open = text.find("(&", open)) {
        const bool marksOne = open + 3 < text.length() && text[open + 2] != '&' &&
                              text[open + 3] == ')';
        if (marksOne)
            text.erase(open, 4);
        else
            open += 2;
    }
    UILanguageManager::RemoveAmp(text);
    return text;
}
