/*
 * Plays constraint dialogs from a script, so tests choose the answer and no window appears. The
 * factory adds an entry to its log for each request, takes the front step of the script, and hands
 * both to a new dialog. The dialog writes back into that entry for as long as it lives, so the
 * factory must outlive it.
 */
#include "OptionContainers.h"

#include "JPCtrlData.h"

namespace {

class ScriptedConstraintDialog : public JPConstraintDialog
{
public:
    ScriptedConstraintDialog(long session, ScriptedConstraintDialogs::Step step,
                             ScriptedConstraintDialogs::Opened& opened)
        : m_session(session), m_step(std::move(step)), m_opened(opened)
    {}

    void SetContainer(UIContainer* container) override { m_opened.attached = container; }
    int ShowModal() override
    {
        // ResolvedWhileBuilt runs through here too and is accepted like OK; only this flag tells
        // them apart.
        m_opened.shown = m_step.answer != ScriptedConstraintDialogs::ResolvedWhileBuilt;
        if (m_step.whileShown)
            m_step.whileShown();
        // A cancel leaves before Apply, so the model is unchanged and the backup stays empty,
        // though whileShown has already run.
        if (m_step.answer == ScriptedConstraintDialogs::Cancel)
            return wxID_CANCEL;
        if (m_opened.apply)
            Apply();
        return ResultOK;
    }
    void GetKeySettings(std::vector<KeyValue>& pairs) const override
    {
        pairs.insert(pairs.end(), m_step.resolution.begin(), m_step.resolution.end());
    }
    const JPSettingsBackup& GetBackupSettings() const override { return m_backup; }

private:
    // The resolution as a whole is consistent; its own keys do not stop one another.
    void Apply()
    {
        QnControlInfo& model = *GetControlData(static_cast<int32_t>(m_session))->GetControlInfo();
        std::vector<CStdStr<wchar_t>> keys;
        for (const KeyValue& pair : m_step.resolution) {
            keys.push_back(pair.key);
            CStdStr<wchar_t> earlier;
            model.GetControlCurrentSetting(pair.key, earlier);
            // Each earlier value is read before the first write below, so no write can alter what
            // the backup holds.
            m_backup.emplace(pair.key, std::vector<CStdStr<wchar_t>>{earlier});
        }
        std::vector<bool> states;
        model.SetControlsConstraintEnabled(keys, states, false);
        for (const KeyValue& pair : m_step.resolution)
            model.SetControlSetting(pair.key, pair.value);
        model.RestoreControlsConstraintEnabled(keys, states);
    }

    long m_session;
    ScriptedConstraintDialogs::Step m_step;
    ScriptedConstraintDialogs::Opened& m_opened;
    JPSettingsBackup m_backup;
};

} // namespace

std::unique_ptr<JPConstraintDialog>
ScriptedConstraintDialogs::CreateConstraintDialog(long session, wxWindow*, const wxString& title,
                                                  bool apply)
{
    m_opened.push_back({title, apply, nullptr, false});
    Step step;
    // With the script used up, the default Step stands, and its answer is Cancel.
    if (m_steps.empty()) {
        ++m_unscripted;
    } else {
        step = std::move(m_steps.front());
        m_steps.pop_front();
    }
    return std::make_unique<ScriptedConstraintDialog>(session, std::move(step), m_opened.back());
}
