// Page geometry from the server's description-file attributes through c10: the hardware
// margins and the dimensions of a named page size ("custom": the custom page size). The texts
// are host-form numbers with '.', read alike under every locale.
#include "SpecialRoutines.h"
#include "c10.h"
#include "cquarn.h"

#include <cctype>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <locale.h>

namespace {

constexpr ConcordResult KeyNotFound = -18; // CONCORD_RESULT_KEY_NOT_FOUND

locale_t CLocale()
{
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

// Reads up to `count` numbers from text as sscanf would with "%f" (quoted: "\"%f %f ...\"").
// Answers how many were read; the first ones land in numbers even when a later one fails.
int ScanFloats(const char* text, bool quoted, int count, float* numbers)
{
    if (text == nullptr)
        return 0;
    const char* at = text;
    if (quoted && *at++ != '"')
        return 0;
    for (int read = 0; read < count; ++read) {
        while (std::isspace(static_cast<unsigned char>(*at)))
            ++at;
        char* end = nullptr;
        const float value = strtof_l(at, &end, CLocale());
        if (end == at)
            return read;
        numbers[read] = value;
        at = end;
    }
    return count;
}

// The values of one description-file key, released with their session.
class KeyValues
{
public:
    KeyValues(ConcordServerHandle* handle, ConcordSessionHandle* session, const char* key)
        : m_handle(handle)
    {
        result = ATTR_getAttributeValuesEx(session, 0, key, &m_values, 0, &m_count, nullptr);
    }
    ~KeyValues()
    {
        if (result != 0)
            return;
        for (int32_t i = 0; i < m_count && m_values != nullptr; ++i)
            ATTR_freeValue(m_handle, m_values[i], nullptr);
        concord_core_free(m_values);
    }
    KeyValues(const KeyValues&) = delete;
    KeyValues& operator=(const KeyValues&) = delete;

    // Calls visit(name, text) for each sub-attribute of each value named `name`.
    template <typename Visit> void ForEachSubAttribute(const char* name, Visit visit) const
    {
        for (int32_t i = 0; result == 0 && m_values != nullptr && i < m_count; ++i) {
            const ConcordAttributeValue* value = m_values[i];
            if (value == nullptr || special::nullok_strcmp(value->name, name) != 0 ||
                value->subAttributes == nullptr)
                continue;
            const ConcordAttributes* subs = value->subAttributes;
            for (int32_t j = 0; j < subs->count; ++j)
                visit(subs->names != nullptr ? subs->names[j] : nullptr,
                      subs->values != nullptr ? subs->values[j] : nullptr);
        }
    }

    ConcordResult result = 0;

private:
    ConcordServerHandle* const m_handle;
    ConcordAttributeValue** m_values = nullptr;
    int32_t m_count = 0;
};

// The custom size's named sub-attributes, one number each; -18 when fewer than all read.
ConcordResult ReadCustom(ConcordServerHandle* handle, ConcordSessionHandle* session,
                         const char* const* names, float* const* outputs, int count)
{
    KeyValues values(handle, session, "PageSize");
    if (values.result != 0)
        return values.result;
    int sum = 0;
    values.ForEachSubAttribute("custom", [&](const char* name, const char* text) {
        for (int i = 0; i < count; ++i) {
            if (special::nullok_strcmp(name, names[i]) == 0)
                sum += ScanFloats(text, /*quoted=*/false, 1, outputs[i]);
        }
    });
    return sum < count ? KeyNotFound : 0;
}

// The named size's "command" text of `key`, its numbers into outputs in order; -18 when the
// last such text gave fewer than all (or there was none).
ConcordResult ReadCommand(ConcordServerHandle* handle, ConcordSessionHandle* session,
                          const char* key, const char* pageSize, float* const* outputs, int count)
{
    KeyValues values(handle, session, key);
    if (values.result != 0)
        return values.result;
    int lastRead = 0;
    values.ForEachSubAttribute(pageSize, [&](const char* name, const char* text) {
        if (special::nullok_strcmp(name, "command") != 0)
            return;
        float numbers[4] = {};
        lastRead = ScanFloats(text, /*quoted=*/true, count, numbers);
        for (int i = 0; i < lastRead; ++i)
            *outputs[i] = numbers[i];
    });
    return lastRead < count ? KeyNotFound : 0;
}

// Runs a read on an attribute session of its own; the session is closed in every case.
template <typename Read> ConcordResult OnAttributeSession(ConcordServerHandle* handle, Read read)
{
    ConcordSessionHandle session{};
    const ConcordResult opened = ATTR_openSession(handle, &session, nullptr);
    if (opened != 0)
        return opened;
    const ConcordResult result = read(&session);
    ATTR_closeSession(&session, nullptr);
    return result;
}

void CopyOut(const float* values, float* const* outputs, int count)
{
    for (int i = 0; i < count; ++i) {
        if (outputs[i] != nullptr)
            *outputs[i] = values[i];
    }
}

} // namespace

CONCORD_EXPORT ConcordResult trpc_blocking_SPECIAL_getHWMargins(ConcordServerHandle* handle,
                                                                const char* pageSize, float* left,
                                                                float* right, float* top,
                                                                float* bottom, ConcordNBTicket*)
{
    float margins[4] = {};
    const ConcordResult result = OnAttributeSession(handle, [&](ConcordSessionHandle* session) {
        if (special::nullok_strcmp(pageSize, "custom") == 0) {
            static const char* const Names[] = {"LeftHWMargin", "RightHWMargin", "TopHWMargin",
                                                "BottomHWMargin"};
            float* const outputs[] = {&margins[0], &margins[1], &margins[2], &margins[3]};
            return ReadCustom(handle, session, Names, outputs, 4);
        }
        // The area's lower-left and upper-right corners: x0 y0 x1 y1.
        float* const outputs[] = {&margins[0], &margins[2], &margins[1], &margins[3]};
        return ReadCommand(handle, session, "ImageableArea", pageSize, outputs, 4);
    });
    float* const outputs[] = {left, right, top, bottom};
    CopyOut(margins, outputs, 4);
    return result;
}

CONCORD_EXPORT ConcordResult trpc_blocking_SPECIAL_getPageDimensions(ConcordServerHandle* handle,
                                                                     const char* pageSize,
                                                                     float* width, float* height,
                                                                     ConcordNBTicket*)
{
    float size[2] = {};
    const ConcordResult result = OnAttributeSession(handle, [&](ConcordSessionHandle* session) {
        float* const outputs[] = {&size[0], &size[1]};
        if (special::nullok_strcmp(pageSize, "custom") == 0) {
            static const char* const Names[] = {"MaxMediaWidth", "MaxMediaHeight"};
            return ReadCustom(handle, session, Names, outputs, 2);
        }
        return ReadCommand(handle, session, "PaperDimension", pageSize, outputs, 2);
    });
    float* const outputs[] = {width, height};
    CopyOut(size, outputs, 2);
    return result;
}
