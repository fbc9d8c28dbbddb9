/*
 * Plays a window without a display: each session's window answers from the script in the factory's
 * User and appends its calls to the factory's one log. Windows hold a reference to the factory and
 * write to it even while being destroyed, so the factory must outlive them. The log has no lock.
 */
#include "FakeWindow.h"

class FakeWindow : public JPUIWindow
{
public:
    FakeWindow(FakeWindowFactory& factory, int32_t sessionID)
        : m_factory(factory), m_sessionID(sessionID)
    {
    }
    ~FakeWindow() override { Record("Destroyed"); }

    int32_t CreateUI(JP_UI_TYPE type) override
    {
        Record("CreateUI " + std::to_string(type));
        return CommandOK;
    }
    int32_t ShowModal() override
    {
        Record("ShowModal");
        const auto& onShow = m_factory.m_user.onShow;
        // The script gets m_printed by reference, so what it writes there is what IsPrinted
        // answers afterwards. Without a script the window ends with CommandCancel and m_printed
        // stays false.
        return onShow ? onShow(m_sessionID, m_printed) : CommandCancel;
    }
    bool IsPrinted() const override { return m_printed; }
    void ExitUI() override { Record("ExitUI"); }
    bool OpenConstraintDlg() override
    {
        Record("OpenConstraintDlg");
        return m_factory.m_user.acceptsResolutions;
    }
    void GetUIGroupControlKeys(const CStdStr<wchar_t>&, std::vector<CStdStr<wchar_t>>&) override {}
    void UpdateUIFromControl(const CStdStr<wchar_t>&) override {}
    void EnableControlUI(const CStdStr<wchar_t>&) override {}
    void UpdateJobOverviewSetting(const KeyValue&) override {}
    // Leaves both output flags as the caller set them, and like its neighbours adds nothing to the
    // log.
    bool GetPageRangeOffers(bool&, bool&) override { return false; }
    void AddSummaryUpdateKey(const CStdStr<wchar_t>&) override {}
    void PreviewJob(const CStdStr<wchar_t>&) override {}

private:
    void Record(std::string call) { m_factory.m_calls.push_back(std::move(call)); }

    FakeWindowFactory& m_factory;
    int32_t m_sessionID;
    bool m_printed = false;
};

FakeWindowFactory::FakeWindowFactory(User user) : m_user(std::move(user))
{
    SetJPUIWindowFactory(this);
}

FakeWindowFactory::~FakeWindowFactory()
{
    SetJPUIWindowFactory(nullptr);
}

std::unique_ptr<JPUIWindow> FakeWindowFactory::CreateFrame(int32_t sessionID, const JPUIInfo*,
                                                           void*, wxLanguage)
{
    // Logged before the window is made, so for session 7 "CreateFrame 7" comes ahead of that
    // window's own entries.
    m_calls.push_back("CreateFrame " + std::to_string(sessionID));
    return std::make_unique<FakeWindow>(*this, sessionID);
}
