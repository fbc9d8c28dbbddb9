#pragma once

#include "support/PDEKeyValue.h"

#include <vector>

class IPrintHost;
class PPDXControls;
class QuarnJobTicket;
class QuarnPPD;
class QuarnWatermark;

// The PostScript fragments of a sync, each added to the ticket at its injection site: from the
// PPD's current controls and from what the pane's model keeps beside them (mixed media, paper
// catalog, the chosen watermark). The caller adds them in the driver's order. Holds references
// for one sync; main thread only.
class PostScriptOutput
{
public:
    // twoWay: the printer's two-way flag, which decides the Tintwell and paper-catalog fragments.
    PostScriptOutput(QuarnPPD& ppd, IPrintHost& host, bool twoWay);

    // Site -9: the keyword of every displayed control but "*PageSize".
    void SuppressApplePostscript(QuarnJobTicket& ticket);
    void AddControlFeatures(QuarnJobTicket& ticket, PPDXControls& controls);
    void AddMixedMediaFeatures(QuarnJobTicket& ticket,
                               const std::vector<PDEKeyValue>& mixedMedia) const;
    void AddTintwellFeatures(QuarnJobTicket& ticket, PPDXControls& controls);
    // Nothing when no watermark is chosen (null).
    void AddWatermarkResource(QuarnJobTicket& ticket, QuarnWatermark* watermark);
    void AddScaleFeature(QuarnJobTicket& ticket, PPDXControls& controls) const;
    void AddPaperCatalogFeatures(QuarnJobTicket& ticket,
                                 const std::vector<PDEKeyValue>& paperCatalog) const;
    // customPageSize: the dialog's page size is a custom size.
    void AddPrintSizeFeatures(QuarnJobTicket& ticket, PPDXControls& controls,
                              bool customPageSize) const;
    void AddMailboxPath(QuarnJobTicket& ticket) const;
    // The driver's mark and the end of the preparse, last of a sync.
    void AddEndMarks(QuarnJobTicket& ticket) const;

private:
    QuarnPPD& m_ppd;
    IPrintHost& m_host;
    bool m_twoWay = false;
};
