/*
 * Keeps the no-setting marker as one atomic character, from which the text is built and against
 * which settings are compared.
 */
#include "QnUnknownSetting.h"

#include <atomic>

namespace {

constexpr wchar_t BlankMarker = L' ';
constexpr wchar_t ModelMarker = L'\u00FF';

std::atomic<wchar_t> g_unknownSetting{BlankMarker};

} // namespace

CStdStr<wchar_t> GetUnknownSetting()
{
    return CStdStr<wchar_t>(1, g_unknownSetting.load(std::memory_order_relaxed));
}

bool IsUnknownSetting(const std::wstring& setting)
{
    return setting.size() == 1 && setting[0] == g_unknownSetting.load(std::memory_order_relaxed);
}

void MarkUnknownSettingInUse()
{
    // Relaxed order is enough: no other data is published through this character.
    g_unknownSetting.store(ModelMarker, std::memory_order_relaxed);
}
