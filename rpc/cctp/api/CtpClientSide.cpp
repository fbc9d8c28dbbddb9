// The blocking halves cctp runs on the client: the plain open-session operation over its
// physical set, and the release of spot-colour information.
#include "cctp.h"

#include <concord/SharedFields.h>
#include <concord/StubSupport.h>

namespace {

void ReleaseColor(SpotColorColorStruct& color)
{
    concord_core_free(color.cmyk);
    concord_core_free(color.lab);
    concord_core_free(color.text);
}

void ReleasePage(SpotColorPageStruct& page)
{
    concord_core_free(page.text);
    for (int32_t i = 0; page.colors != nullptr && i < page.colorCount; ++i)
        ReleaseColor(page.colors[i]);
    concord_core_free(page.colors);
}

} // namespace

// The physical set sends the handle's own credentials, on a local ticket of its own inside the
// caller's ticket thread.
CONCORD_EXPORT ConcordResult trpc_blocking_CTP_openSession(ConcordServerHandle* handle,
                                                           ConcordSessionHandle* session,
                                                           ConcordNBTicket*)
{
    if (handle == nullptr || session == nullptr)
        return concord::stubs::ResultInvalidHandle;
    return trpc_physical_CTP_openSession(handle, concord::LoadField(handle->user),
                                         concord::LoadField(handle->password), session, nullptr);
}

// Walks the record by its element types, whatever their sizes on this platform; the embedded
// value records are part of the blocks that hold them.
CONCORD_EXPORT ConcordResult trpc_blocking_CTP_freeSpotInfo(ConcordServerHandle*,
                                                            SpotColorInfoStruct* info,
                                                            ConcordNBTicket*)
{
    if (info == nullptr)
        return 0;
    for (int32_t i = 0; info->pages != nullptr && i < info->pageCount; ++i)
        ReleasePage(info->pages[i]);
    concord_core_free(info->pages);
    concord_core_free(info);
    return 0;
}
