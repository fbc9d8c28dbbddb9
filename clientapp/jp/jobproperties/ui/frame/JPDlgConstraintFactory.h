#pragma once

#include "JPConstraintDialog.h"

// Makes the job-option containers' constraint dialogs JPDlgConstraint while it is installed.
// The module installs one for its life; tests install their own.
class JPDlgConstraintFactory : public JPConstraintDialogFactory
{
public:
    JPDlgConstraintFactory() { SetJPConstraintDialogFactory(this); }
    ~JPDlgConstraintFactory() override { SetJPConstraintDialogFactory(nullptr); }
    JPDlgConstraintFactory(const JPDlgConstraintFactory&) = delete;
    JPDlgConstraintFactory& operator=(const JPDlgConstraintFactory&) = delete;

    std::unique_ptr<JPConstraintDialog> CreateConstraintDialog(long session, wxWindow* parent,
                                                               const wxString& title,
                                                               bool apply) override;
};
