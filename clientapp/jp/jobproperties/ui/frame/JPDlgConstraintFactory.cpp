/*
 * Gives callers that know just the JPConstraintDialog interface a JPDlgConstraint built from the
 * model's pending conflict.
 */
#include "JPDlgConstraintFactory.h"

#include "JPDlgConstraint.h"

std::unique_ptr<JPConstraintDialog>
JPDlgConstraintFactory::CreateConstraintDialog(long session, wxWindow* parent,
                                               const wxString& title, bool apply)
{
    return std::make_unique<JPDlgConstraint>(session, parent, title.ToStdWstring(), apply);
}
