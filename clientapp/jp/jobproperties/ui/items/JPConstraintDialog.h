#pragma once

#include "JPSettingsBackup.h"

#include "KeyValue.h"

#include <wx/string.h>

#include <memory>
#include <vector>

class UIContainer;
class wxWindow;

// The conflict dialog as the job-option containers open it, for the model's pending conflict.
// The dialogs layer makes it through the factory below; without a factory no dialog can accept
// a conflict, so every conflict counts as cancelled. Lives only while a container runs it.
// GUI thread only.
class JPConstraintDialog
{
public:
    static constexpr int ResultOK = 5100;

    virtual ~JPConstraintDialog() = default;
    // From now on the dialog's items register with, and dispatch through, `container`.
    virtual void SetContainer(UIContainer* container) = 0;
    // ResultOK when the user accepted a resolution or the dialog resolved the conflict while it
    // was built (it is then not shown); any other value when cancelled.
    virtual int ShowModal() = 0;
    // Appends the resolved key/value pairs, the triggering setting among them.
    virtual void GetKeySettings(std::vector<KeyValue>& pairs) const = 0;
    // The values that the applied resolutions replaced.
    virtual const JPSettingsBackup& GetBackupSettings() const = 0;
};

class JPConstraintDialogFactory
{
public:
    virtual ~JPConstraintDialogFactory() = default;
    // A dialog over `parent` with the title; with `apply` its OK applies the resolutions to the
    // model, without it the caller applies them.
    virtual std::unique_ptr<JPConstraintDialog>
    CreateConstraintDialog(long session, wxWindow* parent, const wxString& title, bool apply) = 0;
};

// The factory in use, or null.
JPConstraintDialogFactory* GetJPConstraintDialogFactory();
// Installs a factory; null removes it. The caller keeps it alive while installed.
void SetJPConstraintDialogFactory(JPConstraintDialogFactory* factory);
