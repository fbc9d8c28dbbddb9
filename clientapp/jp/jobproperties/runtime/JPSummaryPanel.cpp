/*
 * Holds the single pointer to the installed summary panel factory, without owning the factory.
 */
#include "JPSummaryPanel.h"

namespace {

JPSummaryPanelFactory* g_summaryFactory = nullptr; // GUI thread only

} // namespace

JPSummaryPanelFactory* GetJPSummaryPanelFactory()
{
    return g_summaryFactory;
}

void SetJPSummaryPanelFactory(JPSummaryPanelFactory* factory)
{
    g_summaryFactory = factory;
}
