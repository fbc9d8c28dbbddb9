#pragma once

class wxWindow;

// An editor the drop-down chooser (JPUIPopup) shows in place of an option control: the
// mixed-media control, made by the maker the mixed-media folder registers
// (JPUIPopup::SetMixedMediaEditorMaker) because its class lives above the controls. It keeps the settings as they were when the chooser
// opened and puts them back when the chooser closes without OK.
class JPPopupEditor
{
public:
    virtual wxWindow* GetEditorWindow() = 0;
    virtual void BackupSettings() = 0;
    virtual void RestoreSettings() = 0;
    // The main window's control takes this editor's view state.
    virtual void UpdateMainUI() = 0;
    // Whether the editor shows a dialog of its own.
    virtual bool IsDialogOn() const = 0;

protected:
    ~JPPopupEditor() = default;
};
