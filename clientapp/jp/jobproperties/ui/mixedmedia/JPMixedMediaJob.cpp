#include "JPMixedMediaJob.h"

#include "JPDlgMMPageRange.h"
#include "JPUIMixedMedia.h"

#include "JPCtrlData.h"
#include "JPUISession.h"
#include "QnControlInfo.h"
#include "UILanguageManager.h"

#include <wx/defs.h>

#include <memory>

namespace {

constexpr int ScrollUnitPx = 10;

} // namespace

JPMixedMediaJob::JPMixedMediaJob(long session, wxWindow* parent, bool jobWide)
    : m_nResultCode(wxID_CANCEL), m_pMixedMedia(nullptr)
{
    // A device without mixed media has no control and no definition to edit.
    const JPUISession* owner = GetControlData(static_cast<int32_t>(session));
    if (owner == nullptr || owner->GetControlInfo()->GetMixedMediaInfo() == nullptr)
        return;
    const wxString name = UILanguageManager::Localize1("Mixed Media");
    m_pMixedMedia = new JPUIMixedMedia(session, parent, name.ToStdWstring(), /*standalone=*/true);
    m_pMixedMedia->SetScrollbars(ScrollUnitPx, ScrollUnitPx, 0, 0, 0, 0, true);
    if (!jobWide)
        return;
    // The dialog loads and replaces the job's existing definition; the flag stays set.
    m_pMixedMedia->SetEditing(true);
    // Deleted before the caller goes on, so that its destructor switches the sheet-mode
    // constraints back on.
    auto dialog = std::make_unique<JPDlgMMPageRange>(session, m_pMixedMedia, m_pMixedMedia,
                                                     /*jobWide=*/true);
    m_nResultCode = dialog->ShowModal() == wxID_OK ? wxID_OK : wxID_CANCEL;
}
