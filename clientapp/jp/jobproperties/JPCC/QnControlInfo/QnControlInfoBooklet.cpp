// The booklet maker as the model sees it: its version, the controls it adds while the model
// initialises, which keywords of its option families the device uses, and per-job enabling.

#include "QnControlInfo.h"

#include "QnOptionControl.h"
#include "QnUnknownSetting.h"
#include "StrFmt.h"
#include "StrUtl.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <locale>
#include <sstream>

namespace {

// Sets up the booklet maker while the model initialises and later answers questions about booklet
// settings. InitBookletControls fixes m_bookletVersion first, because that number decides whether
// the extra controls and cover constraints are made at all. The later queries find controls by
// keyword and read either the current settings or those of one job. The cover size is worked out
// in hundredths of a point and turned into text only at the end.
const wchar_t* const BookletTypeKeyword = L"*QnRIPBooklet";
const wchar_t* const AutoSpineKeyword = L"*QnBookAutoSpine";
const wchar_t* const CoverEnabledKeyword = L"*QnBookCoverEnabled";
const wchar_t* const CoverSizeCatalogKeyword = L"*QnCoverSizePCMID";
const wchar_t* const BookletReduceKeyword = L"*QnBookletReduce";
const wchar_t* const LayoutGroup = L"FPLayout";
const wchar_t* const BookletSubGroup = L"FPBookletMaker";

constexpr int32_t BookletVersion2 = 20;
constexpr int32_t BookletVersion3 = 30;

// A length in hundredths of a point as points, in the stream's default form: at most six
// significant digits, no trailing zeros, '.' as the decimal point (612, 841.89).
CStdStr<wchar_t> PointsText(int32_t hundredths)
{
    std::wostringstream stream;
    // The classic locale keeps the decimal point a '.', where a global locale with a decimal comma
    // would give "841,89".
    stream.imbue(std::locale::classic());
    stream << static_cast<double>(hundredths) / 100.0;
    return stream.str();
}

// A number rounded half away from zero, held within the 32-bit range.
int32_t RoundToInt32(double number)
{
    const double rounded = std::round(number);
    // The negated comparison is also true for NaN, which compares false with everything. Both
    // range tests must come before the cast, since casting a double outside the 32-bit range is
    // undefined.
    if (!(rounded > std::numeric_limits<int32_t>::min()))
        return std::isnan(rounded) ? 0 : std::numeric_limits<int32_t>::min();
    if (rounded >= std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(rounded);
}

bool StartsWith(const std::wstring& text, const wchar_t* prefix)
{
    // A text shorter than the prefix compares unequal, so it needs no length test of its own.
    return text.compare(0, std::char_traits<wchar_t>::length(prefix), prefix) == 0;
}

} // namespace

void QnControlInfo::InitBookletVersion()
{
    // If both options are "True", version 2 wins; if neither is, m_bookletVersion keeps the value
    // it had.
    if (StrUtl::GetValue(m_specialOptions, L"*QnBookletMaker2") == L"True")
        m_bookletVersion = BookletVersion2;
    else if (StrUtl::GetValue(m_specialOptions, L"*QnBookletMaker3") == L"True")
        m_bookletVersion = BookletVersion3;
}

void QnControlInfo::InitBookletControls()
{
    InitBookletVersion();
    // Runs for every version, so it stands before the version test that ends the set-up for
    // anything below 30.
    CreateNupScaleFitConstraints();
    if (m_bookletVersion < BookletVersion3)
        return;
    SetBMDuplexConstraintAutoSolve();

    // A two-option automatic spine lists "True" first.
    if (QnOptionControl* autoSpine = FindOptionControl(AutoSpineKeyword)) {
        // Only the first key is examined: "False", "True" becomes "True", "False", while a list
        // that starts with another key stays as it is.
        const QnOption* first = autoSpine->GetOptionByOptionIndex(0);
        if (first != nullptr && first->GetKey() == L"False")
            (void)autoSpine->SwapOptoins(0, 1);
    }

    // A control from the description file is kept with its own options and state; only one made
    // here is hidden and disabled.
    if (FindQnControlFromKeyword(CoverEnabledKeyword) == nullptr) {
        QnControl* coverEnabled =
            CreateControl(LayoutGroup, UITypePickOne, L"",
                          KeyValue(CoverEnabledKeyword, L"Booklet Cover Enabled"), false);
        (void)CreateControlOptions(CoverEnabledKeyword,
                                   {KeyValue(L"False", L""), KeyValue(L"True", L"")}, false);
        if (coverEnabled != nullptr) {
            coverEnabled->SetInternal(true);
            coverEnabled->SetHidden(true);
            coverEnabled->SetInitiallyEnabled(false);
            coverEnabled->SetEnabled(false);
        }
    }

    QnControl* coverSizeCatalog =
        CreateControl(LayoutGroup, UITypeNote, L"",
                      KeyValue(CoverSizeCatalogKeyword, L"Cover Size Paper catalog"), false);
    if (QnSettingControl* catalog = ToSettingControl(coverSizeCatalog)) {
        catalog->SetHidden(true);
        catalog->SetResettable(false);
        (void)catalog->SetPPDDefault(L"-1", L"");
    }

    // Both calls cope with a device that lacks the cover controls, so no test is needed here.
    CreateBookletCoverTrayConstraints();
    CreateBookletCoverInTypeConstraints();

    if (QnControl* reduce = FindQnControlFromKeyword(BookletReduceKeyword))
        reduce->AddFlags(L"ForceSaveBM");
}

bool QnControlInfo::IsBookletJob(int32_t job) const
{
    KeyValue booklet(BookletTypeKeyword, L"");
    const int32_t read = GetJobOrCurrentSetting(job, booklet);
    if (read != kModelResultOk || booklet.value == L"False")
        return false;
    // The name itself is dropped. The lookup serves as a test that the value is an option of the
    // booklet control, so a setting with an unlisted key does not count as a booklet.
    CStdStr<wchar_t> name;
    return GetControlOptionNameFromKey(booklet.key, booklet.value, name, job) == kModelResultOk;
}

// Gives the cover sheet as "width height" in points, the width being two page widths plus the
// spine. For a 612 x 792 sheet whose feed direction is not "1", the sides are swapped, and a spine
// of 250 thousandths adds 25 hundredths: 2 * 61200 + 25 = 122425, giving "1224.25 792".
CStdStr<wchar_t> QnControlInfo::GetBookletSizeDefaultSetting(
    bool withSpine, const CStdStr<wchar_t>& documentPageSize, int32_t job) const
{
    KeyValue paper(GetBookletMakerPaperSizeKey(), L"");
    // Job -1 stands for the current settings. Only there is the document's page size put in for an
    // unknown or "SameAsPageSize" value; a job's value is used as read.
    if (job == -1) {
        (void)GetControlCurrentSetting(paper.key, paper.value);
        if (IsUnknownSetting(paper.value) || paper.value == L"SameAsPageSize")
            paper.value = documentPageSize;
    } else {
        (void)GetJobControlSetting(job, paper);
    }
    int32_t width = 0;
    int32_t height = 0;
    if (GetPaperSizeDimension(paper.value, width, height, L"Point") != kModelResultOk)
        width = height = 0;
    // A paper fed long edge first lies across the booklet: the sheet's height is its width.
    if (paper.value != GetCustomPageSizeOptionKey() && !IsCustomPrintSizeOptionKey(paper.value) &&
        StrUtl::GetValue(m_paperFeedDirections, paper.value.c_str()) != L"1")
        std::swap(width, height);

    int32_t spine = 0;
    if (withSpine) {
        KeyValue spineSetting(GetBookSpineKey(), L"");
        (void)GetJobOrCurrentSetting(job, spineSetting);
        double thousandths = 0;
        StrFmt::GetNumber(spineSetting.value, thousandths);
        // The number is rounded first and the division then truncates, so 1259 thousandths become
        // 125 hundredths.
        spine = RoundToInt32(thousandths) / 10;
    }
    // 32-bit arithmetic, and an unsigned comparison with the largest cover width; a device
    // without a custom cover size has the largest width 0, which bounds nothing.
    uint32_t cover = 2u * static_cast<uint32_t>(height) + static_cast<uint32_t>(spine);
    const auto widest = static_cast<uint32_t>(m_coverWidthMax);
    if (widest != 0 && widest < cover)
        cover = widest;
    return PointsText(static_cast<int32_t>(cover)) + L" " + PointsText(width);
}

bool QnControlInfo::IsBookletKey(const std::wstring& keyword) const
{
    return ControlHasSubGroup(keyword, BookletSubGroup);
}

// Without a booklet control the caller's list is left untouched; otherwise its old contents are
// replaced. The keys that remain keep the order of the control's options.
void QnControlInfo::GetPerfectBindingOptionKey(std::vector<CStdStr<wchar_t>>& keys) const
{
    const QnOptionControl* booklet = FindOptionControl(BookletTypeKeyword);
    if (booklet == nullptr)
        return;
    keys.clear();
    (void)booklet->GetOptionKeys(keys);
    keys.erase(std::remove_if(keys.begin(), keys.end(),
                              [](const CStdStr<wchar_t>& key) {
                                  return !StartsWith(key, L"Perfect") &&
                                         !StartsWith(key, L"WrapCover");
                              }),
               keys.end());
}

void QnControlInfo::SetBookletEnabled(const std::vector<bool>& bits)
{
    // The keywords are collected anew on each call, from the same subgroup that IsBookletKey
    // tests.
    std::vector<CStdStr<wchar_t>> keywords;
    (void)GetSubGroupControls(LayoutGroup, BookletSubGroup, keywords);
    DisabledJobsControls(keywords, bits);
}
