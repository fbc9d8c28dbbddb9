/*
 * Keeps the single process-wide pointer to the conflict-dialog factory, which is null until one is
 * installed.
 */
#include "JPConstraintDialog.h"

namespace {

JPConstraintDialogFactory* g_constraintDialogs = nullptr;

} // namespace

JPConstraintDialogFactory* GetJPConstraintDialogFactory()
{
    return g_constraintDialogs;
}

void SetJPConstraintDialogFactory(JPConstraintDialogFactory* factory)
{
    g_constraintDialogs = factory;
}
